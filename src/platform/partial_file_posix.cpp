#include <errno.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "platform/file_replacement_posix.h"
#include "platform/partial_file.h"

namespace platform {
namespace {

// What fopen would create, less the umask.
constexpr mode_t kNewFileMode = 0666;
// Requests to end the program, each of which would otherwise leave the temporary behind.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr size_t kEndingSignalCount = sizeof kEndingSignals / sizeof kEndingSignals[0];

// The termination clean-up's state. The handler reads the name only while armed, and the name is
// written only while disarmed.
char g_temporary[PATH_MAX];
volatile sig_atomic_t g_armed = 0;
const PartialFile* g_owner = nullptr;
struct sigaction g_previousEnding[kEndingSignalCount];
struct sigaction g_previousFileSize;

void RemoveTemporaryAndEnd(int signal) {
  if (g_armed != 0) unlink(g_temporary);
  // Ends the program as the signal would have without this handler: the signal is blocked while
  // the handler runs and arrives again, with its default action, once the handler returns.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  raise(signal);
}

void Arm(const PartialFile* owner, const std::string& temporary) {
  if (temporary.size() >= sizeof g_temporary) return;
  const bool installed = g_owner != nullptr;
  g_armed = 0;
  memcpy(g_temporary, temporary.c_str(), temporary.size() + 1);
  g_owner = owner;
  g_armed = 1;
  if (installed) return;

  struct sigaction handler {};
  handler.sa_handler = RemoveTemporaryAndEnd;
  sigemptyset(&handler.sa_mask);
  for (const int signal : kEndingSignals) sigaddset(&handler.sa_mask, signal);
  for (size_t i = 0; i < kEndingSignalCount; ++i) {
    sigaction(kEndingSignals[i], nullptr, &g_previousEnding[i]);
    // A signal the program was started to ignore (nohup) stays ignored.
    if (g_previousEnding[i].sa_handler != SIG_IGN) {
      sigaction(kEndingSignals[i], &handler, nullptr);
    }
  }
  // Past a file-size limit the write fails and the temporary is removed like after any failure.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, &g_previousFileSize);
}

void Disarm(const PartialFile* owner) {
  if (g_owner != owner) return;
  g_armed = 0;
  g_owner = nullptr;
  for (size_t i = 0; i < kEndingSignalCount; ++i) {
    sigaction(kEndingSignals[i], &g_previousEnding[i], nullptr);
  }
  sigaction(SIGXFSZ, &g_previousFileSize, nullptr);
}

}  // namespace

PartialFile::PartialFile(std::string path) : path_(std::move(path)) {}

PartialFile::~PartialFile() { Discard(); }

bool PartialFile::Open() {
  if (file_ != nullptr) return false;
  target_ = posix::WriteTarget(path_);
  switch (posix::InspectTarget(target_)) {
    case posix::TargetKind::kReadOnly:
      return false;
    case posix::TargetKind::kOther:
      // A device or a pipe holds no file to lose; anything else fails to open.
      file_ = fopen(path_.c_str(), "wb");
      return file_ != nullptr;
    case posix::TargetKind::kMissing:
    case posix::TargetKind::kRegular:
      break;
  }
  const int fd = posix::CreateReplacement(target_, kNewFileMode, temporary_);
  if (fd < 0) return false;
  Arm(this, temporary_);
  file_ = fdopen(fd, "wb");
  if (file_ == nullptr) {
    close(fd);
    Discard();
    return false;
  }
  return true;
}

bool PartialFile::Commit() {
  if (file_ == nullptr) return false;
  const bool direct = temporary_.empty();
  const bool flushed = fflush(file_) == 0 && (direct || fsync(fileno(file_)) == 0);
  const bool closed = fclose(file_) == 0;
  file_ = nullptr;
  if (direct) return flushed && closed;
  if (!flushed || !closed || rename(temporary_.c_str(), target_.c_str()) != 0) {
    Discard();
    return false;
  }
  temporary_.clear();
  Disarm(this);
  return true;
}

void PartialFile::Discard() {
  if (file_ != nullptr) fclose(file_);
  file_ = nullptr;
  if (temporary_.empty()) return;
  unlink(temporary_.c_str());
  temporary_.clear();
  Disarm(this);
}

}  // namespace platform
