#pragma once
// The viewer's grip on the frames that pass the Sample Grabber on their way to the video renderer:
// it counts them, for the frame rate, and copies one when asked, for a snapshot. Copying only on
// request keeps the stream from paying for a copy of every frame; the copy's buffer is allocated
// once.
//
// Threads: SampleCB runs on the graph's streaming thread; the rest on the viewer's window thread.
// A copy is handed over through its state alone: the streaming thread writes the buffer only
// between a request and its notice, the window thread reads it only between the notice and the
// next request.

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "dshow_client/system_filters.h"

namespace cli {

class PreviewFrameTap final : public system_filters::OwnedGrabberCallback {
 public:
  // Once a requested copy is complete, message is posted to window.
  PreviewFrameTap(HWND window, UINT message);

  STDMETHODIMP SampleCB(double time, IMediaSample* sample) override;

  // The frames that passed since the tap was made.
  uint64_t Frames() const { return frames_.load(std::memory_order_relaxed); }
  // Asks for a copy of the next whole frame; false when one is asked for already.
  bool RequestCopy();
  // The copied frame, bottom-up BGR24 of the camera's size, once the message came; null before.
  // Taking it ends the copy: the next request may overwrite it.
  const uint8_t* TakeCopy();
  // Forgets a request that no frame answered.
  void CancelRequest();

 private:
  enum class Copy { kNone, kRequested, kReady };

  const HWND window_;
  const UINT message_;
  std::atomic<uint64_t> frames_{0};
  std::atomic<Copy> copy_{Copy::kNone};
  std::vector<uint8_t> buffer_;
};

}  // namespace cli
