#pragma once
// The rq5500 program of this build, run as a user runs it (Windows only): started in a process of
// its own with its output and error streams in a file, given a time to end in.

#include <windows.h>

#include <functional>
#include <string>

namespace module_test {

struct ProgramOutcome {
  bool ended = false;  // false when it did not end in time, and was ended
  DWORD exitCode = 0;
  std::string output;  // what it wrote, each line ended by \n alone
};

// Runs the program with the arguments; meanwhile runs while the program does, once it started.
ProgramOutcome RunRq5500(const std::wstring& arguments, DWORD limitMs,
                         const std::function<void()>& meanwhile = nullptr);

}  // namespace module_test
