#include "platform/settings_backend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/identity.h"

#ifndef _WIN32
#include <stdlib.h>
#include <sys/stat.h>
#endif

namespace platform {
namespace {

namespace fs = std::filesystem;

// A fresh folder for INI files (and, on the host, the config folder of the typed store).
class BackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Uuid id{};
    ASSERT_TRUE(CreateUuid(id));
    folder_ = fs::temp_directory_path() / ("rq-backend-" + std::to_string(id.data1));
    // create_directories returns false for a folder that already exists, so a name collision stops
    // the test instead of sharing files.
    ASSERT_TRUE(fs::create_directories(folder_));
    ini_ = (folder_ / "test.ini").wstring();
#ifndef _WIN32
    // Must be set before a test opens a key, so that the typed store lands inside folder_ and not
    // in the user's own configuration.
    setenv("XDG_CONFIG_HOME", folder_.string().c_str(), 1);
#endif
  }
  void TearDown() override {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    fs::remove_all(folder_, ignored);
#ifndef _WIN32
    unsetenv("XDG_CONFIG_HOME");
#endif
  }

  void WriteFile(const fs::path& path, const std::string& text) const {
    // Binary mode keeps "\r\n" and "\n" as given. The temporary stream closes at the end of the
    // statement, so the text is on disk before the next call reads it.
    std::ofstream(path, std::ios::binary) << text;
  }
  std::string ReadFile(const fs::path& path) const {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }
  // No test stores 77, so getting 77 back means that the default was used.
  uint32_t Read(const wchar_t* section, const wchar_t* name, uint32_t defaultValue = 77) const {
    return ReadIniInt(ini_.c_str(), section, name, defaultValue);
  }

#ifndef _WIN32
  // A file of each store with the setter that writes its value "Gain".
  struct GainStore {
    const char* name;
    fs::path file;
    // Returns the store's own success flag, which the read-only test expects to be false.
    std::function<bool(uint32_t)> write;
  };
  // The INI file, and the values file of key "Software\<keyName>" (opened as key).
  std::vector<GainStore> GainStores(UserKey key, const std::string& keyName) const {
    // A local copy lets the lambda own the path instead of holding on to the fixture.
    const std::wstring ini = ini_;
    return {
        {"INI file", ini_,
         [ini](uint32_t gain) {
           return WriteIniString(ini.c_str(), L"dshow", L"Gain", std::to_wstring(gain).c_str());
         }},
        {"typed store", folder_ / "rq5500" / "registry" / "software" / keyName / "%values",
         [key](uint32_t gain) { return SetUserDword(key, L"Gain", gain); }},
    };
  }
#endif

  fs::path folder_;
  std::wstring ini_;
};

// The entry before any header belongs to no section, and the second Value=3 and the second [dshow]
// are there to be ignored.
TEST_F(BackendTest, IniLookupFollowsTheProfileRules) {
  WriteFile(ini_,
            "top=1\n"
            "[Other]\n"
            "Value=2\n"
            "  [ DShow ]  \r\n"
            "  Value  =  42  \r\n"
            "Quoted=\"17\"\n"
            "Empty=\n"
            "Bare\n"
            "Value=3\n"
            "[dshow]\n"
            "Later=5\n");
  struct Case {
    const wchar_t* section;
    const wchar_t* name;
    uint32_t expected;
  };
  const Case cases[] = {
      {L"dshow", L"VALUE", 42},   // names trimmed, case ignored, first entry wins
      {L"dshow", L"quoted", 17},  // one pair of quotes removed
      {L"dshow", L"Empty", 77},   // empty text: the default
      {L"dshow", L"Bare", 77},    // no '=': no text
      {L"dshow", L"Later", 77},   // only the first section of a name counts
      {L"dshow", L"Missing", 77}, {L"Missing", L"Value", 77}, {L"other", L"value", 2},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(c.section, c.name), c.expected) << c.name;
  // A file that does not exist gives the default, like a missing entry.
  EXPECT_EQ(ReadIniInt((folder_ / "absent.ini").wstring().c_str(), L"dshow", L"Value", 77), 77u);
}

// Parsing stops at the first character that does not fit, so "12abc" gives 12. "abc" gives 0 and
// not the default, because a text is present. "-1" wraps to 4294967295, and the 0x prefix selects
// hexadecimal: 0x1F is 31.
TEST_F(BackendTest, IniIntegerTexts) {
  struct Case {
    const char* text;
    uint32_t expected;
  };
  const Case cases[] = {
      {"10000000", 10000000}, {"4294967295", 4294967295u},
      {"-1", 4294967295u},    {"+8", 8},
      {"12abc", 12},          {"abc", 0},
      {"0x1F", 31},           {"007", 7},
  };
  for (const Case& c : cases) {
    WriteFile(ini_, std::string("[s]\nv=") + c.text + "\n");
    EXPECT_EQ(Read(L"s", L"v"), c.expected) << c.text;
  }
}

TEST_F(BackendTest, IniWriteKeepsTheOtherLines) {
  WriteFile(ini_,
            "; comment\n"
            "[dshow]\n"
            "Gamma=100\n"
            "odd line\n"
            "\n"
            "[Other]\n"
            "Gamma=1\n");
  // The three writes take the three paths: replace an entry found without regard to case, add one
  // to an existing section, and add a new section.
  ASSERT_TRUE(WriteIniString(ini_.c_str(), L"DSHOW", L"gamma", L"120"));
  ASSERT_TRUE(WriteIniString(ini_.c_str(), L"dshow", L"Hue", L"5"));
  ASSERT_TRUE(WriteIniString(ini_.c_str(), L"New", L"Key", L"9"));
  EXPECT_EQ(Read(L"dshow", L"Gamma"), 120u);
  EXPECT_EQ(Read(L"dshow", L"Hue"), 5u);
  EXPECT_EQ(Read(L"Other", L"Gamma"), 1u);
  EXPECT_EQ(Read(L"New", L"Key"), 9u);
  const std::string text = ReadFile(ini_);
  EXPECT_NE(text.find("; comment"), std::string::npos) << text;
  EXPECT_NE(text.find("odd line"), std::string::npos) << text;
  // The new entry must go in before the next header; appended at the end of the file it would
  // belong to another section.
  EXPECT_LT(text.find("Hue=5"), text.find("[Other]")) << text;
}

TEST_F(BackendTest, FoldersAndNewFiles) {
  const fs::path nested = folder_ / "a" / "b" / "c";
  EXPECT_FALSE(PathExists(nested.wstring().c_str()));
  ASSERT_TRUE(CreateFolderTree(nested.wstring().c_str()));
  EXPECT_TRUE(fs::is_directory(nested));
  // A tree that is already there counts as success, unlike the file below.
  EXPECT_TRUE(CreateFolderTree(nested.wstring().c_str()));
  const std::wstring file = (nested / "x.ini").wstring();
  EXPECT_TRUE(CreateNewEmptyFile(file.c_str()));
  EXPECT_FALSE(CreateNewEmptyFile(file.c_str())) << "only when nothing is there yet";
  EXPECT_TRUE(PathExists(file.c_str()));
}

// The profile functions skip a UTF-8 byte-order mark, and a write keeps it.
TEST_F(BackendTest, LeadingByteOrderMarkIsNoPartOfTheFirstSection) {
  const std::string mark = "\xEF\xBB\xBF";
  WriteFile(ini_, mark + "[dshow]\nGain=300\n");
  // If the mark were taken as part of the first line, the header would not be recognised and this
  // would read 77.
  EXPECT_EQ(Read(L"dshow", L"Gain"), 300u);
  ASSERT_TRUE(WriteIniString(ini_.c_str(), L"dshow", L"Gain", L"200"));
  EXPECT_EQ(Read(L"dshow", L"Gain"), 200u);
  const std::string text = ReadFile(ini_);
  EXPECT_EQ(text.rfind(mark, 0), 0u) << text;
  EXPECT_EQ(text.find("[dshow]"), text.rfind("[dshow]")) << "a second section was added: " << text;
}

TEST_F(BackendTest, TypedValuesAreFoundWithoutRegardToCase) {
  const wchar_t* keyPath = L"Software\\RqBackendTest\\Key";
  UserKey key = OpenUserKey(keyPath, KeyAccess::kFull);
  ASSERT_NE(key, nullptr);
  ASSERT_TRUE(SetUserDword(key, L"ExposureTime", 110000));
  ASSERT_TRUE(SetUserString(key, L"Name", L"text with spaces % and\nlines"));
  CloseUserKey(key);

  key = OpenUserKey(L"SOFTWARE\\rqbackendtest\\KEY", KeyAccess::kRead);
  ASSERT_NE(key, nullptr);
  ValueInfo info{};
  ASSERT_TRUE(QueryUserValue(key, L"exposuretime", info));
  EXPECT_EQ(info.type, ValueType::kDword);
  EXPECT_EQ(info.size, 4u);
  EXPECT_EQ(info.dword, 110000u);
  ASSERT_TRUE(QueryUserValue(key, L"Name", info));
  EXPECT_EQ(info.type, ValueType::kString);
  EXPECT_EQ(info.size, 2u * 29);
  EXPECT_FALSE(QueryUserValue(key, L"Missing", info));
  CloseUserKey(key);
  EXPECT_TRUE(DeleteUserKeyTree(L"Software\\RqBackendTest"));
}

// A text too large for its store is refused, or kept whole: either way the value keeps what it
// last held, the store's other values still read and later writes still land. On the host the
// refusal is what keeps the store file small enough to be read again.
TEST_F(BackendTest, AnOversizedTextLeavesTheStoreWorking) {
  const wchar_t* keyPath = L"Software\\RqBackendLarge";
  UserKey key = OpenUserKey(keyPath, KeyAccess::kFull);
  ASSERT_NE(key, nullptr);
  const std::wstring ini = ini_;
  // Texts start with a digit of their own, so that the INI file's number reading tells them apart.
  struct Store {
    const char* name;
    std::function<bool(const wchar_t* name, const std::wstring& text)> write;
    std::function<bool(const wchar_t* name, const std::wstring& text)> holds;
    std::function<bool(uint32_t)> writeGain;
    std::function<uint32_t()> gain;  // 77 when none can be read
  };
  const Store stores[] = {
      {"typed store",
       [key](const wchar_t* name, const std::wstring& text) {
         return SetUserString(key, name, text.c_str());
       },
       [key](const wchar_t* name, const std::wstring& text) {
         ValueInfo info{};
         return QueryUserValue(key, name, info) && info.type == ValueType::kString &&
                info.size == (text.size() + 1) * 2;
       },
       [key](uint32_t gain) { return SetUserDword(key, L"Gain", gain); },
       [key] {
         ValueInfo info{};
         return QueryUserValue(key, L"Gain", info) ? info.dword : 77u;
       }},
      {"INI file",
       [ini](const wchar_t* name, const std::wstring& text) {
         return WriteIniString(ini.c_str(), L"dshow", name, text.c_str());
       },
       [ini](const wchar_t* name, const std::wstring& text) {
         return ReadIniInt(ini.c_str(), L"dshow", name, 77) == static_cast<uint32_t>(text[0] - '0');
       },
       [ini](uint32_t gain) {
         return WriteIniString(ini.c_str(), L"dshow", L"Gain", std::to_wstring(gain).c_str());
       },
       [ini] { return ReadIniInt(ini.c_str(), L"dshow", L"Gain", 77); }},
  };
  const std::wstring large = L"2" + std::wstring(64 * 1024, L'x');
  const std::wstring oversized = L"3" + std::wstring(1024 * 1024, L'x');
  for (const Store& store : stores) {
    SCOPED_TRACE(store.name);
    ASSERT_TRUE(store.writeGain(300));
    ASSERT_TRUE(store.write(L"Text", large)) << "a large text that fits is kept";
    EXPECT_TRUE(store.holds(L"Text", large));

    const bool kept = store.write(L"Text", oversized);
#ifndef _WIN32
    EXPECT_FALSE(kept) << "the file would grow beyond what its reader accepts";
#endif
    EXPECT_TRUE(store.holds(L"Text", kept ? oversized : large));
    EXPECT_EQ(store.gain(), 300u);
    EXPECT_TRUE(store.writeGain(200));
    EXPECT_EQ(store.gain(), 200u);
  }
  CloseUserKey(key);
  EXPECT_TRUE(DeleteUserKeyTree(keyPath));
}

#ifndef _WIN32
// The host's own store files: damage costs only the damaged lines.
TEST_F(BackendTest, DamagedValuesFileKeepsItsGoodLines) {
  UserKey key = OpenUserKey(L"Software\\Damaged", KeyAccess::kFull);
  ASSERT_NE(key, nullptr);
  const fs::path values = folder_ / "rq5500" / "registry" / "software" / "damaged" / "%values";
  WriteFile(values, std::string("garbage\0\xff\n", 10) +
                        "dword Gain 300\n"
                        "dword Broken 12x\n"
                        "blob Other %00%01\n"
                        "dword Truncated");
  ValueInfo info{};
  ASSERT_TRUE(QueryUserValue(key, L"Gain", info));
  EXPECT_EQ(info.dword, 300u);
  EXPECT_FALSE(QueryUserValue(key, L"Broken", info));
  ASSERT_TRUE(QueryUserValue(key, L"Other", info));
  EXPECT_EQ(info.type, ValueType::kOther);

  ASSERT_TRUE(SetUserDword(key, L"Broken", 7));
  ASSERT_TRUE(QueryUserValue(key, L"Broken", info));
  EXPECT_EQ(info.dword, 7u);
  ASSERT_TRUE(QueryUserValue(key, L"Gain", info));
  EXPECT_EQ(info.dword, 300u);
  const std::string text = ReadFile(values);
  EXPECT_EQ(text.find("garbage"), 0u);
  EXPECT_NE(text.find("blob Other %00%01"), std::string::npos);
  // Written by rename: no temporary file is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(values.parent_path()), fs::directory_iterator{}),
            1);
  CloseUserKey(key);
}

TEST_F(BackendTest, UnreadableStoreFilesAreNeitherReadNorReplaced) {
  UserKey key = OpenUserKey(L"Software\\Unreadable", KeyAccess::kFull);
  ASSERT_NE(key, nullptr);
  const fs::path values = folder_ / "rq5500" / "registry" / "software" / "unreadable" / "%values";
  // A folder where the file should be cannot be read by anyone, root included.
  ASSERT_TRUE(fs::create_directory(values));
  ValueInfo info{};
  EXPECT_FALSE(QueryUserValue(key, L"Gain", info));
  // The write must fail rather than start from an empty store, which would lose whatever the
  // unreadable file held.
  EXPECT_FALSE(SetUserDword(key, L"Gain", 1));
  EXPECT_TRUE(fs::is_directory(values));
  CloseUserKey(key);

  ASSERT_TRUE(fs::create_directory(ini_));
  EXPECT_EQ(Read(L"dshow", L"Gain"), 77u);
  EXPECT_FALSE(WriteIniString(ini_.c_str(), L"dshow", L"Gain", L"1"));
  EXPECT_TRUE(fs::is_directory(ini_));
}

TEST_F(BackendTest, IniWithBinaryDamageStillReadsAndKeepsIt) {
  // 13 counts the embedded null byte. The closing newline matters: it lets [dshow] start on a line
  // of its own after the unclosed bracket.
  const std::string damage("\x01\x02\0\xfe\xff[broken\n", 13);
  WriteFile(ini_, damage + "[dshow]\nGain=300\n");
  EXPECT_EQ(Read(L"dshow", L"Gain"), 300u);
  ASSERT_TRUE(WriteIniString(ini_.c_str(), L"dshow", L"Gain", L"200"));
  EXPECT_EQ(Read(L"dshow", L"Gain"), 200u);
  EXPECT_EQ(ReadFile(ini_).compare(0, damage.size(), damage), 0);
}

// A store write of the host lands in the file a symbolic link names, leaves a read-only file
// alone, and gives the new file the old one's permissions.
TEST_F(BackendTest, StoreWritesKeepTheFilesFormAndPermissions) {
  const fs::path elsewhere = folder_ / "elsewhere";
  ASSERT_TRUE(fs::create_directory(elsewhere));
  UserKey key = OpenUserKey(L"Software\\Kept", KeyAccess::kFull);
  ASSERT_NE(key, nullptr);
  const auto mode = [](const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    // The mask drops the file-type bits and keeps the permission bits, so the result compares
    // directly with 0640.
    return info.st_mode & 07777;
  };
  for (const GainStore& store : GainStores(key, "kept")) {
    SCOPED_TRACE(store.name);
    ASSERT_TRUE(store.write(1));
    ASSERT_EQ(chmod(store.file.c_str(), 0640), 0);
    ASSERT_TRUE(store.write(2));
    EXPECT_EQ(mode(store.file), 0640u);

    ASSERT_EQ(chmod(store.file.c_str(), 0444), 0);
    const std::string before = ReadFile(store.file);
    // Replacing a file by rename needs rights on the folder only, so the store has to honour the
    // file's read-only mode itself.
    EXPECT_FALSE(store.write(3));
    EXPECT_EQ(ReadFile(store.file), before);
    EXPECT_EQ(mode(store.file), 0444u);

    // Makes the file writable again, or the writes through the links would be refused as well.
    ASSERT_EQ(chmod(store.file.c_str(), 0600), 0);

    // Through a link to the file moved elsewhere, and through one to a file not there yet.
    const fs::path moved = elsewhere / "moved";
    // Moving the file away frees its path for the link.
    fs::rename(store.file, moved);
    for (const fs::path& target : {moved, elsewhere / "not-yet"}) {
      fs::create_symlink(target, store.file);
      ASSERT_TRUE(store.write(4)) << target;
      // A rename onto the link's own path would have replaced it with a plain file and left the
      // target untouched.
      EXPECT_TRUE(fs::is_symlink(store.file)) << target;
      EXPECT_NE(ReadFile(target).find('4'), std::string::npos) << target;
      // Removes the link itself, not its target; both must go before the next round reuses the
      // names.
      fs::remove(store.file);
      fs::remove(target);
    }
  }
  CloseUserKey(key);
}

// A save killed between writing its temporary and renaming it leaves the temporary behind; the
// next save that writes removes it, and a save that changes nothing writes nothing.
TEST_F(BackendTest, WritingSavesRemoveStaleTemporariesOfTheirFile) {
  UserKey key = OpenUserKey(L"Software\\Stale", KeyAccess::kFull);
  ASSERT_NE(key, nullptr);
  // A save by rename gives the path a new inode, so comparing numbers tells whether the file was
  // written at all.
  const auto inode = [](const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info.st_ino;
  };
  const auto hourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
  const auto inAnHour = fs::file_time_type::clock::now() + std::chrono::hours(1);
  for (const GainStore& store : GainStores(key, "stale")) {
    SCOPED_TRACE(store.name);
    // The file must exist with value 100 first, so that the repeated write below changes nothing.
    ASSERT_TRUE(store.write(100));
    const fs::path folder = store.file.parent_path();
    // Temporaries are named after their file: a dot, the file name, ".rqtmp-" and six characters.
    // The seven in a1b2c3d therefore do not match.
    const std::string own = "." + store.file.filename().string() + ".rqtmp-";
    struct Left {
      std::string name;
      fs::file_time_type touched;
      bool stale;
    };
    const Left left[] = {
        {own + "a1b2c3", hourAgo, true},
        {own + "zz0099", inAnHour, true},  // a clock set back does not keep it for ever
        {own + "fresh0", fs::file_time_type::clock::now(), false},  // a save still writing it
        {own + "a1b2c3d", hourAgo, false},                          // not our pattern
        {store.file.filename().string() + ".backup", hourAgo, false},
        {".other.ini.rqtmp-a1b2c3", hourAgo, false},  // another file's
    };
    for (const Left& file : left) {
      WriteFile(folder / file.name, "partial");
      // Has to follow WriteFile, which sets the time to now.
      fs::last_write_time(folder / file.name, file.touched);
    }

    const auto before = inode(store.file);
    ASSERT_TRUE(store.write(100));
    EXPECT_EQ(inode(store.file), before) << "an unchanged value was written again";

    ASSERT_TRUE(store.write(200));
    // The old file still holds its inode while the new one is made, so the number cannot be reused
    // and hide a rewrite.
    EXPECT_NE(inode(store.file), before);
    for (const Left& file : left) {
      EXPECT_EQ(fs::exists(folder / file.name), !file.stale) << file.name;
      fs::remove(folder / file.name);
    }
  }
  CloseUserKey(key);
}

TEST_F(BackendTest, KeyPathsCannotLeaveTheStore) {
  for (const wchar_t* path : {L"Software\\..\\..\\x", L"..", L"Software\\\\x", L"\\x", L""}) {
    UserKey key = OpenUserKey(path, KeyAccess::kFull);
    // Refusing such a path and accepting it are both fine; what matters is where an accepted key
    // puts its files, which the loop below checks.
    if (key != nullptr) {
      EXPECT_TRUE(SetUserDword(key, L"v", 1));
      CloseUserKey(key);
    }
  }
  // Whatever was accepted stayed inside the store's own folder.
  for (const auto& entry : fs::recursive_directory_iterator(folder_)) {
    const std::string relative = fs::relative(entry.path(), folder_).string();
    EXPECT_TRUE(relative == "rq5500" || relative.rfind("rq5500/registry", 0) == 0) << relative;
  }
}
#endif

}  // namespace
}  // namespace platform
