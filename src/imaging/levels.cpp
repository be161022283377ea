/*
 * Stretches the range between a low and a high level to 0 through 255, using one 256-entry table
 * each for blue, green, red and grey. SetLevelRange stores the bounds in the context and rebuilds
 * the tables, which ApplyLevels and PlaneLevelTables later read. ApplyLevels runs them over a
 * finished colour buffer in place, while PlaneLevelTables prepares them for a plane with one byte
 * per pixel. Bounds written to the context by other means have no effect on the tables until
 * BuildLevelTables runs.
 */
#include "imaging/levels.h"

#include <cstring>

#include "imaging/kernels.h"
#include "imaging/output_stride.h"

namespace imaging {

namespace {

// Needs low below high, since their difference is the divisor. For 20 and 220, input 10 gives 0,
// input 120 gives 127.5, cut to 127, and input 230 gives 267.75, held at 255.
void BuildTable(Shared<uint8_t>* table, uint8_t low, uint8_t high) {
  for (int i = 0; i < 256; ++i) {
    const int above = i - low > 0 ? i - low : 0;
    const double v = above * 255.0 / (high - low);
    table[i] = v > 255.0 ? uint8_t{255} : static_cast<uint8_t>(v);
  }
}

void CopyTable(const Shared<uint8_t>* from, uint8_t* to) {
  for (int i = 0; i < 256; ++i) to[i] = from[i];
}

}  // namespace

void BuildLevelTables(ProcessingContext* context) {
  BuildTable(context->levelTableBlue, context->levelLow[kLevelBlue],
             context->levelHigh[kLevelBlue]);
  BuildTable(context->levelTableGreen, context->levelLow[kLevelGreen],
             context->levelHigh[kLevelGreen]);
  BuildTable(context->levelTableRed, context->levelLow[kLevelRed], context->levelHigh[kLevelRed]);
  BuildTable(context->levelTableGrey, context->levelLow[kLevelGrey],
             context->levelHigh[kLevelGrey]);
}

void SetLevelRange(ProcessingContext* context, const uint8_t low[4], const uint8_t high[4]) {
  if (context == nullptr) return;
  for (int k = 0; k < 4; ++k) {
    // An empty or reversed range falls back to 0 and 255 for that channel alone, which makes its
    // table the identity and keeps the divisor in BuildTable positive.
    const bool valid = low[k] < high[k];
    context->levelLow[k] = valid ? low[k] : uint8_t{0};
    context->levelHigh[k] = valid ? high[k] : uint8_t{255};
  }
  BuildLevelTables(context);
}

// Reports the bounds in use, after any fallback in SetLevelRange. With a null context the arrays
// stay untouched.
void GetLevelRange(const ProcessingContext* context, uint8_t low[4], uint8_t high[4]) {
  if (context == nullptr) return;
  for (int k = 0; k < 4; ++k) {
    low[k] = context->levelLow[k];
    high[k] = context->levelHigh[k];
  }
}

bool LevelsActive(const ProcessingContext* context) {
  for (int k = 0; k < 4; ++k) {
    if (context->levelLow[k] != 0 || context->levelHigh[k] != 255) return true;
  }
  return false;
}

void ApplyLevels(ProcessingContext* context, uint8_t* buffer) {
  const kernels::Frame frame{buffer, context->outputWidth, context->outputHeight,
                             OutputStride(context->outputWidth)};
  if (context->monochrome != 0) {
    uint8_t grey[256];
    CopyTable(context->levelTableGrey, grey);
    const kernels::LumaTables luma{context->lumaRed, context->lumaGreen, context->lumaBlue};
    kernels::Active().applyGreyTable(frame, grey, luma);
    return;
  }
  uint8_t blue[256], green[256], red[256];
  CopyTable(context->levelTableBlue, blue);
  CopyTable(context->levelTableGreen, green);
  CopyTable(context->levelTableRed, red);
  kernels::Active().applyChannelTables(frame, blue, green, red);
}

// Returns false when blue, green and red have different tables, because one byte per pixel cannot
// hold the result. The contents of byTint are then not filled in and must not be used.
bool PlaneLevelTables(const ProcessingContext* context, bool monochrome,
                      kernels::PlaneTables& tables) {
  std::memset(tables.lowered, 0, sizeof tables.lowered);
  if (monochrome) {
    CopyTable(context->levelTableGrey, tables.afterLowering);
    const kernels::LumaTables luma{context->lumaRed, context->lumaGreen, context->lumaBlue};
    for (int tint = 0; tint < kernels::kTintCodes; ++tint) {
      for (int v = 0; v < 256; ++v) {
        const auto red = static_cast<uint8_t>(v);
        // A tint bit means that this channel lies one below red; the test for zero keeps it from
        // wrapping to 255. With both bits set, 100 stands for blue 99, green 99 and red 100.
        const auto blue = static_cast<uint8_t>(v - ((tint & kernels::kTintBlue) != 0 && v > 0));
        const auto green = static_cast<uint8_t>(v - ((tint & kernels::kTintGreen) != 0 && v > 0));
        const uint8_t y = kernels::Luma(luma, blue, green, red);
        tables.byTint[tint][v] = tables.afterLowering[y];
        // Marks the untinted values whose luma comes out one lower, one bit per value: 100 sets
        // bit 4 of word 3.
        if (tint == 0 && y + 1 == v) tables.lowered[v / 32] |= 1u << (v % 32);
      }
    }
    return true;
  }
  uint8_t green[256], red[256];
  CopyTable(context->levelTableBlue, tables.afterLowering);
  CopyTable(context->levelTableGreen, green);
  CopyTable(context->levelTableRed, red);
  if (std::memcmp(tables.afterLowering, green, 256) != 0 ||
      std::memcmp(tables.afterLowering, red, 256) != 0) {
    return false;
  }
  // Tinted samples do not stay grey through channel tables; the pipeline never asks for them.
  for (int tint = 0; tint < kernels::kTintCodes; ++tint) {
    std::memcpy(tables.byTint[tint], tables.afterLowering, 256);
  }
  return true;
}

}  // namespace imaging
