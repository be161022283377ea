#pragma once
// The request layer of the camera object: opening a camera's device object, the control
// requests the firmware understands, the open sequence, and raw frame reads from the bulk pipe.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "device/link_protocol.h"
#include "platform/device_driver.h"
#include "platform/event.h"
#include "platform/relaxed.h"

namespace device {

constexpr unsigned kTransferBufferCount = 4;

// How long a frame read waits for one transfer before it takes the camera for silent: longer than
// the longest exposure.
constexpr uint32_t kFrameWaitMs = 61000;

// Results of ReadFrame.
constexpr int kFrameRead = 1;
constexpr int kNoFrame = 0;
constexpr int kFrameFailed = -1;
constexpr int kFrameStopped = -2;

class CEzusb {
 public:
  CEzusb(uint16_t primaryProductId, uint16_t secondaryProductId);
  virtual ~CEzusb();
  CEzusb(const CEzusb&) = delete;
  CEzusb& operator=(const CEzusb&) = delete;

  bool OpenDevice(uint16_t productId);
  void SelectInstance(const wchar_t* instanceString);
  bool AnnounceLink(uint8_t request);
  // The open sequence; its success shows only in IsOpen.
  void Open();
  bool VerifyDevice(uint8_t outLow, uint8_t outHigh, uint8_t inLow, uint8_t inHigh);
  // Reads the device record into buffer (kRecordBufferBytes); returns its size or 0.
  uint32_t ReadRecord(uint8_t* buffer);
  bool WriteRecord(const uint8_t* data, uint32_t length);
  bool StartStream();
  bool StopStream();
  bool WriteRegister(uint8_t reg, uint32_t data);
  // Reads one frame of kRawFrameBytes into destination; one of the results above.
  int ReadFrame(uint8_t* destination, platform::Event& stopEvent, int& resynced);

  bool IsOpen() const { return opened_; }
  bool HasDevice() const { return handle_ != platform::kInvalidDevice; }
  bool DeviceFailed() const { return deviceFailed_ != 0; }
  uint16_t LinkWord() const { return linkWord_; }
  uint16_t RequestedInstance() const { return requestedInstance_; }

 protected:
  platform::ControlResult VendorRequest(uint8_t direction, uint8_t number, uint16_t value,
                                        uint16_t index, void* data, uint32_t size);
  platform::ControlResult OutRequest(uint8_t number, uint16_t value, uint16_t index);
  bool AbortPipe();
  void CloseHandle();
  void CloseEvents();
  void MarkClosed() { opened_ = false; }

 private:
  struct FrameReads;

  bool OpenPath(const std::wstring& path);
  bool CreateEvents();
  bool StreamMode(uint16_t mode);
  // Parts of ReadFrame; those returning a result end the frame read with it.
  bool ReadyToRead(const uint8_t* destination) const;
  std::optional<int> StartFreeReads(FrameReads& reads, platform::Event& stopEvent);
  // Waits for the transfer in buffer and takes its byte count.
  std::optional<int> AwaitTransfer(unsigned buffer, platform::Event& stopEvent, uint32_t& bytes);
  // A read that failed to start or ended in error: an aborted one ends the frame read without a
  // frame, anything else fails it (a general failure marks the device failed).
  int ReadFailed(uint32_t error, platform::Event& stopEvent);
  // A silent camera is restarted once; a second silence in a row is a failure.
  int RestartSilentCamera(platform::Event& stopEvent);
  int Drain(platform::Event& stopEvent, int result);
  int Abort(int result);
  bool AnyReadPending() const;

  platform::DeviceDriver* driver_;
  uint16_t primaryProductId_;
  uint16_t secondaryProductId_;
  // Relaxed: register writes from control threads may meet a stream stop that closes it.
  platform::Relaxed<platform::DeviceHandle> handle_{platform::kInvalidDevice};
  // Relaxed: an application may choose while a stream start opens the camera.
  platform::Relaxed<uint16_t> requestedInstance_{kNoInstance};
  platform::Relaxed<uint8_t> deviceFailed_{0};
  uint16_t linkWord_;
  platform::Relaxed<bool> opened_{false};
  bool stalled_ = false;
  std::unique_ptr<platform::Event> events_[kTransferBufferCount];
  // The read records and their flags outlive a call, so a read that a stuck driver never ended
  // cannot write into released memory.
  platform::AsyncRead reads_[kTransferBufferCount] = {};
  bool readPending_[kTransferBufferCount] = {};
  std::array<std::array<uint8_t, kTransferBytes>, kTransferBufferCount> buffers_;
};

// The link word a camera object draws at construction, from the time in seconds.
uint16_t DrawLinkWord(uint64_t secondsSince1970);

}  // namespace device
