#include "platform/partial_file.h"

#include <atomic>
#include <cstring>

#include "partial_file_native.h"

namespace platform {
namespace {

// Longer names are not covered by the clean-up at the program's end (the paths it writes are far
// shorter).
constexpr size_t kMaxCoveredPath = 4096;

// What the end handlers remove. They may run at any moment on any thread: they read the name only
// while armed, and the name is written only while disarmed. The owner is only touched by the
// thread using the PartialFile.
char g_temporary[kMaxCoveredPath];
std::atomic<bool> g_armed{false};
const PartialFile* g_owner = nullptr;

void Arm(const PartialFile* owner, const std::string& temporary) {
  if (temporary.size() >= sizeof g_temporary) return;
  const bool installed = g_owner != nullptr;
  g_armed = false;
  std::memcpy(g_temporary, temporary.c_str(), temporary.size() + 1);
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

}  // namespace

namespace detail {

void RemoveTemporaryOnEnd() {
  if (g_armed.load()) RemoveFile(g_temporary);
}

}  // namespace detail

PartialFile::PartialFile(std::string path) : path_(std::move(path)) {}

PartialFile::~PartialFile() { Discard(); }

bool PartialFile::Open() {
  if (file_ != nullptr) return false;
  file_ = detail::OpenReplacement(path_, target_, temporary_);
  if (file_ != nullptr && !temporary_.empty()) Arm(this, temporary_);
  return file_ != nullptr;
}

bool PartialFile::Commit() {
  if (file_ == nullptr) return false;
  const bool direct = temporary_.empty();
  const bool flushed = direct ? std::fflush(file_) == 0 : detail::FlushToDisk(file_);
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (direct) return flushed && closed;
  if (!flushed || !closed || !detail::MoveOver(temporary_, target_)) {
    Discard();
    return false;
  }
  temporary_.clear();
  Disarm(this);
  return true;
}

void PartialFile::Discard() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  if (temporary_.empty()) return;
  detail::RemoveFile(temporary_.c_str());
  temporary_.clear();
  Disarm(this);
}

}  // namespace platform
