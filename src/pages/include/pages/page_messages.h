#pragma once
// The messages that a page posts or sends to its own dialog, and the one safe way for the camera's
// callbacks to post them: the callbacks run on the camera's threads, where a page may do nothing
// but check that its dialog still exists and post, handing over a copy of any data. The work is
// done when the dialog's thread handles the message.
//
// Threads: PostToPage and PostHistogramsToPage from any thread; the rest on the dialog's thread.

#include <memory>

#include "platform/window_types.h"

namespace pages {

// The histogram callback delivered a histogram; the first parameter carries a PageHistograms block
// (or null) that the receiver takes with TakeHistograms.
constexpr UINT WM_HISTOGRAM_READY = 2025;
// The exposure callback reported a change of exposure time or gain; no parameters.
constexpr UINT WM_SETTINGS_CHANGED = 2026;
// The Exposure page applies its auto-exposure setting again after its activation; no parameters.
constexpr UINT WM_REAPPLY_AUTOEXPOSURE = 2027;

// The four histograms of one frame (grey, red, green, blue), 256 bins each: per bin the fraction
// of the picture's pixels.
struct PageHistograms {
  static constexpr int kBins = 256;
  double grey[kBins];
  double red[kBins];
  double green[kBins];
  double blue[kBins];
};

// Posts a message without data to the dialog; false, and nothing posted, when the dialog is gone
// or its queue refuses the message.
bool PostToPage(HWND dialog, UINT message);

// Posts WM_HISTOGRAM_READY with a copy of the four histograms (each 256 bins) to the dialog. When
// the dialog is gone, the copy cannot be made or the post fails, nothing is posted and nothing is
// kept: false.
bool PostHistogramsToPage(HWND dialog, const double* grey, const double* red, const double* green,
                          const double* blue);

// The block a WM_HISTOGRAM_READY message carries, now owned by the caller (null when there was
// none).
std::unique_ptr<PageHistograms> TakeHistograms(WPARAM wParam);

// Drops the page messages still waiting in the dialog's queue, freeing what they carry; called
// before the dialog is destroyed, which would drop them without freeing anything.
void DiscardPendingPageMessages(HWND dialog);

}  // namespace pages
