// The live viewer of rq5500 preview in this process, on the registered test module that the
// module's tests register in the prefix: the picture it shows read back from the renderer's
// window, its status line, the property frames its menu opens, its snapshots, and what it says
// when the camera or the whole device is missing. The module is the one the system loads for the
// device enumerator; the test reaches its simulated cameras and its registration through the file
// the registry names, as the viewer reaches its camera look-up.

#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which they need.
#include <commctrl.h>

#include <cstdio>
#include <cwchar>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "dshow_client/capture_devices.h"
#include "preview_window.h"
#include "registered_test_module.h"
#include "rq5500/rq5500_interfaces.h"
#include "test_support/case_name.h"
#include "test_support/property_frame_win32.h"
#include "test_support/wait_until.h"
#include "test_support/window_pixels_win32.h"

namespace cli {
namespace {

using pages_test::FrameDriver;
using preview_test::RegisteredTestModule;

constexpr wchar_t kDeviceName[] = L"RQ5500";
constexpr LCID kEnglishLocale = 0x0409;
// Long enough for a loaded machine; a passing test never waits this long.
constexpr auto kPatience = std::chrono::milliseconds(30000);
// Exposure times far below and above where auto exposure takes the chart. At the short one and a
// gain of 1.0 the chart's brightest level comes out at 6 + 255 x 20 / 110 = 52; at the long one
// most of it is white.
constexpr unsigned kShortExposureUs = 20000;
constexpr unsigned kLongExposureUs = 400000;
constexpr double kDarkMean = 52;
constexpr USHORT kUnitGain = 100;
constexpr double kBrighterBy = 100;
// The chart's ramps, bars and rings give the picture many grey levels; a blank, a flat or a
// two-tone window gives few.
constexpr size_t kManyLevels = 32;
// Every so many pixels of the window count, in each direction.
constexpr int kPixelStep = 3;
constexpr wchar_t kNoCameraText[] = L"No RQ5500 camera is attached.";
constexpr wchar_t kNoDeviceText[] = L"No capture device \"RQ5500\" is registered.";

// Dispatches this thread's messages, which run the viewer, until done() holds; false after
// kPatience.
bool PumpUntil(const std::function<bool()>& done) {
  return test_support::WaitUntil(
      [&] {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
          TranslateMessage(&message);
          DispatchMessageW(&message);
        }
        return done();
      },
      kPatience);
}

std::wstring StatusText(const PreviewWindow& viewer, int part) {
  const auto length =
      LOWORD(SendMessageW(viewer.StatusBar(), SB_GETTEXTLENGTHW, static_cast<WPARAM>(part), 0));
  std::wstring text(length + 1u, L'\0');
  SendMessageW(viewer.StatusBar(), SB_GETTEXTW, static_cast<WPARAM>(part),
               reinterpret_cast<LPARAM>(text.data()));
  text.resize(length);
  return text;
}

bool StartsWith(const std::wstring& text, const wchar_t* start) {
  return text.compare(0, std::wcslen(start), start) == 0;
}

// The frame rate at the start of the status line; 0 while it shows none.
double StatusRate(const PreviewWindow& viewer) {
  const std::wstring text = StatusText(viewer, 0);
  wchar_t* end = nullptr;
  const double rate = std::wcstod(text.c_str(), &end);
  return StartsWith(end, L" frames/s, exposure ") ? rate : 0.0;
}

bool ShowsMessage(const PreviewWindow& viewer, const wchar_t* start) {
  wchar_t text[512] = L"";
  GetWindowTextW(viewer.Message(), text, 512);
  return IsWindowVisible(viewer.Message()) && StartsWith(text, start);
}

// Frames pass and the status line reports their rate, with no message over the picture.
bool Streams(const PreviewWindow& viewer) {
  return viewer.Source() != nullptr && StatusRate(viewer) > 0 && !IsWindowVisible(viewer.Message());
}

// The renderer's window: the viewer's child that is neither its status bar nor its message.
HWND VideoWindow(const PreviewWindow& viewer) {
  for (HWND child = GetWindow(viewer.Window(), GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (child != viewer.StatusBar() && child != viewer.Message()) return child;
  }
  return nullptr;
}

struct Picture {
  int width = 0;
  double mean = 0;    // of the green channel: the frames are grey
  size_t levels = 0;  // different values of it
};

// What the viewer's window shows now where the renderer's window lies, as the screen has it: a
// picture that is drawn but not shown in the viewer's window does not count.
Picture PictureShown(const PreviewWindow& viewer) {
  Picture picture;
  const HWND video = VideoWindow(viewer);
  RECT place{};
  if (video == nullptr || !GetWindowRect(video, &place)) return picture;
  MapWindowPoints(nullptr, viewer.Window(), reinterpret_cast<POINT*>(&place), 2);
  const pages_test::WindowPixels pixels(viewer.Window());
  picture.width = place.right - place.left;
  std::set<int> levels;
  double sum = 0;
  int count = 0;
  for (LONG y = place.top; y < place.bottom; y += kPixelStep) {
    for (LONG x = place.left; x < place.right; x += kPixelStep, ++count) {
      const int level = GetGValue(pixels.At(x, y));
      levels.insert(level);
      sum += level;
    }
  }
  picture.mean = count > 0 ? sum / count : 0;
  picture.levels = levels.size();
  return picture;
}

// COM, a fresh unpaced camera at instance 0 and the viewer, shown; the filter's settings that the
// cases change are put back for the later programs of the prefix once the viewer has gone.
class PreviewWindowTest : public ::testing::Test {
 protected:
  // COM first: the device enumerator finds the module.
  PreviewWindowTest() : com_(CoInitialize(nullptr)) {}
  ~PreviewWindowTest() override {
    if (SUCCEEDED(com_)) CoUninitialize();
  }
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(com_));
    ASSERT_TRUE(module_.Loaded()) << "the test module registered for \"RQ5500\"";
    ASSERT_EQ(module_.Cameras(simulated_camera::kAttachUnpaced), 0);
    SetAutoExposure(1);
  }
  void TearDown() override {
    viewer_.reset();
    SetAutoExposure(1);
  }

  void OpenViewer() {
    viewer_ = std::make_unique<PreviewWindow>(kEnglishLocale);
    ASSERT_TRUE(viewer_->Open());
    ShowWindow(viewer_->Window(), SW_SHOWNORMAL);
  }
  void OpenStreamingViewer() {
    OpenViewer();
    ASSERT_TRUE(PumpUntil([&] { return Streams(*viewer_); })) << "status: " << Status(0);
  }
  std::string Status(int part) const {
    const std::wstring text = StatusText(*viewer_, part);
    return std::string(text.begin(), text.end());
  }
  // The filter's stored auto exposure, set through a filter of its own, which stores its settings
  // when it goes.
  static void SetAutoExposure(int enable) {
    IBaseFilter* filter = nullptr;
    IVexlo* camera = nullptr;
    if (SUCCEEDED(CreateCaptureDevice(kDeviceName, &filter)) &&
        SUCCEEDED(filter->QueryInterface(IID_IVexlo, reinterpret_cast<void**>(&camera)))) {
      EXPECT_EQ(camera->SetAutoExposureEnable(enable), S_OK);
      camera->Release();
    }
    if (filter != nullptr) filter->Release();
  }
  IVexlo* Camera() {
    IVexlo* camera = nullptr;
    EXPECT_EQ(viewer_->Source()->QueryInterface(IID_IVexlo, reinterpret_cast<void**>(&camera)),
              S_OK);
    return camera;
  }

  const HRESULT com_;
  const RegisteredTestModule module_;
  std::unique_ptr<PreviewWindow> viewer_;
};

TEST_F(PreviewWindowTest, ShowsTheCamerasPictureWhichDarkensAndBrightensWithTheExposure) {
  OpenStreamingViewer();
  Picture shown;
  ASSERT_TRUE(PumpUntil([&] {
    shown = PictureShown(*viewer_);
    return shown.levels >= kManyLevels;
  })) << shown.levels
      << " grey levels in a picture " << shown.width << " wide";

  IVexlo* camera = Camera();
  ASSERT_NE(camera, nullptr);
  ASSERT_EQ(camera->SetAutoExposureEnable(0), S_OK);
  ASSERT_EQ(camera->SetExposureGain(kUnitGain), S_OK);
  ASSERT_EQ(camera->SetExposureTime(kShortExposureUs), S_OK);
  Picture dark;
  EXPECT_TRUE(PumpUntil([&] {
    dark = PictureShown(*viewer_);
    return dark.mean < kDarkMean && Status(0).find("exposure 20.0 ms") != std::string::npos;
  })) << "mean "
      << dark.mean << "; status: " << Status(0);

  ASSERT_EQ(camera->SetExposureTime(kLongExposureUs), S_OK);
  Picture bright;
  EXPECT_TRUE(PumpUntil([&] {
    bright = PictureShown(*viewer_);
    return bright.mean > dark.mean + kBrighterBy &&
           Status(0).find("exposure 400.0 ms") != std::string::npos;
  })) << "mean "
      << bright.mean << " after " << dark.mean << "; status: " << Status(0);
  camera->Release();
}

TEST_F(PreviewWindowTest, TheCameraMenuOpensTheFiltersFourPagesAndThePinsPage) {
  OpenStreamingViewer();
  const auto showPages = [&](UINT command) {
    return [&, command] {
      SendMessageW(viewer_->Window(), WM_COMMAND, command, 0);
      return S_OK;
    };
  };
  const std::vector<std::wstring> titles = {L"Exposure", L"ROI", L"Histogram", L"Misc"};
  pages_test::FrameOutcome outcome =
      pages_test::WorkFrameShownBy(showPages(kPreviewFilterPages), [&](FrameDriver& frame) {
        ASSERT_EQ(frame.PageCount(), 4);
        for (int page = 0; page < 4; ++page) EXPECT_EQ(frame.PageTitle(page), titles[page]);
      });
  EXPECT_TRUE(outcome.shown) << "no frame showed";

  outcome = pages_test::WorkFrameShownBy(showPages(kPreviewPinPages), [&](FrameDriver& frame) {
    ASSERT_EQ(frame.PageCount(), 1);
    EXPECT_EQ(frame.PageTitle(0), L"Size");
  });
  EXPECT_TRUE(outcome.shown) << "no frame showed";
  EXPECT_TRUE(PumpUntil([&] { return Streams(*viewer_); })) << "the picture goes on";
}

uint32_t Little32(const std::vector<uint8_t>& bytes, size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t{bytes[at + 3]} << 24;
}
uint32_t Big32(const std::vector<uint8_t>& bytes, size_t at) {
  return uint32_t{bytes[at]} << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3];
}

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return bytes;
  uint8_t block[65536];
  for (size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;) {
    bytes.insert(bytes.end(), block, block + got);
  }
  std::fclose(file);
  return bytes;
}

// A BMP of the camera's frame: its header, and rows that show the chart rather than one level.
void ExpectFrameBmp(const std::vector<uint8_t>& bmp) {
  constexpr size_t kHeader = 54;
  constexpr size_t kRowBytes = 4080;
  ASSERT_EQ(bmp.size(), kHeader + kRowBytes * 1024);
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[1], 'M');
  EXPECT_EQ(Little32(bmp, 18), 1360u);
  EXPECT_EQ(Little32(bmp, 22), 1024u);
  EXPECT_EQ(bmp[28], 24);
  const std::set<uint8_t> levels(bmp.begin() + kHeader, bmp.end());
  EXPECT_GE(levels.size(), kManyLevels);
}

// A PNG of the camera's frame: 8-bit RGB of its size. The writer's own tests read the rest.
void ExpectFramePng(const std::vector<uint8_t>& png) {
  const std::vector<uint8_t> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(std::vector<uint8_t>(png.begin(), png.begin() + 8), signature);
  EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
  EXPECT_EQ(Big32(png, 16), 1360u);
  EXPECT_EQ(Big32(png, 20), 1024u);
  EXPECT_EQ(png[24], 8) << "bit depth";
  EXPECT_EQ(png[25], 2) << "colour type RGB";
}

struct SnapshotCase {
  const char* name;
  const char* file;
  void (*expect)(const std::vector<uint8_t>&);
};
void PrintTo(const SnapshotCase& c, std::ostream* out) { pages_test::PrintCaseName(c, out); }

class PreviewSnapshotTest : public PreviewWindowTest,
                            public ::testing::WithParamInterface<SnapshotCase> {};

INSTANTIATE_TEST_SUITE_P(Formats, PreviewSnapshotTest,
                         ::testing::Values(SnapshotCase{"Bmp", "preview_test.bmp", ExpectFrameBmp},
                                           SnapshotCase{"Png", "preview_test.PNG", ExpectFramePng}),
                         pages_test::CaseNameOf<SnapshotCase>);

TEST_P(PreviewSnapshotTest, WritesTheNextFrameInTheFormatOfTheName) {
  const std::string path = GetParam().file;
  DeleteFileA(path.c_str());
  OpenStreamingViewer();
  ASSERT_EQ(viewer_->SaveSnapshot(path), std::nullopt);
  ASSERT_TRUE(PumpUntil([&] { return Status(1) == "Saved " + path; })) << Status(1);
  GetParam().expect(ReadFile(path));
  DeleteFileA(path.c_str());
}

TEST_F(PreviewWindowTest, ASnapshotThatCannotBeWrittenSaysSoAtOnceAndLeavesNoFile) {
  OpenStreamingViewer();
  const std::string wrongKind = "preview_test.jpg";
  EXPECT_EQ(viewer_->SaveSnapshot(wrongKind),
            "A snapshot is saved as .bmp or .png, not as " + wrongKind);
  EXPECT_EQ(GetFileAttributesA(wrongKind.c_str()), INVALID_FILE_ATTRIBUTES);
  const std::string noFolder = "no such folder\\preview_test.png";
  const std::optional<std::string> refused = viewer_->SaveSnapshot(noFolder);
  ASSERT_TRUE(refused.has_value());
  // With the system's reason, as the program's other commands say it.
  EXPECT_EQ(refused->rfind("cannot write " + noFolder + ": ", 0), 0u) << *refused;
  EXPECT_EQ(Status(1), "");
}

TEST_F(PreviewWindowTest, SaysAtOnceThatNoCameraIsAttachedAndShowsThePictureOnceOneIs) {
  ASSERT_EQ(module_.Cameras(simulated_camera::kDetach), 0);
  OpenViewer();
  EXPECT_TRUE(ShowsMessage(*viewer_, kNoCameraText));
  EXPECT_EQ(viewer_->Source(), nullptr);
  EXPECT_EQ(Status(0), "No picture");
  ASSERT_EQ(module_.Cameras(simulated_camera::kAttachUnpaced), 0);
  EXPECT_TRUE(PumpUntil([&] { return Streams(*viewer_); })) << Status(0);
}

TEST_F(PreviewWindowTest, ACameraUnpluggedWhileItStreamsIsWaitedForAndItsPictureComesBack) {
  OpenStreamingViewer();
  ASSERT_EQ(module_.Cameras(simulated_camera::kDetach), 0);
  ASSERT_TRUE(PumpUntil([&] { return ShowsMessage(*viewer_, kNoCameraText); }));
  EXPECT_EQ(viewer_->Source(), nullptr);
  ASSERT_EQ(module_.Cameras(simulated_camera::kAttachUnpaced), 0);
  EXPECT_TRUE(PumpUntil([&] { return Streams(*viewer_); })) << Status(0);
}

TEST_F(PreviewWindowTest, SaysThatNoDeviceIsRegisteredAndStartsOnceTheModuleIsRegisteredAgain) {
  ASSERT_EQ(module_.Unregister(), S_OK);
  // Whatever happens below, the later programs of the prefix find the module registered.
  struct RegisterAgain {
    const RegisteredTestModule& module;
    ~RegisterAgain() { EXPECT_EQ(module.Register(), S_OK); }
  } registerAgain{module_};
  OpenViewer();
  EXPECT_TRUE(ShowsMessage(*viewer_, kNoDeviceText));
  EXPECT_EQ(viewer_->Source(), nullptr);
  ASSERT_EQ(module_.Register(), S_OK);
  EXPECT_TRUE(PumpUntil([&] { return Streams(*viewer_); })) << Status(0);
}

}  // namespace
}  // namespace cli
