#pragma once
// The Exposure Time dialog (template 143), which the Exposure page opens modally from its
// exposure-time button: an exact exposure time typed in milliseconds, with an up-down whose
// arrows step it by a microsecond. It opens on the page's current time and shows the camera's
// range above the edit; OK takes the typed time only when it is valid, and otherwise tells what is
// wrong with it and leaves the focus in the edit, the dialog still open. Cancel takes nothing.
//
// Threads: the page's user-interface thread only.

#include <cstdint>
#include <optional>

#include "platform/page_dialog.h"

namespace pages {

class ExposureTimeDialog final : private platform::DialogMessageHandler {
 public:
  // The texts in language langId (0: the user's interface language); the edit starts at timeUs.
  ExposureTimeDialog(uint16_t langId, uint32_t timeUs);

  // Shows the dialog owned by owner until it is closed: the time accepted with OK, or none when it
  // was cancelled or could not be shown.
  std::optional<uint32_t> Run(HWND owner);

 private:
  INT_PTR HandleDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;
  void Open(HWND dialog);
  void OnCommand(HWND dialog, int controlId, WORD notification);
  // The edit's time; when it is not valid and report is set, the focus goes back to the edit and
  // a message box tells why. None when not valid.
  std::optional<uint32_t> ValidateExposureText(HWND dialog, bool report) const;

  const uint16_t langId_;
  const uint32_t startTimeUs_;
  std::optional<uint32_t> accepted_;
};

}  // namespace pages
