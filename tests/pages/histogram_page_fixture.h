#pragma once
// The Histogram page in the page fixture, for its tests: the camera's grey pair set beside three
// other pairs that nothing may change, the fields read, the area's drawn part found from the
// control's size, and the mouse and histograms brought to the page.

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "page_fixture.h"
#include "pages/histogram_markers.h"
#include "pages/histogram_picture.h"
#include "pages/page_factories.h"
#include "platform/window_state.h"
#include "resource_ids.h"

namespace pages_test {

using Grey = std::pair<int, int>;
using pages::LevelSide;

// Blue, green and red: no gesture on the page may change them.
constexpr BYTE kOtherLow[] = {11, 22, 33};
constexpr BYTE kOtherHigh[] = {244, 233, 222};

// The call that sets the grey pair to low ... high beside the other three.
inline std::string LevelsCall(int low, int high) {
  std::string call = "SetLevelRange";
  for (const BYTE level : kOtherLow) call += " " + std::to_string(level);
  call += " " + std::to_string(low) + " /";
  for (const BYTE level : kOtherHigh) call += " " + std::to_string(level);
  return call + " " + std::to_string(high);
}

// A histogram with something in every part of the range.
inline std::vector<double> SomeHistogram() {
  std::vector<double> bins(pages::kHistogramBins, 0.0);
  for (int bin = 0; bin < pages::kHistogramBins; ++bin) bins[bin] = 0.001 * (bin % 50 + 1);
  return bins;
}

class HistogramPage : public PageTest {
 protected:
  void SetGrey(int low, int high) {
    FakeCamera::Settings settings = camera_.Get();
    for (int pair = 0; pair < 3; ++pair) {
      settings.low[pair] = kOtherLow[pair];
      settings.high[pair] = kOtherHigh[pair];
    }
    settings.low[3] = static_cast<BYTE>(low);
    settings.high[3] = static_cast<BYTE>(high);
    camera_.Set(settings);
  }
  // The page opened on the grey pair, with nothing called yet.
  void OpenOn(int low, int high) {
    SetGrey(low, high);
    Open(CreateHistogramPropertyPage);
    camera_.ForgetCalls();
  }
  Grey GreyPair() const { return {camera_.Get().low[3], camera_.Get().high[3]}; }
  void ExpectOtherPairsKept() const {
    const FakeCamera::Settings settings = camera_.Get();
    for (int pair = 0; pair < 3; ++pair) {
      EXPECT_EQ(settings.low[pair], kOtherLow[pair]) << "pair " << pair;
      EXPECT_EQ(settings.high[pair], kOtherHigh[pair]) << "pair " << pair;
    }
  }
  std::wstring Text(int controlId) const {
    wchar_t text[32] = L"";
    platform::ReadWindowText(platform::AsWindowHandle(Item(controlId)), text, 32);
    return text;
  }
  Grey Fields() const {
    return {std::stoi(Text(IDC_LEFT_LEVEL_EDIT)), std::stoi(Text(IDC_RIGHT_LEVEL_EDIT))};
  }

  HWND Area() const { return Item(IDC_HISTOGRAM_AREA); }
  // The area drawn, found from the control's size as the page made it.
  platform::WindowRect Drawn() const {
    platform::WindowRect drawn = pages::HistogramAreaFromClient(platform::ClientRect(Area()));
    drawn.right -= pages::kAreaControlExtraWidth;
    return drawn;
  }
  int MiddleY() const { return (Drawn().top + Drawn().bottom) / 2; }
  // The first x at which a marker is released on level.
  int ReleaseX(int level) const {
    const platform::WindowRect drawn = Drawn();
    const int width = drawn.right - drawn.left;
    return drawn.left + (level * width + pages::kLevelMax - 1) / pages::kLevelMax;
  }
  // Presses at x, moves to releaseX and releases there.
  void Drag(int x, int releaseX) {
    SendMouse(Area(), WM_LBUTTONDOWN, x, MiddleY());
    SendMouse(Area(), WM_MOUSEMOVE, releaseX, MiddleY());
    SendMouse(Area(), WM_LBUTTONUP, releaseX, MiddleY());
  }
  void DragMarker(int level, int releaseX) { Drag(pages::LevelX(Drawn(), level), releaseX); }
  // SomeHistogram() delivered as the camera's streaming thread delivers it.
  void DeliverHistogram() {
    const std::vector<double> bins = SomeHistogram();
    std::thread streaming([&] { EXPECT_TRUE(camera_.DeliverHistogram(bins.data())); });
    streaming.join();
  }
};

}  // namespace pages_test
