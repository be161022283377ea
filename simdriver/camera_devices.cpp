#include "simdriver/camera_devices.h"

namespace simdriver {
namespace {

// More reads than the device link ever keeps pending on one handle.
constexpr unsigned kReadSlots = 32;
constexpr uint32_t kErrorNoSystemResources = 1450;
// A transfer longer than its read is what the host controller calls babble: the read fails.
// No real driver reports more bytes than the read asked for, and Wine cannot carry such a count.
constexpr uint32_t kErrorBabble = 1117;
// What the in-process bus answers on a handle whose camera is gone.
constexpr uint32_t kErrorCameraGone = platform::kErrorGenFailure;

}  // namespace

// One read pending in the camera: its record lives here until the camera has ended it.
class ReadSlot final : public sim::ReadListener {
 public:
  void Bind(KernelSide* kernel) { kernel_ = kernel; }
  bool Free() const { return request_.load(std::memory_order_acquire) == nullptr; }
  void* Request() const { return request_.load(std::memory_order_acquire); }
  void Take(void* request, uint32_t size) {
    size_ = size;
    request_.store(request, std::memory_order_release);
  }
  void Release() { request_.store(nullptr, std::memory_order_release); }
  platform::AsyncRead& Record() { return record_; }

  void ReadEnded(platform::AsyncRead& read) override {
    Answer answer{0, 0};
    sim::Camera::ReadResult(read, answer.bytes, answer.error);
    if (answer.error == 0 && answer.bytes > size_) answer = {kErrorBabble, 0};
    void* request = request_.exchange(nullptr, std::memory_order_acq_rel);
    kernel_->ReadEnded(request, answer);
  }

 private:
  KernelSide* kernel_ = nullptr;
  std::atomic<void*> request_{nullptr};
  uint32_t size_ = 0;
  platform::AsyncRead record_ = {};
};

class CameraHandle {
 public:
  CameraHandle(std::shared_ptr<sim::Camera> camera, KernelSide& kernel)
      : camera_(std::move(camera)) {
    for (ReadSlot& slot : reads_) slot.Bind(&kernel);
  }
  sim::Camera* Camera() const { return camera_.get(); }
  ReadSlot* FreeSlot() {
    for (ReadSlot& slot : reads_) {
      if (slot.Free()) return &slot;
    }
    return nullptr;
  }
  ReadSlot* SlotOf(void* request) {
    for (ReadSlot& slot : reads_) {
      if (slot.Request() == request) return &slot;
    }
    return nullptr;
  }
  void CancelAll() {
    if (!camera_) return;
    for (ReadSlot& slot : reads_) {
      if (!slot.Free()) camera_->CancelRead(slot.Record(), platform::kErrorOperationAborted);
    }
  }

 private:
  std::shared_ptr<sim::Camera> camera_;
  ReadSlot reads_[kReadSlots];
};

CameraDevices::~CameraDevices() {
  while (!handles_.empty()) Close(*handles_.begin());
}

CameraHandle* CameraDevices::Open(unsigned slot) {
  auto* handle = new CameraHandle(bus_.At(slot), kernel_);
  handles_.insert(handle);
  return handle;
}

void CameraDevices::Close(CameraHandle* handle) {
  if (handles_.erase(handle) == 0) return;
  handle->CancelAll();
  delete handle;
}

Answer CameraDevices::Control(CameraHandle* handle, uint32_t code, const void* input,
                              uint32_t inputSize, void* data, uint32_t dataSize) {
  sim::Camera* camera = handle->Camera();
  if (camera == nullptr) return {kErrorCameraGone, 0};
  const platform::ControlResult result = camera->Control(code, input, inputSize, data, dataSize);
  if (!result.ok) return {result.error, 0};
  return {0, result.bytes};
}

bool CameraDevices::StartRead(CameraHandle* handle, void* request, void* buffer, uint32_t size,
                              uint32_t& error) {
  sim::Camera* camera = handle->Camera();
  if (camera == nullptr) {
    error = kErrorCameraGone;
    return false;
  }
  ReadSlot* slot = handle->FreeSlot();
  if (slot == nullptr) {
    error = kErrorNoSystemResources;
    return false;
  }
  slot->Take(request, size);
  if (camera->StartRead(slot->Record(), buffer, size, *slot, error)) return true;
  slot->Release();
  return false;
}

void CameraDevices::CancelRead(CameraHandle* handle, void* request) {
  ReadSlot* slot = handle->SlotOf(request);
  if (slot != nullptr && handle->Camera() != nullptr) {
    handle->Camera()->CancelRead(slot->Record(), platform::kErrorOperationAborted);
  }
}

void CameraDevices::CancelReads(CameraHandle* handle) { handle->CancelAll(); }

}  // namespace simdriver
