/*
 * Works the exposure page in two steps: automatic exposure, where the sliders must follow the
 * camera, then an exact time typed into the dialog behind the time button. The order matters,
 * because the first step ends with automatic exposure off, and the typed time can be compared
 * exactly only while the camera does not adjust it by itself.
 */
#include "test_support/exposure_frame_win32.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "pages/exposure_labels.h"
#include "pages/exposure_scale.h"
#include "resource_ids.h"

namespace pages_test {

namespace {

// Holds up to 63 characters and the terminator; a longer caption is cut.
std::wstring Text(HWND window) {
  wchar_t text[64] = L"";
  GetWindowTextW(window, text, 64);
  return text;
}

struct Exposure {
  unsigned timeUs = 0;
  USHORT gain = 0;
};

Exposure CameraExposure(IVexlo* camera) {
  Exposure now;
  EXPECT_EQ(camera->GetExposureTime(&now.timeUs), S_OK);
  EXPECT_EQ(camera->GetExposureGain(&now.gain), S_OK);
  return now;
}

// Whether the sliders show the camera's time and gain at this moment.
bool SlidersShow(const FrameDriver& frame, const Exposure& exposure) {
  // The time slider runs on TimeToSlider's scale, while the gain is the slider's position as it
  // stands.
  return SliderPosition(frame.ShownControl(IDC_TIME_SLIDER)) ==
             static_cast<int>(pages::TimeToSlider(exposure.timeUs)) &&
         SliderPosition(frame.ShownControl(IDC_GAIN_SLIDER)) == exposure.gain;
}

void ConvergeUnderAutoExposure(FrameDriver& frame, IVexlo* camera) {
  const HWND autoExposure = frame.ShownControl(IDC_AUTO_EXPOSURE);
  // Starts from manual exposure whatever the page opened with. Sent, not posted, so the click has
  // been handled before the next line reads the camera.
  if (IsChecked(autoExposure)) SendMessageW(autoExposure, BM_CLICK, 0, 0);
  const Exposure start = CameraExposure(camera);
  EXPECT_TRUE(SlidersShow(frame, start)) << "the page opens on the camera's exposure";
  SendMessageW(autoExposure, BM_CLICK, 0, 0);
  EXPECT_TRUE(IsChecked(autoExposure));
  EXPECT_FALSE(IsWindowEnabled(frame.ShownControl(IDC_TIME_SLIDER)));
  EXPECT_FALSE(IsWindowEnabled(frame.ShownControl(IDC_GAIN_SLIDER)));
  EXPECT_TRUE(IsWindowEnabled(frame.ShownControl(IDC_TARGET_SLIDER)));
  // The camera moves on by itself; the sliders follow it, each notice at a time.
  EXPECT_TRUE(WaitUntil([&] {
    // The camera is read afresh on each try. Without the comparison with start, sliders that never
    // moved would pass at once.
    const Exposure now = CameraExposure(camera);
    return (now.timeUs != start.timeUs || now.gain != start.gain) && SlidersShow(frame, now);
  })) << "the sliders did not follow the camera";
  SendMessageW(autoExposure, BM_CLICK, 0, 0);
  EXPECT_FALSE(IsChecked(autoExposure));
}

void TypeExactTime(FrameDriver& frame, IVexlo* camera) {
  // Posted: the dialog's modal loop runs inside the click's handling on the frame's thread.
  PostMessageW(frame.ShownControl(IDC_TIME_BUTTON), BM_CLICK, 0, 0);
  const HWND dialog = frame.WaitForDialog(IDC_TIME_EDIT);
  ASSERT_NE(dialog, nullptr) << "no Exposure Time dialog";
  SetDlgItemTextW(dialog, IDC_TIME_EDIT, kTypedExposureTime);
  // The spin control reads its position from the edit's text, so this checks how the text is
  // parsed before OK passes it on.
  EXPECT_EQ(SendDlgItemMessageW(dialog, IDC_TIME_SPIN, UDM_GETPOS32, 0, 0),
            static_cast<LRESULT>(kTypedExposureTimeUs));
  SendMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
  // The dialog is destroyed after its modal loop ends, which can be later than the click's return,
  // so the camera is read once the window has gone.
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog); })) << "OK did not close the dialog";
  unsigned timeUs = 0;
  EXPECT_EQ(camera->GetExposureTime(&timeUs), S_OK);
  EXPECT_EQ(timeUs, kTypedExposureTimeUs);
  EXPECT_EQ(Text(frame.ShownControl(IDC_TIME_BUTTON)), pages::ExposureTimeLabel(timeUs));
}

}  // namespace

void WorkExposurePage(FrameDriver& frame, IVexlo* camera) {
  ASSERT_TRUE(frame.SelectPage(0, IDC_AUTO_EXPOSURE));
  ConvergeUnderAutoExposure(frame, camera);
  TypeExactTime(frame, camera);
}

}  // namespace pages_test
