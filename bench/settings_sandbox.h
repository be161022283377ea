#pragma once
// Keeps the settings that benchmarks' processing contexts load and save away from the user's own.

#include <string>

// For the life of the object, the settings store is one that nothing else uses.
class SettingsSandbox {
 public:
  SettingsSandbox();
  ~SettingsSandbox();
  SettingsSandbox(const SettingsSandbox&) = delete;
  SettingsSandbox& operator=(const SettingsSandbox&) = delete;
  // False when no such store could be made; the benchmarks must not run then.
  bool Ready() const { return ready_; }

 private:
  std::string folder_;
  bool ready_ = false;
};
