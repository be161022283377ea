/*
 * Asks the C runtime whether stdout is a character device.
 */
#include <io.h>

#include <cstdio>

#include "platform/terminal.h"

namespace platform {

bool StdoutIsTerminal() { return _isatty(_fileno(stdout)) != 0; }

}  // namespace platform
