// The kit against the real run time, with no module: the test source, made with new, in the
// system's filter graph, connected as the graph connects to the system's Sample Grabber and Null
// Renderer, and directly to the grabber alone (a graph without a renderer, where a live source
// must answer that it cannot cue while paused).
#include <control.h>
#include <qedit.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "kit_fixture.h"
#include "platform/clock.h"

namespace kit_test {
namespace {

const CLSID kSampleGrabber = {
    0xc1f400a0, 0x3f08, 0x11d3, {0x9f, 0x0b, 0x00, 0x60, 0x08, 0x03, 0x9e, 0x37}};
const CLSID kNullRenderer = {
    0xc1f400a4, 0x3f08, 0x11d3, {0x9f, 0x0b, 0x00, 0x60, 0x08, 0x03, 0x9e, 0x37}};
// Time the graph may take to settle in a state; far less than the time-out it has without a
// source that answers VFW_S_CANT_CUE.
constexpr LONG kSettleMs = 3000;

struct GrabbedSample {
  HRESULT timeResult;
  REFERENCE_TIME start;
  REFERENCE_TIME end;
  LONG length;
  BYTE first;
};

// Counts and records what the grabber saw, on the streaming thread.
class GrabberCallback final : public ISampleGrabberCB {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    if (riid == IID_IUnknown || riid == IID_ISampleGrabberCB) {
      *object = static_cast<ISampleGrabberCB*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }  // lives on the test's stack
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP SampleCB(double, IMediaSample* sample) override {
    GrabbedSample record = {};
    record.timeResult = sample->GetTime(&record.start, &record.end);
    record.length = sample->GetActualDataLength();
    BYTE* data = nullptr;
    if (SUCCEEDED(sample->GetPointer(&data)) && record.length > 0) record.first = data[0];
    std::lock_guard<std::mutex> guard(lock_);
    samples_.push_back(record);
    return S_OK;
  }
  STDMETHODIMP BufferCB(double, BYTE*, LONG) override { return E_NOTIMPL; }

  bool WaitFor(size_t count) {
    for (uint32_t waited = 0; waited < kPatienceMs; waited += 5) {
      if (Samples().size() >= count) return true;
      platform::SleepMs(5);
    }
    return false;
  }
  std::vector<GrabbedSample> Samples() {
    std::lock_guard<std::mutex> guard(lock_);
    return samples_;
  }

 private:
  std::mutex lock_;
  std::vector<GrabbedSample> samples_;
};

template <typename Interface>
void Release(Interface*& pointer) {
  if (pointer != nullptr) pointer->Release();
  pointer = nullptr;
}

IPin* PinOf(IBaseFilter* filter, PIN_DIRECTION wanted) {
  IEnumPins* pins = nullptr;
  if (FAILED(filter->EnumPins(&pins))) return nullptr;
  IPin* pin = nullptr;
  while (pins->Next(1, &pin, nullptr) == S_OK) {
    PIN_DIRECTION direction = PINDIR_INPUT;
    pin->QueryDirection(&direction);
    if (direction == wanted) break;
    Release(pin);
  }
  pins->Release();
  return pin;
}

class WineGraphTest : public KitTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                               reinterpret_cast<void**>(&graph_)),
              S_OK);
    ASSERT_EQ(graph_->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&control_)), S_OK);
    source_ = TestSource::Create();
    ASSERT_EQ(graph_->AddFilter(source_, L"Source"), S_OK);
    ASSERT_EQ(CoCreateInstance(kSampleGrabber, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                               reinterpret_cast<void**>(&grabberFilter_)),
              S_OK);
    ASSERT_EQ(graph_->AddFilter(grabberFilter_, L"Grabber"), S_OK);
    ASSERT_EQ(
        grabberFilter_->QueryInterface(IID_ISampleGrabber, reinterpret_cast<void**>(&grabber_)),
        S_OK);
    // The grabber takes RGB24 only, so the source's second type is the one that fits.
    AM_MEDIA_TYPE wanted = {};
    wanted.majortype = MEDIATYPE_Video;
    wanted.subtype = MEDIASUBTYPE_RGB24;
    ASSERT_EQ(grabber_->SetMediaType(&wanted), S_OK);
    ASSERT_EQ(grabber_->SetCallback(&callback_, 0), S_OK);
    grabberIn_ = PinOf(grabberFilter_, PINDIR_INPUT);
    ASSERT_NE(grabberIn_, nullptr);
  }

  void TearDown() override {
    if (control_ != nullptr) control_->Stop();
    if (grabber_ != nullptr) grabber_->SetCallback(nullptr, 0);
    Release(grabberIn_);
    Release(grabber_);
    Release(grabberFilter_);
    Release(renderer_);
    Release(control_);
    Release(graph_);  // lets the filters go
    Release(source_);
    KitTest::TearDown();
  }

  void ExpectFramesOfTheSource(size_t count) {
    ASSERT_TRUE(callback_.WaitFor(count));
    const std::vector<GrabbedSample> samples = callback_.Samples();
    for (size_t n = 0; n < count; ++n) {
      const int frame = static_cast<int>(n);
      EXPECT_EQ(samples[n].timeResult, S_OK);
      EXPECT_EQ(samples[n].start, frame * kFrameDuration);
      EXPECT_EQ(samples[n].end, (frame + 1) * kFrameDuration);
      EXPECT_EQ(samples[n].length, 96) << "8 x 4 RGB24";
      EXPECT_EQ(samples[n].first, PatternByte(frame, 0));
    }
  }

  IGraphBuilder* graph_ = nullptr;
  IMediaControl* control_ = nullptr;
  TestSource* source_ = nullptr;
  IBaseFilter* grabberFilter_ = nullptr;
  ISampleGrabber* grabber_ = nullptr;
  IPin* grabberIn_ = nullptr;
  IBaseFilter* renderer_ = nullptr;
  GrabberCallback callback_;
};

TEST_F(WineGraphTest, StreamsIntoTheGrabberAndNullRenderer) {
  ASSERT_EQ(CoCreateInstance(kNullRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                             reinterpret_cast<void**>(&renderer_)),
            S_OK);
  ASSERT_EQ(graph_->AddFilter(renderer_, L"Renderer"), S_OK);
  ASSERT_EQ(graph_->Connect(source_->OutputPin(), grabberIn_), S_OK);
  IPin* grabberOut = PinOf(grabberFilter_, PINDIR_OUTPUT);
  IPin* rendererIn = PinOf(renderer_, PINDIR_INPUT);
  ASSERT_EQ(graph_->Connect(grabberOut, rendererIn), S_OK);
  Release(grabberOut);
  Release(rendererIn);
  EXPECT_EQ(source_->Stream().CurrentMediaType().subtype, MEDIASUBTYPE_RGB24);

  ASSERT_TRUE(SUCCEEDED(control_->Run())) << "S_FALSE while it settles";
  ExpectFramesOfTheSource(5);
  OAFilterState state = State_Stopped;
  EXPECT_EQ(control_->GetState(kSettleMs, &state), S_OK);
  EXPECT_EQ(state, State_Running);
  EXPECT_EQ(control_->Stop(), S_OK);
  EXPECT_FALSE(source_->Stream().ThreadExists());
  EXPECT_EQ(source_->Stream().threadsDestroyed.load(), 1);
}

TEST_F(WineGraphTest, StreamsIntoTheGrabberAloneOnceItKnowsTheSourceCannotCue) {
  ASSERT_EQ(graph_->Connect(source_->OutputPin(), grabberIn_), S_OK);

  const HRESULT paused = control_->Pause();
  EXPECT_TRUE(paused == S_OK || paused == S_FALSE);
  OAFilterState state = State_Stopped;
  const uint32_t before = platform::TickCount();
  EXPECT_EQ(control_->GetState(kSettleMs, &state), VFW_S_CANT_CUE);
  EXPECT_LT(platform::TickCount() - before, static_cast<uint32_t>(kSettleMs));
  EXPECT_EQ(state, State_Paused);

  ASSERT_TRUE(SUCCEEDED(control_->Run()));
  ExpectFramesOfTheSource(5);
  EXPECT_EQ(control_->Stop(), S_OK);
  EXPECT_EQ(source_->Stream().threadsDestroyed.load(), 1);
}

}  // namespace
}  // namespace kit_test
