#pragma once
// The texts of the module's string table, found by id as LoadString finds them, on both targets.

#include <string>

namespace platform {

// The text with the id (0 to 65535); empty when the table has none, as the window system makes no
// difference between a missing and an empty entry.
std::wstring LoadModuleString(int id);

}  // namespace platform
