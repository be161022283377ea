#pragma once
// The host's idea of the user's interface language: the locale of messages from the environment
// (LC_ALL, then LC_MESSAGES, then LANG, as the C library orders them), turned into the window
// system's language id.

#include <cstdint>

namespace platform {

// The language id of a locale name such as "de_DE.UTF-8" or "zh_TW": the language's primary id
// with the territory's sub-language (the language's default one for an unknown or missing
// territory). An empty name, "C", "POSIX" and unknown languages give English (United States).
uint16_t LanguageIdFromLocaleName(const char* name);

}  // namespace platform
