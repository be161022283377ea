#include "platform/partial_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "partial_file_native.h"

namespace platform {
namespace {

// Longer names are not covered by the clean-up at the program's end (the paths it writes are far
// shorter).
constexpr size_t kMaxCoveredPath = 4096;
// The notice names the path and says a few words more.
constexpr size_t kMaxNotice = kMaxCoveredPath + 256;
constexpr int kStandardOutput = 1;
constexpr int kStandardError = 2;
// What a reservation writes at a time.
constexpr size_t kReservationChunk = size_t{1} << 16;

// What the end handlers remove and say. They may run at any moment on any thread: they read the
// texts only while armed, and the texts are written only while disarmed. The owner is only
// touched by the thread using the PartialFile.
char g_temporary[kMaxCoveredPath];
char g_notice[kMaxNotice];
size_t g_noticeLength = 0;
std::atomic<bool> g_armed{false};
std::atomic<bool> g_outputLineOpen{false};
const PartialFile* g_owner = nullptr;

void Arm(const PartialFile* owner, const std::string& temporary, const std::string& notice) {
  if (temporary.size() >= sizeof g_temporary) return;
  const bool installed = g_owner != nullptr;
  g_armed = false;
  std::memcpy(g_temporary, temporary.c_str(), temporary.size() + 1);
  // A notice too long for its place is left out rather than cut.
  g_noticeLength = notice.empty() || notice.size() + 1 > sizeof g_notice ? 0 : notice.size() + 1;
  if (g_noticeLength > 0) {
    std::memcpy(g_notice, notice.data(), notice.size());
    g_notice[notice.size()] = '\n';
  }
  g_owner = owner;
  g_armed = true;
  if (!installed) detail::InstallEndHandlers();
}

void Disarm(const PartialFile* owner) {
  if (g_owner != owner) return;
  g_armed = false;
  g_owner = nullptr;
  detail::RestoreEndHandlers();
}

// Writes bytes zero bytes from the file's start and goes back there.
bool WriteZeros(std::FILE* file, uint64_t bytes) {
  static const char kZeros[kReservationChunk] = {};
  for (uint64_t left = bytes; left > 0;) {
    const size_t chunk = static_cast<size_t>(std::min<uint64_t>(left, sizeof kZeros));
    if (std::fwrite(kZeros, 1, chunk, file) != chunk) return false;
    left -= chunk;
  }
  return std::fflush(file) == 0 && std::fseek(file, 0, SEEK_SET) == 0;
}

}  // namespace

namespace detail {

void EndRequested() {
  if (!g_armed.load()) return;
  RemoveFile(g_temporary);
  if (g_outputLineOpen.load()) WriteStandardStream(kStandardOutput, "\n", 1);
  if (g_noticeLength > 0) WriteStandardStream(kStandardError, g_notice, g_noticeLength);
}

}  // namespace detail

void MarkOutputLineOpen(bool open) { g_outputLineOpen = open; }

PartialFile::PartialFile(std::string path) : path_(std::move(path)) {}

PartialFile::~PartialFile() { Discard(); }

bool PartialFile::DiscardAndFail() {
  Discard();
  return false;
}

bool PartialFile::Open(uint64_t reservedBytes) {
  if (file_ != nullptr) return false;
  failure_.clear();
  file_ = detail::OpenReplacement(path_, target_, temporary_);
  if (file_ == nullptr) {
    failure_ = detail::SystemFailure();
    return false;
  }
  if (temporary_.empty()) return true;
  Arm(this, temporary_, endNotice_);
  detail::RemoveAbandonedTemporaries(target_);
  errno = 0;
  if (!WriteZeros(file_, reservedBytes)) {
    failure_ = detail::StreamFailure();
    return DiscardAndFail();
  }
  reserved_ = reservedBytes;
  return true;
}

void PartialFile::NoteWriteFailure() { failure_ = detail::StreamFailure(); }

bool PartialFile::Commit() {
  if (file_ == nullptr) return false;
  errno = 0;
  if (temporary_.empty()) {
    const bool flushed = std::fflush(file_) == 0;
    if (!flushed) failure_ = detail::StreamFailure();
    const bool closed = std::fclose(file_) == 0;
    if (flushed && !closed) failure_ = detail::StreamFailure();
    file_ = nullptr;
    return flushed && closed;
  }
  if (std::fflush(file_) != 0) {
    failure_ = detail::StreamFailure();
    return DiscardAndFail();
  }
  // What the reservation wrote past the picture's end goes.
  const long end = std::ftell(file_);
  if (end < 0 || (static_cast<uint64_t>(end) < reserved_ &&
                  !detail::Truncate(file_, static_cast<uint64_t>(end)))) {
    failure_ = detail::SystemFailure();
    return DiscardAndFail();
  }
  if (!detail::FlushToDisk(file_)) {
    failure_ = detail::SystemFailure();
    return DiscardAndFail();
  }
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!closed) {
    failure_ = detail::StreamFailure();
    return DiscardAndFail();
  }
  if (!detail::MoveOver(temporary_, target_)) {
    failure_ = detail::SystemFailure();
    return DiscardAndFail();
  }
  temporary_.clear();
  Disarm(this);
  return true;
}

void PartialFile::Discard() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  reserved_ = 0;
  if (temporary_.empty()) return;
  detail::RemoveFile(temporary_.c_str());
  temporary_.clear();
  Disarm(this);
}

}  // namespace platform
