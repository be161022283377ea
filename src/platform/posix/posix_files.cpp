#include "posix_files.h"

#include <errno.h>
#include <fcntl.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "file_replacement_posix.h"

namespace platform {
namespace posix {
namespace {

constexpr mode_t kPrivateFolderMode = 0700;

bool IsFolder(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool HomeFolder(std::string& path) {
  const char* home = getenv("HOME");
  if (home != nullptr && home[0] == '/') {
    path = home;
    return true;
  }
  std::vector<char> scratch(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, scratch.data(), scratch.size(), &found) != 0 ||
      found == nullptr || found->pw_dir == nullptr || found->pw_dir[0] != '/') {
    return false;
  }
  path = found->pw_dir;
  return true;
}

void AppendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool IsScalarValue(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

ReadResult ReadSmallFile(const std::string& path, std::string& content) {
  content.clear();
  // Checked before opening: opening a named pipe for reading waits for a writer, and opening a
  // device may do anything at all.
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    return errno == ENOENT ? ReadResult::kMissing : ReadResult::kFailed;
  }
  if (!S_ISREG(info.st_mode)) return ReadResult::kFailed;
  // Non-blocking in case something else took the file's place since.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return errno == ENOENT ? ReadResult::kMissing : ReadResult::kFailed;
  bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
            static_cast<size_t>(info.st_size) <= kMaxStoreFileBytes;
  char chunk[4096];
  while (ok) {
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    content.append(chunk, static_cast<size_t>(n));
    // The file may have grown since fstat.
    if (content.size() > kMaxStoreFileBytes) ok = false;
  }
  close(fd);
  if (!ok) content.clear();
  return ok ? ReadResult::kOk : ReadResult::kFailed;
}

bool ReplaceSmallFile(const std::string& path, const std::string& content) {
  return content.size() <= kMaxStoreFileBytes && ReplaceFileAtomically(path, content);
}

bool MakeFolderTree(const std::string& path) {
  if (path.empty()) return false;
  for (size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
    const std::string prefix = path.substr(0, end);
    if (!prefix.empty() && prefix.back() != '/' && mkdir(prefix.c_str(), kPrivateFolderMode) != 0 &&
        errno != EEXIST) {
      return false;
    }
    if (end == std::string::npos) break;
  }
  return IsFolder(path);
}

bool ConfigFolder(std::string& path) {
  const char* configured = getenv("XDG_CONFIG_HOME");
  if (configured != nullptr && configured[0] == '/') {
    path = configured;
  } else {
    if (!HomeFolder(path)) return false;
    path += "/.config";
  }
  return MakeFolderTree(path);
}

bool ToUtf8(const wchar_t* text, std::string& out) {
  out.clear();
  for (; *text != L'\0'; ++text) {
    const char32_t c = static_cast<char32_t>(*text);
    if (!IsScalarValue(c)) return false;
    AppendUtf8(c, out);
  }
  return true;
}

bool FromUtf8(const std::string& text, std::wstring& out) {
  out.clear();
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t length = lead < 0x80           ? 1
                          : (lead >> 5) == 0x6  ? 2
                          : (lead >> 4) == 0xE  ? 3
                          : (lead >> 3) == 0x1E ? 4
                                                : 0;
    if (length == 0 || i + length > text.size()) return false;
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      c = (c << 6) | (next & 0x3F);
    }
    // Overlong forms would let two spellings name one path.
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kLeast[length] || !IsScalarValue(c)) return false;
    out += static_cast<wchar_t>(c);
    i += length;
  }
  return true;
}

bool EqualsIgnoringAsciiCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

}  // namespace posix
}  // namespace platform
