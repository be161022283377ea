#pragma once
// What every benchmark here shares: the memcpy reference it is measured against, and a throw-away
// settings folder, since processing contexts load and save their settings.

#include <cstddef>
#include <string>

// Mean seconds of one memcpy of bytes, timed over a quarter of a second after a warm-up, so that it
// sees the machine in the same state as the benchmark timed right after it.
double MemcpySeconds(size_t bytes);

// Points the settings store (XDG_CONFIG_HOME) at a new temporary folder for the life of the object.
class TemporarySettingsFolder {
 public:
  TemporarySettingsFolder();
  ~TemporarySettingsFolder();
  TemporarySettingsFolder(const TemporarySettingsFolder&) = delete;
  TemporarySettingsFolder& operator=(const TemporarySettingsFolder&) = delete;
  bool Ready() const { return ready_; }

 private:
  std::string folder_;
  bool ready_ = false;
};
