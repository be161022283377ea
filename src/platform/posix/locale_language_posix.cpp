#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "platform/locale_language.h"
#include "platform/window_system.h"

namespace platform {

namespace {

constexpr uint16_t kEnglishUnitedStates = 0x0409;

struct Territory {
  const char* code;
  uint16_t subLanguage;
};

struct Language {
  const char* code;
  uint16_t primary;
  uint16_t defaultSubLanguage;
  const Territory* territories;  // ends with a null code
};

constexpr Territory kNone[] = {{nullptr, 0}};
constexpr Territory kArabic[] = {{"SA", 1}, {"IQ", 2}, {"EG", 3},  {"LY", 4},   {"DZ", 5},
                                 {"MA", 6}, {"TN", 7}, {"AE", 14}, {nullptr, 0}};
constexpr Territory kChinese[] = {{"TW", 1}, {"CN", 2}, {"HK", 3},
                                  {"SG", 4}, {"MO", 5}, {nullptr, 0}};
constexpr Territory kGerman[] = {{"DE", 1}, {"CH", 2}, {"AT", 3},
                                 {"LU", 4}, {"LI", 5}, {nullptr, 0}};
constexpr Territory kEnglish[] = {{"US", 1}, {"GB", 2}, {"AU", 3},  {"CA", 4},   {"NZ", 5},
                                  {"IE", 6}, {"ZA", 7}, {"IN", 16}, {nullptr, 0}};
constexpr Territory kSpanish[] = {{"MX", 2}, {"ES", 3}, {"AR", 11}, {nullptr, 0}};
constexpr Territory kFrench[] = {{"FR", 1}, {"BE", 2}, {"CA", 3},
                                 {"CH", 4}, {"LU", 5}, {nullptr, 0}};
constexpr Territory kItalian[] = {{"IT", 1}, {"CH", 2}, {nullptr, 0}};
constexpr Territory kDutch[] = {{"NL", 1}, {"BE", 2}, {nullptr, 0}};
constexpr Territory kPortuguese[] = {{"BR", 1}, {"PT", 2}, {nullptr, 0}};
constexpr Territory kSwedish[] = {{"SE", 1}, {"FI", 2}, {nullptr, 0}};
constexpr Territory kMalay[] = {{"MY", 1}, {"BN", 2}, {nullptr, 0}};

constexpr Language kLanguages[] = {
    {"ar", 0x01, 1, kArabic},  {"bg", 0x02, 1, kNone},  {"ca", 0x03, 1, kNone},
    {"zh", 0x04, 2, kChinese}, {"cs", 0x05, 1, kNone},  {"da", 0x06, 1, kNone},
    {"de", 0x07, 1, kGerman},  {"el", 0x08, 1, kNone},  {"en", 0x09, 1, kEnglish},
    {"es", 0x0a, 3, kSpanish}, {"fi", 0x0b, 1, kNone},  {"fr", 0x0c, 1, kFrench},
    {"he", 0x0d, 1, kNone},    {"hu", 0x0e, 1, kNone},  {"is", 0x0f, 1, kNone},
    {"it", 0x10, 1, kItalian}, {"ja", 0x11, 1, kNone},  {"ko", 0x12, 1, kNone},
    {"nl", 0x13, 1, kDutch},   {"nb", 0x14, 1, kNone},  {"no", 0x14, 1, kNone},
    {"nn", 0x14, 2, kNone},    {"pl", 0x15, 1, kNone},  {"pt", 0x16, 2, kPortuguese},
    {"ro", 0x18, 1, kNone},    {"ru", 0x19, 1, kNone},  {"hr", 0x1a, 1, kNone},
    {"sk", 0x1b, 1, kNone},    {"sq", 0x1c, 1, kNone},  {"sv", 0x1d, 1, kSwedish},
    {"th", 0x1e, 1, kNone},    {"tr", 0x1f, 1, kNone},  {"id", 0x21, 1, kNone},
    {"uk", 0x22, 1, kNone},    {"be", 0x23, 1, kNone},  {"sl", 0x24, 1, kNone},
    {"et", 0x25, 1, kNone},    {"lv", 0x26, 1, kNone},  {"lt", 0x27, 1, kNone},
    {"fa", 0x29, 1, kNone},    {"vi", 0x2a, 1, kNone},  {"ms", 0x3e, 1, kMalay},
    {"lo", 0x54, 1, kNone},    {"fil", 0x64, 1, kNone}, {"tl", 0x64, 1, kNone},
};

bool SameText(const char* a, size_t aLength, const char* b) {
  return std::strlen(b) == aLength && std::strncmp(a, b, aLength) == 0;
}

}  // namespace

uint16_t LanguageIdFromLocaleName(const char* name) {
  if (name == nullptr) return kEnglishUnitedStates;
  // language[_territory][.codeset][@modifier]
  const size_t languageLength = std::strcspn(name, "_.@");
  const char* territory = name + languageLength;
  size_t territoryLength = 0;
  if (*territory == '_') {
    ++territory;
    territoryLength = std::strcspn(territory, ".@");
  }
  for (const Language& language : kLanguages) {
    if (!SameText(name, languageLength, language.code)) continue;
    uint16_t sub = language.defaultSubLanguage;
    for (const Territory* t = language.territories; t->code != nullptr; ++t) {
      if (SameText(territory, territoryLength, t->code)) sub = t->subLanguage;
    }
    return static_cast<uint16_t>((sub << 10) | language.primary);
  }
  return kEnglishUnitedStates;
}

uint16_t UserInterfaceLanguage() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return LanguageIdFromLocaleName(value);
  }
  return kEnglishUnitedStates;
}

}  // namespace platform
