// The production module, registered in the simulated kernel driver's Wine prefix, on cameras that
// the driver's control device attaches: the module reaches them through the real driver path
// (device names, overlapped opens, control requests and bulk reads) exactly as it reaches a camera
// on the USB bus. The system device enumerator finds it; it streams through the capture graph
// builder's graph and through a direct connection; an unplugged camera ends the stream with an
// abort; a filter let go while active closes the camera and leaves nothing behind; its exported
// look-ups list the driver's cameras; a camera at another instance is found.
#include <vector>

#include "device/device_names.h"
#include "graph_fixture.h"
#include "kit/com_scope.h"
#include "release_while_active.h"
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

TEST_F(ProductGraphTest, ACameraUnpluggedMidStreamEndsTheStreamWithAnAbort) {
  ConnectDirectly();
  ASSERT_TRUE(SUCCEEDED(graph_->control->Run()));
  ASSERT_TRUE(graph_->callback.WaitFor(kFrames, kPatienceMs));
  ASSERT_TRUE(control_.Detach(0));
  EXPECT_TRUE(WaitForEvent(EC_ERRORABORT));
  EXPECT_EQ(graph_->control->Stop(), S_OK);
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

}  // namespace
}  // namespace module_test
