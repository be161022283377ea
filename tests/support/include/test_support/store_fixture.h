/*
 * SetUp derives the key path, INI folder and file spec from one new UUID, and the accessors and
 * TearDown work from those same strings. Off Windows it also redirects XDG_CONFIG_HOME for the
 * whole process, which TearDown reverts. The INI helpers work out the path anew on each call, so
 * they need SetUp to have run.
 */
#pragma once
// A private corner of the per-user stores for one test: on the host the config folder is a fresh
// temporary folder; on Windows (under Wine) the key and INI file get names of their own, removed
// afterwards.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "imaging/settings_store.h"
#include "platform/identity.h"
#include "platform/settings_backend.h"

#ifndef _WIN32
#include <stdlib.h>
#endif

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifndef _WIN32
    std::string folder = (std::filesystem::temp_directory_path() / "rq-store-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, hence the writable buffer.
    ASSERT_NE(mkdtemp(&folder[0]), nullptr);
    configFolder_ = folder;
    const char* previous = getenv("XDG_CONFIG_HOME");
    // The flag tells an unset variable from an empty one; the value is copied because setenv may
    // invalidate getenv's pointer.
    hadConfigHome_ = previous != nullptr;
    if (hadConfigHome_) previousConfigHome_ = previous;
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
#endif
    platform::Uuid id{};
    ASSERT_TRUE(platform::CreateUuid(id));
    // With data1 10 and data2 7 this is "10-7", giving the file spec RqStoreTest10-7\Camera.
    const std::wstring unique = std::to_wstring(id.data1) + L"-" + std::to_wstring(id.data2);
    keyRoot_ = L"Software\\RqStoreTest\\" + unique;
    keyPath_ = keyRoot_ + L"\\dshow";
    iniFolderSpec_ = L"RqStoreTest" + unique;
    fileSpec_ = iniFolderSpec_ + L"\\Camera";
  }

  void TearDown() override {
    // Deleting from the root removes the unique level too, not just its dshow subkey.
    platform::DeleteUserKeyTree(keyRoot_.c_str());
    wchar_t appData[imaging::kSettingsPathCapacity];
    if (platform::UserAppDataFolder(appData, imaging::kSettingsPathCapacity)) {
      // With an error code remove_all doesn't throw on file system errors, and a missing folder is
      // no error.
      std::error_code ignored;
      std::filesystem::remove_all(std::filesystem::path(appData) / iniFolderSpec_, ignored);
    }
#ifndef _WIN32
    std::error_code ignored;
    std::filesystem::remove_all(configFolder_, ignored);
    if (hadConfigHome_) {
      setenv("XDG_CONFIG_HOME", previousConfigHome_.c_str(), 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
#endif
  }

  const wchar_t* KeyPath() const { return keyPath_.c_str(); }
  const wchar_t* FileSpec() const { return fileSpec_.c_str(); }
  static constexpr const wchar_t* kSection = L"dshow";

  std::wstring IniPath() const {
    wchar_t path[imaging::kSettingsPathCapacity];
    // ASSERT_TRUE would not compile here, as it needs a void function.
    EXPECT_TRUE(imaging::SettingsFilePath(path, imaging::kSettingsPathCapacity, FileSpec()));
    return path;
  }

  std::string IniText() const {
    // Binary mode keeps line endings as stored; a file that cannot be opened yields empty text.
    std::ifstream file(std::filesystem::path(IniPath()), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }

  void WriteIni(const wchar_t* name, const wchar_t* text) const {
    ASSERT_TRUE(platform::WriteIniString(IniPath().c_str(), kSection, name, text));
  }

 private:
  std::wstring keyRoot_;
  std::wstring keyPath_;
  std::wstring iniFolderSpec_;
  std::wstring fileSpec_;
#ifndef _WIN32
  std::string configFolder_;
  std::string previousConfigHome_;
  bool hadConfigHome_ = false;
#endif
};
