#pragma once
// Handles opened on the simulated camera driver's camera devices: each keeps the camera that was
// attached when it was opened, forwards control requests to it, and keeps its reads pending in
// the camera until they end, are cancelled, or the handle closes.
//
// Threads: open, close, control, start and cancel come from the kernel side's dispatch thread.
// Reads end there or on the simulator's timer thread; the camera's lock orders the two.

#include <atomic>
#include <cstdint>
#include <memory>
#include <set>

#include "sim/bus.h"
#include "simdriver/kernel_side.h"

namespace simdriver {

class CameraHandle;

class CameraDevices {
 public:
  CameraDevices(sim::Bus& bus, KernelSide& kernel) : bus_(bus), kernel_(kernel) {}
  // Closes the handles still open.
  ~CameraDevices();
  CameraDevices(const CameraDevices&) = delete;
  CameraDevices& operator=(const CameraDevices&) = delete;

  // A handle on slot's device, whether or not a camera is attached there now.
  CameraHandle* Open(unsigned slot);
  // Cancels the handle's reads still pending (they end with the operation-aborted error, as the
  // in-process bus ends them), then forgets it.
  void Close(CameraHandle* handle);
  Answer Control(CameraHandle* handle, uint32_t code, const void* input, uint32_t inputSize,
                 void* data, uint32_t dataSize);
  // Starts a read into buffer for request; its end is told through KernelSide::ReadEnded. False
  // with error when it did not start (then nothing is told).
  bool StartRead(CameraHandle* handle, void* request, void* buffer, uint32_t size, uint32_t& error);
  // Ends request's read with the operation-aborted error if it is still pending.
  void CancelRead(CameraHandle* handle, void* request);
  // Ends every read of the handle still pending, as the last user handle closes.
  void CancelReads(CameraHandle* handle);
  size_t OpenCount() const { return handles_.size(); }

 private:
  sim::Bus& bus_;
  KernelSide& kernel_;
  std::set<CameraHandle*> handles_;
};

}  // namespace simdriver
