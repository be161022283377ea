#pragma once
// Levels: per channel, the input range [low, high] stretched to 0..255 through lookup tables.

#include <cstdint>

#include "imaging/kernels.h"
#include "imaging/processing_context.h"

namespace imaging {

// Rebuilds the four level tables from levelLow and levelHigh.
void BuildLevelTables(ProcessingContext* context);
// Per channel (0 blue, 1 green, 2 red, 3 grey): stores low and high when low < high, else 0 and
// 255; then rebuilds the tables.
void SetLevelRange(ProcessingContext* context, const uint8_t low[4], const uint8_t high[4]);
void GetLevelRange(const ProcessingContext* context, uint8_t low[4], uint8_t high[4]);
// True unless every low is 0 and every high 255.
bool LevelsActive(const ProcessingContext* context);
// Pipeline step on the BGR24 output frame: per channel, or through the grey value when
// `monochrome` is set.
void ApplyLevels(ProcessingContext* context, uint8_t* buffer);
// The levels of a grey plane as one table per tint code (kernels::TintOf): entry v of table t is
// what ApplyLevels makes of the pixel that v and t describe, which is grey again. False when the
// levels would colour a grey pixel: per-channel tables that differ. `monochrome` chooses the path
// as the context's flag does for ApplyLevels.
bool PlaneLevelTables(const ProcessingContext* context, bool monochrome,
                      kernels::PlaneTables& tables);

}  // namespace imaging
