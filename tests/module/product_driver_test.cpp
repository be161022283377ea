// The production module, registered in the simulated kernel driver's Wine prefix, on cameras that
// the driver's control device attaches: the module reaches them through the real driver path
// (device names, overlapped opens, control requests and bulk reads) exactly as it reaches a camera
// on the USB bus. The system device enumerator finds it; it streams through the capture graph
// builder's graph and through a direct connection; an unplugged camera ends the stream with an
// abort; a filter let go while active closes the camera and leaves nothing behind; its exported
// look-ups list the driver's cameras; a camera at another instance is found; each of the pin's
// formats carries the RGB24 picture.
// The rq5500 program streams through it as a user's check does: from the camera it is told to,
// and, without a camera or with one that goes before its first frame, it ends at once and says so.
// Its standard capture interfaces answer as the test module's do, and the frame rate a format
// asks for is the one the driver's camera delivers.
#include <cstdlib>
#include <string>
#include <vector>

#include "device/device_names.h"
#include "graph_fixture.h"
#include "kit/com_scope.h"
#include "release_while_active.h"
#include "rq5500_program_win32.h"
#include "simdriver/client/camera_view.h"
#include "test_support/driver_fixture.h"

namespace module_test {
namespace {

constexpr wchar_t kProductModule[] = L"rq5500.ax";
// The driver's cameras deliver at the pace of the sensor, so that bulk reads stay pending.
constexpr bool kPaced = true;
constexpr int kMostInstances = 16;

// COM on the test's thread and the simulated driver running with no camera attached.
class ProductTest : public simdriver::DriverTest {
 private:
  ComScope com_;
};

// The same with a camera attached at that instance before the filter is made.
template <unsigned kInstance>
class ProductCameraTest : public ProductTest {
 protected:
  void SetUp() override {
    ProductTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(control_.Attach(kInstance, kPaced));
  }
};

using ProductGraphTest = GraphTestOn<ProductCameraTest<0>>;
using ProductInstanceThreeTest = GraphTestOn<ProductCameraTest<3>>;

TEST_F(ProductGraphTest, TheEnumeratorsFilterStreamsThroughTheCaptureGraphBuildersGraph) {
  CLSID clsid = CLSID_NULL;
  EXPECT_EQ(filter_->GetClassID(&clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_RQ5500);
  RenderThroughTheCaptureGraphBuilder();
  ASSERT_TRUE(SUCCEEDED(graph_->control->Run())) << "S_FALSE while it settles";
  ExpectFramesOfTheFormat();
  EXPECT_EQ(GraphState(), State_Running);
  EXPECT_EQ(graph_->control->Stop(), S_OK);
  EXPECT_EQ(control_.OpenHandles(), 0u) << "the camera was closed";
}

TEST_F(ProductGraphTest, ADirectConnectionStreams) {
  ConnectDirectly();
  OAFilterState state = State_Stopped;
  EXPECT_EQ(graph_->PauseAndSettle(state), VFW_S_CANT_CUE);
  ASSERT_TRUE(SUCCEEDED(graph_->control->Run()));
  ExpectFramesOfTheFormat();
  EXPECT_EQ(graph_->control->Stop(), S_OK);
  EXPECT_EQ(control_.OpenHandles(), 0u);
}

TEST_F(ProductGraphTest, EachFormatStreamsTheRgb24Picture) {
  ExpectEachFormatToCarryTheRgb24Picture();
}

TEST_F(ProductGraphTest, ACameraUnpluggedMidStreamEndsTheStreamWithAnAbort) {
  ConnectDirectly();
  ASSERT_TRUE(SUCCEEDED(graph_->control->Run()));
  ASSERT_TRUE(graph_->callback.WaitFor(kFrames, kPatienceMs));
  ASSERT_TRUE(control_.Detach(0));
  EXPECT_TRUE(WaitForEvent(EC_ERRORABORT));
  EXPECT_EQ(graph_->control->Stop(), S_OK);
}

TEST_F(ProductGraphTest, TheStandardInterfacesAnswerAsTheSystemsFiltersDo) {
  ExpectEveryStandardAnswer();
}

// Whether the filter measures a frame interval within a tenth of expected.
void ExpectMeasured(IAMVideoControl* control, IPin* pin, LONGLONG expected) {
  LONGLONG interval = 0;
  EXPECT_TRUE(WaitUntil([&] {
    return control->GetCurrentActualFrameRate(pin, &interval) == S_OK &&
           std::llabs(interval - expected) < expected / 10;
  })) << "measured "
      << interval << " for " << expected;
}

// As ffmpeg's -framerate asks: the frame interval written into the format, through SetFormat.
void AskForFrameInterval(IAMStreamConfig* config, REFERENCE_TIME interval) {
  AM_MEDIA_TYPE* type = nullptr;
  ASSERT_EQ(config->GetFormat(&type), S_OK);
  reinterpret_cast<VIDEOINFOHEADER*>(type->pbFormat)->AvgTimePerFrame = interval;
  EXPECT_EQ(config->SetFormat(type), S_OK);
  CoTaskMemFree(type->pbFormat);
  CoTaskMemFree(type);
}

TEST_F(ProductGraphTest, TheFrameRateAFormatAsksForIsTheOneTheCameraDelivers) {
  wine_graph::GraphClient client;
  IPin* pin = wine_graph::PinOf(filter_, PINDIR_OUTPUT);
  ASSERT_NE(pin, nullptr);
  IAMStreamConfig* config = client.Query<IAMStreamConfig>(pin, IID_IAMStreamConfig);
  IAMVideoControl* video = client.Query<IAMVideoControl>(filter_, IID_IAMVideoControl);
  IAMCameraControl* camera = client.Query<IAMCameraControl>(filter_, IID_IAMCameraControl);
  ASSERT_TRUE(config != nullptr && video != nullptr && camera != nullptr);
  // Shorter than a frame period: each frame takes one.
  ASSERT_EQ(camera->Set(CameraControl_Exposure, -8, CameraControl_Flags_Manual), S_OK);

  AskForFrameInterval(config, 1333333);
  ConnectDirectly();
  ASSERT_TRUE(SUCCEEDED(graph_->control->Run()));
  ExpectMeasured(video, pin, 1329860);  // 7.5 frames per second
  EXPECT_EQ(graph_->control->Stop(), S_OK);

  AskForFrameInterval(config, 666666);
  ASSERT_TRUE(SUCCEEDED(graph_->control->Run()));
  ExpectMeasured(video, pin, 664930);  // 15 frames per second
  EXPECT_EQ(graph_->control->Stop(), S_OK);
  ASSERT_EQ(camera->Set(CameraControl_Exposure, 0, CameraControl_Flags_Auto), S_OK);
  pin->Release();
  client.Release();
}

TEST_F(ProductInstanceThreeTest, ACameraAtInstanceThreeAloneIsFoundAndStreams) {
  ConnectDirectly();
  ASSERT_TRUE(SUCCEEDED(graph_->control->Run()));
  ExpectFramesOfTheFormat();
  EXPECT_EQ(graph_->control->Stop(), S_OK);
}

using ProductReleaseTest = ProductCameraTest<0>;

TEST_F(ProductReleaseTest, AFilterLetGoWhileActiveClosesTheCameraAndLeavesNothingOfTheModule) {
  LetGoWhileActive(kProductModule, [this] { return static_cast<int>(control_.OpenHandles()); });
}

// The look-ups of the module file that the run time loaded for the enumerator's filter.
TEST_F(ProductTest, TheExportedLookUpsListTheDriversCameras) {
  IBaseFilter* filter = CaptureDevice();
  ASSERT_NE(filter, nullptr);
  const HMODULE module = GetModuleHandleW(kProductModule);
  auto* getDeviceInstance = ExportFrom<decltype(GetDeviceInstance)>(module, "GetDeviceInstance");
  auto* isDevicePresent = ExportFrom<decltype(IsDevicePresent)>(module, "IsDevicePresent");
  ASSERT_NE(getDeviceInstance, nullptr);
  ASSERT_NE(isDevicePresent, nullptr);

  uint16_t instances[kMostInstances] = {};
  EXPECT_EQ(getDeviceInstance(instances), 0);
  EXPECT_EQ(isDevicePresent(), 0);

  ASSERT_TRUE(control_.Attach(3, kPaced));
  ASSERT_TRUE(control_.Attach(1, kPaced));
  ASSERT_EQ(getDeviceInstance(instances), 2);
  EXPECT_EQ(instances[0], 1);
  EXPECT_EQ(instances[1], 3);
  EXPECT_EQ(isDevicePresent(), 1);
  filter->Release();
}

// The program ends within seconds whatever the camera does; it is given far longer only so that a
// loaded machine cannot fail the case.
constexpr DWORD kProgramLimitMs = 30000;

// The rq5500 program's picture, in the temporary folder, and the program's stream of it.
class ProgramTest : public ProductTest {
 protected:
  void SetUp() override {
    ProductTest::SetUp();
    wchar_t folder[MAX_PATH] = L"";
    ASSERT_NE(GetTempPathW(MAX_PATH, folder), 0u);
    picture_ = std::wstring(folder) + L"rq5500-check.bmp";
  }
  void TearDown() override {
    DeleteFileW(picture_.c_str());
    ProductTest::TearDown();
  }
  std::wstring Stream(const std::wstring& more) const {
    return L"stream " + more + L" --out \"" + picture_ + L"\"";
  }

  std::wstring picture_;
};

// What a user's check of the installed camera runs.
constexpr wchar_t kCheck[] = L"--frames 30";

TEST_F(ProgramTest, TheProgramWithoutACameraEndsAtOnceAndSaysSo) {
  const ProgramOutcome outcome = RunRq5500(Stream(kCheck), kProgramLimitMs);
  ASSERT_TRUE(outcome.ended) << "the program waited for a camera: " << outcome.output;
  EXPECT_EQ(outcome.exitCode, 1u);
  EXPECT_EQ(outcome.output, "rq5500: no camera attached\n");
}

TEST_F(ProgramTest, TheProgramSaysThatTheCameraWentBeforeItsFirstFrame) {
  // The driver's time stands still, so its paced camera starts and then sends nothing.
  ASSERT_TRUE(control_.Reset(1));
  ASSERT_TRUE(control_.Attach(0, kPaced));
  const simdriver::CameraView camera(control_, 0);
  const ProgramOutcome outcome = RunRq5500(Stream(kCheck), kProgramLimitMs, [&] {
    // The filter reads frames only once the graph runs.
    EXPECT_TRUE(WaitUntil([&] { return camera.ReadsStarted() > 0; }))
        << "the program did not start the camera";
    EXPECT_TRUE(control_.Detach(0));
  });
  ASSERT_TRUE(outcome.ended) << "the program waited for a frame: " << outcome.output;
  EXPECT_EQ(outcome.exitCode, 1u);
  EXPECT_EQ(outcome.output, "rq5500: the camera was detached before its first frame\n");
}

TEST_F(ProgramTest, TheProgramStreamsFromTheCameraItIsToldTo) {
  ASSERT_TRUE(control_.Attach(0, kPaced));
  ASSERT_TRUE(control_.Attach(3, kPaced));
  const ProgramOutcome chosen = RunRq5500(Stream(L"--frames 3 --camera 3"), kProgramLimitMs);
  ASSERT_TRUE(chosen.ended);
  EXPECT_EQ(chosen.exitCode, 0u) << chosen.output;
  EXPECT_GT(simdriver::CameraView(control_, 3).ReadsStarted(), 0u);
  EXPECT_EQ(simdriver::CameraView(control_, 0).ReadsStarted(), 0u);

  const ProgramOutcome absent = RunRq5500(Stream(L"--frames 3 --camera 5"), kProgramLimitMs);
  ASSERT_TRUE(absent.ended);
  EXPECT_EQ(absent.exitCode, 1u);
  EXPECT_EQ(absent.output,
            "rq5500: no camera attached at instance 5 (rq5500 list shows the attached ones)\n");
}

}  // namespace
}  // namespace module_test
