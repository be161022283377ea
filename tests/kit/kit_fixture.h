#pragma once
// Fixtures of the kit's tests: every test ends with no kit object and no run-time stand-in left
// alive, and GraphTest builds the test source and a sink in a graph as the run time would.

#include <gtest/gtest.h>

#include <string>

#include "host_runtime/host_runtime.h"
#include "kit/unknown.h"
#include "test_source.h"

namespace kit_test {

// Long enough for a sanitizer build on a busy machine; a passing test never waits this long.
constexpr uint32_t kPatienceMs = 10000;

// Names the cases of a table by their `name` field.
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& param) {
  return param.param.name;
}

class KitTest : public ::testing::Test {
 protected:
  // COM for the run time's own classes on Windows; on the host it costs nothing.
  KitTest() : com_(CoInitialize(nullptr)) { host_runtime::InstallHostRuntime(); }
  ~KitTest() override {
    if (SUCCEEDED(com_)) CoUninitialize();
  }
  void TearDown() override {
    EXPECT_EQ(KitLiveObjectCount(), 0) << "kit objects left alive";
    EXPECT_EQ(host_runtime::LiveObjectCount(), 0) << "run-time stand-ins left alive";
  }

 private:
  HRESULT com_;
};

class GraphTest : public KitTest {
 protected:
  void Build(const StreamScript& script = {}, const host_runtime::SinkOptions& options = {}) {
    graph_ = host_runtime::HostGraph::Create();
    source_ = TestSource::Create(script);
    sink_ = host_runtime::HostSinkFilter::Create(options);
    ASSERT_EQ(graph_->AddFilter(source_, L"Source"), S_OK);
    ASSERT_EQ(graph_->AddFilter(sink_, L"Sink"), S_OK);
  }
  HRESULT Connect() { return graph_->Connect(source_->OutputPin(), sink_->InputPin()); }
  void BuildConnected(const StreamScript& script = {},
                      const host_runtime::SinkOptions& options = {}) {
    Build(script, options);
    ASSERT_EQ(Connect(), S_OK);
  }
  TestStream& Stream() { return source_->Stream(); }

  void TearDown() override {
    if (graph_ != nullptr) graph_->Release();
    if (source_ != nullptr) source_->Release();
    if (sink_ != nullptr) sink_->Release();
    KitTest::TearDown();
  }

  host_runtime::HostGraph* graph_ = nullptr;
  TestSource* source_ = nullptr;
  host_runtime::HostSinkFilter* sink_ = nullptr;
};

}  // namespace kit_test
