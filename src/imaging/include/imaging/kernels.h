#pragma once
// The per-pixel loops of the pipeline steps, with a vector implementation chosen at run time and a
// portable fallback; every implementation produces the same bytes. The steps hand them plain local
// copies of the context's tables, so the loops read nothing that another thread may rewrite.

#include <cstddef>
#include <cstdint>

namespace imaging::kernels {

// A BGR24 frame: `height` rows of `width` pixels, `stride` bytes apart.
struct Frame {
  uint8_t* data;
  int width;
  int height;
  size_t stride;
};

// The luma weights: entry i of the luma tables is i times its weight, rounded to double.
constexpr double kLumaWeightRed = 0.299;
constexpr double kLumaWeightGreen = 0.587;
constexpr double kLumaWeightBlue = 0.114;

// Luma products of the grey path of the levels and of the histograms.
struct LumaTables {
  const double* red;
  const double* green;
  const double* blue;
};
// The two additions in this order, as the levels and the histograms define the grey value.
inline uint8_t Luma(const LumaTables& luma, uint8_t blue, uint8_t green, uint8_t red) {
  return static_cast<uint8_t>((luma.red[red] + luma.green[green]) + luma.blue[blue]);
}

// Coefficients of the vignetting correction for one gain k, grouped per output channel.
struct VignettingTerms {
  double shared;  // multiplies G in the blue and red sums
  double blueR, blueB;
  double greenG, greenR, greenB;
  double redB, redR;
  double offset;  // added to every sum before its constant
};
VignettingTerms MakeVignettingTerms(double gain);
// Corrects one pixel {B, G, R} in place.
void CorrectVignettingPixel(const VignettingTerms& terms, uint8_t* pixel);
// The corrected bytes of grey pixel v packed as blue | green << 8 | red << 16.
uint32_t CorrectedGrey(const VignettingTerms& terms, uint8_t v);

// What the vignetting kernels look up per distance index j (`count` entries, plus 8 of padding
// after the line tables so vector loads may start at any index).
struct VignettingTables {
  int32_t count;
  // greyOutput[v * count + j] is CorrectedGrey(terms[j], v): neighbouring pixels, whose indices
  // differ by at most one, then share cache lines.
  const uint32_t* greyOutput;
  const VignettingTerms* terms;
  // The grey outputs at j as lines: channel c of grey v is (slope[j] * v + offset_c[j]) >> 16,
  // clamped to 0-255, for every v. A negative slope marks an index whose outputs no such line
  // reproduces.
  const int32_t* slope;
  const int32_t* blueOffset;
  const int32_t* greenOffset;
  const int32_t* redOffset;
};
constexpr int kVignettingLineShift = 16;
constexpr int kVignettingLinePadding = 8;

// Histogram counts. Pixels whose three bytes are equal count once into greyPixels[v]; the others
// into luma, red, green and blue.
struct HistogramCounts {
  uint32_t greyPixels[256];
  uint32_t luma[256];
  uint32_t red[256];
  uint32_t green[256];
  uint32_t blue[256];
};

struct KernelSet {
  // Every grey sample of `raw` (rows of frame.width bytes) to three equal bytes.
  void (*expandGreyToBgr)(const uint8_t* raw, Frame frame);
  // Reverses the pixel order of every row.
  void (*mirrorRows)(Frame frame);
  // Reverses the row order.
  void (*flipRows)(Frame frame);
  // mirrorRows and flipRows in one pass.
  void (*rotateHalfTurn)(Frame frame);
  // B = blue[B], G = green[G], R = red[R].
  void (*applyChannelTables)(Frame frame, const uint8_t* blue, const uint8_t* green,
                             const uint8_t* red);
  // All three bytes become grey[Luma(B, G, R)].
  void (*applyGreyTable)(Frame frame, const uint8_t* grey, const LumaTables& luma);
  // Corrects rows that share one row of distance indices: pixel x has index
  // least[x / 8] + above[x], with above[x] at most 7.
  void (*correctVignetting)(Frame frame, const uint8_t* above, const int32_t* least,
                            const VignettingTables& tables);
  // Adds the frame's pixels to counts.
  void (*countHistograms)(Frame frame, const LumaTables& luma, HistogramCounts& counts);
  // The sum of `count` bytes.
  uint64_t (*sumBytes)(const uint8_t* bytes, size_t count);
};

enum class Level { kPortable, kAvx2 };
// The best level this processor supports.
Level BestLevel();
// Selects the implementation, clamped to BestLevel (for tests and benchmarks).
void UseLevel(Level level);
const KernelSet& Active();

extern const KernelSet kPortable;
extern const KernelSet kAvx2;

}  // namespace imaging::kernels
