#include "file_replacement_posix.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <vector>

#include "platform/temporary_name.h"

namespace platform {
namespace posix {
namespace {

// As many links as the system itself follows before it gives up on a loop.
constexpr int kMaxLinkHops = 40;
// A settings write holds its temporary for milliseconds, a slow disk's flush for seconds.
constexpr time_t kStaleTemporarySeconds = 5 * 60;
constexpr mode_t kPermissionBits = 0777;
constexpr mode_t kAnyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;
constexpr mode_t kPrivateFileMode = 0600;

bool WriteAll(int fd, const std::string& content) {
  size_t written = 0;
  while (written < content.size()) {
    const ssize_t n = write(fd, content.data() + written, content.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    written += static_cast<size_t>(n);
  }
  return true;
}

// Gives the new file the old one's owner (possible only for a privileged process, and harmless to
// fail otherwise) and then its permissions, which a change of owner may have cleared.
bool TakeOverIdentity(int fd, const struct stat& old) {
  const bool ownerTaken = fchown(fd, old.st_uid, old.st_gid) == 0;
  static_cast<void>(ownerTaken);
  return fchmod(fd, old.st_mode & kPermissionBits) == 0;
}

}  // namespace

std::string WriteTarget(const std::string& path) {
  std::string current = path;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat info {};
    if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    std::vector<char> link(static_cast<size_t>(info.st_size > 0 ? info.st_size : PATH_MAX) + 1);
    const ssize_t length = readlink(current.c_str(), link.data(), link.size());
    if (length <= 0 || static_cast<size_t>(length) >= link.size()) return current;
    const std::string pointed(link.data(), static_cast<size_t>(length));
    current = pointed[0] == '/' ? pointed : FolderPrefix(current) + pointed;
  }
  return current;
}

TargetKind InspectTarget(const std::string& target) {
  struct stat info {};
  if (lstat(target.c_str(), &info) != 0) {
    return errno == ENOENT ? TargetKind::kMissing : TargetKind::kOther;
  }
  if (!S_ISREG(info.st_mode)) return TargetKind::kOther;
  if ((info.st_mode & kAnyWriteBit) == 0 || access(target.c_str(), W_OK) != 0) {
    return TargetKind::kReadOnly;
  }
  return TargetKind::kRegular;
}

int CreateReplacement(const std::string& target, mode_t newFileMode, std::string& temporary) {
  struct stat old {};
  const bool replacing = lstat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  int fd = -1;
  for (int attempt = 0; attempt < kTemporaryNameAttempts && fd < 0; ++attempt) {
    temporary = NewTemporaryName(target);
    fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
              replacing ? kPrivateFileMode : newFileMode);
    if (fd < 0 && errno != EEXIST) return -1;
  }
  if (fd < 0) return -1;
  if (replacing && !TakeOverIdentity(fd, old)) {
    close(fd);
    unlink(temporary.c_str());
    return -1;
  }
  return fd;
}

void RemoveStaleTemporaries(const std::string& target) {
  const std::string folder = FolderPrefix(target);
  DIR* const listing = opendir(folder.empty() ? "." : folder.c_str());
  if (listing == nullptr) return;
  const time_t now = time(nullptr);
  while (const dirent* entry = readdir(listing)) {
    if (!IsTemporaryNameOf(entry->d_name, target)) continue;
    struct stat info {};
    if (fstatat(dirfd(listing), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(info.st_mode) || info.st_uid != geteuid()) {
      continue;
    }
    // A clock set back makes a fresh temporary look young, never old; one far in the future is
    // as dead as one far in the past.
    const time_t age = now > info.st_mtime ? now - info.st_mtime : info.st_mtime - now;
    if (age > kStaleTemporarySeconds) unlinkat(dirfd(listing), entry->d_name, 0);
  }
  closedir(listing);
}

bool ReplaceFileAtomically(const std::string& path, const std::string& content) {
  const std::string target = WriteTarget(path);
  const TargetKind kind = InspectTarget(target);
  if (kind != TargetKind::kMissing && kind != TargetKind::kRegular) return false;
  std::string temporary;
  const int fd = CreateReplacement(target, kPrivateFileMode, temporary);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, content) && fsync(fd) == 0;
  const bool closed = close(fd) == 0;
  if (!written || !closed || rename(temporary.c_str(), target.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  RemoveStaleTemporaries(target);
  return true;
}

}  // namespace posix
}  // namespace platform
