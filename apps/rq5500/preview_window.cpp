/*
 * Runs the viewer as one window with a status bar, a message text and, while streaming, a graph
 * whose video window lies inside it. Menu, keys, timer, graph events and finished copies all
 * arrive as messages in Handle, so the state here changes on the window's thread alone. Connect
 * replaces the graph or shows why there is none; the timer's Tick then updates the status line, or
 * calls Connect again while the camera is missing. A snapshot is asked of the tap, which posts a
 * message when its copy is ready, and FinishSnapshot writes it.
 */
#include "preview_window.h"

#include <commctrl.h>
#include <commdlg.h>

#include <cwchar>

#include "device/link_protocol.h"
#include "device/sensor_timing.h"
#include "dshow_client/capture_devices.h"
#include "dshow_client/property_frame.h"
#include "dshow_client/registered_module.h"
#include "preview_frame_tap.h"
#include "preview_graph.h"
#include "rq5500/rq5500_devices.h"
#include "stream_controls.h"

namespace cli {
namespace {

constexpr wchar_t kClassName[] = L"RQ5500Preview";
constexpr wchar_t kTitle[] = L"RQ5500 Preview";
constexpr wchar_t kDeviceName[] = L"RQ5500";
// The picture's first size: half the camera's in each direction.
constexpr int kFirstPictureWidth = static_cast<int>(device::kFrameWidth / 2);
constexpr int kFirstPictureHeight = static_cast<int>(device::kFrameHeight / 2);
// How often the status line is brought up to date, and a missing camera looked for again.
constexpr UINT kTickMs = 1000;
constexpr UINT_PTR kTickTimer = 1;
// A snapshot that waited for two of the camera's longest exposures gets no frame.
constexpr ULONGLONG kSnapshotPatienceMs = 2 * device::kMaxExposureUs / 1000;
// Numbers from WM_APP up are left to the application, so these two do not clash with messages of
// the system or its controls.
constexpr UINT kGraphEventMessage = WM_APP + 1;
constexpr UINT kSnapshotReadyMessage = WM_APP + 2;
constexpr int kStatusParts = 2;
// The message in place of the picture: half as large again as the system's message font, light on
// the dark background, with a margin around it.
constexpr int kMessageScaleNumerator = 3;
constexpr int kMessageScaleDenominator = 2;
constexpr COLORREF kBackground = RGB(32, 32, 32);
constexpr COLORREF kMessageColour = RGB(224, 224, 224);
constexpr int kMessageMargin = 24;
constexpr int kTextCapacity = 256;  // of the texts the viewer formats

const wchar_t kNoDeviceText[] =
    L"No capture device \"RQ5500\" is registered.\n\nRegister the camera module as an "
    L"administrator (regsvr32 rq5500.ax). The picture appears as soon as the device is there.";
const wchar_t kNoCameraText[] =
    L"No RQ5500 camera is attached.\n\nConnect the camera. The picture appears as soon as it is "
    L"found.";
const wchar_t kNoStatus[] = L"No picture";
const char kNoPictureToSave[] = "There is no picture to save: the camera is not streaming.";

// The program's narrow texts are in the system's code page, as its file names are.
std::wstring Widened(const std::string& text) {
  // The length of -1 makes the count include the closing null: "abc" gives 4, and the last resize
  // leaves 3 characters.
  const int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
  if (length <= 0) return std::wstring();
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), length);
  wide.resize(static_cast<size_t>(length - 1));
  return wide;
}

// "what (error 0x80004005).\n\nChoose Camera > Reconnect (F5) to try again."
std::wstring FailureText(const wchar_t* what, HRESULT result) {
  wchar_t text[kTextCapacity];
  std::swprintf(text, kTextCapacity,
                L"%ls (error 0x%08lX).\n\nChoose Camera > Reconnect (F5) to try again.", what,
                static_cast<unsigned long>(result));
  return text;
}

// The largest rectangle of the camera's aspect centred in area.
RECT FitPicture(const RECT& area) {
  const LONG width = area.right - area.left;
  const LONG height = area.bottom - area.top;
  // The full width is tried first and given up only when the height does not fit. With a 4:3
  // camera, an area of 1000 x 600 would need a height of 750, so the picture becomes 800 x 600
  // with 100 free on each side. The products are 64-bit so that they cannot overflow a LONG.
  LONG fittedWidth = width;
  LONG fittedHeight =
      static_cast<LONG>(static_cast<int64_t>(width) * device::kFrameHeight / device::kFrameWidth);
  if (fittedHeight > height) {
    fittedHeight = height;
    fittedWidth = static_cast<LONG>(static_cast<int64_t>(height) * device::kFrameWidth /
                                    device::kFrameHeight);
  }
  const LONG left = area.left + (width - fittedWidth) / 2;
  const LONG top = area.top + (height - fittedHeight) / 2;
  return RECT{left, top, left + fittedWidth, top + fittedHeight};
}

// What keeps the picture from showing before a graph is built: the text for a device that is not
// registered, or for a camera that its module does not see; null when both are there (or the
// module does not say), with device filled in.
const wchar_t* FindCamera(CaptureDeviceEntry& device) {
  if (FAILED(FindCaptureDevice(kDeviceName, device))) return kNoDeviceText;
  // Stays in scope until the function returns, so it outlives the call through the pointer taken
  // from it.
  const RegisteredModule module(device.clsid);
  auto* isDevicePresent = module.Export<decltype(IsDevicePresent)>("IsDevicePresent");
  if (isDevicePresent != nullptr && isDevicePresent() == 0) return kNoCameraText;
  return nullptr;
}

// A class registered already counts as success, so a second viewer in the same process can open.
bool RegisterWindowClass(WNDPROC procedure) {
  WNDCLASSEXW type{};
  type.cbSize = sizeof type;
  type.lpfnWndProc = procedure;
  type.hInstance = GetModuleHandleW(nullptr);
  type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  type.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  type.lpszClassName = kClassName;
  return RegisterClassExW(&type) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// The popups belong to the bar and are destroyed with it, and the bar goes with the window that
// has it. The text after a tab only shows the shortcut; MakeKeys makes it work, so the two must be
// changed together.
HMENU MakeMenu() {
  const HMENU file = CreatePopupMenu();
  AppendMenuW(file, MF_STRING, kPreviewSnapshot, L"&Save snapshot...\tCtrl+S");
  AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(file, MF_STRING, kPreviewExit, L"E&xit");
  const HMENU camera = CreatePopupMenu();
  AppendMenuW(camera, MF_STRING, kPreviewFilterPages, L"&Filter properties...");
  AppendMenuW(camera, MF_STRING, kPreviewPinPages, L"&Pin properties...");
  AppendMenuW(camera, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(camera, MF_STRING, kPreviewReconnect, L"&Reconnect\tF5");
  const HMENU bar = CreateMenu();
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"&File");
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(camera), L"&Camera");
  return bar;
}

// The keys send the same command numbers as the menu, so both end in Command. With FVIRTKEY the
// 'S' is a key code, not a character, and matches whatever the state of Caps Lock.
HACCEL MakeKeys() {
  ACCEL keys[] = {{FVIRTKEY | FCONTROL, 'S', kPreviewSnapshot},
                  {FVIRTKEY, VK_F5, kPreviewReconnect}};
  return CreateAcceleratorTableW(keys, static_cast<int>(sizeof keys / sizeof keys[0]));
}

// Null on failure, and the message then keeps the control's default font. The height may be
// negative, which means character height, and scaling keeps the sign: -12 becomes -18.
HFONT MakeMessageFont() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
    return nullptr;
  }
  metrics.lfMessageFont.lfHeight =
      metrics.lfMessageFont.lfHeight * kMessageScaleNumerator / kMessageScaleDenominator;
  return CreateFontIndirectW(&metrics.lfMessageFont);
}

}  // namespace

PreviewWindow::PreviewWindow(LCID pageLocale) : pageLocale_(pageLocale) {
  // Registers the status bar's class, without which creating the bar below fails.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  if (!RegisterWindowClass(&Procedure)) return;
  const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  RECT frame{0, 0, kFirstPictureWidth, kFirstPictureHeight};
  // TRUE adds room for the menu bar, so the client area, not the whole window, gets the picture's
  // first size.
  AdjustWindowRectEx(&frame, style, TRUE, 0);
  const HMENU menu = MakeMenu();
  // The window procedure takes window_ from the creation's first message.
  if (CreateWindowExW(0, kClassName, kTitle, style, CW_USEDEFAULT, CW_USEDEFAULT,
                      frame.right - frame.left, frame.bottom - frame.top, nullptr, menu,
                      GetModuleHandleW(nullptr), this) == nullptr) {
    DestroyMenu(menu);
    return;
  }
  // Both children start with no size: the status bar sizes itself when it is sent WM_SIZE, and
  // Layout places the message.
  status_ = CreateWindowExW(0, STATUSCLASSNAMEW, kNoStatus, WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP,
                            0, 0, 0, 0, window_, nullptr, GetModuleHandleW(nullptr), nullptr);
  message_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | SS_CENTER | SS_NOPREFIX, 0, 0, 0, 0,
                             window_, nullptr, GetModuleHandleW(nullptr), nullptr);
  messageFont_ = MakeMessageFont();
  if (messageFont_ != nullptr) {
    SendMessageW(message_, WM_SETFONT, reinterpret_cast<WPARAM>(messageFont_), FALSE);
  }
  // The window grows by the status bar's height, which is known only now.
  RECT bar{};
  GetWindowRect(status_, &bar);
  SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left,
               frame.bottom - frame.top + (bar.bottom - bar.top), SWP_NOMOVE | SWP_NOZORDER);
  keys_ = MakeKeys();
  // Needs window_ for its message, and must exist before Connect, which hands it to the graph. It
  // is kept over reconnections, so its count goes on from one graph to the next.
  tap_ = std::make_unique<PreviewFrameTap>(window_, kSnapshotReadyMessage);
  SetTimer(window_, kTickTimer, kTickMs, nullptr);
  Connect();
}

// Destroying the window sends WM_DESTROY, which disconnects the graph while the tap it calls still
// exists. The font goes after the window, whose message control uses it.
PreviewWindow::~PreviewWindow() {
  if (window_ != nullptr) DestroyWindow(window_);
  if (keys_ != nullptr) DestroyAcceleratorTable(keys_);
  if (messageFont_ != nullptr) DeleteObject(messageFont_);
}

IBaseFilter* PreviewWindow::Source() const { return graph_ ? graph_->Source() : nullptr; }

// True means that the key was already sent to the window as a command, and the caller must not
// dispatch the message again. The command goes to window_ even when a child has the focus.
bool PreviewWindow::TranslateKeys(MSG& msg) {
  return window_ != nullptr && keys_ != nullptr && TranslateAcceleratorW(window_, keys_, &msg);
}

// An empty result means that the file is open and a frame was asked for, not that the picture is
// saved; that outcome appears later in the status bar.
std::optional<std::string> PreviewWindow::SaveSnapshot(const std::string& path) {
  if (!graph_) return std::string(kNoPictureToSave);
  if (std::optional<std::string> error = snapshot_.Begin(path)) return error;
  // Cancelling first lets a request still open from a replaced snapshot be made anew. A copy that
  // is ready already is not affected: RequestCopy then returns false, and the message on its way
  // completes this snapshot with that copy.
  tap_->CancelRequest();
  tap_->RequestCopy();
  snapshotAskedMs_ = GetTickCount64();
  ShowStatus(1, L"Saving " + Widened(path));
  return std::nullopt;
}

LRESULT CALLBACK PreviewWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* made =
        static_cast<PreviewWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    made->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(made));
  }
  auto* viewer = reinterpret_cast<PreviewWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Windows sends some messages, such as WM_GETMINMAXINFO, before WM_NCCREATE has stored the
  // viewer; they get the default handling.
  if (viewer == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  return viewer->Handle(message, wParam, lParam);
}

LRESULT PreviewWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      // The status bar moves itself to the new bottom edge on this message. It comes before
      // Layout, which takes the bar's height off the picture's area.
      SendMessageW(status_, WM_SIZE, 0, 0);
      Layout();
      return 0;
    case WM_ERASEBKGND: {
      RECT client{};
      GetClientRect(window_, &client);
      SetBkColor(reinterpret_cast<HDC>(wParam), kBackground);
      // With no text and ETO_OPAQUE the call just fills the rectangle with the background colour;
      // returning 1 tells Windows that the erasing is done.
      ExtTextOutW(reinterpret_cast<HDC>(wParam), 0, 0, ETO_OPAQUE, &client, nullptr, 0, nullptr);
      return 1;
    }
    case WM_CTLCOLORSTATIC:
      SetTextColor(reinterpret_cast<HDC>(wParam), kMessageColour);
      SetBkColor(reinterpret_cast<HDC>(wParam), kBackground);
      // The stock brush takes its colour from the device context, so there is no brush to create
      // or delete.
      SetDCBrushColor(reinterpret_cast<HDC>(wParam), kBackground);
      return reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH));
    // Sent each time a popup is about to open, so the items match the graph of that moment. Items
    // that are not in the popup being opened are simply not found. Reconnect stays available, as
    // it is the way back from a failure.
    case WM_INITMENUPOPUP: {
      const UINT streaming = graph_ ? MF_ENABLED : MF_GRAYED;
      const auto menu = reinterpret_cast<HMENU>(wParam);
      EnableMenuItem(menu, kPreviewSnapshot, MF_BYCOMMAND | streaming);
      EnableMenuItem(menu, kPreviewFilterPages, MF_BYCOMMAND | streaming);
      EnableMenuItem(menu, kPreviewPinPages, MF_BYCOMMAND | streaming);
      return 0;
    }
    case WM_COMMAND:
      Command(LOWORD(wParam));
      return 0;
    case WM_TIMER:
      if (wParam == kTickTimer) Tick();
      return 0;
    case kGraphEventMessage:
      TakeGraphEvents();
      return 0;
    case kSnapshotReadyMessage:
      FinishSnapshot();
      return 0;
    // The children still exist when this arrives, so the graph can take the renderer's window back
    // before Windows destroys the rest of them with their parent.
    case WM_DESTROY:
      KillTimer(window_, kTickTimer);
      Disconnect();
      return 0;
    // The last message a window gets. Clearing the handles makes later calls, such as Layout and
    // the destructor, see that there is no window.
    case WM_NCDESTROY:
      SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
      window_ = nullptr;
      status_ = nullptr;
      message_ = nullptr;
      // Wakes the thread's message loop, which then sees that the viewer has closed.
      PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
      return 0;
    default:
      return DefWindowProcW(window_, message, wParam, lParam);
  }
}

void PreviewWindow::Command(UINT command) {
  switch (command) {
    case kPreviewSnapshot:
      AskForSnapshot();
      break;
    case kPreviewExit:
      DestroyWindow(window_);
      break;
    case kPreviewFilterPages:
      if (graph_) ShowPages(graph_->Source());
      break;
    case kPreviewPinPages:
      if (graph_) ShowPages(graph_->SourcePin());
      break;
    case kPreviewReconnect:
      Connect();
      break;
    default:
      break;
  }
}

// Starts from nothing each time, so it serves the first start, the timer's retries and F5 alike.
// Only a missing device or camera sets retry; other failures wait for the user, as trying again
// each second would just repeat them.
void PreviewWindow::Connect() {
  Disconnect();
  CaptureDeviceEntry device;
  if (const wchar_t* missing = FindCamera(device)) return ShowProblem(missing, true);
  ComPtr<IBaseFilter> source;
  HRESULT result = device.moniker->BindToObject(nullptr, nullptr, IID_IBaseFilter,
                                                reinterpret_cast<void**>(source.GetAddressOf()));
  if (FAILED(result)) return ShowProblem(FailureText(L"The camera module failed", result), false);
  // Kept local until it is built and shown, so a graph that fails on the way is taken down on
  // return and graph_ stays null.
  auto graph = std::make_unique<PreviewGraph>();
  result = graph->Build(source.Get(), tap_.get());
  if (SUCCEEDED(result)) result = graph->ShowIn(window_, kGraphEventMessage);
  if (FAILED(result)) {
    return ShowProblem(FailureText(L"The picture could not be connected", result), false);
  }
  // Stored before Layout, which places the video window through graph_, and laid out before Run,
  // so the first frame appears in its place.
  graph_ = std::move(graph);
  Layout();
  result = graph_->Run();
  if (FAILED(result)) {
    graph_.reset();
    // A camera unplugged meanwhile is waited for like one that was never there.
    if (const wchar_t* missing = FindCamera(device)) return ShowProblem(missing, true);
    return ShowProblem(FailureText(L"The camera could not be started", result), false);
  }
  controls_ = std::make_unique<StreamControls>(source.Get());
  ShowWindow(message_, SW_HIDE);
  // The tap's count is not reset, so the first rate is measured from here: with 500 frames counted
  // before, 510 at the next tick means 10 new ones.
  lastFrames_ = tap_->Frames();
  lastTickMs_ = GetTickCount64();
  retry_ = false;
  ShowStatus(0, L"Starting");
}

// Does nothing harmful when nothing is connected. A waiting snapshot is given up here, since no
// further frame will come from this graph, and the controls go before the graph whose source they
// were made from.
void PreviewWindow::Disconnect() {
  if (snapshot_.Waiting()) {
    tap_->CancelRequest();
    ShowStatus(1, Widened(snapshot_.Abandon()));
  }
  controls_.reset();
  graph_.reset();
}

// The text is set before Layout, which measures it to find the message's height and position. With
// retry, Tick calls Connect again about once a second.
void PreviewWindow::ShowProblem(const std::wstring& text, bool retry) {
  retry_ = retry;
  SetWindowTextW(message_, text.c_str());
  Layout();
  ShowWindow(message_, SW_SHOW);
  ShowStatus(0, kNoStatus);
}

void PreviewWindow::Layout() {
  // WM_SIZE comes while the constructor is still making the window, before the children exist.
  if (window_ == nullptr || status_ == nullptr || message_ == nullptr) return;
  RECT area{};
  GetClientRect(window_, &area);
  RECT bar{};
  GetWindowRect(status_, &bar);
  area.bottom -= bar.bottom - bar.top;
  if (graph_) graph_->Place(FitPicture(area));
  // The parts are given by their right edges, and -1 stands for the window's edge: at a width of
  // 1000 the first part ends at 600 and the second takes the rest.
  const int parts[kStatusParts] = {(area.right - area.left) * 3 / 5, -1};
  SendMessageW(status_, SB_SETPARTS, kStatusParts, reinterpret_cast<LPARAM>(parts));

  // The message's lines centred in the area, as high as they need.
  RECT text{area.left + kMessageMargin, 0, area.right - kMessageMargin, 0};
  // One more than the text's length, because GetWindowTextW counts the closing null in the size it
  // is given.
  std::wstring shown(static_cast<size_t>(GetWindowTextLengthW(message_)) + 1, L'\0');
  GetWindowTextW(message_, shown.data(), static_cast<int>(shown.size()));
  const HDC dc = GetDC(message_);
  // A fresh device context has the system's default font, so the control's own is selected for
  // measuring; otherwise the height would be wrong for the larger text.
  const HGDIOBJ previous =
      SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(message_, WM_GETFONT, 0, 0)));
  DrawTextW(dc, shown.c_str(), -1, &text, DT_CALCRECT | DT_WORDBREAK | DT_CENTER | DT_NOPREFIX);
  SelectObject(dc, previous);
  ReleaseDC(message_, dc);
  const LONG height = text.bottom - text.top;
  // Half of the free height goes above: an area 500 high with a text of 100 puts the top 200 below
  // the area's.
  const LONG top = area.top + (area.bottom - area.top - height) / 2;
  MoveWindow(message_, area.left + kMessageMargin, top, area.right - area.left - 2 * kMessageMargin,
             height, TRUE);
}

void PreviewWindow::Tick() {
  if (!graph_) {
    if (retry_) Connect();
    return;
  }
  if (snapshot_.Waiting() && GetTickCount64() - snapshotAskedMs_ > kSnapshotPatienceMs) {
    tap_->CancelRequest();
    ShowStatus(1, Widened(snapshot_.Abandon()));
  }
  const uint64_t frames = tap_->Frames();
  const ULONGLONG now = GetTickCount64();
  // The time that really passed is used, not the timer's period, because timer messages can come
  // late: 15 frames in 1250 ms are 12.0 frames/s. Two ticks in the same millisecond give 0 instead
  // of a division by zero.
  const double seconds = static_cast<double>(now - lastTickMs_) / 1000.0;
  const double rate = seconds > 0 ? static_cast<double>(frames - lastFrames_) / seconds : 0.0;
  lastFrames_ = frames;
  lastTickMs_ = now;
  const std::string exposure =
      controls_->Found() ? controls_->ExposureText() : std::string("exposure not reported");
  wchar_t text[kTextCapacity];
  std::swprintf(text, kTextCapacity, L"%.1f frames/s, ", rate);
  ShowStatus(0, text + Widened(exposure));
}

// Part 0 tells the state of the stream, and part 1 the outcome of snapshots and property pages, so
// the regular updates do not wipe the latter.
void PreviewWindow::ShowStatus(int part, const std::wstring& text) {
  SendMessageW(status_, SB_SETTEXTW, static_cast<WPARAM>(part),
               reinterpret_cast<LPARAM>(text.c_str()));
}

void PreviewWindow::TakeGraphEvents() {
  // A notice posted earlier can arrive after its graph has gone.
  if (!graph_) return;
  long code = 0;
  LONG_PTR param = 0;
  bool ended = false;
  HRESULT result = S_OK;
  // One notice can stand for several events, so the queue is emptied. Disconnect waits until after
  // the loop, since it destroys the graph that the loop reads from.
  while (graph_->NextEvent(code, param)) {
    if (code == EC_ERRORABORT || code == EC_ERRORABORTEX || code == EC_DEVICE_LOST ||
        code == EC_STREAM_ERROR_STOPPED) {
      ended = true;
      result = static_cast<HRESULT>(param);
    }
  }
  if (!ended) return;
  Disconnect();
  // An unplugged camera is waited for; any other end is the user's to retry.
  CaptureDeviceEntry device;
  if (const wchar_t* missing = FindCamera(device)) return ShowProblem(missing, true);
  ShowProblem(FailureText(L"The stream stopped", result), false);
}

void PreviewWindow::FinishSnapshot() {
  // Taken before asking whether a snapshot waits: a copy left over from an abandoned one must
  // still be taken, or the tap would stay at ready and refuse the next request.
  const uint8_t* frame = tap_->TakeCopy();
  if (frame == nullptr || !snapshot_.Waiting()) return;
  ShowStatus(1, Widened(snapshot_.Finish(frame)));
}

void PreviewWindow::ShowPages(IUnknown* object) {
  // The frame keeps the object for as long as it shows, even when the graph goes meanwhile.
  const ComPtr<IUnknown> shown(object);
  const HRESULT result = ShowPropertyFrame(window_, shown.Get(), kDeviceName, pageLocale_);
  if (FAILED(result)) {
    wchar_t text[kTextCapacity];
    std::swprintf(text, kTextCapacity, L"No property pages (error 0x%08lX)",
                  static_cast<unsigned long>(result));
    ShowStatus(1, text);
  }
}

void PreviewWindow::AskForSnapshot() {
  if (!graph_) {
    MessageBoxW(window_, Widened(kNoPictureToSave).c_str(), kTitle, MB_OK | MB_ICONWARNING);
    return;
  }
  char path[MAX_PATH] = "rq5500-snapshot.png";
  OPENFILENAMEA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = window_;
  // Each entry is a name and a pattern, both ended by a null; the literal's own null after the
  // last one ends the list.
  dialog.lpstrFilter = "PNG picture (*.png)\0*.png\0BMP picture (*.bmp)\0*.bmp\0";
  dialog.lpstrFile = path;
  dialog.nMaxFile = MAX_PATH;
  // Added when the user types a name without an extension, so "chart" becomes "chart.png", which
  // Begin accepts.
  dialog.lpstrDefExt = "png";
  // OFN_NOCHANGEDIR puts the current folder back after the dialog, so relative paths keep their
  // meaning.
  dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
  if (!GetSaveFileNameA(&dialog)) return;
  // The dialog runs a message loop of its own, in which the graph can go, so SaveSnapshot tests
  // for it again.
  if (const std::optional<std::string> error = SaveSnapshot(path)) {
    MessageBoxW(window_, Widened(*error).c_str(), kTitle, MB_OK | MB_ICONWARNING);
  }
}

}  // namespace cli
