#pragma once
// The kernel driver of the camera as the device link sees it: named device objects that can be
// tested for existence and opened by path, synchronous control requests, and overlapped bulk
// reads that signal an event when they end. The Win32 form talks to the real driver; the
// simulated camera implements the same interface.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/event.h"

namespace platform {

// Win32 error numbers the link tells apart.
constexpr uint32_t kErrorFileNotFound = 2;
constexpr uint32_t kErrorGenFailure = 31;
constexpr uint32_t kErrorSharingViolation = 32;
constexpr uint32_t kErrorInvalidParameter = 87;
constexpr uint32_t kErrorOperationAborted = 995;
constexpr uint32_t kErrorIoPending = 997;

using DeviceHandle = uintptr_t;
constexpr DeviceHandle kInvalidDevice = ~static_cast<DeviceHandle>(0);

struct ControlResult {
  bool ok;
  uint32_t bytes;  // bytes moved into or out of the data buffer
  uint32_t error;  // Win32 error number when !ok
};

// One overlapped read in flight. The driver keeps its own record in the storage (an OVERLAPPED
// on Windows); the caller only keeps the object alive and in place until the read has ended.
struct AsyncRead {
  alignas(8) unsigned char storage[64];
};

class DeviceDriver {
 public:
  virtual ~DeviceDriver() = default;

  // True when the operating system's device-name table holds name.
  virtual bool DeviceNamePresent(const std::wstring& name) = 0;
  // Opens path for reading and writing, sharing reading with others, existing objects only, for
  // overlapped I/O. Returns kInvalidDevice and sets error on failure.
  virtual DeviceHandle Open(const std::wstring& path, uint32_t& error) = 0;
  // Issues a control code and waits for it. data is the request's data buffer in both directions.
  virtual ControlResult Control(DeviceHandle device, uint32_t code, const void* input,
                                uint32_t inputSize, void* data, uint32_t dataSize) = 0;
  // Starts a read of size bytes into buffer. The event is reset when the read starts and set when
  // it ends. Returns false with error when the read could not be started.
  virtual bool StartRead(DeviceHandle device, AsyncRead& read, void* buffer, uint32_t size,
                         Event& done, uint32_t& error) = 0;
  // Result of a read whose event is set, without waiting: the byte count the driver reports (not
  // necessarily within the buffer) or false with the error.
  virtual bool ReadResult(DeviceHandle device, AsyncRead& read, uint32_t& bytes,
                          uint32_t& error) = 0;
  virtual void Close(DeviceHandle device) = 0;
};

// The real driver of this platform: the Win32 one on Windows, one with no devices elsewhere.
DeviceDriver& NativeDeviceDriver();

}  // namespace platform
