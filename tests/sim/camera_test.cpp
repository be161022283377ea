/*
 * Drives a camera on a simulated bus through the device link class and checks what comes back:
 * register values, raw pictures, the device record and the frame timing. A test attaches a camera,
 * calls Streaming to open and program a link, then calls Read, which fills the one frame buffer
 * that Mean and the pixel checks look at. Attaching comes first because Streaming expects the open
 * to succeed. The fixture runs on a manual clock, while the last test uses real time and a second
 * thread.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "device/device_backend.h"
#include "device/dtusb_rq5500.h"
#include "engine/device_record.h"
#include "platform/manual_clock.h"
#include "platform/relaxed.h"
#include "platform/thread.h"
#include "sim/bus.h"
#include "test_support/wait_until.h"

using namespace imaging;  // the image pipeline's types and settings

namespace sim {
namespace {

class SimCameraTest : public ::testing::Test {
 protected:
  SimCameraTest() : scopedClock_(clock_), scopedDriver_(bus_), frame_(device::kRawFrameBytes) {}

  std::unique_ptr<device::CdtusbRq5500> Streaming(uint32_t exposureUs, uint16_t gain) {
    auto link = std::make_unique<device::CdtusbRq5500>(1);
    link->Open();
    EXPECT_TRUE(link->IsOpen());
    EXPECT_TRUE(link->InitSensor());
    link->ProgramExposure(exposureUs);
    link->ProgramGain(gain);
    link->StartStream();
    return link;
  }
  // Overwrites frame_ and passes on the link's result, which the tests expect to be 1 for a frame
  // and -1 once the camera is detached.
  int Read(device::CdtusbRq5500& link) {
    int resynced = 0;
    return link.CaptureRaw(frame_.data(), stop_, resynced);
  }
  double Mean() const {
    double sum = 0;
    for (uint8_t v : frame_) sum += v;
    return sum / double(frame_.size());
  }

  // Declaration order matters: the scoped clock and driver are built from clock_ and bus_, so
  // those two come first and, as members are destroyed in reverse, outlive them.
  platform::ManualClock clock_;
  platform::ScopedClock scopedClock_;
  Bus bus_;
  device::ScopedDeviceDriver scopedDriver_;
  platform::Event stop_{platform::EventReset::Manual};
  std::vector<uint8_t> frame_;
};

// Gain is programmed in hundredths, so 200 must read back as 2.0. The exposure may differ from
// 110000 us by up to 70.
TEST_F(SimCameraTest, RegistersStandForTheProgrammedExposureAndGain) {
  auto camera = bus_.Attach(0, {false});
  auto link = Streaming(110000, 200);
  EXPECT_NEAR(camera->ProgrammedExposureUs(), 110000.0, 70.0);
  EXPECT_NEAR(camera->ProgrammedGain(), 2.0, 0.01);
}

TEST_F(SimCameraTest, LevelFollowsExposureAndGainAndSaturates) {
  auto camera = bus_.Attach(0, {false});
  auto link = Streaming(30000, 100);
  ASSERT_EQ(Read(*link), 1);
  const double dim = Mean();
  link->ProgramExposure(60000);
  ASSERT_EQ(Read(*link), 1);
  const double brighter = Mean();
  link->ProgramGain(500);
  link->ProgramExposure(2000000);
  ASSERT_EQ(Read(*link), 1);
  // Twice the exposure should give roughly twice the mean: a dim mean of 40 accepts a brighter one
  // between 64 and 96.
  EXPECT_GT(brighter, dim * 1.6);
  EXPECT_LT(brighter, dim * 2.4);
  EXPECT_GT(Mean(), 250.0) << "a long exposure at high gain saturates";
  for (uint8_t v : frame_) ASSERT_LE(v, 255);
}

TEST_F(SimCameraTest, SceneHasGradientsAndDetail) {
  bus_.Attach(0, {false});
  auto link = Streaming(110000, 100);
  ASSERT_EQ(Read(*link), 1);
  // The top rows are a ramp from dark to bright.
  EXPECT_LT(frame_[10], frame_[700]);
  EXPECT_LT(frame_[700], frame_[1350]);
  // Neighbouring pixels in the checker area differ.
  const size_t checker = size_t{600} * device::kFrameWidth + 1000;
  EXPECT_NE(frame_[checker], frame_[checker + 2]);
}

TEST_F(SimCameraTest, DefectivePixelsShowWrongValues) {
  auto camera = bus_.Attach(0, {false});
  camera->SetDefectivePixels({{100, 10}, {1359, 1023}});
  auto link = Streaming(110000, 100);
  ASSERT_EQ(Read(*link), 1);
  // Pixels are stored row by row, so column 100 of row 10 is byte 10 * 1360 + 100 = 13700, and the
  // second defect is the last byte of the frame.
  const size_t first = size_t{10} * device::kFrameWidth + 100;
  EXPECT_GT(std::abs(int(frame_[first]) - int(frame_[first - 2])), 60);
  EXPECT_TRUE(frame_.back() == 0 || frame_.back() == 255);
}

TEST_F(SimCameraTest, TheRecordListsTheDefectivePixels) {
  auto camera = bus_.Attach(0, {false});
  const std::vector<StuckPixel> defects = {{3, 1000}, {600, 2}, {1359, 1023}, {254, 255}, {0, 0}};
  camera->SetDefectivePixels(defects);
  auto link = Streaming(110000, 100);
  std::vector<uint8_t> block(kDeviceRecordBufferSize);
  ASSERT_GT(link->ReadRecord(block.data()), 0u);
  DeviceRecord record;
  LoadRecord(record, block.data(), block.size(), nullptr, nullptr);
  ASSERT_EQ(record.faultPixelCount, 5);
  // The record is expected in row order, y running 0, 2, 255, 1000, 1023, although the defects
  // were set in another order.
  const FaultPixel sorted[] = {{0, 0}, {600, 2}, {254, 255}, {3, 1000}, {1359, 1023}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(record.faultPixels[i].x, sorted[i].x);
    EXPECT_EQ(record.faultPixels[i].y, sorted[i].y);
  }
  EXPECT_FALSE(record.serialValid) << "a new camera has no serial number yet";
}

TEST_F(SimCameraTest, PacedFramesComeAtTheProgrammedFramePeriod) {
  bus_.Attach(0, {true});
  auto link = Streaming(110000, 100);  // two frame periods of 66.5 ms at level 1
  ASSERT_EQ(Read(*link), 1);
  // Timing starts after the first frame. An exposure of 110 ms does not fit one period of 66.5 ms,
  // so a frame takes two, 133 ms, and the two further frames take 266 ms.
  const uint64_t first = clock_.NowMs();
  ASSERT_EQ(Read(*link), 1);
  ASSERT_EQ(Read(*link), 1);
  EXPECT_NEAR(double(clock_.NowMs() - first), 2 * 133.0, 2.0);
}

TEST_F(SimCameraTest, ReattachedCameraStartsFresh) {
  auto camera = bus_.Attach(2, {false});
  auto link = Streaming(110000, 100);
  ASSERT_EQ(Read(*link), 1);
  bus_.Detach(2);
  EXPECT_EQ(Read(*link), -1);
  EXPECT_EQ(link->GetTransferState(), device::kDeviceFailure);
  // The old link has reported the loss and is closed; the new camera is reached through a link
  // opened afresh.
  link->Close();
  auto again = bus_.Attach(2, {false});
  EXPECT_EQ(again->LinkWord(), 0) << "a new camera has not heard the link word yet";
  auto relinked = Streaming(110000, 100);
  EXPECT_EQ(Read(*relinked), 1);
}

// Long enough for three paced frames on one loaded core; a passing test never waits this long.
constexpr std::chrono::seconds kRealTimePatience{30};

// In real time the camera's timer thread completes the reads, while another thread programs the
// sensor on the same handle; the thread sanitizer build watches this one.
TEST(SimCameraRealTime, RegisterWritesWhileFramesStream) {
  Bus bus;
  device::ScopedDeviceDriver driver(bus);
  auto camera = bus.Attach(0, {true});
  auto link = std::make_unique<device::CdtusbRq5500>(1);
  link->Open();
  ASSERT_TRUE(link->IsOpen());
  link->ProgramExposure(30000);
  link->StartStream();
  platform::Relaxed<bool> done{false};
  platform::Thread writer;
  ASSERT_TRUE(writer.Start([&] {
    // Cycles the gain from 100 up to 500 and back to 100 until done is set.
    for (uint16_t gain = 100; !done; gain = gain == 500 ? 100 : uint16_t(gain + 1)) {
      link->ProgramGain(gain);
    }
  }));
  platform::Event stop(platform::EventReset::Manual);
  std::vector<uint8_t> frame(device::kRawFrameBytes);
  // Reads until three frames came: on one core the writer may keep the timer thread waiting.
  int frames = 0;
  test_support::WaitUntil(
      [&] {
        int resynced = 0;
        frames += link->CaptureRaw(frame.data(), stop, resynced) == 1;
        return frames == 3;
      },
      kRealTimePatience);
  // The writer loops until it sees done, so this must come before Join, which would otherwise
  // never return.
  done = true;
  writer.Join();
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(link->GetTransferState(), device::kFramesFlowing);
}

}  // namespace
}  // namespace sim
