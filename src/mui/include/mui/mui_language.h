#pragma once
// Which of the table's languages a language id selects.

#include <cstdint>
#include <string>

#include "mui/mui_tables.h"

// The language name for langId: the entry for the whole id as four lower-case hexadecimal digits
// ("0804"), else the entry for its primary language as two ("07"); null when neither is listed.
const std::wstring* MuiChooseLanguage(const MuiTextMap& languages, uint16_t langId);
