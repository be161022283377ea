#include <windows.h>

#include "platform/kernel_service.h"

namespace platform {
namespace {

// A driver starts or stops in a fraction of a second; these bound a stuck one.
constexpr DWORD kStateWaitMs = 10000;
constexpr DWORD kStatePollMs = 10;

// Owns a service manager or service handle.
class ServiceHandle {
 public:
  explicit ServiceHandle(SC_HANDLE handle) : handle_(handle) {}
  ~ServiceHandle() {
    if (handle_ != nullptr) CloseServiceHandle(handle_);
  }
  ServiceHandle(const ServiceHandle&) = delete;
  ServiceHandle& operator=(const ServiceHandle&) = delete;
  SC_HANDLE get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

 private:
  SC_HANDLE handle_;
};

ServiceHandle OpenManager() {
  return ServiceHandle(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
}

uint32_t LastError() { return static_cast<uint32_t>(GetLastError()); }

// Waits until the service reports state; 0 or the error.
uint32_t AwaitState(SC_HANDLE service, DWORD state) {
  const ULONGLONG deadline = GetTickCount64() + kStateWaitMs;
  for (;;) {
    SERVICE_STATUS status{};
    if (!QueryServiceStatus(service, &status)) return LastError();
    if (status.dwCurrentState == state) return 0;
    if (GetTickCount64() >= deadline) return ERROR_SERVICE_REQUEST_TIMEOUT;
    Sleep(kStatePollMs);
  }
}

// Runs action on the named service, opened with all access; 0 or the error.
template <typename Action>
uint32_t WithService(const std::wstring& name, Action action) {
  ServiceHandle manager = OpenManager();
  if (!manager) return LastError();
  ServiceHandle service(OpenServiceW(manager.get(), name.c_str(), SERVICE_ALL_ACCESS));
  if (!service) return LastError();
  return action(service.get());
}

}  // namespace

uint32_t InstallKernelService(const std::wstring& name, const std::wstring& imagePath) {
  ServiceHandle manager = OpenManager();
  if (!manager) return LastError();
  ServiceHandle existing(OpenServiceW(manager.get(), name.c_str(), SERVICE_ALL_ACCESS));
  if (existing) {
    return ChangeServiceConfigW(existing.get(), SERVICE_KERNEL_DRIVER, SERVICE_DEMAND_START,
                                SERVICE_ERROR_NORMAL, imagePath.c_str(), nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr)
               ? 0
               : LastError();
  }
  ServiceHandle created(
      CreateServiceW(manager.get(), name.c_str(), name.c_str(), SERVICE_ALL_ACCESS,
                     SERVICE_KERNEL_DRIVER, SERVICE_DEMAND_START, SERVICE_ERROR_NORMAL,
                     imagePath.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr));
  return created ? 0 : LastError();
}

uint32_t StartKernelService(const std::wstring& name) {
  return WithService(name, [](SC_HANDLE service) -> uint32_t {
    if (!StartServiceW(service, 0, nullptr) && GetLastError() != ERROR_SERVICE_ALREADY_RUNNING) {
      return LastError();
    }
    return AwaitState(service, SERVICE_RUNNING);
  });
}

uint32_t StopKernelService(const std::wstring& name) {
  return WithService(name, [](SC_HANDLE service) -> uint32_t {
    SERVICE_STATUS status{};
    if (!ControlService(service, SERVICE_CONTROL_STOP, &status) &&
        GetLastError() != ERROR_SERVICE_NOT_ACTIVE) {
      return LastError();
    }
    return AwaitState(service, SERVICE_STOPPED);
  });
}

bool KernelServiceRunning(const std::wstring& name) {
  return WithService(name, [](SC_HANDLE service) -> uint32_t {
           SERVICE_STATUS status{};
           if (!QueryServiceStatus(service, &status)) return LastError();
           return status.dwCurrentState == SERVICE_RUNNING ? 0 : ERROR_SERVICE_NOT_ACTIVE;
         }) == 0;
}

uint32_t RemoveKernelService(const std::wstring& name) {
  return WithService(
      name, [](SC_HANDLE service) -> uint32_t { return DeleteService(service) ? 0 : LastError(); });
}

}  // namespace platform
