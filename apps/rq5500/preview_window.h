#pragma once
// The live viewer of rq5500 preview (Windows): a window that shows the picture of the capture
// device "RQ5500" (the registered camera module, as the system device enumerator lists it)
// through the system's video renderer, scaled to the window with the camera's aspect, with a menu
// that opens the property pages of the filter and of its pin and saves snapshots, and a status
// line with the frame rate, the exposure time and the gain the camera uses. Without a registered
// device or without a camera it shows what is missing, and it starts the picture by itself once
// both are there; a stream that ends with an error is reported in the same place.
//
// The command line is a thin wrapper: it makes a PreviewWindow and runs the thread's message loop.
// Tests make one in their own process, steer it through its commands and read what it shows.
//
// Threads: one thread makes, uses and destroys the viewer; it has COM in a single-threaded
// apartment and dispatches the thread's messages, which every part of the viewer runs on. Only the
// frame tap runs on the graph's streaming thread.

#include <dshow.h>
#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "preview_snapshot.h"

namespace cli {

class PreviewFrameTap;
class PreviewGraph;
class StreamControls;

// The viewer's menu and keyboard commands, as WM_COMMAND identifiers.
enum PreviewCommand : UINT {
  kPreviewSnapshot = 100,  // File > Save snapshot..., Ctrl+S
  kPreviewExit,            // File > Exit
  kPreviewFilterPages,     // Camera > Filter properties...: the four pages of the filter
  kPreviewPinPages,        // Camera > Pin properties...: the Size page of the output pin
  kPreviewReconnect,       // Camera > Reconnect, F5: build the graph afresh
};

class PreviewWindow {
 public:
  // Makes the window, hidden, and connects to the camera. The property pages show in the
  // language of pageLocale where the module has it.
  explicit PreviewWindow(LCID pageLocale = LOCALE_USER_DEFAULT);
  // Closes the window if it is still open, and with it the graph.
  ~PreviewWindow();
  PreviewWindow(const PreviewWindow&) = delete;
  PreviewWindow& operator=(const PreviewWindow&) = delete;

  // False when the window could not be made, or once the user closed it.
  bool Open() const { return window_ != nullptr; }
  HWND Window() const { return window_; }
  // The status bar: part 0 the frame rate and exposure, part 1 the latest snapshot's outcome.
  HWND StatusBar() const { return status_; }
  // The text shown in place of the picture; hidden while the picture shows.
  HWND Message() const { return message_; }
  // The capture filter whose picture shows; null while none does.
  IBaseFilter* Source() const;

  // The shortcut keys of the menu: true when msg was one and has been handled.
  bool TranslateKeys(MSG& msg);
  // Starts a snapshot into path, .bmp or .png, written once the next frame came (the status bar
  // then tells); the message for the user when it cannot start.
  std::optional<std::string> SaveSnapshot(const std::string& path);

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void Command(UINT command);

  // Builds and runs the graph when a device and a camera are there; otherwise says what is
  // missing.
  void Connect();
  void Disconnect();
  // Shows text in place of the picture. With retry, Connect is tried again on every tick.
  void ShowProblem(const std::wstring& text, bool retry);
  void Layout();
  void Tick();
  void ShowStatus(int part, const std::wstring& text);
  void TakeGraphEvents();
  void FinishSnapshot();
  void ShowPages(IUnknown* object);
  void AskForSnapshot();

  const LCID pageLocale_;
  HWND window_ = nullptr;
  HWND status_ = nullptr;
  HWND message_ = nullptr;
  HFONT messageFont_ = nullptr;
  HACCEL keys_ = nullptr;
  bool retry_ = false;  // connect again on the next tick
  std::unique_ptr<PreviewFrameTap> tap_;
  std::unique_ptr<PreviewGraph> graph_;
  std::unique_ptr<StreamControls> controls_;
  PreviewSnapshot snapshot_;
  ULONGLONG snapshotAskedMs_ = 0;
  uint64_t lastFrames_ = 0;
  ULONGLONG lastTickMs_ = 0;
};

}  // namespace cli
