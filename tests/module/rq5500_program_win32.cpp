#include "rq5500_program_win32.h"

#include <vector>

namespace module_test {
namespace {

// A file for the program's streams that goes when the last handle to it closes.
HANDLE CreateOutputFile() {
  wchar_t folder[MAX_PATH] = L"";
  wchar_t path[MAX_PATH] = L"";
  if (GetTempPathW(MAX_PATH, folder) == 0 || GetTempFileNameW(folder, L"rq", 0, path) == 0) {
    return INVALID_HANDLE_VALUE;
  }
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  return CreateFileW(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     &inherited, CREATE_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

std::string ReadAll(HANDLE file) {
  std::string text;
  SetFilePointer(file, 0, nullptr, FILE_BEGIN);
  char chunk[4096];
  DWORD read = 0;
  while (ReadFile(file, chunk, sizeof chunk, &read, nullptr) && read > 0) {
    for (DWORD i = 0; i < read; ++i) {
      if (chunk[i] != '\r') text += chunk[i];
    }
  }
  return text;
}

}  // namespace

ProgramOutcome RunRq5500(const std::wstring& arguments, DWORD limitMs,
                         const std::function<void()>& meanwhile) {
  ProgramOutcome outcome;
  const HANDLE output = CreateOutputFile();
  if (output == INVALID_HANDLE_VALUE) return outcome;
  std::wstring line = L"\"" RQ5500_PROGRAM L"\" " + arguments;
  std::vector<wchar_t> writable(line.begin(), line.end());
  writable.push_back(L'\0');
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = output;
  startup.hStdError = output;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, writable.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                      &startup, &process)) {
    CloseHandle(output);
    return outcome;
  }
  CloseHandle(process.hThread);
  if (meanwhile) meanwhile();
  outcome.ended = WaitForSingleObject(process.hProcess, limitMs) == WAIT_OBJECT_0;
  if (!outcome.ended) {
    TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, INFINITE);
  }
  GetExitCodeProcess(process.hProcess, &outcome.exitCode);
  CloseHandle(process.hProcess);
  outcome.output = ReadAll(output);
  CloseHandle(output);
  return outcome;
}

}  // namespace module_test
