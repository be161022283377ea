#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <atomic>
#include <cstring>

#include "platform/partial_file.h"
#include "platform/temporary_name.h"

namespace platform {
namespace {

// Longer names are not covered by the termination clean-up (the program's paths are far shorter).
constexpr size_t kMaxCoveredPath = 4 * MAX_PATH;

// The termination clean-up's state. The handler runs on a thread of its own; it reads the name
// only while armed, and the name is written only while disarmed.
char g_temporary[kMaxCoveredPath];
std::atomic<bool> g_armed{false};
std::atomic<const PartialFile*> g_owner{nullptr};

BOOL WINAPI RemoveTemporaryOnEnd(DWORD /*event*/) {
  // The file is open with delete sharing: it goes when the ending program closes it.
  if (g_armed.load()) DeleteFileA(g_temporary);
  // Not handled here: the next handler, by default the system's, ends the program as usual.
  return FALSE;
}

void Arm(const PartialFile* owner, const std::string& temporary) {
  if (temporary.size() >= sizeof g_temporary) return;
  const bool installed = g_owner.load() != nullptr;
  g_armed = false;
  std::memcpy(g_temporary, temporary.c_str(), temporary.size() + 1);
  g_owner = owner;
  g_armed = true;
  if (!installed) SetConsoleCtrlHandler(RemoveTemporaryOnEnd, TRUE);
}

void Disarm(const PartialFile* owner) {
  if (g_owner.load() != owner) return;
  g_armed = false;
  g_owner = nullptr;
  SetConsoleCtrlHandler(RemoveTemporaryOnEnd, FALSE);
}

// The temporary file, open for writing with delete sharing so that the console handler can remove
// it while it is open.
HANDLE CreateTemporary(const std::string& target, std::string& temporary) {
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    temporary = NewTemporaryName(target);
    const HANDLE file = CreateFileA(temporary.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  return INVALID_HANDLE_VALUE;
}

}  // namespace

PartialFile::PartialFile(std::string path) : path_(std::move(path)), target_(path_) {}

PartialFile::~PartialFile() { Discard(); }

bool PartialFile::Open() {
  if (file_ != nullptr) return false;
  const DWORD attributes = GetFileAttributesA(target_.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
    return false;
  }
  const HANDLE handle = CreateTemporary(target_, temporary_);
  if (handle == INVALID_HANDLE_VALUE) {
    temporary_.clear();
    return false;
  }
  Arm(this, temporary_);
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
  if (descriptor < 0) CloseHandle(handle);
  file_ = descriptor < 0 ? nullptr : _fdopen(descriptor, "wb");
  if (file_ == nullptr) {
    if (descriptor >= 0) _close(descriptor);
    Discard();
    return false;
  }
  return true;
}

bool PartialFile::Commit() {
  if (file_ == nullptr) return false;
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file_)));
  const bool flushed = std::fflush(file_) == 0 && FlushFileBuffers(handle) != FALSE;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!flushed || !closed ||
      !MoveFileExA(temporary_.c_str(), target_.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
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
  DeleteFileA(temporary_.c_str());
  temporary_.clear();
  Disarm(this);
}

}  // namespace platform
