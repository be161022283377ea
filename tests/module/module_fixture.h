#pragma once
// What the tests of the registered test module share (Windows only). The ctest fixture registered
// the module beside this program with regsvr32 before the first case and unregisters it after the
// last; each case loads that same file, so the module the run time loads for the system device
// enumerator is this one, and its simulated cameras are the ones the filters read. The program
// carries no resources of its own: whatever a page or the filter finds, it found in the module.

#include <gtest/gtest.h>
#include <olectl.h>
#include <windows.h>

#include <cstdint>
#include <string>

#include "module_under_test.h"
#include "rq5500/rq5500_interfaces.h"
#include "test_support/simulated_camera_control.h"
#include "test_support/wine_grabber.h"

namespace module_test {

constexpr wchar_t kModuleFile[] = L"rq5500_sim.ax";

// The test module, loaded once by this process.
inline HMODULE TestModule() {
  static const HMODULE module = [] {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring file(path, length);
    file = file.substr(0, file.find_last_of(L'\\') + 1) + kModuleFile;
    return LoadLibraryW(file.c_str());
  }();
  return module;
}

// The test module's export of that name.
template <typename Function>
Function* ExportOf(const char* name) {
  return ExportFrom<Function>(TestModule(), name);
}

// The test module's DllRegisterServer or DllUnregisterServer, called as regsvr32 calls them;
// E_NOINTERFACE when the module lacks the export.
inline HRESULT CallRegistrationExport(const char* name) {
  auto* entry = ExportOf<decltype(DllRegisterServer)>(name);
  return entry != nullptr ? entry() : E_NOINTERFACE;
}

// A command to the module's simulated cameras; -1 when it could not be done.
inline int Cameras(uint32_t command, uint32_t slot, uint32_t argument = 0, uint8_t* frame = nullptr,
                   uint32_t frameBytes = 0) {
  auto* control = ExportOf<decltype(SimulatedCameraControl)>(simulated_camera::kExportName);
  return control != nullptr ? control(command, slot, argument, frame, frameBytes) : -1;
}

// COM on the test's thread, and a fresh unpaced camera at instance 0 for every case.
class ModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(TestModule(), nullptr) << "the test module beside this program";
    ASSERT_EQ(Cameras(simulated_camera::kAttachUnpaced, 0), 0);
    com_ = CoInitialize(nullptr);
    ASSERT_TRUE(SUCCEEDED(com_));
  }
  void TearDown() override {
    if (SUCCEEDED(com_)) CoUninitialize();
  }

 private:
  HRESULT com_ = E_FAIL;
};

}  // namespace module_test
