#pragma once
// The module file that the registry names as a class's in-process server, loaded for as long as
// the object lives (Windows): for what a program asks a registered module through its exports
// rather than through COM, such as a camera module's look-up of attached cameras.
//
// Threads: any thread; the module stays loaded until the object goes.

#include <windows.h>

#include <string>

// The file registered for clsid under HKEY_CLASSES_ROOT\CLSID\{...}\InprocServer32, in the
// registry view of the program's own bitness; empty when none is.
std::wstring RegisteredServerFile(REFCLSID clsid);

class RegisteredModule {
 public:
  // Loads the module registered for clsid; Loaded() says whether that worked.
  explicit RegisteredModule(REFCLSID clsid);
  ~RegisteredModule();
  RegisteredModule(const RegisteredModule&) = delete;
  RegisteredModule& operator=(const RegisteredModule&) = delete;

  bool Loaded() const { return module_ != nullptr; }
  // The export of that name, with the type of the declaration the caller names; null when the
  // module is not loaded or has no such export. The system hands out every export as one untyped
  // pointer, converted here.
  template <typename Function>
  Function* Export(const char* name) const {
    if (module_ == nullptr) return nullptr;
    return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
  }

 private:
  HMODULE module_ = nullptr;
};
