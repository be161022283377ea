// The host's user interface language from locale names and the environment.

#include "platform/locale_language.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "platform/window_system.h"

namespace {

// The codeset after the dot and the modifier after '@' do not affect the result. A known language
// with an unknown territory keeps its default, so de_XX gives 0x0407 like plain de, while an
// unknown language gives 0x0409. dee_DE shows that the whole language part must match, not its
// first two letters.
TEST(LanguageIdFromLocaleName, MapsLanguageAndTerritory) {
  const struct {
    const char* name;
    uint16_t langId;
  } cases[] = {
      {"de_DE.UTF-8", 0x0407}, {"de_CH.UTF-8", 0x0807}, {"de", 0x0407},
      {"de_XX", 0x0407},       {"zh_CN.UTF-8", 0x0804}, {"zh_TW", 0x0404},
      {"zh_HK.UTF-8", 0x0c04}, {"zh_SG", 0x1004},       {"zh_MO", 0x1404},
      {"hu_HU.UTF-8", 0x040e}, {"pl_PL@euro", 0x0415},  {"pt_BR", 0x0416},
      {"pt_PT", 0x0816},       {"es_ES", 0x0c0a},       {"en_GB.UTF-8", 0x0809},
      {"en_US", 0x0409},       {"fil_PH", 0x0464},      {"C", 0x0409},
      {"C.UTF-8", 0x0409},     {"POSIX", 0x0409},       {"", 0x0409},
      {"xx_YY", 0x0409},       {"d", 0x0409},           {"dee_DE", 0x0409},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::LanguageIdFromLocaleName(c.name), c.langId) << c.name;
}

class UserInterfaceLanguage : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kVariables) {
      const char* value = getenv(name);
      // The one-character marker "\x01" stands for an unset variable, so that TearDown can tell it
      // from one set to an empty value.
      saved_.push_back(value ? std::string(value) : std::string("\x01"));
      unsetenv(name);
    }
  }
  void TearDown() override {
    for (size_t i = 0; i < saved_.size(); ++i) {
      if (saved_[i] == "\x01") {
        unsetenv(kVariables[i]);
      } else {
        setenv(kVariables[i], saved_[i].c_str(), 1);
      }
    }
  }
  static constexpr const char* kVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<std::string> saved_;
};

// Variables set earlier stay set, so each new result shows that the later one outranks them. With
// LC_ALL empty, the Polish LC_MESSAGES still decides.
TEST_F(UserInterfaceLanguage, FollowsTheMessagesLocaleInTheCLibrarysOrder) {
  EXPECT_EQ(platform::UserInterfaceLanguage(), 0x0409);
  setenv("LANG", "de_DE.UTF-8", 1);
  EXPECT_EQ(platform::UserInterfaceLanguage(), 0x0407);
  setenv("LC_MESSAGES", "pl_PL.UTF-8", 1);
  EXPECT_EQ(platform::UserInterfaceLanguage(), 0x0415);
  setenv("LC_ALL", "", 1);  // empty values do not count
  EXPECT_EQ(platform::UserInterfaceLanguage(), 0x0415);
  setenv("LC_ALL", "zh_CN.UTF-8", 1);
  EXPECT_EQ(platform::UserInterfaceLanguage(), 0x0804);
}

}  // namespace
