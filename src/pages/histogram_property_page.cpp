/*
 * Shows the camera's grey histogram with a marker on each grey level, and lets the user move those
 * levels by field, arrows, buttons or dragging. The page stores no levels: it reads them from the
 * camera when needed, and after each write reads them back into the fields. Histograms arrive
 * asynchronously: the camera calls back on its own thread, a copy is posted to the dialog, and the
 * message handler keeps the grey part for painting. Mouse and paint messages come separately
 * through the subclassed area control, whose handlers share the drag flags and position; the
 * camera learns of a drag only on release.
 */
#include "pages/histogram_property_page.h"

#include <algorithm>
#include <memory>
#include <string>

#include "pages/histogram_drawing.h"
#include "pages/histogram_markers.h"
#include "pages/page_cursors.h"
#include "pages/page_messages.h"
#include "pages/page_text.h"
#include "pages/property_subclass.h"
#include "platform/dialog_controls.h"
#include "platform/window_drawing.h"
#include "platform/window_input.h"
#include "platform/window_messages.h"
#include "platform/window_state.h"
#include "platform/window_styles.h"

using namespace pages;

namespace {

using AreaSubclass = PropertySubclass<CHistogramPropertyPage>;

// A level has at most three digits.
constexpr int kLevelDigits = 3;
// Room for a field's text at the first read; a longer one is read again with more.
constexpr size_t kFieldTextRoom = 16;

// On the camera's streaming thread: hand the dialog a copy, nothing more.
void RQ5500_CALLBACK HistogramArrived(const double* grey, const double* red, const double* green,
                                      const double* blue, void* dialog) {
  PostHistogramsToPage(static_cast<HWND>(dialog), grey, red, green, blue);
}

int FieldOf(LevelSide side) {
  return side == LevelSide::kLeft ? IDC_LEFT_LEVEL_EDIT : IDC_RIGHT_LEVEL_EDIT;
}

// A read that fills the buffer may have been cut short, so it counts as complete only with room to
// spare: up to 14 characters pass at the first size of 16, while 15 cause another read with 32.
std::wstring TextOf(HWND control) {
  std::wstring text(kFieldTextRoom, L'\0');
  for (;;) {
    const size_t copied =
        platform::ReadWindowText(platform::AsWindowHandle(control), text.data(), text.size());
    if (copied + 1 < text.size()) {
      text.resize(copied);
      return text;
    }
    text.resize(text.size() * 2);
  }
}

}  // namespace

CHistogramPropertyPage::CHistogramPropertyPage(IUnknown* outer)
    : CCameraPropertyPage(kHistogramPage, outer) {}

// The subclassed area calls into this object, so the hook must go before the page does if the
// dialog still exists.
CHistogramPropertyPage::~CHistogramPropertyPage() {
  if (DialogWindow() == nullptr) return;
  const HWND area = platform::DialogItem(DialogWindow(), IDC_HISTOGRAM_AREA);
  if (area != nullptr) AreaSubclass::Remove(area, *this, areaProcedure_);
}

void CHistogramPropertyPage::OnDialogCreated(HWND dialog) {
  // Drag flags live in the page, not the window, so a drag cut off with an earlier dialog must not
  // carry over.
  EndDrag();
  const HWND area = platform::DialogItem(dialog, IDC_HISTOGRAM_AREA);
  areaProcedure_ = AreaSubclass::Install(area, *this);
  // A static hears the mouse only with it.
  platform::AddWindowStyle(area, platform::kStaticNotify);
  leftEdit_.Attach(dialog, platform::DialogItem(dialog, IDC_LEFT_LEVEL_EDIT));
  rightEdit_.Attach(dialog, platform::DialogItem(dialog, IDC_RIGHT_LEVEL_EDIT));
}

void CHistogramPropertyPage::LoadControls() {
  const HWND dialog = DialogWindow();
  for (const int spin : {IDC_LEFT_LEVEL_SPIN, IDC_RIGHT_LEVEL_SPIN}) {
    platform::SetUpDownRange(dialog, spin, kLevelMin, kLevelMax);
  }
  for (const int field : {IDC_LEFT_LEVEL_EDIT, IDC_RIGHT_LEVEL_EDIT}) {
    platform::LimitControlText(dialog, field, kLevelDigits);
  }
  RefreshFields();
  // The control is made as large as the area it draws: the picture's strip below and a margin.
  const HWND area = platform::DialogItem(dialog, IDC_HISTOGRAM_AREA);
  // Measured before the resize below, which changes the client rectangle. Painting, hit tests and
  // level conversion all use this stored area.
  area_ = HistogramAreaFromClient(platform::ClientRect(area));
  const PixelSize size = HistogramControlSize(area_);
  platform::ResizeWindow(area, size.width, size.height);
  RequestHistogram();
}

INT_PTR CHistogramPropertyPage::OnReceiveMessage(HWND dialog, UINT message, WPARAM wParam,
                                                 LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      OnDialogCreated(dialog);
      return TRUE;
    case WM_COMMAND:
      // Edit notifications are ignored here, so typed digits reach the camera only through Enter
      // or an up-down arrow.
      if (Activated() && HIWORD(wParam) == BN_CLICKED) OnButton(LOWORD(wParam));
      return TRUE;
    case WM_VSCROLL: {
      // The up-down has written its new number into its field already.
      const auto from = reinterpret_cast<HWND>(lParam);
      if (from == platform::DialogItem(dialog, IDC_LEFT_LEVEL_SPIN)) ApplyField(LevelSide::kLeft);
      if (from == platform::DialogItem(dialog, IDC_RIGHT_LEVEL_SPIN)) {
        ApplyField(LevelSide::kRight);
      }
      break;
    }
    case kLeftEnterMessage:
      ApplyField(LevelSide::kLeft);
      break;
    case kRightEnterMessage:
      ApplyField(LevelSide::kRight);
      break;
    case WM_HISTOGRAM_READY:
      OnHistogramReady(wParam);
      break;
    default:
      break;
  }
  return CCameraPropertyPage::OnReceiveMessage(dialog, message, wParam, lParam);
}

// Called only while Activated() holds, so Camera() is not null here.
void CHistogramPropertyPage::OnButton(int controlId) {
  switch (controlId) {
    case IDC_AUTO_LEVELS:
      RequestHistogram();
      Camera()->AutoLevelRange();
      RefreshFields();
      InvalidateArea();
      break;
    case IDC_HISTOGRAM_REFRESH:
      RequestHistogram();
      break;
    case IDC_LEVEL_DEFAULTS:
      // A default LevelRange sets all four pairs to 0 and 255, not just the grey one.
      WriteLevels(LevelRange{});
      RefreshFields();
      InvalidateArea();
      break;
    default:
      break;
  }
}

// Takes ownership of the posted block, which is freed on return. Without a block the previous
// histogram stays on show.
void CHistogramPropertyPage::OnHistogramReady(WPARAM block) {
  const std::unique_ptr<PageHistograms> histograms = TakeHistograms(block);
  if (histograms == nullptr) return;
  std::copy(histograms->grey, histograms->grey + PageHistograms::kBins, histogram_.begin());
  RefreshFields();
  InvalidateArea();
}

// None means no camera or a failed read. RefreshFields then leaves the fields alone and hit tests
// find no marker, while the methods that change a level start from the full range.
std::optional<LevelRange> CHistogramPropertyPage::ReadLevels() const {
  if (Camera() == nullptr) return std::nullopt;
  LevelRange levels;
  if (FAILED(Camera()->GetLevelRange(levels.low.data(), levels.high.data()))) return std::nullopt;
  return levels;
}

// Sends all four pairs, so callers start from levels just read to preserve the other three. The
// local copy keeps the caller's levels unchanged whatever the call does with its arrays.
void CHistogramPropertyPage::WriteLevels(const LevelRange& levels) const {
  if (Camera() == nullptr) return;
  LevelRange sent = levels;
  Camera()->SetLevelRange(sent.low.data(), sent.high.data());
}

void CHistogramPropertyPage::RefreshFields() const {
  const std::optional<LevelRange> levels = ReadLevels();
  if (!levels) return;
  const auto show = [this](LevelSide side, uint8_t level) {
    const HWND field = platform::DialogItem(DialogWindow(), FieldOf(side));
    const std::wstring text = DecimalText(level);
    // Rewriting the same text would put the caret back to its start while the user types.
    if (TextOf(field) != text)
      platform::WriteWindowText(platform::AsWindowHandle(field), text.c_str());
  };
  show(LevelSide::kLeft, levels->low[kGreyPair]);
  show(LevelSide::kRight, levels->high[kGreyPair]);
}

// With levels 50/200, typing 220 on the left gives 220/200, which is swapped to 200/220, so both
// fields can change. Text without a number is left as typed and nothing is sent.
void CHistogramPropertyPage::ApplyField(LevelSide side) {
  if (Camera() == nullptr) return;
  const std::optional<uint32_t> value =
      ParseLevelText(TextOf(platform::DialogItem(DialogWindow(), FieldOf(side))).c_str());
  if (!value) return;
  const LevelRange read = ReadLevels().value_or(LevelRange{});
  const LevelRange applied = ApplyTypedLevel(read, side, *value);
  WriteLevels(applied);
  // Needed even when the levels are unchanged: "007" for level 7 is rewritten as "7", though the
  // picture needs no repaint.
  RefreshFields();
  if (applied != read) InvalidateArea();
}

// Returns before the data is there; it comes later as WM_HISTOGRAM_READY. The callback gets the
// window handle rather than the page, so a late call never touches a destroyed object.
void CHistogramPropertyPage::RequestHistogram() const {
  Camera()->RequestHistogram(HistogramArrived, DialogWindow());
}

// No background erase, because the picture is copied over in one piece and erasing first would
// flicker.
void CHistogramPropertyPage::InvalidateArea() const {
  platform::InvalidateWindow(platform::DialogItem(DialogWindow(), IDC_HISTOGRAM_AREA),
                             platform::Erase::kNothing);
}

LRESULT CHistogramPropertyPage::HandleMessage(HWND area, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint(area);
      return 0;
    case WM_SETCURSOR:
      SetCursorOver(area);
      return TRUE;
    case WM_LBUTTONDOWN:
      PressArea(area, platform::MouseX(lParam), platform::MouseY(lParam));
      return 0;
    case WM_MOUSEMOVE:
      DragOver(area, platform::MouseX(lParam), platform::MouseY(lParam));
      return 0;
    case WM_LBUTTONUP:
      ReleaseArea(area, platform::MouseX(lParam));
      return 0;
    case WM_CAPTURECHANGED:
      // Whoever took the mouse away ended the drag: the marker goes back to its level.
      if (DraggedSide()) InvalidateArea();
      // Must follow the check above, which needs the flags still set.
      EndDrag();
      break;
    default:
      break;
  }
  return platform::CallWindowProcedure(areaProcedure_, area, message, wParam, lParam);
}

void CHistogramPropertyPage::Paint(HWND area) const {
  platform::PaintSurface surface(area);
  std::optional<MarkerDrag> drag;
  // A dragged marker is drawn at the mouse position, since the camera still holds its old level.
  if (const std::optional<LevelSide> side = DraggedSide()) drag = MarkerDrag{*side, dragX_};
  // Only the markers need the levels, and there are none before the first histogram.
  const LevelRange levels =
      HasHistogram(histogram_) ? ReadLevels().value_or(LevelRange{}) : LevelRange{};
  DrawHistogramPicture(surface, ComputeHistogramPicture(area_, histogram_, levels, drag));
}

void CHistogramPropertyPage::SetCursorOver(HWND area) const {
  int x = 0;
  int y = 0;
  // WM_SETCURSOR carries no coordinates, so the position is asked for; if that fails, the cursor
  // is the one for no marker.
  const bool known = platform::MousePosition(area, x, y);
  const std::optional<LevelSide> hit = known ? HitMarker(area_, ReadLevels(), x, y) : std::nullopt;
  ShowPageCursor(MarkerCursor(hit), nullptr);
}

void CHistogramPropertyPage::PressArea(HWND area, int x, int y) {
  const std::optional<LevelSide> hit = HitMarker(area_, ReadLevels(), x, y);
  if (!hit) return;
  (*hit == LevelSide::kLeft ? draggingLeft_ : draggingRight_) = true;
  dragX_ = x;
  dragY_ = y;
  // With the capture, moves and the release still arrive when the mouse leaves the control.
  platform::CaptureMouse(area);
}

void CHistogramPropertyPage::DragOver(HWND area, int x, int y) {
  // Beyond either side the marker stays at its last position inside; height does not matter.
  if (x < area_.left || x > area_.right || !platform::HasMouseCapture(area)) return;
  if (!DraggedSide()) return;
  dragX_ = x;
  dragY_ = y;
  InvalidateArea();
}

void CHistogramPropertyPage::ReleaseArea(HWND area, int x) {
  if (!platform::HasMouseCapture(area)) return;
  // Read before the capture is released, because that sends WM_CAPTURECHANGED to this same area,
  // whose handler clears the flags.
  const std::optional<LevelSide> side = DraggedSide();
  platform::ReleaseMouseCapture();
  EndDrag();
  if (!side) return;
  const LevelRange read = ReadLevels().value_or(LevelRange{});
  // Uses the release point, not the last drawn position, so letting go left of the area gives 0
  // and right of it 255. With 50/200, the right marker released on 40 gives 50/40, swapped to
  // 40/50.
  WriteLevels(ReleaseMarker(read, *side, LevelAtX(area_, x)));
  RefreshFields();
  InvalidateArea();
}

// dragX_ is meaningful only while this returns a side.
std::optional<LevelSide> CHistogramPropertyPage::DraggedSide() const {
  if (draggingLeft_) return LevelSide::kLeft;
  if (draggingRight_) return LevelSide::kRight;
  return std::nullopt;
}

// Clears only the flags; the mouse capture and the camera's levels are left as they are.
void CHistogramPropertyPage::EndDrag() {
  draggingLeft_ = false;
  draggingRight_ = false;
}
