#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "partial_file_native.h"
#include "platform/process.h"
#include "platform/temporary_name.h"

namespace platform::detail {
namespace {

BOOL WINAPI RemoveTemporaryOnControlEvent(DWORD /*event*/) {
  // The file is open with delete sharing: it goes when the ending program closes it.
  EndRequested();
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
    SetLastError(ERROR_ACCESS_DENIED);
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

void RemoveAbandonedTemporaries(const std::string& target) {
  const std::string folder = FolderPrefix(target);
  WIN32_FIND_DATAA found;
  const HANDLE search =
      FindFirstFileA((folder + TemporaryNamePrefix(target) + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::optional<uint32_t> writer = TemporaryWriter(found.cFileName, target);
    if (writer && !ProcessRunning(*writer) &&
        (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
      DeleteFileA((folder + found.cFileName).c_str());
    }
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

bool Truncate(std::FILE* file, uint64_t size) {
  return _chsize_s(_fileno(file), static_cast<long long>(size)) == 0;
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

std::string SystemFailure() {
  const DWORD error = GetLastError();
  if (error == ERROR_SUCCESS) return std::string();
  char text[256] = "";
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                error, 0, text, sizeof text, nullptr);
  // The system's texts end in a line end.
  while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r')) --length;
  return length == 0 ? "error " + std::to_string(error) : std::string(text, length);
}

std::string StreamFailure() { return errno == 0 ? std::string() : std::string(strerror(errno)); }

void WriteStandardStream(int stream, const char* text, size_t length) {
  const HANDLE handle = GetStdHandle(stream == 1 ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  DWORD written = 0;
  if (handle != nullptr && handle != INVALID_HANDLE_VALUE) {
    WriteFile(handle, text, static_cast<DWORD>(length), &written, nullptr);
  }
}

void InstallEndHandlers() { SetConsoleCtrlHandler(RemoveTemporaryOnControlEvent, TRUE); }

void RestoreEndHandlers() { SetConsoleCtrlHandler(RemoveTemporaryOnControlEvent, FALSE); }

}  // namespace platform::detail
