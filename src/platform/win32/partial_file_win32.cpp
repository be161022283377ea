#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "partial_file_native.h"
#include "platform/temporary_name.h"

namespace platform::detail {
namespace {

BOOL WINAPI RemoveTemporaryOnControlEvent(DWORD /*event*/) {
  // The file is open with delete sharing: it goes when the ending program closes it.
  RemoveTemporaryOnEnd();
  // Not handled here: the next handler, by default the system's, ends the program as usual.
  return FALSE;
}

// Delete sharing lets the console handler remove the file while it is open.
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

std::FILE* OpenReplacement(const std::string& path, std::string& target, std::string& temporary) {
  temporary.clear();
  target = path;
  const DWORD attributes = GetFileAttributesA(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
    return nullptr;
  }
  const HANDLE handle = CreateTemporary(target, temporary);
  if (handle == INVALID_HANDLE_VALUE) {
    temporary.clear();
    return nullptr;
  }
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
  std::FILE* const file = descriptor < 0 ? nullptr : _fdopen(descriptor, "wb");
  if (file == nullptr) {
    if (descriptor < 0) {
      CloseHandle(handle);
    } else {
      _close(descriptor);
    }
    DeleteFileA(temporary.c_str());
    temporary.clear();
  }
  return file;
}

bool FlushToDisk(std::FILE* file) {
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  return std::fflush(file) == 0 && FlushFileBuffers(handle) != FALSE;
}

bool MoveOver(const std::string& temporary, const std::string& target) {
  return MoveFileExA(temporary.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

void RemoveFile(const char* path) { DeleteFileA(path); }

void InstallEndHandlers() { SetConsoleCtrlHandler(RemoveTemporaryOnControlEvent, TRUE); }

void RestoreEndHandlers() { SetConsoleCtrlHandler(RemoveTemporaryOnControlEvent, FALSE); }

}  // namespace platform::detail
