#pragma once
// The per-pixel loops of the pipeline steps, with a vector implementation chosen at run time and a
// portable fallback; every implementation produces the same bytes. The steps hand them plain local
// copies of the context's tables, so the loops read nothing that another thread may rewrite.

#include <cstddef>
#include <cstdint>

namespace imaging::kernels {

// A BGR24 frame, unless said otherwise: `height` rows of `width` pixels, `stride` bytes apart.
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
  // Where an index has lines: how far the lower of its blue and green offsets lies below its red
  // one, less than kVignettingTintReachLimit. The grey plane's kernel finds a tint only where the
  // red line's fraction (its low 16 bits) is below that.
  const int32_t* tintReach;
};
constexpr int kVignettingLineShift = 16;
constexpr int64_t kVignettingTintReachLimit = int64_t{1} << kVignettingLineShift;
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

// Grey rows that share one row of distance indices: `out`, of one byte a pixel, and the rows of
// `in` and `tints` at the same offsets.
struct GreyRows {
  Frame out;
  const uint8_t* in;
  uint8_t* tints;
};

// What the vignetting correction makes of a grey pixel is nearly grey: its blue and green bytes
// equal its red byte or lie one below it. The tint code says which lie below.
constexpr uint8_t kTintBlue = 1;
constexpr uint8_t kTintGreen = 2;
constexpr int kTintCodes = 4;

// The tint code of CorrectedGrey's packed bytes.
inline uint8_t TintOf(uint32_t corrected) {
  const uint32_t red = corrected >> 16 & 0xFF;
  return static_cast<uint8_t>(((corrected & 0xFF) != red ? kTintBlue : 0) |
                              ((corrected >> 8 & 0xFF) != red ? kTintGreen : 0));
}

// Counts of a grey plane. Samples are mostly counted two at a time, by the pair of neighbours
// a | b << 8 (each pair adds to both of its values); the others, tinted ones among them, by
// value << 2 | tint.
struct GreyCounts {
  uint32_t pairs[65536];
  uint32_t single[256 * kTintCodes];
};

// The levels of a grey plane: one table per tint code. For untinted samples the vector kernel may
// also evaluate byTint[0][v] as afterLowering[v - 1] where bit v of `lowered` is set, else
// afterLowering[v] (the luma of a grey pixel is its value or one less), when that holds and
// afterLowering is a ramp.
struct PlaneTables {
  uint8_t byTint[kTintCodes][256];
  uint8_t afterLowering[256];
  uint32_t lowered[8];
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

  // The grey plane's steps and writes.
  // Corrects grey rows sharing one row of distance indices (as correctVignetting): out gets the
  // red byte of each corrected pixel, tints its tint code.
  void (*correctVignettingGrey)(GreyRows rows, const uint8_t* above, const int32_t* least,
                                const VignettingTables& tables);
  // Adds `count` samples to counts; `tints`, when not null, gives each sample's tint code.
  void (*countGrey)(const uint8_t* plane, const uint8_t* tints, size_t count, GreyCounts& counts);
  // to[i] = tables.byTint[t][from[i]], t the tint code tints[i] (0 everywhere when `tints` is
  // null); `to` may be `from`.
  void (*applyPlaneTables)(const uint8_t* from, const uint8_t* tints, uint8_t* to, size_t count,
                           const PlaneTables& tables);
  // Every byte becomes its complement.
  void (*invertBytes)(uint8_t* bytes, size_t count);
  // to[i] = from[count - 1 - i]; the two do not overlap.
  void (*reverseBytes)(const uint8_t* from, uint8_t* to, int count);
  // Grey samples to B, G, R, 0xFF.
  void (*expandGreyToBgrx)(const uint8_t* grey, uint8_t* out, int width);
  // B, G, R to B, G, R, 0xFF.
  void (*bgrToBgrx)(const uint8_t* bgr, uint8_t* out, int width);
  // B, G, R to the grey value: B where the three are equal, else Luma(B, G, R). Row r of the frame
  // goes to out + r * outStride (a negative stride turns the frame upside down).
  void (*bgrToGrey)(Frame bgr, uint8_t* out, ptrdiff_t outStride, const LumaTables& luma);
};

// Moves the pair at i (even), counted as untinted by countGrey with null tints, to its samples'
// tint codes.
inline void MoveTintedPair(const uint8_t* plane, const uint8_t* tints, size_t i,
                           GreyCounts& counts) {
  --counts.pairs[plane[i] | plane[i + 1] << 8];
  ++counts.single[plane[i] << 2 | tints[i]];
  ++counts.single[plane[i + 1] << 2 | tints[i + 1]];
}
// The same for every tinted sample in [begin, end) of a plane of `count` samples; `begin` is even.
void MoveTintedSamples(const uint8_t* plane, const uint8_t* tints, size_t begin, size_t end,
                       size_t count, GreyCounts& counts);

enum class Level { kPortable, kAvx2 };
// The best level this processor supports.
Level BestLevel();
// Selects the implementation, clamped to BestLevel (for tests and benchmarks).
void UseLevel(Level level);
const KernelSet& Active();

extern const KernelSet kPortable;
extern const KernelSet kAvx2;

}  // namespace imaging::kernels
