/*
 * Posts messages to a page's dialog and passes histograms along as a heap block whose address
 * travels in wParam. PostHistogramsToPage fills the block, a successful post hands it to the
 * message, and TakeHistograms puts it back into a unique_ptr for the receiver.
 */
#include "pages/page_messages.h"

#include <algorithm>
#include <new>

#include "platform/window_messages.h"

namespace pages {

bool PostToPage(HWND dialog, UINT message) {
  return platform::IsLiveWindow(dialog) && platform::PostWindowMessage(dialog, message, 0, 0);
}

bool PostHistogramsToPage(HWND dialog, const double* grey, const double* red, const double* green,
                          const double* blue) {
  if (!platform::IsLiveWindow(dialog)) return false;
  std::unique_ptr<PageHistograms> block(new (std::nothrow) PageHistograms);
  if (block == nullptr) return false;
  // A null source gives 256 zeros; the new block is not cleared, so its bins would otherwise be
  // indeterminate.
  const auto copy = [](const double* from, double* to) {
    if (from != nullptr) {
      std::copy(from, from + PageHistograms::kBins, to);
    } else {
      std::fill(to, to + PageHistograms::kBins, 0.0);
    }
  };
  copy(grey, block->grey);
  copy(red, block->red);
  copy(green, block->green);
  copy(blue, block->blue);
  // Until the post succeeds block still owns the memory, so the return below frees it.
  if (!platform::PostWindowMessage(dialog, WM_HISTOGRAM_READY,
                                   reinterpret_cast<WPARAM>(block.get()), 0)) {
    return false;
  }
  // The message owns it now.
  block.release();
  return true;
}

std::unique_ptr<PageHistograms> TakeHistograms(WPARAM wParam) {
  return std::unique_ptr<PageHistograms>(reinterpret_cast<PageHistograms*>(wParam));
}

void DiscardPendingPageMessages(HWND dialog) {
  MSG pending{};
  while (platform::TakePostedMessage(dialog, WM_HISTOGRAM_READY, pending)) {
    // The returned pointer is a temporary, so the block is freed at once.
    TakeHistograms(pending.wParam);
  }
  for (const UINT message : {WM_SETTINGS_CHANGED, WM_REAPPLY_AUTOEXPOSURE}) {
    while (platform::TakePostedMessage(dialog, message, pending)) {
    }
  }
}

}  // namespace pages
