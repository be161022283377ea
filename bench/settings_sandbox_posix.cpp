// The host's sandbox: the settings store (XDG_CONFIG_HOME) in a new temporary folder, removed
// afterwards.
#include <stdlib.h>

#include <filesystem>
#include <system_error>

#include "settings_sandbox.h"

SettingsSandbox::SettingsSandbox()
    : folder_((std::filesystem::temp_directory_path() / "rq-bench-XXXXXX").string()) {
  ready_ = mkdtemp(&folder_[0]) != nullptr && setenv("XDG_CONFIG_HOME", folder_.c_str(), 1) == 0;
}

SettingsSandbox::~SettingsSandbox() {
  if (!ready_) return;
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}
