#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

#include "file_replacement_posix.h"
#include "partial_file_native.h"
#include "platform/process.h"
#include "platform/temporary_name.h"

namespace platform::detail {
namespace {

// What fopen would create, less the umask.
constexpr mode_t kNewFileMode = 0666;
// Requests to end the program, each of which would otherwise leave the temporary behind.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr size_t kEndingSignalCount = sizeof kEndingSignals / sizeof kEndingSignals[0];

struct sigaction g_previousEnding[kEndingSignalCount];
struct sigaction g_previousFileSize;

void RemoveTemporaryAndEnd(int signal) {
  EndRequested();
  // Ends the program as the signal would have without this handler: the signal is blocked while
  // the handler runs and arrives again, with its default action, once the handler returns.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  raise(signal);
}

}  // namespace

std::FILE* OpenReplacement(const std::string& path, std::string& target, std::string& temporary) {
  temporary.clear();
  target = posix::WriteTarget(path);
  switch (posix::InspectTarget(target)) {
    case posix::TargetKind::kReadOnly:
      errno = EACCES;
      return nullptr;
    case posix::TargetKind::kOther:
      // A device or a pipe holds no file to lose; anything else fails to open.
      return fopen(path.c_str(), "wb");
    case posix::TargetKind::kMissing:
    case posix::TargetKind::kRegular:
      break;
  }
  const int fd = posix::CreateReplacement(target, kNewFileMode, temporary);
  if (fd < 0) return nullptr;
  std::FILE* const file = fdopen(fd, "wb");
  if (file == nullptr) {
    close(fd);
    unlink(temporary.c_str());
    temporary.clear();
  }
  return file;
}

void RemoveAbandonedTemporaries(const std::string& target) {
  const std::string folder = FolderPrefix(target);
  DIR* const listing = opendir(folder.empty() ? "." : folder.c_str());
  if (listing == nullptr) return;
  while (const dirent* entry = readdir(listing)) {
    const std::optional<uint32_t> writer = TemporaryWriter(entry->d_name, target);
    if (!writer || ProcessRunning(*writer)) continue;
    struct stat info {};
    // Only files of this user's: another user's temporary is theirs to clear.
    if (fstatat(dirfd(listing), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(info.st_mode) && info.st_uid == geteuid()) {
      unlinkat(dirfd(listing), entry->d_name, 0);
    }
  }
  closedir(listing);
}

bool Truncate(std::FILE* file, uint64_t size) {
  return ftruncate(fileno(file), static_cast<off_t>(size)) == 0;
}

bool FlushToDisk(std::FILE* file) { return fflush(file) == 0 && fsync(fileno(file)) == 0; }

bool MoveOver(const std::string& temporary, const std::string& target) {
  return rename(temporary.c_str(), target.c_str()) == 0;
}

void RemoveFile(const char* path) { unlink(path); }

std::string SystemFailure() { return errno == 0 ? std::string() : std::string(strerror(errno)); }

std::string StreamFailure() { return SystemFailure(); }

void WriteStandardStream(int stream, const char* text, size_t length) {
  while (length > 0) {
    const ssize_t written = write(stream, text, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    text += written;
    length -= static_cast<size_t>(written);
  }
}

void InstallEndHandlers() {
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
  // Past a file-size limit the write fails and the temporary goes as after any other failure.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, &g_previousFileSize);
}

void RestoreEndHandlers() {
  for (size_t i = 0; i < kEndingSignalCount; ++i) {
    sigaction(kEndingSignals[i], &g_previousEnding[i], nullptr);
  }
  sigaction(SIGXFSZ, &g_previousFileSize, nullptr);
}

}  // namespace platform::detail
