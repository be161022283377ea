/*
 * Checks command-line parsing against small tables of good and bad input. The first two tests go
 * through ParseInto, which sets up the same three options each time; the others call
 * ParseUnsignedList and ChooseByExtension directly. Each table row starts with fresh output
 * variables, so no result carries over from the row before.
 */
#include "options.h"

#include <gtest/gtest.h>

namespace cli {
namespace {

struct Parsed {
  bool verbose = false;
  uint32_t frames = 10;
  std::string out;
};

// Options gets pointers into parsed, so the values outlive the local parser; error carries the
// message of a refusal.
bool ParseInto(const std::vector<std::string>& args, Parsed& parsed, std::string& error) {
  Options options;
  options.Flag("--verbose", &parsed.verbose, "talk");
  options.Unsigned("--frames", &parsed.frames, 1, 1000, "frames");
  options.Text("--out", &parsed.out, "FILE", "file");
  return options.Parse(args, error);
}

TEST(Options, AcceptsBothValueForms) {
  Parsed parsed;
  std::string error;
  ASSERT_TRUE(ParseInto({"--frames", "5", "--out=a.pgm", "--verbose"}, parsed, error)) << error;
  EXPECT_EQ(parsed.frames, 5u);
  EXPECT_EQ(parsed.out, "a.pgm");
  EXPECT_TRUE(parsed.verbose);
}

TEST(Options, RejectsBadInputWithAClearMessage) {
  const struct {
    std::vector<std::string> args;
    const char* expected;
  } cases[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"stray"}, "unexpected argument stray"},
      {{"--frames"}, "option --frames needs a value"},
      {{"--frames", "0"}, "from 1 to 1000"},
      {{"--frames", "1001"}, "from 1 to 1000"},
      {{"--frames", "-3"}, "not '-3'"},
      {{"--frames", "12x"}, "not '12x'"},
      {{"--frames", "99999999999"}, "not '99999999999'"},
      {{"--verbose=yes"}, "takes no value"},
  };
  for (const auto& c : cases) {
    Parsed parsed;
    std::string error;
    EXPECT_FALSE(ParseInto(c.args, parsed, error)) << c.args[0];
    // A substring is enough, so a row gives only the telling part. 99999999999 does not fit in 32
    // bits and must be quoted as typed, not wrapped.
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

TEST(Options, NumberListsHaveExactlyTheirCount) {
  const struct {
    const char* text;
    bool ok;
  } cases[] = {
      {"1,2,3", true}, {"1,2", false},     {"1,2,3,4", false}, {"1,,3", false},
      {"1,2,", false}, {"1,2,300", false}, {"", false},
  };
  for (const auto& c : cases) {
    uint32_t out[3] = {};
    // Three numbers from 0 to 255 are wanted: 1,2,300 has the right count but fails on its last
    // value.
    EXPECT_EQ(ParseUnsignedList(c.text, 3, 0, 255, out), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(out[0], 1u);
      EXPECT_EQ(out[2], 3u);
    }
  }
}

TEST(Options, TheOutputFilesExtensionChoosesItsFormat) {
  const struct {
    const char* out;
    bool chosen;
    size_t format;
    const char* error;
  } cases[] = {
      {"shot.bmp", true, 0, ""},
      {"C:\\pictures\\SHOT.PNG", true, 1, ""},
      {"", false, 0, "option --out FILE is required (a .bmp or .png file)"},
      {"shot.pgm", false, 0,
       "option --out needs a file name ending in .bmp or .png, not 'shot.pgm'"},
      {"png", false, 0, "option --out needs a file name ending in .bmp or .png, not 'png'"},
  };
  for (const auto& c : cases) {
    // 99 is no index into the two extensions, so a success that leaves format unset fails below.
    size_t format = 99;
    std::string error;
    EXPECT_EQ(ChooseByExtension(c.out, {".bmp", ".png"}, format, error), c.chosen) << c.out;
    if (c.chosen) {
      EXPECT_EQ(format, c.format) << c.out;
    }
    // Compared whole, so a success must also leave error empty.
    EXPECT_EQ(error, c.error) << c.out;
  }
}

}  // namespace
}  // namespace cli
