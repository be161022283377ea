#include "imaging/vignetting.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "imaging/grey_output_lines.h"
#include "imaging/kernels.h"
#include "imaging/output_stride.h"

namespace imaging {

// What CorrectVignetting derives from the gains, on the thread that applies them: the outputs of
// every grey value at every distance (rows per value, so neighbouring pixels share cache lines),
// the lines through them, and the coefficients for the other pixels. `builtFrom` holds the gains
// they were made from, `current` the gains of this frame. Rows at the same distance above and below
// the centre have equal distance indices: `rowOrder` visits such rows one after the other and
// `indexRowOf` names, per row, the first of them; the kernel corrects each such pair in one pass
// over the first row's indices, so only those rows keep indices, in the order rowOrder visits
// them.
struct VignettingCache {
  int32_t entries = 0;
  int32_t* rowOrder = nullptr;
  int32_t* indexRowOf = nullptr;
  int32_t indexRows = 0;
  // The distance indices, compact: the smallest of each group of eight pixels, and per
  // pixel how far above it its own lies (0-7, as neighbours differ by at most one).
  int32_t* groupLeast = nullptr;
  uint8_t* aboveLeast = nullptr;
  double* current = nullptr;
  double* builtFrom = nullptr;
  uint32_t* greyOutput = nullptr;
  kernels::VignettingTerms* terms = nullptr;
  int32_t* lines = nullptr;  // slopes, blue, green and red offsets, then tint reaches, each padded
  bool built = false;
  // Whether every corrected grey pixel is nearly grey (see kernels::TintOf), and whether all of
  // them are grey.
  bool nearGrey = false;
  bool tintFree = false;

  int32_t* Line(int part) const {
    return lines + static_cast<size_t>(part) * (entries + kernels::kVignettingLinePadding);
  }

  ~VignettingCache() {
    delete[] current;
    delete[] builtFrom;
    delete[] greyOutput;
    delete[] terms;
    delete[] lines;
    delete[] rowOrder;
    delete[] indexRowOf;
    delete[] groupLeast;
    delete[] aboveLeast;
  }
};

namespace {

constexpr int64_t kMaxDistanceEntries = int64_t{1} << 30;

// The distance index of every pixel of output row y: its distance from the raw frame's centre,
// truncated.
void FillDistanceRow(const ProcessingContext* context, int32_t y, int32_t* index) {
  const int32_t cx = context->rawWidth / 2;
  const int64_t dy = context->rawHeight / 2 - y;
  for (int32_t x = 0; x < context->outputWidth; ++x) {
    const int64_t dx = cx - x;
    index[x] = static_cast<int32_t>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
  }
}

size_t GroupsPerRow(int32_t width) { return (static_cast<size_t>(width) + 7) / 8; }

// Two rows of distance indices, needed only while the compact form is derived from them.
struct DistanceRows {
  int32_t* row = nullptr;
  int32_t* mirror = nullptr;
  ~DistanceRows() {
    delete[] row;
    delete[] mirror;
  }
};

// Pairs each row with its mirror image about the centre row when their indices are equal; returns
// how many rows keep indices.
int32_t PairMirrorRows(const ProcessingContext* context, DistanceRows& rows,
                       VignettingCache& cache) {
  const int32_t height = context->outputHeight;
  const size_t width = static_cast<size_t>(context->outputWidth);
  const int32_t cy = context->rawHeight / 2;
  for (int32_t row = 0; row < height; ++row) cache.indexRowOf[row] = row;
  int32_t visited = 0;
  int32_t indexRows = 0;
  for (int32_t row = 0; row < height; ++row) {
    if (cache.indexRowOf[row] != row) continue;
    cache.rowOrder[visited++] = row;
    ++indexRows;
    const int64_t mirror = 2 * static_cast<int64_t>(cy) - row;
    if (mirror <= row || mirror >= height) continue;
    FillDistanceRow(context, row, rows.row);
    FillDistanceRow(context, static_cast<int32_t>(mirror), rows.mirror);
    if (std::memcmp(rows.row, rows.mirror, sizeof(int32_t) * width) == 0) {
      cache.indexRowOf[mirror] = row;
      cache.rowOrder[visited++] = static_cast<int32_t>(mirror);
    }
  }
  return indexRows;
}

// The compact indices of the rows that keep them, in the order the frames visit them.
void FillCompactIndex(const ProcessingContext* context, int32_t* index, VignettingCache& cache) {
  const size_t width = static_cast<size_t>(context->outputWidth);
  int32_t* least = cache.groupLeast;
  uint8_t* above = cache.aboveLeast;
  for (int32_t i = 0; i < context->outputHeight; ++i) {
    const int32_t row = cache.rowOrder[i];
    if (cache.indexRowOf[row] != row) continue;
    FillDistanceRow(context, row, index);
    for (size_t x = 0; x < width; x += 8) {
      const size_t end = std::min(x + 8, width);
      *least = *std::min_element(index + x, index + end);
      for (size_t k = x; k < end; ++k) *above++ = static_cast<uint8_t>(index[k] - *least);
      ++least;
    }
  }
}

// What the grey plane needs to know of the outputs: whether they stay (nearly) grey. The vector
// kernel finds a tint where the red line's fraction lies below the distance to the blue or green
// line, which must therefore lie within one step of it; an index where it does not loses its lines.
void DeriveGreyFacts(VignettingCache& cache) {
  cache.nearGrey = true;
  cache.tintFree = true;
  for (size_t i = 0; i < static_cast<size_t>(cache.entries) << 8; ++i) {
    const uint32_t out = cache.greyOutput[i];
    const uint32_t red = out >> 16 & 0xFF;
    for (const uint32_t other : {out & 0xFF, out >> 8 & 0xFF}) {
      if (other != red) cache.tintFree = false;
      if (other != red && other + 1 != red) cache.nearGrey = false;
    }
  }
  int32_t* slope = cache.Line(0);
  const int32_t* red = cache.Line(3);
  int32_t* reach = cache.Line(4);
  for (int32_t j = 0; j < cache.entries; ++j) {
    reach[j] = 0;
    for (const int32_t* other : {cache.Line(1), cache.Line(2)}) {
      const int64_t distance = static_cast<int64_t>(red[j]) - other[j];
      if (distance < 0 || distance >= kernels::kVignettingTintReachLimit) slope[j] = -1;
      if (slope[j] >= 0) reach[j] = std::max(reach[j], static_cast<int32_t>(distance));
    }
  }
}

void RebuildCache(VignettingCache& cache) {
  for (int32_t j = 0; j < cache.entries; ++j) {
    cache.terms[j] = kernels::MakeVignettingTerms(cache.current[j]);
    for (int v = 0; v < 256; ++v) {
      cache.greyOutput[static_cast<size_t>(v) * cache.entries + j] =
          kernels::CorrectedGrey(cache.terms[j], static_cast<uint8_t>(v));
    }
  }
  FitGreyOutputLines(cache.greyOutput, cache.entries, cache.terms, cache.Line(0), cache.Line(1),
                     cache.Line(2), cache.Line(3));
  DeriveGreyFacts(cache);
  std::memcpy(cache.builtFrom, cache.current, sizeof(double) * cache.entries);
  cache.built = true;
}

}  // namespace

int32_t VignettingIndexCount(int32_t rawWidth, int32_t rawHeight) {
  const double r =
      std::sqrt(rawWidth * 0.5 * (rawWidth * 0.5) + rawHeight * 0.5 * (rawHeight * 0.5));
  return static_cast<int32_t>(r + 0.5);
}

bool AllocateVignetting(ProcessingContext* context) {
  const int64_t pixels = static_cast<int64_t>(context->rawWidth) * context->rawHeight;
  if (context->rawWidth <= 0 || context->rawHeight <= 0 || pixels >= kMaxDistanceEntries) {
    return false;
  }
  const int32_t entries = VignettingIndexCount(context->rawWidth, context->rawHeight) + 1;
  context->vignettingGain = new (std::nothrow) Shared<double>[entries];
  auto* cache = new (std::nothrow) VignettingCache;
  context->vignettingCache = cache;
  DistanceRows rows;
  rows.row = new (std::nothrow) int32_t[context->outputWidth];
  rows.mirror = new (std::nothrow) int32_t[context->outputWidth];
  if (cache != nullptr) {
    cache->entries = entries;
    cache->current = new (std::nothrow) double[entries];
    cache->builtFrom = new (std::nothrow) double[entries];
    cache->greyOutput = new (std::nothrow) uint32_t[static_cast<size_t>(entries) << 8];
    cache->terms = new (std::nothrow) kernels::VignettingTerms[entries];
    const size_t lineEntries = 5 * static_cast<size_t>(entries + kernels::kVignettingLinePadding);
    cache->lines = new (std::nothrow) int32_t[lineEntries];
    // The padding is only ever loaded, never picked; no slope there.
    if (cache->lines != nullptr) std::fill_n(cache->lines, lineEntries, -1);
    cache->rowOrder = new (std::nothrow) int32_t[context->outputHeight];
    cache->indexRowOf = new (std::nothrow) int32_t[context->outputHeight];
  }
  if (context->vignettingGain == nullptr || cache == nullptr || rows.row == nullptr ||
      rows.mirror == nullptr || cache->current == nullptr || cache->builtFrom == nullptr ||
      cache->greyOutput == nullptr || cache->terms == nullptr || cache->lines == nullptr ||
      cache->rowOrder == nullptr || cache->indexRowOf == nullptr) {
    FreeVignetting(context);
    return false;
  }
  cache->indexRows = PairMirrorRows(context, rows, *cache);
  const size_t indexRows = static_cast<size_t>(cache->indexRows);
  cache->groupLeast = new (std::nothrow) int32_t[GroupsPerRow(context->outputWidth) * indexRows];
  cache->aboveLeast =
      new (std::nothrow) uint8_t[static_cast<size_t>(context->outputWidth) * indexRows];
  if (cache->groupLeast == nullptr || cache->aboveLeast == nullptr) {
    FreeVignetting(context);
    return false;
  }
  FillCompactIndex(context, rows.row, *cache);
  return true;
}

void FreeVignetting(ProcessingContext* context) {
  delete[] context->vignettingGain;
  delete context->vignettingCache;
  context->vignettingGain = nullptr;
  context->vignettingCache = nullptr;
}

void BuildVignettingTable(ProcessingContext* context) {
  if (context == nullptr || context->vignettingGain == nullptr) return;
  // The distance indices depend on the frame size only and were filled with the context.
  const int32_t n = VignettingIndexCount(context->rawWidth, context->rawHeight);
  const double amount = context->vignettingAmount;
  const double midPoint = context->vignettingMidPoint;
  for (int32_t j = 0; j <= n; ++j) {
    const double t = std::fmax(j - n * midPoint, 0.0);
    const double u = amount * (t / n);
    const double c = std::cos(u);
    const double c4 = c * c * c * c;
    context->vignettingGain[j] = amount >= 0 ? 1.0 / c4 : c4;
  }
}

bool PrepareVignetting(ProcessingContext* context, VignettingPass& pass) {
  VignettingCache* cache = context->vignettingCache;
  if (cache == nullptr || context->vignettingGain == nullptr) return false;
  for (int32_t j = 0; j < cache->entries; ++j) cache->current[j] = context->vignettingGain[j];
  if (!cache->built ||
      std::memcmp(cache->current, cache->builtFrom, sizeof(double) * cache->entries) != 0) {
    RebuildCache(*cache);
  }
  pass.tables =
      kernels::VignettingTables{cache->entries, cache->greyOutput, cache->terms,   cache->Line(0),
                                cache->Line(1), cache->Line(2),    cache->Line(3), cache->Line(4)};
  pass.rowOrder = cache->rowOrder;
  pass.indexRowOf = cache->indexRowOf;
  pass.aboveLeast = cache->aboveLeast;
  pass.groupLeast = cache->groupLeast;
  pass.width = context->outputWidth;
  pass.height = context->outputHeight;
  pass.nearGrey = cache->nearGrey;
  pass.tintFree = cache->tintFree;
  return true;
}

void CorrectVignetting(ProcessingContext* context, uint8_t* buffer) {
  VignettingPass pass;
  if (!PrepareVignetting(context, pass)) return;
  const size_t stride = OutputStride(context->outputWidth);
  const auto correct = kernels::Active().correctVignetting;
  pass.ForEachRowPair(
      [&](int32_t row, int32_t rows, size_t apart, const uint8_t* above, const int32_t* least) {
        const kernels::Frame frame{buffer + row * stride, pass.width, rows, apart * stride};
        correct(frame, above, least, pass.tables);
      });
}

void CorrectVignettingGrey(const VignettingPass& pass, const uint8_t* grey, uint8_t* plane,
                           uint8_t* tints) {
  const auto correct = kernels::Active().correctVignettingGrey;
  const auto width = static_cast<size_t>(pass.width);
  pass.ForEachRowPair(
      [&](int32_t row, int32_t rows, size_t apart, const uint8_t* above, const int32_t* least) {
        const size_t offset = static_cast<size_t>(row) * width;
        const kernels::Frame out{plane + offset, pass.width, rows, apart * width};
        correct(kernels::GreyRows{out, grey + offset, tints + offset}, above, least, pass.tables);
      });
}

void SetVignettingEnable(ProcessingContext* context, int32_t enable) {
  if (context == nullptr) return;
  context->vignettingEnable = enable;
  if (enable != 0) BuildVignettingTable(context);
}

int32_t GetVignettingEnable(const ProcessingContext* context) {
  return context != nullptr ? context->vignettingEnable.load() : 0;
}

void SetVignetting(ProcessingContext* context, double amount, double midPoint) {
  if (context == nullptr) return;
  context->vignettingAmount = std::fmin(std::fmax(amount, -100.0), 100.0);
  context->vignettingMidPoint = std::fmin(std::fmax(midPoint, 0.0), 0.25);
  if (context->vignettingEnable != 0) BuildVignettingTable(context);
}

void SetVignettingAmount(ProcessingContext* context, double amount) {
  if (context != nullptr) SetVignetting(context, amount, context->vignettingMidPoint);
}

void SetVignettingMidPoint(ProcessingContext* context, double midPoint) {
  if (context != nullptr) SetVignetting(context, context->vignettingAmount, midPoint);
}

double GetVignettingAmount(const ProcessingContext* context) {
  return context != nullptr ? context->vignettingAmount.load() : 0.0;
}

double GetVignettingMidPoint(const ProcessingContext* context) {
  return context != nullptr ? context->vignettingMidPoint.load() : 0.0;
}

}  // namespace imaging
