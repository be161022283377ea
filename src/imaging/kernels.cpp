/*
 * Corrects single pixels for vignetting in double arithmetic and picks the kernel set that callers
 * run. A gain becomes terms once, and those terms then serve any number of pixels. The chosen set
 * sits in one atomic pointer, filled by UseLevel or by the first call of Active.
 */
#include "imaging/kernels.h"

#include <atomic>

namespace imaging::kernels {
namespace {

// Values above 255 saturate, values below 0 (and a NaN) give 0, the rest truncate toward zero.
uint8_t ClampToByte(double value) {
  // Range checks come before the cast because converting an out-of-range double to uint8_t is
  // undefined.
  if (value > 255.0) return 255;
  if (value >= 0.0) return static_cast<uint8_t>(value);
  return 0;
}

// Chosen on first use; any thread may be first.
std::atomic<const KernelSet*> active{nullptr};

}  // namespace

VignettingTerms MakeVignettingTerms(double gain) {
  const double c = 18.6304 * gain;
  const double g = 0.29901792 * gain;
  const double d = 0.58697404 * gain;
  const double b = 0.11399476 * gain;
  VignettingTerms terms{};
  terms.shared = d - 0.58701;
  terms.blueR = g - 0.29895;
  terms.blueB = b + 0.88595;
  terms.greenG = d + 0.41304;
  terms.greenR = g - 0.299;
  terms.greenB = b - 0.11403;
  terms.redB = b - 0.11395;
  terms.redR = g + 0.70096;
  terms.offset = c;
  return terms;
}

void CorrectVignettingPixel(const VignettingTerms& t, uint8_t* pixel) {
  const double blue = pixel[0];
  const double green = pixel[1];
  const double red = pixel[2];
  const double e = green * t.shared;
  // Keep the grouping of these sums: truncation can turn a rounding difference into a whole level.
  // With gain 1, grey 100 gives about 99.99 in each channel, stored as 99.
  const double newBlue = ((e + red * t.blueR) + blue * t.blueB) + t.offset - 18.635;
  const double newGreen =
      ((green * t.greenG + red * t.greenR) + blue * t.greenB) + t.offset - 18.639;
  const double newRed = (blue * t.redB + (red * t.redR + e)) + t.offset - 18.634;
  pixel[0] = ClampToByte(newBlue);
  pixel[1] = ClampToByte(newGreen);
  pixel[2] = ClampToByte(newRed);
}

uint32_t CorrectedGrey(const VignettingTerms& terms, uint8_t v) {
  uint8_t pixel[3] = {v, v, v};
  CorrectVignettingPixel(terms, pixel);
  return pixel[0] | static_cast<uint32_t>(pixel[1]) << 8 | static_cast<uint32_t>(pixel[2]) << 16;
}

Level BestLevel() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) return Level::kAvx2;
#endif
  return Level::kPortable;
}

void UseLevel(Level level) {
  const Level best = BestLevel();
  // Asking for AVX2 on a processor without it selects the portable set.
  active.store((level == Level::kAvx2 && best == Level::kAvx2) ? &kAvx2 : &kPortable,
               std::memory_order_relaxed);
}

const KernelSet& Active() {
  const KernelSet* set = active.load(std::memory_order_relaxed);
  if (set == nullptr) {
    // Threads racing here store the same pointer, so relaxed order suffices.
    UseLevel(BestLevel());
    set = active.load(std::memory_order_relaxed);
  }
  return *set;
}

}  // namespace imaging::kernels
