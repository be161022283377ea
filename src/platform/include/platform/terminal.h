#pragma once
// Whether the program's standard output is an interactive terminal (progress display only then).

namespace platform {

bool StdoutIsTerminal();

}  // namespace platform
