#include "platform/label_button.h"
#include "platform/window_drawing.h"

namespace platform {

namespace {

// The longest text a label button shows; its values are a few characters.
constexpr int kLabelCapacity = 64;

}  // namespace

void SetButtonLook(HWND button, ButtonLook look) {
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(button, GWL_STYLE));
  const DWORD type = look == ButtonLook::Label ? BS_OWNERDRAW : BS_PUSHBUTTON;
  // BM_SETSTYLE, the button's own way to change its type; the bits above the type stay.
  SendMessageW(button, BM_SETSTYLE, (style & ~static_cast<DWORD>(BS_TYPEMASK)) | type, FALSE);
  InvalidateWindow(button, Erase::kBackground);
}

void PaintButtonAsLabel(HWND button) {
  PAINTSTRUCT paint{};
  const HDC dc = BeginPaint(button, &paint);
  if (dc == nullptr) return;
  RECT client{};
  GetClientRect(button, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_3DFACE));
  wchar_t text[kLabelCapacity] = L"";
  GetWindowTextW(button, text, kLabelCapacity);
  const auto font = reinterpret_cast<HFONT>(SendMessageW(GetParent(button), WM_GETFONT, 0, 0));
  const HGDIOBJ previousFont = font != nullptr ? SelectObject(dc, font) : nullptr;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  DrawTextW(dc, text, -1, &client, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  if (previousFont != nullptr) SelectObject(dc, previousFont);
  EndPaint(button, &paint);
}

bool TrackMouseLeave(HWND window) {
  TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, window, 0};
  return TrackMouseEvent(&track) != FALSE;
}

}  // namespace platform
