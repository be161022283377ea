#pragma once
// A dialog of the module's templates whose handler only records what it hears, for tests of the
// window utilities the pages share.

#include <vector>

#include "platform/page_dialog.h"

namespace pages_test {

class RecordedDialog final : public platform::DialogMessageHandler {
 public:
  struct Heard {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };

  RecordedDialog(HWND parent, int templateId)
      : window(platform::CreateModelessDialog(parent, templateId, *this)) {}
  ~RecordedDialog() { platform::DestroyDialog(window); }
  RecordedDialog(const RecordedDialog&) = delete;
  RecordedDialog& operator=(const RecordedDialog&) = delete;

  // How often the message arrived; for WM_COMMAND, with the command id.
  int Count(UINT message, int commandId = -1) const {
    int count = 0;
    for (const Heard& one : heard) {
      if (one.message != message) continue;
      if (commandId < 0 || LOWORD(one.wParam) == commandId) ++count;
    }
    return count;
  }

  INT_PTR HandleDialogMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam) override {
    heard.push_back({message, wParam, lParam});
    return message == WM_COMMAND ? TRUE : FALSE;
  }

  // First: the dialog's first message arrives while window is being made.
  std::vector<Heard> heard;
  const HWND window;
};

}  // namespace pages_test
