// The control interfaces while frames stream through the host graph: brighter settings make
// brighter frames, each callback arrives on the thread it belongs to, and four threads changing
// settings through the filter and its pin while the stream restarts leave every setting as its
// own thread last made it (under ThreadSanitizer, without a race).
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "control_fixture.h"
#include "test_support/histogram_recorder.h"

namespace filter_test {
namespace {

// Every so many bytes of a frame count towards its mean: enough to see it brighten.
constexpr LONG kMeanStride = 61;

double MeanLevel(IMediaSample* sample) {
  BYTE* data = nullptr;
  if (FAILED(sample->GetPointer(&data))) return -1;
  const LONG length = sample->GetActualDataLength();
  double sum = 0;
  LONG count = 0;
  for (LONG at = 0; at < length; at += kMeanStride, ++count) sum += data[at];
  return count > 0 ? sum / count : -1;
}

class ControlStreamingTest : public ControlTest {
 protected:
  // Streams from an unpaced camera; the sink notes each frame's mean level and thread.
  void StartStream() {
    Attach();
    BuildConnected();
    sink_->SetSampleHandler([this](IMediaSample* sample) {
      streamingThread_.store(std::this_thread::get_id());
      lastMean_.store(MeanLevel(sample));
      frames_.fetch_add(1);
    });
    ASSERT_EQ(graph_->Run(), S_OK);
    ASSERT_TRUE(WaitUntil([this] { return frames_.load() > 0; }));
  }
  // The mean of a frame delivered after this call began that is above floor; -1 when none came.
  double BrighterThan(double floor) {
    double seen = -1;
    WaitUntil([&] {
      seen = lastMean_.load();
      return seen > floor;
    });
    return seen;
  }
  // Waits until frames made with the present settings arrive: the ring holds three older ones.
  double SettledMean() {
    const int from = frames_.load();
    EXPECT_TRUE(WaitUntil([&] { return frames_.load() > from + 4; }));
    return lastMean_.load();
  }

  std::atomic<double> lastMean_{-1};
  std::atomic<int> frames_{0};
  std::atomic<std::thread::id> streamingThread_{};
};

TEST_P(ControlStreamingTest, ExposureAndGainBrightenTheFrames) {
  IVexlo* vexlo = Vexlo();
  ASSERT_EQ(vexlo->SetAutoExposureEnable(0), S_OK);
  ASSERT_EQ(vexlo->SetExposureTime(5000), S_OK);
  ASSERT_EQ(vexlo->SetExposureGain(100), S_OK);
  StartStream();
  const double dim = SettledMean();
  ASSERT_GE(dim, 0);

  ASSERT_EQ(vexlo->SetExposureTime(20000), S_OK);
  const double exposed = BrighterThan(dim + 10);
  EXPECT_GT(exposed, dim + 10) << "a longer exposure";
  const double beforeGain = SettledMean();
  ASSERT_EQ(ProcAmp()->Set(VideoProcAmp_Gain, 300, VideoProcAmp_Flags_Manual), S_OK);
  EXPECT_GT(BrighterThan(beforeGain + 10), beforeGain + 10) << "Video ProcAmp's gain";
  EXPECT_EQ(graph_->Stop(), S_OK);
}

TEST_P(ControlStreamingTest, HistogramsComeOnceOnTheStreamingThread) {
  StartStream();
  HistogramRecord histograms;
  ASSERT_EQ(Vexlo()->RequestHistogram(&RecordHistograms, &histograms), S_OK);
  ASSERT_TRUE(WaitUntil([&] { return histograms.calls.load() > 0; }));
  SettledMean();
  EXPECT_EQ(histograms.calls.load(), 1) << "one request, one call";
  EXPECT_EQ(histograms.thread.load(), streamingThread_.load());
  for (const double sum : histograms.sums) EXPECT_NEAR(sum, 1.0, 1e-9);
  EXPECT_EQ(graph_->Stop(), S_OK);
}

// Where the exposure callback ran, and with which argument.
struct ExposureCalls {
  std::mutex lock;
  std::set<std::thread::id> threads;
  int foreign = 0;
};

void RQ5500_CALLBACK NoteExposure(void* argument) {
  auto* calls = static_cast<ExposureCalls*>(argument);
  std::lock_guard<std::mutex> guard(calls->lock);
  calls->threads.insert(std::this_thread::get_id());
}

TEST_P(ControlStreamingTest, ExposureCallbackRunsWhereTheExposureWasProgrammed) {
  IVexlo* vexlo = Vexlo();
  ExposureCalls calls;
  ASSERT_EQ(vexlo->SetExposureCallback(&NoteExposure, &calls), S_OK);
  ASSERT_EQ(vexlo->SetExposureTime(30000), S_OK);
  {
    std::lock_guard<std::mutex> guard(calls.lock);
    EXPECT_EQ(calls.threads, std::set<std::thread::id>{std::this_thread::get_id()});
    calls.threads.clear();
  }
  // A dark start, so that auto exposure has to move.
  ASSERT_EQ(vexlo->SetExposureTime(127), S_OK);
  ASSERT_EQ(vexlo->SetAutoExposureEnable(1), S_OK);
  StartStream();
  const auto fromElsewhere = [&] {
    std::lock_guard<std::mutex> guard(calls.lock);
    for (const std::thread::id thread : calls.threads) {
      if (thread != std::this_thread::get_id() && thread != streamingThread_.load()) return true;
    }
    return false;
  };
  EXPECT_TRUE(WaitUntil(fromElsewhere)) << "auto exposure programs on the acquisition thread";
  EXPECT_EQ(vexlo->SetExposureCallback(nullptr, nullptr), S_OK);
  EXPECT_EQ(graph_->Stop(), S_OK);
}

RQ_OVER_FILTER_AND_PIN(ControlStreamingTest);

void RQ5500_CALLBACK CountHistograms(const double*, const double*, const double*, const double*,
                                     void* calls) {
  static_cast<std::atomic<int>*>(calls)->fetch_add(1);
}

// Four application threads, two on the filter's interfaces and two on the pin's, while the stream
// runs and restarts. Each owns some settings and changes them over and over; the flip and
// vignetting threads end with known values (exposure and gain are auto exposure's too, so they
// have none). The flips share one field, so a change that undid the other thread's would show.
class ConcurrentControlTest : public FilterTest {
 protected:
  template <typename Interface>
  Interface* From(IUnknown* object, REFIID iid) {
    void* found = nullptr;
    EXPECT_EQ(object->QueryInterface(iid, &found), S_OK);
    held_.push_back(static_cast<IUnknown*>(found));
    return static_cast<Interface*>(found);
  }
  void TearDown() override {
    for (IUnknown* held : held_) held->Release();
    FilterTest::TearDown();
  }
  std::vector<IUnknown*> held_;
};

TEST_F(ConcurrentControlTest, SettersFromFourThreadsWhileTheStreamRestarts) {
  Attach();
  BuildConnected();
  IUnknown* const objects[] = {static_cast<IBaseFilter*>(filter_), static_cast<IPin*>(&Pin())};
  std::atomic<bool> restarting{true};
  std::atomic<int> histogramCalls{0};
  const auto untilRestartsEnd = [&](auto&& change) {
    for (int round = 0; restarting.load() || round < 10; ++round) change(round);
  };

  std::vector<std::thread> threads;
  // Mirror, on the filter; vertical flip, on the pin.
  using SetFlip = HRESULT (STDMETHODCALLTYPE IVexlo::*)(int);
  const SetFlip flips[] = {&IVexlo::SetHFlip, &IVexlo::SetVFlip};
  for (int side = 0; side < 2; ++side) {
    IVexlo* vexlo = From<IVexlo>(objects[side], IID_IVexlo);
    const SetFlip setFlip = flips[side];
    threads.emplace_back([&, vexlo, setFlip] {
      untilRestartsEnd([&](int round) { (vexlo->*setFlip)(round % 2); });
      (vexlo->*setFlip)(1);
    });
  }
  // Exposure, gain and auto exposure, on the filter.
  IVexlo* exposureSide = From<IVexlo>(objects[0], IID_IVexlo);
  IAMVideoProcAmp* procAmp = From<IAMVideoProcAmp>(objects[0], IID_IAMVideoProcAmp);
  threads.emplace_back([&] {
    untilRestartsEnd([&](int round) {
      exposureSide->SetAutoExposureEnable(round % 3 == 0);
      exposureSide->SetExposureTime(1000 + 100 * static_cast<unsigned>(round % 50));
      procAmp->Set(VideoProcAmp_Gain, 100 + round % 400, VideoProcAmp_Flags_Manual);
      exposureSide->SetAutoExposureTarget(static_cast<BYTE>(round));
      exposureSide->SetAutoExposureLimits(200000, 400);
      LONG gain = 0;
      LONG flags = 0;
      procAmp->Get(VideoProcAmp_Gain, &gain, &flags);
    });
  });
  // Vignetting, levels, rectangles and histograms, on the pin.
  IVexlo* pictureSide = From<IVexlo>(objects[1], IID_IVexlo);
  threads.emplace_back([&] {
    untilRestartsEnd([&](int round) {
      pictureSide->SetVignettingEnable(round % 2);
      pictureSide->SetVignettingAmountInt(round % 201 - 100);
      pictureSide->SetVignettingMidPointInt(round % 101);
      BYTE low[4] = {10, 10, 10, static_cast<BYTE>(round % 100)};
      BYTE high[4] = {250, 250, 250, 200};
      pictureSide->SetLevelRange(low, high);
      pictureSide->AutoLevelRange();
      const RECT rect = {round % 100, 10, 400, 300};
      pictureSide->SetMeasureRect(&rect);
      pictureSide->SetShowAERect(round % 2);
      pictureSide->RequestHistogram(&CountHistograms, &histogramCalls);
      int amount = 0;
      pictureSide->GetVignettingAmountInt(&amount);
    });
    pictureSide->SetVignettingAmountInt(40);
    pictureSide->SetVignettingMidPointInt(60);
  });

  for (int restart = 0; restart < 4; ++restart) {
    ASSERT_EQ(graph_->Run(), S_OK);
    ASSERT_TRUE(sink_->WaitForSamples(sink_->SampleCount() + 2, kPatienceMs));
    ASSERT_EQ(graph_->Stop(), S_OK);
  }
  ASSERT_EQ(graph_->Run(), S_OK);
  restarting.store(false);
  for (std::thread& thread : threads) thread.join();
  const size_t delivered = sink_->SampleCount();
  EXPECT_TRUE(sink_->WaitForSamples(delivered + 2, kPatienceMs)) << "still streaming";
  EXPECT_EQ(graph_->Stop(), S_OK);

  IVexlo* vexlo = From<IVexlo>(objects[0], IID_IVexlo);
  int flip = 0;
  EXPECT_EQ(vexlo->GetHFlip(&flip), S_OK);
  EXPECT_EQ(flip, 1);
  EXPECT_EQ(vexlo->GetVFlip(&flip), S_OK);
  EXPECT_EQ(flip, 1);
  int value = 0;
  EXPECT_EQ(vexlo->GetVignettingMidPointInt(&value), S_OK);
  EXPECT_EQ(value, 60);
  EXPECT_EQ(vexlo->GetVignettingAmountInt(&value), S_OK);
  EXPECT_EQ(value, 40);
  EXPECT_GT(histogramCalls.load(), 0);
  EXPECT_TRUE(graph_->Events().empty());
}

}  // namespace
}  // namespace filter_test
