#pragma once
// COM for the length of a scope, as registration entry points need it: they may be called by a
// program (regsvr32 and the like) that has not initialised COM on its thread. A thread that already
// has COM in another mode keeps it as it was.

#include "system/com.h"

class ComScope {
 public:
  ComScope() : result_(CoInitialize(nullptr)) {}
  ~ComScope() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

 private:
  HRESULT result_;
};
