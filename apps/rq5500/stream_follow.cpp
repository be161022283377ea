#include "stream_follow.h"

#include <cstdio>
#include <optional>

#include "commands.h"
#include "device/ezusb.h"
#include "progress_bar.h"
#include "transfer_state_name.h"

namespace cli {
namespace {

constexpr uint32_t kMicrosecondsPerMs = 1000;
constexpr uint32_t kMsPerSecond = 1000;

std::string Frames(uint32_t count) {
  return std::to_string(count) + (count == 1 ? " frame" : " frames");
}

// What ends the stream after a wait that did not bring every frame; nothing while it goes on.
std::optional<std::string> Failure(const RunningStream& stream, StreamWait wait, uint32_t waitedMs,
                                   uint32_t firstFrameLimitMs) {
  const uint32_t arrived = stream.count();
  if (!stream.cameraPresent()) {
    return arrived == 0 ? std::string("the camera was detached before its first frame")
                        : "the camera was detached after " + Frames(arrived);
  }
  if (wait == StreamWait::kAborted) return TransferStoppedMessage(arrived, stream.transferState());
  if (arrived == 0 && waitedMs > firstFrameLimitMs) {
    return "the camera did not deliver a frame within " +
           std::to_string((firstFrameLimitMs + kMsPerSecond - 1) / kMsPerSecond) + " s";
  }
  return std::nullopt;
}

}  // namespace

uint32_t FirstFrameLimitMs(uint32_t exposureUs) {
  return exposureUs / kMicrosecondsPerMs + device::kFrameWaitMs;
}

void ArrivalTimes::Note(uint32_t index, Clock::time_point at) {
  const Clock::rep ticks = at.time_since_epoch().count();
  if (index == 0) first_.store(ticks, std::memory_order_relaxed);
  if (index + 1 == wanted_) {
    last_.store(ticks, std::memory_order_relaxed);
    lastCame_.store(true, std::memory_order_release);
  }
}

double ArrivalTimes::Span() const {
  if (!lastCame_.load(std::memory_order_acquire)) return 0;
  const Clock::duration span(last_.load(std::memory_order_relaxed) -
                             first_.load(std::memory_order_relaxed));
  return std::chrono::duration<double>(span).count();
}

int FollowStream(const RunningStream& stream, uint32_t frames, bool progress, const char* source,
                 uint32_t firstFrameLimitMs) {
  const auto start = std::chrono::steady_clock::now();
  for (StreamWait wait = stream.wait(); wait != StreamWait::kAllArrived; wait = stream.wait()) {
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    const std::optional<std::string> failure =
        Failure(stream, wait, static_cast<uint32_t>(waited.count()), firstFrameLimitMs);
    if (failure) {
      if (progress) EndProgress();
      stream.stop();
      return Fail(kExitFailure, *failure);
    }
    if (progress) ShowProgress(stream.count(), frames, stream.progressDetail());
  }
  stream.stop();
  if (progress) EndProgress();
  // The rate of the frames between the first and the last, whose arrivals the sink noted as they
  // came: the loop's own waits would add up to a progress interval to the time.
  const double seconds = stream.arrivals->Span();
  std::printf("%s through %s, %.2f s from the first to the last (%.1f frames/s)\n",
              Frames(frames).c_str(), source, seconds, seconds > 0 ? (frames - 1) / seconds : 0.0);
  return kExitOk;
}

}  // namespace cli
