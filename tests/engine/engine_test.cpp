/*
 * Checks the engine from a single test thread, against a simulated camera that logs its requests
 * and register writes and can be told to fail them. A test makes an engine, starts it, pulls raw
 * frames into the fixture's shared buffer and compares what the engine reports with what the
 * camera received. A start replaces the processing context, so values read through WithContext
 * belong to the current stream, and settings must carry over from one context to the next. Logs
 * add up from the moment the camera is attached, so tests that count entries clear them or take a
 * baseline first. Parameterised suites cover auto-exposure convergence and limits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>

#include "device/sensor_table.h"
#include "engine/serial_number.h"
#include "engine_fixture.h"
#include "imaging/measurement.h"
#include "imaging/measuring_rects.h"
#include "imaging/output_format.h"
#include "imaging/pipeline_buffers.h"
#include "sim/device_record_image.h"

using namespace imaging;  // the image pipeline's types and settings

namespace {

// Counts just the rows that write a register, as rows of another kind leave no entry in the
// camera's register log. Deriving the number from the table keeps the expected log size right when
// rows are added.
size_t SensorTableWrites() {
  return static_cast<size_t>(std::count_if(
      std::begin(device::kSensorTable), std::end(device::kSensorTable),
      [](const device::SensorRow& row) { return row.kind == device::SensorRow::kWrite; }));
}

// Names each parameterised test after its case, so the names must be unique within a suite and
// made of letters and digits, as GoogleTest requires.
template <typename C>
std::string CaseName(const ::testing::TestParamInfo<C>& param) {
  return param.param.name;
}

// The argument points to a plain int counter, which suffices because captures and setters run on
// the test's own thread. The counter must outlive the engine that holds the pointer.
void RQ5500_CALLBACK CountCall(void* argument) { ++*static_cast<int*>(argument); }

TEST_F(EngineTest, ConstructionTouchesNoDevice) {
  // The camera is attached before the engine is made, so that a request sent by the constructor
  // would show up in the log.
  auto camera = Attach();
  MakeEngine();
  EXPECT_TRUE(camera->RequestLog().empty());
  EXPECT_EQ(bus_.OpenHandleCount(), 0u);
}

TEST_F(EngineTest, StartWithoutCameraFailsAndALaterStartWorks) {
  CommUsbRq5500& engine = MakeEngine();
  EXPECT_FALSE(engine.Start());
  EXPECT_FALSE(engine.IsOpen());
  // A failed start must not leave a handle behind, or the later start would not begin from a
  // closed device.
  EXPECT_EQ(bus_.OpenHandleCount(), 0u);

  auto camera = Attach();
  ASSERT_TRUE(engine.Start());
  EXPECT_TRUE(engine.IsOpen());
  EXPECT_EQ(camera->StreamMode(), device::kStreamStart);
  // The count covers the eight pixels checked in StoredDefectivePixelsComeOutRepaired and the two
  // entries on the frame's edge.
  EXPECT_EQ(engine.FaultPixelCount(), 10) << "the record is read once a camera is there";
  EXPECT_EQ(Capture(engine), device::kFrameRead);
  engine.Stop();
  EXPECT_FALSE(engine.IsOpen());
  EXPECT_EQ(bus_.OpenHandleCount(), 0u);
}

TEST_F(EngineTest, StartTwiceReplaysTheSensorTableOnTheOpenDevice) {
  auto camera = Attach();
  CommUsbRq5500& engine = MakeEngine();
  ASSERT_TRUE(engine.Start());
  // One capture before the restart makes the counter check below meaningful: without a reset it
  // would read 1 instead of 0.
  ASSERT_EQ(Capture(engine), device::kFrameRead);
  // Both logs are emptied here so that what follows counts the second start alone.
  camera->ClearRegisterLog();
  camera->ClearRequestLog();

  ASSERT_TRUE(engine.Start());
  EXPECT_EQ(engine.ReadStatistics().captureCalls, 0) << "a new context restarts the counters";
  EXPECT_EQ(camera->VendorRequestLog(device::kRequestAnnounceLink).size(), 0u) << "already open";
  EXPECT_EQ(camera->VendorRequestLog(device::kRequestReadRecord).size(), 0u)
      << "read once per engine";
  // The sensor table, then exposure (two writes) and gain (one write).
  EXPECT_EQ(camera->RegisterLog().size(), SensorTableWrites() + 3);
  EXPECT_EQ(camera->StreamMode(), device::kStreamStart);
  EXPECT_EQ(Capture(engine), device::kFrameRead);
}

TEST_F(EngineTest, FailedRecordReadIsNotRetried) {
  auto camera = Attach();
  camera->Faults().failingVendorRequests[device::kRequestReadRecord] = platform::kErrorGenFailure;
  CommUsbRq5500& engine = MakeEngine();
  ASSERT_TRUE(engine.Start()) << "streaming does not depend on the record";
  EXPECT_FALSE(engine.SerialValid());
  // -1 stands for a record that was not read, which differs from 0, a record that lists no pixels.
  EXPECT_EQ(engine.FaultPixelCount(), -1);

  // With the fault gone a second read would succeed, so an empty log and a still invalid serial
  // show that the engine did not try again.
  camera->Faults().failingVendorRequests.clear();
  camera->ClearRequestLog();
  engine.Stop();
  ASSERT_TRUE(engine.Start());
  EXPECT_EQ(camera->VendorRequestLog(device::kRequestReadRecord).size(), 0u);
  EXPECT_FALSE(engine.SerialValid());
}

TEST_F(EngineTest, CameraWithoutSerialGetsOneThatASecondEngineReads) {
  auto camera = Attach();
  CommUsbRq5500& first = MakeEngine();
  ASSERT_TRUE(first.Start());
  ASSERT_TRUE(first.SerialValid());
  char given[kSerialNumberSize];
  // Copied out because the engine that owns the number is destroyed before the second one is
  // compared with it.
  std::memcpy(given, first.SerialNumber(), sizeof given);

  const std::vector<uint8_t> record = camera->Record();
  // The serial number sits at the offset given by the record's length word. The size check that
  // follows keeps the comparison within the record.
  const uint32_t offset = sim::RecordLengthWord(record);
  ASSERT_GE(record.size(), offset + kSerialNumberSize);
  EXPECT_EQ(std::memcmp(record.data() + offset, given, kSerialNumberSize), 0);
  first.Stop();
  // This ends the life of the object behind the reference first, which must not be used from here
  // on.
  DestroyEngines();

  CommUsbRq5500& second = MakeEngine();
  // Opening is enough to read the serial number; no stream has to be started for it.
  second.EnsureOpen();
  ASSERT_TRUE(second.SerialValid());
  EXPECT_EQ(std::memcmp(second.SerialNumber(), given, kSerialNumberSize), 0);
  EXPECT_EQ(camera->VendorRequestLog(device::kRequestWriteRecord).size() > 0, true);
  // The log still holds the first engine's writes, so the test compares counts around a restart
  // rather than expecting zero.
  const size_t writes = camera->VendorRequestLog(device::kRequestWriteRecord).size();
  second.Stop();
  ASSERT_TRUE(second.Start());
  EXPECT_EQ(camera->VendorRequestLog(device::kRequestWriteRecord).size(), writes)
      << "a valid number is not written again";
}

// The output format holds from the next stream start on. A grey output takes the frames that a
// step colours from a colour frame, which each start makes with its context so that no frame
// allocates; the other formats need none.
TEST_F(EngineTest, EachStreamWritesTheOutputFormatSetBeforeIt) {
  Attach();
  CommUsbRq5500& engine = MakeEngine();
  // Looks the context up on every call, since a start replaces it and a kept pointer would go
  // stale.
  const auto hasColourFrame = [&] {
    return engine.WithContext([](ProcessingContext* context) {
      return context->pipelineBuffers->colourFrame != nullptr;
    });
  };
  ASSERT_TRUE(engine.Start());
  EXPECT_FALSE(hasColourFrame()) << "BGR24 is itself the colour frame";
  // Set while the BGR24 stream is running; the start that follows puts it into effect and creates
  // the colour frame.
  engine.SetOutputFormat(OutputFormat::kGrey8TopDown);
  ASSERT_TRUE(engine.Start());
  EXPECT_TRUE(hasColourFrame());

  ASSERT_EQ(Capture(engine), device::kFrameRead);
  const size_t width = device::kFrameWidth;
  std::vector<uint8_t> grey(
      OutputFormatBytes(OutputFormat::kGrey8TopDown, kEngineFrameWidth, kEngineFrameHeight));
  ASSERT_EQ(engine.ProcessFrame(frame_.data(), grey.data()), 1);
  // Top-down: the first row is the picture's top row, the camera's last.
  const uint8_t* lastRaw = &frame_[(device::kFrameHeight - 1) * width];
  EXPECT_TRUE(std::equal(lastRaw, lastRaw + width, grey.begin()));
}

TEST_F(EngineTest, StoredDefectivePixelsComeOutRepaired) {
  auto camera = Attach();
  CommUsbRq5500& engine = MakeEngine();
  // Without auto exposure the camera's picture stays the one it rendered for the frame.
  engine.WithContext([](ProcessingContext* context) { context->autoExposureEnable = 0; });
  ASSERT_TRUE(engine.Start());
  ASSERT_EQ(Capture(engine), device::kFrameRead);
  std::vector<uint8_t> sent(device::kRawFrameBytes);
  // Renders the picture again as the camera sent it, stuck pixels included, to serve as the
  // reference for the repaired frame.
  camera->RenderFrame(sent.data());

  const auto at = [](uint32_t x, uint32_t y) { return size_t{y} * device::kFrameWidth + x; };
  std::vector<bool> defective(device::kRawFrameBytes);
  const uint32_t w = device::kFrameWidth, h = device::kFrameHeight;
  const sim::StuckPixel listed[] = {{40, 30},    {700, 100}, {300, 400}, {301, 400},
                                    {1000, 600}, {255, 255}, {510, 700}, {1200, 900}};
  for (const sim::StuckPixel& p : listed) {
    defective[at(p.x, p.y)] = true;
    const size_t i = at(p.x, p.y);
    // Neighbours two pixels away share the pixel's colour in the sensor's mosaic. That is also why
    // the adjacent pair at 300 and 301 works: neither is a neighbour of the other.
    const uint8_t around[] = {sent[i - 2], sent[i + 2], sent[i - 2 * w], sent[i + 2 * w]};
    const auto [low, high] = std::minmax_element(std::begin(around), std::end(around));
    EXPECT_NE(frame_[i], sent[i]) << "pixel " << p.x << "," << p.y << " still stuck";
    // Checks a range rather than a value, so any repair that stays between the four neighbours
    // passes.
    EXPECT_GE(frame_[i], *low) << "pixel " << p.x << "," << p.y;
    EXPECT_LE(frame_[i], *high) << "pixel " << p.x << "," << p.y;
  }
  // Entries in the last column or row cannot be repaired: they are moved to the origin.
  EXPECT_EQ(frame_[at(w - 1, 0)], sent[at(w - 1, 0)]);
  EXPECT_EQ(frame_[at(0, h - 1)], sent[at(0, h - 1)]);
  // The origin takes the value two pixels to its right. It therefore counts as defective in the
  // sweep below, although the record lists other positions.
  EXPECT_EQ(frame_[at(0, 0)], sent[at(2, 0)]);
  defective[at(0, 0)] = true;
  size_t changed = 0;
  for (size_t i = 0; i < frame_.size(); ++i) changed += !defective[i] && frame_[i] != sent[i];
  EXPECT_EQ(changed, 0u) << "only listed pixels change";
}

struct ConvergenceCase {
  const char* name;
  uint32_t startExposure;
  uint8_t target;
  int32_t rect[4];  // all zero: the default rectangle
  bool needsGain;
};
void PrintTo(const ConvergenceCase& c, std::ostream* os) { *os << c.name; }

// Each case starts from its own exposure and brightness target, and the simulated camera answers
// the programmed values, so the whole control loop runs as it would on a device.
class ConvergenceTest : public EngineTest, public ::testing::WithParamInterface<ConvergenceCase> {};

TEST_P(ConvergenceTest, SettlesInTheDeadBandWithinTheTimeLimit) {
  const ConvergenceCase& c = GetParam();
  auto camera = Attach();
  CommUsbRq5500& engine = MakeEngine();
  ASSERT_TRUE(engine.Start());
  engine.WithContext([&](ProcessingContext* context) {
    SetAutoExposureTarget(context, c.target);
    // The third number is the right edge, which no usable rectangle has at zero, so it tells an
    // empty entry from a real one.
    if (c.rect[2] != 0) {
      EXPECT_EQ(SetAERect(context, c.rect), 1);
    }
  });
  engine.SetExposure(c.startExposure);

  // Settled: twelve frames (four auto-exposure rounds) without a change.
  int settled = 0;
  // At three frames a round, 90 frames give 30 rounds, of which the last four must be quiet. A
  // change resets the count, so a loop that keeps oscillating runs out of frames and fails.
  for (int i = 0; i < 90 && settled < 12; ++i) {
    // Both values are read before the capture because the capture itself may run an auto-exposure
    // step.
    const uint32_t exposure = engine.LastProgrammedExposure();
    const uint16_t gain = engine.LastProgrammedGain();
    ASSERT_EQ(Capture(engine), device::kFrameRead);
    // Holds from the first frame on: the case that starts at 2000000 us must be down to 350000 us
    // or less after one capture.
    ASSERT_LE(engine.LastProgrammedExposure(), kDefaultAutoExposureTimeLimit) << "frame " << i;
    ASSERT_LE(camera->ProgrammedExposureUs(), kDefaultAutoExposureTimeLimit + 1.0);
    const bool same =
        exposure == engine.LastProgrammedExposure() && gain == engine.LastProgrammedGain();
    settled = same ? settled + 1 : 0;
  }
  EXPECT_EQ(settled, 12);
  // Measures the last raw frame, which was taken after the values had settled, with the rectangle
  // the context uses.
  const int level = engine.WithContext(
      [&](ProcessingContext* context) { return int{MeasureMeanLevel(context, frame_.data())}; });
  EXPECT_LT(std::abs(level - c.target), 8) << "level " << level;
  // Gain may rise only once time is used up, so the exposure has to sit exactly at the limit while
  // the gain is above its minimum of 100.
  if (c.needsGain) {
    EXPECT_EQ(engine.LastProgrammedExposure(), kDefaultAutoExposureTimeLimit);
    EXPECT_GT(engine.LastProgrammedGain(), 100);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, ConvergenceTest,
    ::testing::Values(ConvergenceCase{"FromShortExposure", 2000, 120, {}, false},
                      ConvergenceCase{"FromOverexposed", 2000000, 80, {}, false},
                      // The dark end of the chart's ramp needs more than the time limit allows.
                      ConvergenceCase{
                          "DarkCornerNeedsGain", 110000, 120, {10, 800, 90, 1000}, true}),
    CaseName<ConvergenceCase>);

TEST_F(EngineTest, StatisticsCountFramesSinceTheLastStart) {
  auto camera = Attach();
  CommUsbRq5500& engine = MakeEngine();
  engine.Configure(kEngineFrameWidth, kEngineFrameHeight);
  EngineStatistics s = engine.ReadStatistics();
  EXPECT_EQ(s.elapsedMs, 0u);
  EXPECT_EQ(s.goodFrames, 0);
  EXPECT_EQ(s.captureCalls, 0);
  EXPECT_EQ(s.successPerMille, 0);
  EXPECT_EQ(s.framesPer10s, 0);
  EXPECT_EQ(s.readPasses, 0);

  ASSERT_TRUE(engine.Start());
  const uint64_t delivered = camera->TransfersDelivered();
  // Keys count transfers from the camera's attachment, so delivered + 2 is the transfer of the
  // second capture below.
  camera->Faults().transferBytes[delivered + 2] = 0;  // a resynchronised frame
  ASSERT_EQ(Capture(engine), device::kFrameRead);
  ASSERT_EQ(Capture(engine), device::kFrameRead);
  ASSERT_EQ(Capture(engine), device::kFrameRead);
  camera->Faults().transferBytes[camera->TransfersDelivered() + 1] = 1000;  // no frame this time
  ASSERT_EQ(Capture(engine), device::kNoFrame);
  // The manual clock stands still unless moved, so this gives the rates a time to divide by.
  clock_.Advance(1000);
  s = engine.ReadStatistics();
  EXPECT_GE(s.elapsedMs, 1000u);
  EXPECT_EQ(s.goodFrames, 3);
  EXPECT_EQ(s.captureCalls, 4);
  // Three good frames in four calls: 3 * 1000 / 4 = 750.
  EXPECT_EQ(s.successPerMille, 750);
  EXPECT_EQ(s.framesPer10s, static_cast<int32_t>((30000 + s.elapsedMs / 2) / s.elapsedMs));
  // The four captures take 1 + 2 + 1 + 2 passes.
  EXPECT_EQ(s.readPasses, 6) << "the resynchronised reads count twice";
}

TEST(EngineStatistics, RoundsToTheNearest) {
  // Two good frames in three calls give 666.7, rounded to 667; two frames in 3000 ms give 6.67 per
  // ten seconds, rounded to 7. Truncation would yield 666 and 6.
  const EngineStatistics s = MakeStatistics(3000, 2, 3, 3);
  EXPECT_EQ(s.successPerMille, 667);
  EXPECT_EQ(s.framesPer10s, 7);
}

class ExposureTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    camera_ = Attach();
    engine_ = &MakeEngine();
    // Switched off before the start, so the setting has to carry over into the stream's context;
    // otherwise auto exposure could change values between a test's calls.
    engine_->WithContext([](ProcessingContext* context) { context->autoExposureEnable = 0; });
    engine_->SetExposureCallback(&CountCall, &calls_);
    ASSERT_TRUE(engine_->Start());
    // Drops the start's own writes, so tests count register writes from zero while calls_ already
    // stands at 2.
    camera_->ClearRegisterLog();
  }
  uint32_t ContextExposure() {
    return engine_->WithContext([](ProcessingContext* c) { return c->exposureTime.load(); });
  }
  uint16_t ContextGain() {
    return engine_->WithContext([](ProcessingContext* c) { return c->exposureGain.load(); });
  }

  std::shared_ptr<sim::Camera> camera_;
  CommUsbRq5500* engine_ = nullptr;
  int calls_ = 0;
};

TEST_F(ExposureTest, StartProgramsBothAndCallsBackTwice) {
  EXPECT_EQ(calls_, 2);
  EXPECT_EQ(engine_->LastProgrammedExposure(), ContextExposure());
  EXPECT_EQ(engine_->LastProgrammedGain(), ContextGain());
}

TEST_F(ExposureTest, SettersClampProgramOnChangeAndAlwaysCallBack) {
  engine_->SetExposure(engine_->LastProgrammedExposure());
  EXPECT_EQ(calls_, 3);
  EXPECT_TRUE(camera_->RegisterLog().empty()) << "nothing new to program";

  // Below the minimum, so 5 becomes 127. An exposure takes two register writes and a gain one,
  // which gives the log sizes 2 and then 3.
  engine_->SetExposure(5);
  EXPECT_EQ(ContextExposure(), 127u);
  EXPECT_EQ(engine_->LastProgrammedExposure(), 127u);
  EXPECT_EQ(camera_->RegisterLog().size(), 2u);

  engine_->SetGain(600);
  EXPECT_EQ(ContextGain(), 500);
  EXPECT_EQ(engine_->LastProgrammedGain(), 500);
  EXPECT_EQ(camera_->RegisterLog().size(), 3u);
  // Two calls from the start and one from each of the three setters, including the one that
  // changed nothing.
  EXPECT_EQ(calls_, 5);

  engine_->SetExposureCallback(nullptr, nullptr);
  engine_->SetGain(100);
  EXPECT_EQ(calls_, 5);
}

TEST_F(ExposureTest, AutoExposureProgramsTheCameraAndCallsBackOnItsThread) {
  camera_->ClearRegisterLog();
  engine_->SetAutoExposureEnable(1);
  engine_->SetExposure(3000);  // far too dark for the default target
  // Reset after the setters, which call back themselves, so that what remains comes from the
  // captures.
  calls_ = 0;
  for (int i = 0; i < 3; ++i) ASSERT_EQ(Capture(*engine_), device::kFrameRead);
  EXPECT_EQ(calls_, 1) << "one change after three frames";
  EXPECT_GT(engine_->LastProgrammedExposure(), 3000u);
  EXPECT_EQ(engine_->LastProgrammedExposure(), ContextExposure());
  EXPECT_GT(camera_->ProgrammedExposureUs(), 3000.0);
}

TEST_F(EngineTest, StopEventEndsAPendingReadAtOnce) {
  auto camera = Attach();
  CommUsbRq5500& engine = MakeEngine();
  ASSERT_TRUE(engine.Start());
  // The camera stays silent for an hour of simulated time, so only the stop event can end the read
  // this early.
  camera->Faults().silentUntilMs = clock_.NowMs() + 3600 * 1000;
  const uint64_t start = clock_.NowMs();
  clock_.At(start + 10, [this] { stop_.Set(); });
  EXPECT_EQ(Capture(engine), device::kFrameStopped);
  EXPECT_LE(clock_.NowMs() - start, 10u);
  // The read must be withdrawn from the bus too, since the frame buffer may not be written after
  // the call returns.
  EXPECT_EQ(camera->PendingReads(), 0u);
  engine.Stop();
  EXPECT_FALSE(engine.IsOpen());
  EXPECT_EQ(bus_.OpenHandleCount(), 0u);
}

struct LimitCase {
  const char* name;
  uint32_t timeLimit;
  uint16_t gainLimit;
  // The auto-exposure maxima of the current context (whose time maximum the default limit has
  // already lowered to 350 ms), then of the next one.
  uint32_t exposureMaxNow, exposureMaxNext;
  uint16_t gainMaxNow, gainMaxNext;
};
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class LimitTest : public EngineTest, public ::testing::WithParamInterface<LimitCase> {
 protected:
  // Also checks that the manual maximum keeps its full range, because the limits apply to auto
  // exposure alone.
  void ExpectMaxima(CommUsbRq5500& engine, uint32_t exposureMax, uint16_t gainMax) {
    engine.WithContext([&](ProcessingContext* context) {
      EXPECT_EQ(context->aeExposureMax, exposureMax);
      EXPECT_EQ(context->aeGainMax, gainMax);
      EXPECT_EQ(context->exposureMax, kEngineExposureRange.max) << "manual range untouched";
    });
  }
};

TEST_P(LimitTest, LimitsOnlyLowerTheMaxima) {
  const LimitCase& c = GetParam();
  CommUsbRq5500& engine = MakeEngine();
  // Applied to the existing context this can only lower its maxima; Configure then builds a
  // context from the full range and the stored limits. With 500000 the current maximum stays at
  // 350000 and the next one becomes 500000.
  engine.SetAutoExposureLimits(c.timeLimit, c.gainLimit);
  ExpectMaxima(engine, c.exposureMaxNow, c.gainMaxNow);
  engine.Configure(kEngineFrameWidth, kEngineFrameHeight);
  ExpectMaxima(engine, c.exposureMaxNext, c.gainMaxNext);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, LimitTest,
    ::testing::Values(LimitCase{"Lowered", 200000, 300, 200000, 200000, 300, 300},
                      LimitCase{"NeverRaised", 500000, 0, 350000, 500000, 500, 500},
                      LimitCase{"ZeroMeansNone", 0, 0, 350000, 60000000, 500, 500},
                      LimitCase{"AtOrBelowMinimumIgnored", 127, 100, 350000, 60000000, 500, 500},
                      LimitCase{"AboveTheRange", 90000000, 900, 350000, 60000000, 500, 500}),
    CaseName<LimitCase>);

// Without any call to set limits, a fresh engine already holds auto exposure to the default time,
// while a user may still choose the longest one by hand.
TEST_F(EngineTest, DefaultLimitCapsAutoExposureOnly) {
  CommUsbRq5500& engine = MakeEngine();
  engine.WithContext([](ProcessingContext* context) {
    EXPECT_EQ(context->aeExposureMax, kDefaultAutoExposureTimeLimit);
    EXPECT_EQ(context->exposureMax, kEngineExposureRange.max);
  });
}

TEST_F(EngineTest, SettingsSurviveRestartsAndTheEngine) {
  Attach();
  CommUsbRq5500& first = MakeEngine();
  // Changed in the context before the start, so the value must first survive the start's new
  // context.
  first.WithContext([](ProcessingContext* context) { context->flipFlags = kFlipMirror; });
  ASSERT_TRUE(first.Start());
  EXPECT_EQ(first.WithContext([](ProcessingContext* c) { return c->flipFlags.load(); }),
            kFlipMirror);
  // The engine saves its settings when destroyed, so this has to come before the second engine is
  // made, which loads them without being started.
  DestroyEngines();
  CommUsbRq5500& second = MakeEngine();
  EXPECT_EQ(second.WithContext([](ProcessingContext* c) { return c->flipFlags.load(); }),
            kFlipMirror);
}

}  // namespace
