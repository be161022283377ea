/*
 * Computes the corrected output of all 256 grey values for several gains, lets FitGreyOutputLines
 * describe each gain by one slope and three channel offsets, and evaluates those lines against the
 * outputs. A negative slope marks a gain without a line, which must happen for exactly the cases
 * that say so.
 */
#include "imaging/grey_output_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using namespace imaging;  // the room under test

namespace {

// Grey outputs of a few gains, each checked against the line found for it, independently of how
// the line was found: every channel of every grey value must come out of it.
TEST(GreyOutputLines, LinesReproduceEveryOutputOrAreMarkedMissing) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double gain;
    bool line;
  } cases[] = {{1.0, true},  {0.0, true},   {0.37, true},  {1.7315, true},
               {11.7, true}, {127.0, true}, {1e10, false}, {inf, false}};
  const int32_t count = static_cast<int32_t>(std::size(cases));
  std::vector<kernels::VignettingTerms> terms;
  for (const Case& c : cases) terms.push_back(kernels::MakeVignettingTerms(c.gain));
  // Row v holds the outputs of grey value v, one per gain, so column j belongs to gain j.
  std::vector<uint32_t> outputs(256 * count);
  for (int v = 0; v < 256; ++v) {
    for (int32_t j = 0; j < count; ++j) {
      outputs[v * count + j] = kernels::CorrectedGrey(terms[j], static_cast<uint8_t>(v));
    }
  }
  std::vector<int32_t> slope(count),
      offsets[3] = {std::vector<int32_t>(count), std::vector<int32_t>(count),
                    std::vector<int32_t>(count)};
  FitGreyOutputLines(outputs.data(), count, terms.data(), slope.data(), offsets[0].data(),
                     offsets[1].data(), offsets[2].data());
  for (int32_t j = 0; j < count; ++j) {
    ASSERT_EQ(slope[j] >= 0, cases[j].line) << "gain " << cases[j].gain;
    if (slope[j] < 0) continue;
    for (int v = 0; v < 256; ++v) {
      for (int c = 0; c < 3; ++c) {
        // The sum is formed in 64 bits so the two checks below can prove that it fits 32 bits.
        const int64_t y = int64_t{slope[j]} * v + offsets[c][j];
        ASSERT_GE(y, std::numeric_limits<int32_t>::min());
        ASSERT_LE(y, std::numeric_limits<int32_t>::max());
        const auto expected = static_cast<int64_t>(outputs[v * count + j] >> (8 * c) & 0xFF);
        // The shift drops the fraction bits before the clamp limits the result to a byte; channel
        // c is byte c of the packed output.
        ASSERT_EQ(std::clamp<int64_t>(y >> kernels::kVignettingLineShift, 0, 255), expected)
            << "gain " << cases[j].gain << " v " << v << " channel " << c;
      }
    }
  }
}

}  // namespace
