/*
 * Checks how exposure, gain and the start-up table turn into sensor register writes, comparing
 * them with the writes the simulated camera decoded. The level given when the link is made selects
 * the frame timing and two of the start-up values. The conversion functions are also tested alone,
 * without a camera. Register logs are cleared after opening, because opening can write registers
 * too.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "device/sensor_conversions.h"
#include "device/sensor_table.h"
#include "link_fixture.h"

namespace device {
namespace {

// The requested exposure and the two numbers it must split into at that level: whole frames, and
// shutter lines for the rest.
struct ExposureCase {
  uint8_t level;
  uint32_t microseconds;
  uint32_t frames;
  uint16_t lines;
};
void PrintTo(const ExposureCase& c, std::ostream* os) {
  *os << c.microseconds << " us at level " << int{c.level};
}

// The registers as the camera decoded them from the masked writes.
class SensorControlTest : public LinkTest, public ::testing::WithParamInterface<ExposureCase> {};

TEST_P(SensorControlTest, ProgramExposureWritesFramesAndShutterLine) {
  const ExposureCase c = GetParam();
  auto camera = Attach(0);
  auto link = OpenedLink(c.level);
  camera->ClearRegisterLog();
  link->ProgramExposure(c.microseconds);
  // Frames go to 0x62 first, then the shutter line to 0x63, counted back from 1051 and multiplied
  // by 4096. For 110000 us at level 1 that is 1 frame and (1051 - 687) * 4096 = 1490944.
  const std::vector<sim::RegisterWrite> expected = {{0x62, c.frames},
                                                    {0x63, (1051u - c.lines) * 4096u}};
  EXPECT_EQ(camera->RegisterLog(), expected);
}

// At level 1 an exposure of 66492 us still fits in 0 frames with all 1051 lines, while one
// microsecond more starts a frame and leaves the smallest line count. A request of 70000000 gives
// the same registers as 60000000. Level 0 has longer frames, so 110000 us fits within one.
INSTANTIATE_TEST_SUITE_P(
    WorkedValues, SensorControlTest,
    ::testing::Values(ExposureCase{1, 127, 0, 1}, ExposureCase{1, 110000, 1, 687},
                      ExposureCase{1, 66492, 0, 1051},
                      ExposureCase{1, 66493, 1, 1},  // remainder raised
                      ExposureCase{1, 66500, 1, 1}, ExposureCase{1, 60000000, 902, 368},
                      ExposureCase{1, 0, 0, 1},  // limited to 127
                      ExposureCase{1, 70000000, 902, 368}, ExposureCase{0, 110000, 0, 869}),
    [](const ::testing::TestParamInfo<ExposureCase>& param) {
      // The level belongs in the name because 110000 us occurs at both levels and test names must
      // be unique.
      return "Level" + std::to_string(param.param.level) + "_" +
             std::to_string(param.param.microseconds) + "us";
    });

TEST(SensorConversions, ExposureRemainderAndLeftoverClocks) {
  uint32_t frames = 0;
  uint32_t remainder = 0;
  // One frame takes 66492 us of the 110000, which leaves 43508 for the shutter lines.
  SplitExposure(1, 110000, frames, remainder);
  EXPECT_EQ(frames, 1u);
  EXPECT_EQ(remainder, 43508u);
  uint16_t lines = 0;
  uint16_t leftover = 0;
  ExposureToLines(1, 43508, lines, leftover);
  EXPECT_EQ(lines, 687u);
  EXPECT_LT(leftover, 1810u);
}

// Gains from 100 to 500 are converted. Anything outside gets 335, the code of gain 100, so 501
// falls to the lowest code instead of stopping at 733.
TEST(SensorConversions, GainToCodeWorkedValues) {
  const struct {
    uint16_t gain;
    uint16_t code;
  } cases[] = {{100, 335}, {101, 337}, {200, 506}, {500, 733}, {99, 335}, {501, 335}, {0, 335}};
  for (const auto& c : cases) EXPECT_EQ(GainToCode(c.gain), c.code) << "gain " << c.gain;
}

class InitSensorTest : public LinkTest, public ::testing::WithParamInterface<uint8_t> {};

TEST_P(InitSensorTest, PlaysTheWholeTableWithTheLevelRule) {
  const uint8_t level = GetParam();
  auto camera = Attach(0);
  auto link = OpenedLink(level);
  camera->ClearRegisterLog();
  const uint64_t start = clock_.NowMs();
  ASSERT_TRUE(link->InitSensor());
  EXPECT_EQ(clock_.NowMs() - start, 97u) << "three waits of 48, 1 and 48 ms";

  // The expected writes come from the same table the link plays, so this checks order,
  // completeness and the level rule, not the table's values. Waits produce no write, and the fixed
  // count of 105 notices a row added or lost.
  std::vector<sim::RegisterWrite> expected;
  for (const SensorRow& row : kSensorTable) {
    if (row.kind == SensorRow::kWait) continue;
    uint32_t data = row.data;
    // Registers 0x30 and 0x36 take their value from the level, whatever the table row holds.
    if (row.reg == 0x30) data = level == 1 ? 0 : 1;
    if (row.reg == 0x36) data = level == 1 ? 40 : 32;
    expected.push_back({row.reg, data});
  }
  EXPECT_EQ(expected.size(), 105u);
  EXPECT_EQ(camera->RegisterLog(), expected);
  EXPECT_EQ(camera->Register(0x30), level == 1 ? 0u : 1u);
  EXPECT_EQ(camera->Register(0x36), level == 1 ? 40u : 32u);
}

INSTANTIATE_TEST_SUITE_P(BothLevels, InitSensorTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<uint8_t>& param) {
                           return "Level" + std::to_string(param.param);
                         });

TEST_F(LinkTest, InitSensorStopsAtTheFirstRejectedWrite) {
  auto camera = Attach(0);
  auto link = OpenedLink();
  camera->ClearRegisterLog();
  // The index counts writes from zero, so two writes succeed and the third is refused. The elapsed
  // 48 ms shows that the first wait was played and no later one.
  camera->ChangeFaults([&](sim::FaultScript& f) {
    f.rejectRegisterWriteAt = 2;
  });  // the table's fourth row, after the first wait
  const uint64_t start = clock_.NowMs();
  EXPECT_FALSE(link->InitSensor());
  EXPECT_EQ(clock_.NowMs() - start, 48u);
  const std::vector<sim::RegisterWrite> expected = {{0x7F, 0}, {0x10, 1}};
  EXPECT_EQ(camera->RegisterLog(), expected);
}

TEST_F(LinkTest, ProgramGainWritesTheCodeAndFrameRateLevelIsKept) {
  auto camera = Attach(0);
  auto link = OpenedLink(0);
  link->ProgramGain(200);
  EXPECT_EQ(camera->Register(0x01), 506u);
  // The starting value 9 is no level used here, so a call that stored nothing would fail the
  // check. The null call has no result to check; it only has to return.
  uint8_t level = 9;
  link->GetFrameRateLevel(&level);
  EXPECT_EQ(level, 0u);
  link->GetFrameRateLevel(nullptr);
}

}  // namespace
}  // namespace device
