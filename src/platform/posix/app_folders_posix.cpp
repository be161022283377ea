#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cwchar>
#include <string>

#include "platform/settings_backend.h"
#include "posix_files.h"

namespace platform {

bool UserAppDataFolder(wchar_t* buffer, size_t capacity) {
  std::string folder;
  std::wstring wide;
  if (!posix::ConfigFolder(folder) || !posix::FromUtf8(folder, wide) ||
      wide.size() + 1 > capacity) {
    return false;
  }
  std::wmemcpy(buffer, wide.c_str(), wide.size() + 1);
  return true;
}

bool PathExists(const wchar_t* path) {
  std::string utf8;
  struct stat info {};
  return posix::ToUtf8(path, utf8) && stat(utf8.c_str(), &info) == 0;
}

bool CreateFolderTree(const wchar_t* path) {
  std::string utf8;
  return posix::ToUtf8(path, utf8) && posix::MakeFolderTree(utf8);
}

bool CreateNewEmptyFile(const wchar_t* path) {
  std::string utf8;
  if (!posix::ToUtf8(path, utf8)) return false;
  const int fd = open(utf8.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  close(fd);
  return true;
}

}  // namespace platform
