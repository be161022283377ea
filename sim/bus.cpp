/*
 * Routes driver calls, addressed by device name or handle, to the simulated camera in one of the
 * instance slots. Open matches a name to a slot and ties a new handle to the camera found there;
 * Control, StartRead and Close then find the camera by that handle. Handles hold only weak
 * references, so one stops working once its camera is unplugged, even when a new camera takes the
 * slot. mutex_ guards slots and handles and is released before a camera carries out a request.
 */
#include "sim/bus.h"

#include <cwchar>

namespace sim {
namespace {

// Reads "<prefix><instance>-<product in hex>" exactly; false for anything else.
bool ParseDeviceName(const std::wstring& text, const wchar_t* prefix, unsigned& instance,
                     unsigned& product) {
  const size_t prefixLength = std::wcslen(prefix);
  if (text.compare(0, prefixLength, prefix) != 0) return false;
  size_t at = prefixLength;
  auto digits = [&](unsigned base, unsigned& out) {
    size_t count = 0;
    out = 0;
    // Six digits at most keep the number far from overflow; a seventh stays unread and fails the
    // check that follows.
    while (at < text.size() && count < 6) {
      const wchar_t c = text[at];
      unsigned digit = 0;
      if (c >= L'0' && c <= L'9') {
        digit = static_cast<unsigned>(c - L'0');
      } else if (base == 16 && c >= L'a' && c <= L'f') {
        digit = static_cast<unsigned>(c - L'a' + 10);
      } else {
        break;
      }
      out = out * base + digit;
      ++at;
      ++count;
    }
    return count > 0;
  };
  if (!digits(10, instance)) return false;
  if (at >= text.size() || text[at] != L'-') return false;
  ++at;
  const size_t productStart = at;
  // Exactly four lower-case hex digits: "vexlo-0-7141" gives instance 0 and product 0x7141, while
  // "vexlo-0-07141" is refused.
  if (!digits(16, product) || at - productStart != 4) return false;
  return at == text.size();
}

}  // namespace

Bus::~Bus() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Callers may still share a camera, so each is unplugged outright to end its pending reads.
  for (auto& camera : slots_) {
    if (camera) camera->Unplug();
  }
}

std::shared_ptr<Camera> Bus::Attach(unsigned slot, CameraOptions options) {
  if (slot >= device::kInstanceCount) return nullptr;
  auto camera = std::make_shared<Camera>(scheduler_, options.paced);
  std::shared_ptr<Camera> old;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    old = slots_[slot];
    slots_[slot] = camera;
  }
  // Outside mutex_, because unplugging ends the old camera's reads and runs their listeners.
  if (old) old->Unplug();
  return camera;
}

void Bus::Detach(unsigned slot) {
  if (slot >= device::kInstanceCount) return;
  std::shared_ptr<Camera> old;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    old = slots_[slot];
    slots_[slot].reset();
  }
  if (old) old->Unplug();
}

std::shared_ptr<Camera> Bus::At(unsigned slot) const {
  if (slot >= device::kInstanceCount) return nullptr;
  std::lock_guard<std::mutex> lock(mutex_);
  return slots_[slot];
}

bool Bus::DeviceNamePresent(const std::wstring& name) {
  unsigned instance = 0;
  unsigned product = 0;
  if (!ParseDeviceName(name, L"vexlo-", instance, product)) return false;
  if (product != device::kProductId || instance >= device::kInstanceCount) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  // A camera can unplug itself after a set number of transfers and still sit in its slot.
  return slots_[instance] && !slots_[instance]->Unplugged();
}

platform::DeviceHandle Bus::Open(const std::wstring& path, uint32_t& error) {
  unsigned instance = 0;
  unsigned product = 0;
  error = platform::kErrorFileNotFound;
  if (!ParseDeviceName(path, L"\\\\.\\vexlo-", instance, product)) return platform::kInvalidDevice;
  if (product != device::kProductId || instance >= device::kInstanceCount) {
    return platform::kInvalidDevice;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  const std::shared_ptr<Camera>& camera = slots_[instance];
  if (!camera || camera->Unplugged()) return platform::kInvalidDevice;
  // Another holder with write access keeps everyone else out, as the real driver does.
  for (const auto& entry : handles_) {
    // A handle left over from a camera that was replaced in this slot does not count, so the new
    // one can be opened before the old handle is closed.
    if (entry.second.slot == instance && entry.second.camera.lock() == camera) {
      error = platform::kErrorSharingViolation;
      return platform::kInvalidDevice;
    }
  }
  const platform::DeviceHandle handle = nextHandle_++;
  handles_[handle] = {instance, camera};
  error = 0;
  return handle;
}

std::shared_ptr<Camera> Bus::CameraOf(platform::DeviceHandle device) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = handles_.find(device);
  // The shared pointer keeps the camera alive through the caller's request even if another thread
  // detaches it meanwhile.
  return found == handles_.end() ? nullptr : found->second.camera.lock();
}

platform::ControlResult Bus::Control(platform::DeviceHandle device, uint32_t code,
                                     const void* input, uint32_t inputSize, void* data,
                                     uint32_t dataSize) {
  auto camera = CameraOf(device);
  if (!camera) return {false, 0, platform::kErrorGenFailure};
  return camera->Control(code, input, inputSize, data, dataSize);
}

bool Bus::StartRead(platform::DeviceHandle device, platform::AsyncRead& read, void* buffer,
                    uint32_t size, platform::Event& done, uint32_t& error) {
  auto camera = CameraOf(device);
  if (!camera) {
    error = platform::kErrorGenFailure;
    return false;
  }
  return camera->StartRead(read, buffer, size, done, error);
}

// The outcome lives in the read's own record, so it can be fetched after the handle is closed.
bool Bus::ReadResult(platform::DeviceHandle, platform::AsyncRead& read, uint32_t& bytes,
                     uint32_t& error) {
  return Camera::ReadResult(read, bytes, error);
}

void Bus::Close(platform::DeviceHandle device) {
  std::shared_ptr<Camera> camera;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = handles_.find(device);
    if (found == handles_.end()) return;
    camera = found->second.camera.lock();
    handles_.erase(found);
  }
  // Open lets one handle at a time hold a camera, so its pending reads all belong to this one.
  if (camera) camera->CancelReads(platform::kErrorOperationAborted);
}

size_t Bus::OpenHandleCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return handles_.size();
}

}  // namespace sim
