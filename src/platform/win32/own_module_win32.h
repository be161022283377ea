#pragma once
// The module whose file holds this code (the .ax or a test program), not the host process: where
// its resources are found and its dialogs belong.

#include <windows.h>

namespace platform {

HMODULE OwnModule();

}  // namespace platform
