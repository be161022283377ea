// Windows benchmarks run in a throw-away Wine prefix of their own (tools/bench-windows.sh), whose
// user store nothing else reads: the prefix is the sandbox.
#include "settings_sandbox.h"

SettingsSandbox::SettingsSandbox() { ready_ = true; }

SettingsSandbox::~SettingsSandbox() = default;
