// Language id 0 stands for the user's interface language, which the host takes from the locale.

#include <gtest/gtest.h>
#include <stdlib.h>

#include "mui/mui.h"
#include "mui/mui_testing.h"

namespace {

class MuiDefaultLanguage : public testing::Test {
 protected:
  void SetUp() override {
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    MuiResetForTesting();
  }
  void TearDown() override { MuiResetForTesting(); }
};

TEST_F(MuiDefaultLanguage, GermanLocaleGivesGermanTexts) {
  setenv("LANG", "de_DE.UTF-8", 1);
  EXPECT_STREQ(MuiText(0, L"Exposure"), L"Belichtung");
  EXPECT_STREQ(MuiText(0, L"Range:"), L"Range:");
}

TEST_F(MuiDefaultLanguage, EnglishLocaleKeepsEnglish) {
  setenv("LANG", "en_US.UTF-8", 1);
  EXPECT_EQ(MuiFind(0, L"Exposure"), nullptr);
}

}  // namespace
