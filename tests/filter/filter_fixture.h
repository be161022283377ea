#pragma once
// A capture filter against simulated cameras on a bus of the test's own, its settings in a private
// corner of the store, and, when a test asks, in the host graph with a sink. Every test ends with
// no kit object and no run-time stand-in left alive. Time is the system's unless a test asks for
// the manual clock.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "device/device_backend.h"
#include "filter/ortu.h"
#include "filter/push_pin_ortu.h"
#include "host_runtime/host_runtime.h"
#include "kit/unknown.h"
#include "platform/clock.h"
#include "platform/manual_clock.h"
#include "sim/bus.h"
#include "test_support/store_fixture.h"
#include "test_support/wait_until.h"

namespace filter_test {

// Long enough for a sanitizer build on a busy machine; a passing test never waits this long.
constexpr uint32_t kPatienceMs = 20000;

// Waits in real time until done() holds; false after kPatienceMs.
inline bool WaitUntil(const std::function<bool()>& done) {
  return test_support::WaitUntil(done, std::chrono::milliseconds(kPatienceMs));
}

class FilterTest : public StoreTest {
 protected:
  explicit FilterTest(bool manualTime = false) : com_(CoInitialize(nullptr)), scopedDriver_(bus_) {
    if (manualTime) scopedClock_.emplace(clock_);
  }
  ~FilterTest() override {
    if (SUCCEEDED(com_)) CoUninitialize();
  }

  void SetUp() override {
    StoreTest::SetUp();
    host_runtime::InstallHostRuntime();
    factoryKeyPath_ = std::wstring(KeyPath()) + L"\\Factory";
    places_ = {KeyPath(), kSection, FileSpec(), factoryKeyPath_.c_str()};
  }

  void TearDown() override {
    // The engine saves its settings when the filter goes, inside the private store.
    if (graph_ != nullptr) graph_->Release();
    if (sink_ != nullptr) sink_->Release();
    if (filter_ != nullptr) filter_->Release();
    graph_ = nullptr;
    sink_ = nullptr;
    filter_ = nullptr;
    EXPECT_EQ(KitLiveObjectCount(), 0) << "kit objects left alive";
    EXPECT_EQ(host_runtime::LiveObjectCount(), 0) << "run-time stand-ins left alive";
    StoreTest::TearDown();
  }

  std::shared_ptr<sim::Camera> Attach(unsigned slot = 0, bool paced = false) {
    return bus_.Attach(slot, sim::CameraOptions{paced});
  }

  // The filter, held by the test.
  COrtu& MakeFilter() {
    HRESULT result = S_OK;
    filter_ = new COrtu(nullptr, &result, places_);
    filter_->NonDelegatingAddRef();
    EXPECT_EQ(result, S_OK);
    return *filter_;
  }
  CPushPinOrtu& Pin() { return *filter_->Pin(); }

  // The filter and a sink in a graph, not yet connected.
  void BuildGraph(const host_runtime::SinkOptions& options = {}) {
    if (filter_ == nullptr) MakeFilter();
    graph_ = host_runtime::HostGraph::Create();
    sink_ = host_runtime::HostSinkFilter::Create(options);
    ASSERT_EQ(graph_->AddFilter(filter_, L"RQ5500"), S_OK);
    ASSERT_EQ(graph_->AddFilter(sink_, L"Sink"), S_OK);
  }
  HRESULT Connect() { return graph_->Connect(filter_->Pin(), sink_->InputPin()); }
  void BuildConnected(const host_runtime::SinkOptions& options = {}) {
    BuildGraph(options);
    ASSERT_EQ(Connect(), S_OK);
  }
  FILTER_STATE FilterState() {
    FILTER_STATE state = State_Running;
    filter_->GetState(0, &state);
    return state;
  }

  platform::ManualClock clock_;
  sim::Bus bus_;
  SettingsPlaces places_ = {};
  COrtu* filter_ = nullptr;
  host_runtime::HostGraph* graph_ = nullptr;
  host_runtime::HostSinkFilter* sink_ = nullptr;

 private:
  HRESULT com_;
  device::ScopedDeviceDriver scopedDriver_;
  std::optional<platform::ScopedClock> scopedClock_;
  std::wstring factoryKeyPath_;
};

}  // namespace filter_test
