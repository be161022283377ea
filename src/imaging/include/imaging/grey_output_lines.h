#pragma once
// Integer lines through the vignetting outputs of grey pixels, so the vector kernel can compute
// them instead of looking each one up.

#include <cstdint>

#include "imaging/kernels.h"

namespace imaging {

// For every distance index j below `count`, finds slope[j] and the three offsets such that
// channel c of grey v, greyOutput[v * count + j] byte c, equals
// clamp((slope[j] * v + offset_c[j]) >> kVignettingLineShift, 0, 255) for every v, with no
// 32-bit overflow, the blue and green offsets as close below the red one as they may be. Indices
// without such a line get slope -1. `terms` gives the expected slope.
void FitGreyOutputLines(const uint32_t* greyOutput, int32_t count,
                        const kernels::VignettingTerms* terms, int32_t* slope, int32_t* blueOffset,
                        int32_t* greenOffset, int32_t* redOffset);

}  // namespace imaging
