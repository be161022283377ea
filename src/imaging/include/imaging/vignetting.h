#pragma once
// Radial vignetting correction: a gain per distance from the frame centre, applied per pixel.

#include <cstdint>

#include "imaging/kernels.h"
#include "imaging/processing_context.h"

namespace imaging {

// n, the largest distance index: trunc(r + 0.5) with r half the raw frame's diagonal.
int32_t VignettingIndexCount(int32_t rawWidth, int32_t rawHeight);

// The owned arrays, allocated by CreateContext (the compact distance indices filled there, since
// they depend on the frame size only) and freed by DestroyContext. False when an allocation failed;
// what was allocated is then freed again.
bool AllocateVignetting(ProcessingContext* context);
void FreeVignetting(ProcessingContext* context);

void BuildVignettingTable(ProcessingContext* context);

// One frame's view of the correction: the tables derived from this frame's gains and the rows
// that share distance indices.
struct VignettingPass {
  kernels::VignettingTables tables;
  const int32_t* rowOrder;
  const int32_t* indexRowOf;
  const uint8_t* aboveLeast;
  const int32_t* groupLeast;
  int32_t width;
  int32_t height;
  bool nearGrey;  // every corrected grey pixel has a tint code (kernels::TintOf)
  bool tintFree;  // every corrected grey pixel is grey

  // Calls visit(row, rows, apart, above, least) for every row, once: `rows` is 2 for a row and its
  // mirror image `apart` rows below it, which share the first one's indices, else 1; `above` and
  // `least` are those indices in compact form (see kernels::KernelSet::correctVignetting).
  template <typename Visit>
  void ForEachRowPair(Visit visit) const {
    const size_t groups = (static_cast<size_t>(width) + 7) / 8;
    const uint8_t* above = aboveLeast;
    const int32_t* least = groupLeast;
    for (int32_t i = 0; i < height; above += width, least += groups) {
      const int32_t row = rowOrder[i++];
      const bool paired = i < height && indexRowOf[rowOrder[i]] == row;
      const int32_t mirror = paired ? rowOrder[i++] : row;
      visit(row, paired ? 2 : 1, static_cast<size_t>(mirror - row), above, least);
    }
  }
};
// Brings the tables up to date with the gains; false when the context has none.
bool PrepareVignetting(ProcessingContext* context, VignettingPass& pass);
// Pipeline step; `buffer` is the BGR24 output frame.
void CorrectVignetting(ProcessingContext* context, uint8_t* buffer);
// The same step on a grey plane of outputWidth x outputHeight samples: `plane` gets the corrected
// red bytes, `tints` the tint codes (kernels::TintOf).
void CorrectVignettingGrey(const VignettingPass& pass, const uint8_t* grey, uint8_t* plane,
                           uint8_t* tints);

void SetVignettingEnable(ProcessingContext* context, int32_t enable);
int32_t GetVignettingEnable(const ProcessingContext* context);
// Clamps amount to -100..100 and midPoint to 0..0.25, stores both and rebuilds the gains when the
// correction is on.
void SetVignetting(ProcessingContext* context, double amount, double midPoint);
void SetVignettingAmount(ProcessingContext* context, double amount);
void SetVignettingMidPoint(ProcessingContext* context, double midPoint);
double GetVignettingAmount(const ProcessingContext* context);
double GetVignettingMidPoint(const ProcessingContext* context);

}  // namespace imaging
