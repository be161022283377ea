#include "stream_follow.h"

#include <chrono>
#include <cstdio>

#include "commands.h"
#include "progress_bar.h"
#include "transfer_state_name.h"

namespace cli {

int FollowStream(const RunningStream& stream, StreamControls& controls, uint32_t frames,
                 bool progress, const char* source) {
  const auto start = std::chrono::steady_clock::now();
  for (StreamWait wait = stream.wait(); wait != StreamWait::kAllArrived; wait = stream.wait()) {
    if (wait == StreamWait::kAborted) {
      if (progress) EndProgress();
      stream.stop();
      return Fail(kExitFailure, TransferStoppedMessage(stream.count(), controls.TransferState()));
    }
    if (progress) ShowProgress(stream.count(), frames, controls.ExposureText());
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  stream.stop();
  if (progress) EndProgress();
  std::printf("%u frames through %s in %.2f s (%.1f frames/s)\n", frames, source, seconds,
              seconds > 0 ? frames / seconds : 0.0);
  std::printf("camera: ");
  controls.PrintStatistics();
  return kExitOk;
}

}  // namespace cli
