// The control interfaces of the registered test module's filter, made by the system device
// enumerator, as a client of the system's graph reaches them: on the filter found by its name and
// on the pin the grabber is connected to. Settings brighten the stream, each callback comes on the
// thread it belongs to, and the serial number and the chosen instance name the camera opened.
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "graph_fixture.h"
#include "module_fixture.h"
#include "test_support/histogram_recorder.h"

namespace module_test {
namespace {

constexpr uint32_t kSecondInstance = 3;
constexpr wchar_t kSecondInstanceName[] = L"vexlo-3-7141";
// Brighter by this much in grey levels shows a change took effect.
constexpr double kBrighter = 10;

// The serial number a filter's camera answers; empty when it answered none.
std::string SerialOf(IUnknown* object) {
  IVexloSerialNumber* serial = nullptr;
  if (FAILED(object->QueryInterface(IID_IVexloSerialNumber, reinterpret_cast<void**>(&serial)))) {
    return {};
  }
  char record[32];
  const HRESULT answered = serial->GetSerialNumber(record);
  serial->Release();
  if (answered != S_OK || record[sizeof record - 1] != '\0') return {};
  return record;
}

class ModuleControlsTest : public GraphTestOn<ModuleTest> {
 protected:
  // The graph as a client finds it, connected directly.
  void SetUp() override {
    GraphTestOn<ModuleTest>::SetUp();
    if (HasFatalFailure()) return;
    ConnectDirectly();
    ASSERT_EQ(client_.Find(*graph_), S_OK);
  }
  void TearDown() override {
    client_.Release();
    GraphTestOn<ModuleTest>::TearDown();
  }
  void Run() {
    ASSERT_TRUE(SUCCEEDED(graph_->control->Run())) << "S_FALSE while it settles";
    ASSERT_TRUE(graph_->callback.WaitFor(1, kPatienceMs));
  }
  double SettledMean() {
    const double mean = graph_->callback.SettledMean(kPatienceMs);
    EXPECT_GE(mean, 0) << "the stream stopped";
    return mean;
  }
  std::thread::id StreamingThread() { return graph_->callback.Samples().back().thread; }

  wine_graph::GraphClient client_;
};

TEST_F(ModuleControlsTest, TheFilterAndItsPinAnswerTheControlsAndShareTheSettings) {
  for (IUnknown* object :
       {static_cast<IUnknown*>(client_.filter), static_cast<IUnknown*>(client_.pin)}) {
    EXPECT_NE(client_.Query<IVexlo>(object, IID_IVexlo), nullptr);
    EXPECT_NE(client_.Query<IVexloInternal>(object, IID_IVexloInternal), nullptr);
    EXPECT_NE(client_.Query<IVexloSerialNumber>(object, IID_IVexloSerialNumber), nullptr);
    EXPECT_NE(client_.Query<IAMVideoProcAmp>(object, IID_IAMVideoProcAmp), nullptr);
  }
  EXPECT_NE(client_.Query<IVexloInstance>(client_.filter, IID_IVexloInstance), nullptr);
  EXPECT_EQ(client_.Query<IVexloInstance>(client_.pin, IID_IVexloInstance), nullptr)
      << "the filter's only";

  IVexlo* filterSide = client_.Query<IVexlo>(client_.filter, IID_IVexlo);
  IVexlo* pinSide = client_.Query<IVexlo>(client_.pin, IID_IVexlo);
  ASSERT_TRUE(filterSide != nullptr && pinSide != nullptr);
  ASSERT_EQ(filterSide->SetHFlip(1), S_OK);
  int mirrored = 0;
  EXPECT_EQ(pinSide->GetHFlip(&mirrored), S_OK);
  EXPECT_EQ(mirrored, 1) << "the pin forwards to the filter";
  EXPECT_EQ(pinSide->SetHFlip(0), S_OK);
  EXPECT_EQ(filterSide->GetHFlip(&mirrored), S_OK);
  EXPECT_EQ(mirrored, 0);
}

TEST_F(ModuleControlsTest, ALongerExposureAndVideoProcAmpsGainBrightenTheStream) {
  IVexlo* filterSide = client_.Query<IVexlo>(client_.filter, IID_IVexlo);
  IAMVideoProcAmp* pinProcAmp = client_.Query<IAMVideoProcAmp>(client_.pin, IID_IAMVideoProcAmp);
  ASSERT_TRUE(filterSide != nullptr && pinProcAmp != nullptr);
  Run();
  ASSERT_EQ(filterSide->SetAutoExposureEnable(0), S_OK);
  ASSERT_EQ(filterSide->SetExposureTime(5000), S_OK);
  ASSERT_EQ(pinProcAmp->Set(VideoProcAmp_Gain, 100, VideoProcAmp_Flags_Manual), S_OK);
  const double dim = SettledMean();
  ASSERT_EQ(filterSide->SetExposureTime(20000), S_OK);
  EXPECT_TRUE(graph_->callback.BrighterThan(dim + kBrighter, kPatienceMs))
      << "a longer exposure, from " << dim;
  const double exposed = SettledMean();
  ASSERT_EQ(pinProcAmp->Set(VideoProcAmp_Gain, 300, VideoProcAmp_Flags_Manual), S_OK);
  EXPECT_TRUE(graph_->callback.BrighterThan(exposed + kBrighter, kPatienceMs))
      << "Video ProcAmp's gain, from " << exposed;
  EXPECT_EQ(graph_->control->Stop(), S_OK);
}

// The threads the exposure callback ran on.
struct ExposureThreads {
  std::mutex lock;
  std::set<std::thread::id> seen;
};

void RQ5500_CALLBACK NoteExposureThread(void* argument) {
  auto* threads = static_cast<ExposureThreads*>(argument);
  std::lock_guard<std::mutex> guard(threads->lock);
  threads->seen.insert(std::this_thread::get_id());
}

TEST_F(ModuleControlsTest, UnderAutoExposureTheExposureCallbackComesOnTheAcquisitionThread) {
  IVexlo* pinSide = client_.Query<IVexlo>(client_.pin, IID_IVexlo);
  ASSERT_NE(pinSide, nullptr);
  ExposureThreads threads;
  ASSERT_EQ(pinSide->SetExposureCallback(&NoteExposureThread, &threads), S_OK);
  // A dark start, so that auto exposure has to move.
  ASSERT_EQ(pinSide->SetExposureTime(127), S_OK);
  ASSERT_EQ(pinSide->SetAutoExposureEnable(1), S_OK);
  Run();
  const std::thread::id streaming = StreamingThread();
  const auto fromTheAcquisitionThread = [&] {
    std::lock_guard<std::mutex> guard(threads.lock);
    for (const std::thread::id thread : threads.seen) {
      if (thread != std::this_thread::get_id() && thread != streaming) return true;
    }
    return false;
  };
  EXPECT_TRUE(WaitUntil(fromTheAcquisitionThread)) << "neither this thread nor the streaming one";
  EXPECT_EQ(pinSide->SetExposureCallback(nullptr, nullptr), S_OK);
  EXPECT_EQ(graph_->control->Stop(), S_OK);
}

TEST_F(ModuleControlsTest, ARequestedHistogramComesOnceOnTheStreamingThreadAndSumsToOne) {
  IVexlo* pinSide = client_.Query<IVexlo>(client_.pin, IID_IVexlo);
  ASSERT_NE(pinSide, nullptr);
  Run();
  filter_test::HistogramRecord histograms;
  ASSERT_EQ(pinSide->RequestHistogram(&filter_test::RecordHistograms, &histograms), S_OK);
  ASSERT_TRUE(WaitUntil([&] { return histograms.calls.load() > 0; }));
  SettledMean();
  EXPECT_EQ(histograms.calls.load(), 1) << "one request, one call";
  EXPECT_EQ(histograms.thread.load(), StreamingThread());
  for (const double sum : histograms.sums) EXPECT_NEAR(sum, 1.0, 1e-9);
  EXPECT_EQ(graph_->control->Stop(), S_OK);
}

// The camera leaves the simulator without a number; the first filter that opens it gives it one,
// which the camera keeps: the next filter, once the first let the camera go, reads the same.
TEST_F(ModuleControlsTest, TheSerialNumberIsTheOneTheCameraHolds) {
  std::string answered[2];
  for (std::string& serial : answered) {
    IBaseFilter* filter = CaptureDevice();
    ASSERT_NE(filter, nullptr);
    serial = SerialOf(filter);
    filter->Release();
  }
  ASSERT_EQ(answered[0].size(), 31u) << "a number of 31 characters and its NUL";
  EXPECT_EQ(answered[0].substr(0, 2), "QV");
  EXPECT_EQ(answered[1], answered[0]);
}

// Cameras at instances 0 and 3, each given its own number when first opened. The filter told the
// second's name opens it; once the first is unplugged, a filter without a choice opens the only
// camera left, and reads the number the chosen one gave it.
TEST_F(ModuleControlsTest, TheInstanceNamedOpensTheCameraAttachedThere) {
  ASSERT_EQ(Cameras(simulated_camera::kAttachUnpaced, kSecondInstance), 0);
  const std::string atFirst = SerialOf(client_.filter);
  ASSERT_FALSE(atFirst.empty());

  IBaseFilter* chooser = CaptureDevice();
  ASSERT_NE(chooser, nullptr);
  IVexloInstance* instance = nullptr;
  ASSERT_EQ(chooser->QueryInterface(IID_IVexloInstance, reinterpret_cast<void**>(&instance)), S_OK);
  EXPECT_EQ(instance->SetInstance(kSecondInstanceName), S_OK);
  instance->Release();
  const std::string atSecond = SerialOf(chooser);
  chooser->Release();
  ASSERT_FALSE(atSecond.empty());
  EXPECT_NE(atSecond, atFirst);

  ASSERT_EQ(Cameras(simulated_camera::kDetach, 0), 0);
  IBaseFilter* plain = CaptureDevice();
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(SerialOf(plain), atSecond);
  plain->Release();
  EXPECT_EQ(Cameras(simulated_camera::kDetach, kSecondInstance), 0) << "the bus as it was";
}

}  // namespace
}  // namespace module_test
