#pragma once
// A registered module's filter as an application may drive it without a graph manager (Windows
// only): its pin connected straight to the system's Sample Grabber, the filter alone run or
// paused, and every reference let go without a stop. The grabber, never started, may be
// disconnected, which lets go of the pin; the filter then goes with the application's last
// reference while it is still active.

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <functional>

#include "module_under_test.h"
#include "test_support/hang_guard.h"
#include "test_support/wine_grabber.h"

namespace module_test {

// For each of running and paused: a filter made by the system device enumerator, driven as above
// and let go. The process must live on; afterwards the module of that file name, which made the
// filter, holds no object, and openHandles() (the handles open on the camera) answers 0.
inline void LetGoWhileActive(const wchar_t* moduleFile, const std::function<int()>& openHandles) {
  for (const FILTER_STATE state : {State_Running, State_Paused}) {
    SCOPED_TRACE(state == State_Running ? "running" : "paused");
    IBaseFilter* filter = CaptureDevice();
    ASSERT_NE(filter, nullptr);
    IBaseFilter* grabber = nullptr;
    ASSERT_EQ(CoCreateInstance(wine_graph::kSampleGrabber, nullptr, CLSCTX_INPROC_SERVER,
                               IID_IBaseFilter, reinterpret_cast<void**>(&grabber)),
              S_OK);
    ISampleGrabber* settings = nullptr;
    ASSERT_EQ(grabber->QueryInterface(IID_ISampleGrabber, reinterpret_cast<void**>(&settings)),
              S_OK);
    AM_MEDIA_TYPE wanted = {};
    wanted.majortype = MEDIATYPE_Video;
    wanted.subtype = MEDIASUBTYPE_RGB24;
    EXPECT_EQ(settings->SetMediaType(&wanted), S_OK);
    settings->Release();
    IPin* out = wine_graph::PinOf(filter, PINDIR_OUTPUT);
    IPin* in = wine_graph::PinOf(grabber, PINDIR_INPUT);
    ASSERT_TRUE(out != nullptr && in != nullptr);
    ASSERT_EQ(out->Connect(in, nullptr), S_OK);
    ASSERT_EQ(state == State_Running ? filter->Run(0) : filter->Pause(), S_OK);

    {
      const test_support::HangGuard guard("letting go of the active filter",
                                          std::chrono::milliseconds(kPatienceMs));
      EXPECT_EQ(in->Disconnect(), S_OK);
      in->Release();
      grabber->Release();
      out->Release();
      filter->Release();
    }
    auto* canUnloadNow =
        ExportFrom<decltype(DllCanUnloadNow)>(GetModuleHandleW(moduleFile), "DllCanUnloadNow");
    ASSERT_NE(canUnloadNow, nullptr);
    EXPECT_EQ(canUnloadNow(), S_OK) << "an object of the module is left";
    EXPECT_EQ(openHandles(), 0) << "the camera was closed";
  }
}

}  // namespace module_test
