#pragma once
// The system's property frame in a test: the page classes served while the test runs, the frame
// shown on an object and worked from a second thread, and nothing of the kit left alive at the
// end.

#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "fake_camera.h"
#include "kit/unknown.h"
#include "rq5500/rq5500_page_ids.h"
#include "served_page_classes_win32.h"
#include "test_support/property_frame_win32.h"

namespace pages_test {

constexpr LCID kGermanLocale = 0x0407;

inline const std::vector<CLSID> kFilterPages = {CLSID_RQ5500ExposurePage, CLSID_RQ5500ROIPage,
                                                CLSID_RQ5500HistogramPage, CLSID_RQ5500MiscPage};
inline const std::vector<CLSID> kPinPages = {CLSID_RQ5500SizePage};

class PropertyFrame : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    liveBefore_ = KitLiveObjectCount();
    classes_ = new ServedPageClasses;
    ASSERT_TRUE(classes_->Served());
  }
  void TearDown() override {
    delete classes_;
    EXPECT_EQ(KitLiveObjectCount(), liveBefore_) << "a page or factory was left alive";
    CoUninitialize();
  }

  // Shows the frame on object while work runs on a thread of its own with a driver of the frame;
  // work's failures are the test's. The frame is closed afterwards whatever work did.
  template <typename Work>
  void WithFrame(IUnknown* object, Work work) {
    const FrameOutcome outcome = WorkFrame(object, kGermanLocale, work);
    EXPECT_TRUE(outcome.shown) << "no frame showed";
    EXPECT_EQ(outcome.result, S_OK);
  }
  // The same on the fake camera, which no page may still hold afterwards.
  template <typename Work>
  void WithFrame(FakeCamera& camera, Work work) {
    WithFrame(static_cast<IVexlo*>(&camera), work);
    EXPECT_EQ(camera.OtherReferences(), 0u) << "a page still holds the camera";
  }

  ServedPageClasses* classes_ = nullptr;

 private:
  LONG liveBefore_ = 0;
};

}  // namespace pages_test
