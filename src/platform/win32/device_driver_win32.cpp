#include <windows.h>

#include <cstring>
#include <new>

#include "platform/device_driver.h"

namespace platform {
namespace {

static_assert(sizeof(OVERLAPPED) <= sizeof(AsyncRead::storage), "the read record must fit");

HANDLE ToHandle(DeviceHandle device) { return reinterpret_cast<HANDLE>(device); }

OVERLAPPED* Overlapped(AsyncRead& read) {
  return std::launder(reinterpret_cast<OVERLAPPED*>(read.storage));
}

class Win32DeviceDriver final : public DeviceDriver {
 public:
  bool DeviceNamePresent(const std::wstring& name) override {
    wchar_t target[260];
    return QueryDosDeviceW(name.c_str(), target, 260) != 0;
  }

  DeviceHandle Open(const std::wstring& path, uint32_t& error) override {
    const HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      error = GetLastError();
      return kInvalidDevice;
    }
    return reinterpret_cast<DeviceHandle>(handle);
  }

  // The handle is opened for overlapped I/O, and Win32 then needs an overlapped record for every
  // request on it; each control request gets its own and is waited for, so it stays synchronous.
  ControlResult Control(DeviceHandle device, uint32_t code, const void* input, uint32_t inputSize,
                        void* data, uint32_t dataSize) override {
    OVERLAPPED overlapped;
    std::memset(&overlapped, 0, sizeof overlapped);
    overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (overlapped.hEvent == nullptr) return {false, 0, GetLastError()};
    DWORD bytes = 0;
    BOOL ok = DeviceIoControl(ToHandle(device), code, const_cast<void*>(input), inputSize, data,
                              dataSize, &bytes, &overlapped);
    DWORD error = ok ? ERROR_SUCCESS : GetLastError();
    if (!ok && error == ERROR_IO_PENDING) {
      ok = GetOverlappedResult(ToHandle(device), &overlapped, &bytes, TRUE);
      error = ok ? ERROR_SUCCESS : GetLastError();
    }
    CloseHandle(overlapped.hEvent);
    return {ok != FALSE, static_cast<uint32_t>(bytes), static_cast<uint32_t>(error)};
  }

  bool StartRead(DeviceHandle device, AsyncRead& read, void* buffer, uint32_t size, Event& done,
                 uint32_t& error) override {
    OVERLAPPED* overlapped = new (read.storage) OVERLAPPED;
    std::memset(overlapped, 0, sizeof *overlapped);
    overlapped->hEvent = static_cast<HANDLE>(done.NativeHandle());
    if (ReadFile(ToHandle(device), buffer, size, nullptr, overlapped)) return true;
    error = GetLastError();
    return error == ERROR_IO_PENDING;
  }

  bool ReadResult(DeviceHandle device, AsyncRead& read, uint32_t& bytes, uint32_t& error) override {
    DWORD moved = 0;
    const BOOL ok = GetOverlappedResult(ToHandle(device), Overlapped(read), &moved, FALSE);
    bytes = static_cast<uint32_t>(moved);
    error = ok ? 0 : static_cast<uint32_t>(GetLastError());
    return ok != FALSE;
  }

  void Close(DeviceHandle device) override { CloseHandle(ToHandle(device)); }
};

}  // namespace

DeviceDriver& NativeDeviceDriver() {
  static Win32DeviceDriver driver;
  return driver;
}

}  // namespace platform
