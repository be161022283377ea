/*
 * Checks where a 32-bit setting is looked up: in the typed store under a key path, then in a
 * section of an INI file, then in the caller's default. The fixture supplies the key path, section
 * and file spec, and the tests count on both stores being empty at the start. Passing null for the
 * section and file spec keeps the INI file out of a call, which lets a test fill or read one store
 * alone. Stored values, defaults and limits are chosen to differ, so the number returned tells
 * which source answered.
 */
#include "imaging/settings_store.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdint>
#include <cwchar>
#include <filesystem>
#include <future>
#include <string>

#include "test_support/store_fixture.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace imaging;  // the room under test

namespace {

constexpr uint32_t kNoUpperBound = UINT32_MAX;

TEST_F(StoreTest, FirstReadCreatesTheEmptyIniFileAndYieldsTheDefault) {
  // 120 lies inside 4 to 255, so the clamp cannot hide a wrong default.
  EXPECT_EQ(ReadSetting(KeyPath(), L"AutoExposureTarget", 120, 4, 255, kSection, FileSpec()), 120u);
  wchar_t path[kSettingsPathCapacity];
  ASSERT_TRUE(SettingsFilePath(path, kSettingsPathCapacity, FileSpec()));
  const std::filesystem::path file(path);
  EXPECT_EQ(file.filename(), "Camera.ini");
  ASSERT_TRUE(std::filesystem::is_regular_file(file));
  // The read creates the file but does not write the default into it.
  EXPECT_EQ(std::filesystem::file_size(file), 0u);
}

TEST_F(StoreTest, WriteGoesToBothPlaces) {
  WriteSetting(KeyPath(), L"ExposureTime", 250000, kSection, FileSpec());
  // The default, 110000, differs from the stored value, so a lost write would show.
  EXPECT_EQ(ReadSetting(KeyPath(), L"ExposureTime", 110000, 127, 60000000, kSection, FileSpec()),
            250000u);
  // Reads the INI file directly, because the read above can be answered by the typed store alone.
  EXPECT_EQ(platform::ReadIniInt(IniPath().c_str(), kSection, L"ExposureTime", 0), 250000u);
  // Written again: one entry, updated in place.
  WriteSetting(KeyPath(), L"ExposureTime", 300000, kSection, FileSpec());
  // An entry appended instead of updated would leave the old text in the file and fail here.
  EXPECT_EQ(IniText().find("ExposureTime=250000"), std::string::npos);
  EXPECT_NE(IniText().find("ExposureTime=300000"), std::string::npos);
}

// One value with its limits; both clamp tests use the same table, each filling a different store.
struct ClampCase {
  const wchar_t* name;
  uint32_t stored;
  uint32_t defaultValue;
  uint32_t minValue;
  uint32_t maxValue;
  uint32_t expected;
};

// Hue's 4294967290 would be -6 as a signed number, so a signed comparison would wrongly raise it
// to the minimum 0. A stored 2 becomes the minimum 4, not the default 120. The last case equals
// its maximum and must pass unchanged. No expected value equals its default, so a value that was
// not found fails too.
const ClampCase kClampCases[] = {
    {L"Hue", 4294967290u, 0, 0, kNoUpperBound, 4294967290u},
    {L"MonochromeEnable", 7, 0, 0, 1, 1},
    {L"AutoExposureTarget", 2, 120, 4, 255, 4},
    {L"MirrorDirection", 9, 0, 0, 5, 5},
    {L"AERectLeft", 10000000, 4000000, 0, 10000000, 10000000},
};

TEST_F(StoreTest, ReadsFromTheTypedStoreAreClamped) {
  for (const ClampCase& c : kClampCases) {
    // The null file spec keeps the value out of the INI file, so the read below can only find it
    // in the typed store.
    WriteSetting(KeyPath(), c.name, c.stored, kSection, nullptr);
    EXPECT_EQ(ReadSetting(KeyPath(), c.name, c.defaultValue, c.minValue, c.maxValue, kSection,
                          FileSpec()),
              c.expected)
        << c.name;
  }
}

TEST_F(StoreTest, ReadsFromTheIniFileAreClamped) {
  for (const ClampCase& c : kClampCases) {
    // Only the INI file gets the value, as decimal text. Hue's text is beyond the signed 32-bit
    // range and must still come back whole.
    WriteIni(c.name, std::to_wstring(c.stored).c_str());
    EXPECT_EQ(ReadSetting(KeyPath(), c.name, c.defaultValue, c.minValue, c.maxValue, kSection,
                          FileSpec()),
              c.expected)
        << c.name;
  }
}

TEST_F(StoreTest, TypedValueWinsOverTheIniFile) {
  // Three different numbers, 7 in the file, 5 in the typed store and 100 as the default, show
  // which source was used.
  WriteIni(L"Gamma", L"7");
  WriteSetting(KeyPath(), L"Gamma", 5, nullptr, nullptr);
  EXPECT_EQ(ReadSetting(KeyPath(), L"Gamma", 100, 0, kNoUpperBound, kSection, FileSpec()), 5u);
}

TEST_F(StoreTest, ValueOfAnotherTypeFallsBackToTheIniFile) {
  // L"a" takes four bytes with its terminator, so only the type tells it from a 32-bit value.
  for (const wchar_t* text : {L"a", L"12345"}) {
    // 10000000 differs from the default 4000000 and is just within the maximum, so the result
    // proves that the file was read.
    WriteIni(L"AERectLeft", L"10000000");
    const SettingsKey key = OpenSettingsKey(KeyPath(), platform::KeyAccess::kFull);
    ASSERT_NE(key, nullptr);
    ASSERT_TRUE(platform::SetUserString(key, L"AERectLeft", text));
    // The lookup is checked through the open key and, once that is closed, by path, since these
    // are separate entry points.
    EXPECT_EQ(ReadSettingFromKey(key, L"AERectLeft", 4000000, 0, 10000000, kSection, FileSpec()),
              10000000u);
    CloseSettingsKey(key);
    EXPECT_EQ(ReadSetting(KeyPath(), L"AERectLeft", 4000000, 0, 10000000, kSection, FileSpec()),
              10000000u);
  }
}

TEST_F(StoreTest, MissingEverywhereGivesTheDefaultClampedOnlyWhenTheIniFileWasConsulted) {
  // An out-of-range default shows whether the clamp ran.
  EXPECT_EQ(ReadSetting(KeyPath(), L"Saturation", 9, 0, 5, kSection, FileSpec()), 5u);
  // Without a section or a file spec the INI file is left out, and the default 9 comes back above
  // the maximum 5.
  EXPECT_EQ(ReadSetting(KeyPath(), L"Saturation", 9, 0, 5, nullptr, FileSpec()), 9u);
  EXPECT_EQ(ReadSetting(KeyPath(), L"Saturation", 9, 0, 5, kSection, nullptr), 9u);
  // A null key path or value name also returns the default unclamped, although section and file
  // spec are both given.
  EXPECT_EQ(ReadSetting(nullptr, L"Saturation", 9, 0, 5, kSection, FileSpec()), 9u);
  EXPECT_EQ(ReadSetting(KeyPath(), nullptr, 9, 0, 5, kSection, FileSpec()), 9u);
  // A null key, unlike a null key path, still leads on to the INI file, so the clamp runs and 9
  // becomes 5.
  EXPECT_EQ(ReadSettingFromKey(nullptr, L"Saturation", 9, 0, 5, kSection, FileSpec()), 5u);
  EXPECT_EQ(ReadSettingFromKey(nullptr, L"Saturation", 9, 0, 5, nullptr, FileSpec()), 9u);
}

TEST_F(StoreTest, SignedAndUnsignedIniTexts) {
  const SettingsKey key = OpenSettingsKey(KeyPath(), platform::KeyAccess::kFull);
  ASSERT_NE(key, nullptr);
  // The same 32 bits are written through both functions, but the INI texts differ: the one taking
  // a key writes signed decimal, the one taking a path unsigned.
  WriteSettingToKey(key, L"FrameRate", UINT32_MAX, kSection, FileSpec());
  WriteSetting(KeyPath(), L"Hue", UINT32_MAX, kSection, FileSpec());
  EXPECT_EQ(ReadSettingFromKey(key, L"FrameRate", 1, 0, kNoUpperBound, kSection, FileSpec()),
            UINT32_MAX);
  CloseSettingsKey(key);
  const std::string text = IniText();
  EXPECT_NE(text.find("FrameRate=-1"), std::string::npos) << text;
  EXPECT_NE(text.find("Hue=4294967295"), std::string::npos) << text;
}

TEST_F(StoreTest, KeyOpenedByTheCallerIsUsedForReadAndWrite) {
  const SettingsKey key = OpenSettingsKey(KeyPath(), platform::KeyAccess::kFull);
  ASSERT_NE(key, nullptr);
  // Null section and file spec leave only the key to hold the value; 0 differs from the default 1,
  // so it must come from there.
  WriteSettingToKey(key, L"FrameRate", 0, nullptr, nullptr);
  EXPECT_EQ(ReadSettingFromKey(key, L"FrameRate", 1, 0, 1, nullptr, nullptr), 0u);
  CloseSettingsKey(key);
  // Reading by path after the close shows that the value outlives the handle.
  EXPECT_EQ(ReadSetting(KeyPath(), L"FrameRate", 1, 0, 1, nullptr, nullptr), 0u);
}

TEST_F(StoreTest, ReadOnlyKeyIgnoresWrites) {
  const SettingsKey key = OpenSettingsKey(KeyPath(), platform::KeyAccess::kRead);
  ASSERT_NE(key, nullptr);
  // The write reports nothing to the caller; only the following read, which gives the default 0
  // and not 1, shows that it had no effect.
  WriteSettingToKey(key, L"Factory", 1, nullptr, nullptr);
  EXPECT_EQ(ReadSettingFromKey(key, L"Factory", 0, 0, 1, nullptr, nullptr), 0u);
  CloseSettingsKey(key);
}

TEST_F(StoreTest, SettingsFilePathNeedsRoomForTheWholePath) {
  wchar_t path[kSettingsPathCapacity];
  ASSERT_TRUE(SettingsFilePath(path, kSettingsPathCapacity, FileSpec()));
  const size_t length = std::wcslen(path);
  wchar_t exact[kSettingsPathCapacity];
  // The capacity counts the terminator: length + 1 is just enough and length alone is refused.
  EXPECT_TRUE(SettingsFilePath(exact, length + 1, FileSpec()));
  EXPECT_STREQ(exact, path);
  EXPECT_FALSE(SettingsFilePath(exact, length, FileSpec()));
  EXPECT_FALSE(SettingsFilePath(exact, kSettingsPathCapacity, nullptr));
}

#ifndef _WIN32
// The host's typed-store file of a key: its path below the config folder, lower-cased.
std::filesystem::path ValuesFileOf(const wchar_t* keyPath) {
  wchar_t config[kSettingsPathCapacity];
  // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has to
  // return a path.
  EXPECT_TRUE(platform::UserAppDataFolder(config, kSettingsPathCapacity));
  std::string relative;
  for (const wchar_t* c = keyPath; *c != L'\0'; ++c) {
    // Each backslash becomes a folder separator, so L"Ab\\Cd" gives "ab/cd". The cast keeps one
    // byte per character, which suits ASCII key paths only.
    relative += *c == L'\\' ? '/' : static_cast<char>(std::tolower(static_cast<int>(*c)));
  }
  return std::filesystem::path(config) / "rq5500" / "registry" / relative / "%values";
}

// Opening a pipe for writing wakes a reader that waits in open(); closing it gives that reader
// the end of the file.
void ReleaseWaitingReader(const std::filesystem::path& pipe) {
  // On Linux, opening a pipe for both reading and writing succeeds at once even when nobody reads
  // it; write-only with O_NONBLOCK would fail with ENXIO.
  const int fd = open(pipe.c_str(), O_RDWR | O_NONBLOCK);
  if (fd >= 0) close(fd);
}

TEST_F(StoreTest, NamedPipesInPlaceOfBothFilesGiveTheDefaultAtOnce) {
  // Creates the key's folder and the INI file, which the pipes then replace.
  WriteSetting(KeyPath(), L"Gamma", 7, kSection, FileSpec());
  const std::filesystem::path pipes[] = {ValuesFileOf(KeyPath()), std::filesystem::path(IniPath())};
  for (const std::filesystem::path& pipe : pipes) {
    // The removal must succeed, which also proves that both paths name files the store really
    // created. mkfifo would fail on an existing file.
    ASSERT_TRUE(std::filesystem::remove(pipe)) << pipe;
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0) << pipe;
  }
  // Runs on another thread because opening a pipe without a writer can block, and this thread must
  // stay free to release it.
  auto readAndWrite = std::async(std::launch::async, [this] {
    WriteSetting(KeyPath(), L"Gamma", 8, kSection, FileSpec());
    return ReadSetting(KeyPath(), L"Gamma", 100, 0, kNoUpperBound, kSection, FileSpec());
  });
  const auto start = std::chrono::steady_clock::now();
  bool waited = false;
  while (readAndWrite.wait_for(std::chrono::milliseconds(10)) == std::future_status::timeout) {
    // Once the second is over, every further pass releases both pipes again, since the write and
    // the read may each block on either file in turn.
    if (std::chrono::steady_clock::now() - start < std::chrono::seconds(1)) continue;
    // Not back within a second: it waits for a writer, which is given to it so the test can end.
    waited = true;
    for (const std::filesystem::path& pipe : pipes) ReleaseWaitingReader(pipe);
  }
  EXPECT_FALSE(waited) << "a store file was opened without checking what it is";
  // Neither the earlier 7 nor the 8 just written may appear; with no readable store left, only the
  // default 100 remains.
  EXPECT_EQ(readAndWrite.get(), 100u);
  for (const std::filesystem::path& pipe : pipes) {
    // The write must not have put a regular file in the pipe's place.
    EXPECT_TRUE(std::filesystem::is_fifo(pipe)) << pipe << " was replaced";
  }
}
#endif

}  // namespace
