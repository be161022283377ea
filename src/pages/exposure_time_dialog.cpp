#include "pages/exposure_time_dialog.h"

#include <string>

#include "mui/mui.h"
#include "pages/exposure_labels.h"
#include "pages/exposure_scale.h"
#include "pages/exposure_time_text.h"
#include "platform/dialog_controls.h"
#include "platform/window_messages.h"
#include "resource_ids.h"

namespace pages {

namespace {

// The dialog's results: OK with a valid time, or Cancel.
constexpr INT_PTR kAccepted = 1;
constexpr INT_PTR kCancelled = 0;
constexpr int kTranslateCaptionToo = 1;

void SetItemText(HWND dialog, int controlId, const std::wstring& text) {
  platform::WriteWindowText(platform::AsWindowHandle(platform::DialogItem(dialog, controlId)),
                            text.c_str());
}

}  // namespace

ExposureTimeDialog::ExposureTimeDialog(uint16_t langId, uint32_t timeUs)
    : langId_(langId), startTimeUs_(timeUs) {}

std::optional<uint32_t> ExposureTimeDialog::Run(HWND owner) {
  accepted_.reset();
  if (platform::RunModalDialog(owner, IDD_EXPOSURE_TIME, *this) != kAccepted) return std::nullopt;
  return accepted_;
}

void ExposureTimeDialog::Open(HWND dialog) {
  platform::SetUpDownRange(dialog, IDC_TIME_SPIN, static_cast<int>(kExposureTimeMinUs),
                           static_cast<int>(kExposureTimeMaxUs));
  platform::SetUpDownPosition(dialog, IDC_TIME_SPIN, static_cast<int>(startTimeUs_));
  SetItemText(dialog, IDC_TIME_RANGE, ExposureRangeText(MuiText(langId_, L"Range:")));
  SetItemText(dialog, IDC_TIME_EDIT, ExposureEditText(startTimeUs_));
  MuiTranslateDialog(langId_, platform::AsWindowHandle(dialog), kTranslateCaptionToo);
}

std::optional<uint32_t> ExposureTimeDialog::ValidateExposureText(HWND dialog, bool report) const {
  wchar_t text[kExposureTextMaxLength + 1] = L"";
  platform::ReadWindowText(platform::AsWindowHandle(platform::DialogItem(dialog, IDC_TIME_EDIT)),
                           text, kExposureTextMaxLength + 1);
  const ExposureTextCheck check = pages::ValidateExposureText(text);
  if (check.valid()) return check.timeUs;
  if (report) {
    // The box gives the focus back to where it was when it closes: the edit, to correct the text.
    platform::FocusControl(dialog, IDC_TIME_EDIT);
    MuiMessageBox(langId_, platform::AsWindowHandle(dialog), check.message, kExposureTextCaption,
                  platform::kMessageBoxOk | platform::kMessageBoxIconInformation);
  }
  return std::nullopt;
}

void ExposureTimeDialog::OnCommand(HWND dialog, int controlId, WORD notification) {
  if (controlId == IDC_TIME_EDIT && notification == EN_CHANGE) {
    // The arrows continue from what was typed.
    if (const auto timeUs = ValidateExposureText(dialog, false)) {
      platform::SetUpDownPosition(dialog, IDC_TIME_SPIN, static_cast<int>(*timeUs));
    }
    return;
  }
  if (notification != BN_CLICKED) return;
  if (controlId == IDOK) {
    accepted_ = ValidateExposureText(dialog, true);
    if (accepted_) platform::EndModalDialog(dialog, kAccepted);
  } else if (controlId == IDCANCEL) {
    accepted_.reset();
    platform::EndModalDialog(dialog, kCancelled);
  }
}

INT_PTR ExposureTimeDialog::HandleDialogMessage(HWND dialog, UINT message, WPARAM wParam,
                                                LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      Open(dialog);
      // The focus goes to the first tab stop, the edit.
      return TRUE;
    case WM_COMMAND:
      OnCommand(dialog, LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_VSCROLL:
      if (reinterpret_cast<HWND>(lParam) == platform::DialogItem(dialog, IDC_TIME_SPIN)) {
        int timeUs = 0;
        // The control keeps the time itself (it writes no number into the edit), so its answer
        // whether the edit held one does not count.
        platform::UpDownPosition(dialog, IDC_TIME_SPIN, timeUs);
        SetItemText(dialog, IDC_TIME_EDIT, ExposureEditText(static_cast<uint32_t>(timeUs)));
      }
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace pages
