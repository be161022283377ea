// Control calls from several threads while frames stream and the stream restarts, in real time.
// Run under ThreadSanitizer (preset host-tsan) this also checks that every shared access is
// well defined.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <vector>

#include "device/sensor_timing.h"
#include "engine_fixture.h"
#include "imaging/frame_geometry.h"
#include "imaging/measurement.h"
#include "imaging/measuring_rects.h"
#include "imaging/output_stride.h"
#include "platform/thread.h"
#include "test_support/wait_until.h"

using namespace imaging;  // the image pipeline's types and settings

namespace {

// Far below what the simulated scene needs, so that auto exposure keeps raising the time.
constexpr uint32_t kFarTooDarkUs = 1000;
// Long enough for a few frames on one loaded core; a passing test never waits this long.
constexpr std::chrono::seconds kStreamPatience{30};

std::atomic<int> g_callbacks{0};
void RQ5500_CALLBACK CountCallback(void*) { g_callbacks.fetch_add(1, std::memory_order_relaxed); }

class EngineStressTest : public EngineTest {
 protected:
  EngineStressTest() : EngineTest(false) {}

  // Captures and processes frames until the stop event, as the acquisition and streaming
  // threads do between them.
  void StartStreaming(CommUsbRq5500& engine) {
    stop_.Reset();
    ASSERT_TRUE(acquisition_.Start([this, &engine] {
      for (;;) {
        const int result = engine.CaptureFrame(frame_.data(), stop_);
        if (result == device::kFrameFailed) failures_.fetch_add(1);
        if (result < 0) break;
        if (result == device::kFrameRead) {
          engine.ProcessFrame(frame_.data(), output_.data());
          frames_.fetch_add(1);
        }
      }
    }));
  }
  // Lets the stream run until it delivered a few frames more; false when they did not come within
  // a generous time (the control threads may take most of one core).
  bool KeepStreaming() {
    const int target = frames_.load() + 3;
    return test_support::WaitUntil([&] { return frames_.load() >= target; }, kStreamPatience);
  }
  void StopStreaming(CommUsbRq5500& engine) {
    stop_.Set();
    acquisition_.Join();
    engine.Stop();
  }
  // A test that failed while streaming leaves the stream to end here, before its engine goes.
  void TearDown() override {
    stop_.Set();
    acquisition_.Join();
    EngineTest::TearDown();
  }

  std::vector<uint8_t> output_ =
      std::vector<uint8_t>(OutputStride(kEngineFrameWidth) * kEngineFrameHeight);
  platform::Thread acquisition_;
  std::atomic<int> frames_{0};
  std::atomic<int> failures_{0};
};

// Drives one control thread's calls from a seed, so each thread asks for other values.
void ControlCalls(CommUsbRq5500& engine, uint32_t seed, const std::atomic<bool>& done) {
  uint32_t x = seed;
  const auto next = [&x] { return x = x * 1103515245u + 12345u; };
  while (!done.load()) {
    engine.SetExposure(1000 + next() % 300000);
    engine.SetGain(static_cast<uint16_t>(100 + next() % 400));
    engine.SetAutoExposureLimits(200000 + next() % 200000, 0);
    engine.SetExposureCallback(next() % 2 ? &CountCallback : nullptr, nullptr);
    engine.WithContext([&](ProcessingContext* context) {
      SetHFlip(context, static_cast<int32_t>(next() % 2));
      SetAutoExposureTarget(context, static_cast<uint8_t>(60 + next() % 120));
      const int32_t left = static_cast<int32_t>(next() % 600);
      const int32_t rect[4] = {left, 100, left + 400, 700};
      SetAERect(context, rect);
      context->autoExposureEnable = 1;
    });
    (void)engine.ReadStatistics();
    (void)engine.GetTransferState();
  }
}

TEST_F(EngineStressTest, SettersWhileFramesStreamAndTheStreamRestarts) {
  auto camera = Attach();
  CommUsbRq5500& engine = MakeEngine();
  ASSERT_TRUE(engine.Start());
  StartStreaming(engine);

  std::atomic<bool> done{false};
  constexpr int kControlThreads = 3;
  std::unique_ptr<platform::Thread> controls[kControlThreads];
  for (int i = 0; i < kControlThreads; ++i) {
    controls[i] = std::make_unique<platform::Thread>();
    ASSERT_TRUE(controls[i]->Start(
        [&engine, &done, i] { ControlCalls(engine, static_cast<uint32_t>(i + 1), done); }));
  }
  // Every stream delivers frames.
  bool streamed = true;
  for (int restart = 0; restart < 4 && streamed; ++restart) {
    streamed = KeepStreaming();
    StopStreaming(engine);
    ASSERT_TRUE(engine.Start());
    StartStreaming(engine);
  }
  streamed = streamed && KeepStreaming();
  done = true;
  for (auto& control : controls) control->Join();
  StopStreaming(engine);
  EXPECT_TRUE(streamed) << "a stream delivered no frames within " << kStreamPatience.count()
                        << " s";
  EXPECT_EQ(failures_.load(), 0) << "no transfer failed";

  // The camera's registers hold exactly what the engine last programmed: a second camera told
  // those values in one go ends with the same registers.
  sim::Bus referenceBus;
  device::ScopedDeviceDriver referenceDriver(referenceBus);
  auto referenceCamera = referenceBus.Attach(0);
  device::CdtusbRq5500 reference(1);
  reference.Open();
  ASSERT_TRUE(reference.IsOpen());
  reference.ProgramExposure(engine.LastProgrammedExposure());
  reference.ProgramGain(engine.LastProgrammedGain());
  for (const uint8_t reg :
       {device::kRegisterExposureFrames, device::kRegisterShutterLine, device::kRegisterGain}) {
    EXPECT_EQ(camera->Register(reg), referenceCamera->Register(reg)) << "register " << int{reg};
  }
  reference.Close();
}

// Switching auto exposure off and then setting a time, as a user does on the exposure page: a
// step of auto exposure already under way when it was switched off must not undo the time. Each
// round switches it off at another moment of the stream.
TEST_F(EngineStressTest, ATimeSetAfterAutoExposureIsOffStays) {
  auto camera = Attach();
  CommUsbRq5500& engine = MakeEngine();
  ASSERT_TRUE(engine.Start());
  StartStreaming(engine);
  // The time a frame takes here, so that the rounds can spread over it.
  const auto started = std::chrono::steady_clock::now();
  const int before = frames_.load();
  ASSERT_TRUE(KeepStreaming());
  const auto framePeriod = (std::chrono::steady_clock::now() - started) / (frames_.load() - before);
  constexpr int kRounds = 60;
  int undone = 0;
  for (int round = 0; round < kRounds; ++round) {
    engine.SetAutoExposureEnable(1);
    engine.SetExposure(kFarTooDarkUs);
    ASSERT_TRUE(KeepStreaming());
    const auto offDeadline = std::chrono::steady_clock::now() + framePeriod * round / kRounds;
    while (std::chrono::steady_clock::now() < offDeadline) {
    }
    engine.SetAutoExposureEnable(0);
    const uint32_t chosen = 20000 + static_cast<uint32_t>(round);
    engine.SetExposure(chosen);
    ASSERT_TRUE(KeepStreaming());
    const uint32_t held =
        engine.WithContext([](ProcessingContext* context) { return context->exposureTime.load(); });
    if (held != chosen || engine.LastProgrammedExposure() != chosen) ++undone;
  }
  StopStreaming(engine);
  EXPECT_EQ(undone, 0) << "rounds whose chosen time auto exposure replaced, of " << kRounds;
}

}  // namespace
