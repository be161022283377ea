#pragma once
// One simulated camera: the firmware's side of every request the device link sends, the sensor's
// registers, the device record store, and frames on the bulk pipe, with a fault script.

#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "device/link_protocol.h"
#include "platform/device_driver.h"
#include "sim/device_record_image.h"
#include "sim/fault_script.h"
#include "sim/scene.h"
#include "sim/scheduler.h"

namespace sim {

struct RegisterWrite {
  uint8_t reg;
  uint32_t data;
  bool operator==(const RegisterWrite& other) const {
    return reg == other.reg && data == other.data;
  }
};

struct LoggedRequest {
  uint32_t code;
  device::VendorRequest vendor;  // meaningful for vendor requests only
  uint32_t dataSize;
};

// The vendor requests of log with this request number, in order.
std::vector<LoggedRequest> VendorRequests(const std::vector<LoggedRequest>& log, uint8_t number);

// Told when a read the camera accepted has ended (its result is then in the read's record), for a
// driver that completes its own requests instead of setting an event. Called with the camera's
// lock held: it must not call back into the camera.
class ReadListener {
 public:
  virtual void ReadEnded(platform::AsyncRead& read) = 0;

 protected:
  ~ReadListener() = default;
};

class Camera : public std::enable_shared_from_this<Camera> {
 public:
  // paced: frames come at the frame period the registers imply; else as fast as they are read.
  Camera(Scheduler& scheduler, bool paced);
  Camera(const Camera&) = delete;
  Camera& operator=(const Camera&) = delete;

  platform::ControlResult Control(uint32_t code, const void* input, uint32_t inputSize, void* data,
                                  uint32_t dataSize);
  bool StartRead(platform::AsyncRead& read, void* buffer, uint32_t size, platform::Event& done,
                 uint32_t& error);
  bool StartRead(platform::AsyncRead& read, void* buffer, uint32_t size, ReadListener& listener,
                 uint32_t& error);
  static bool ReadResult(platform::AsyncRead& read, uint32_t& bytes, uint32_t& error);
  // Every read still in flight ends with error (handle closed, pipe aborted, camera unplugged).
  void CancelReads(uint32_t error);
  // Ends the one read with error if it is still in flight; false when it had already ended.
  bool CancelRead(const platform::AsyncRead& read, uint32_t error);
  void Unplug();
  bool Unplugged() const;

  // Test set-up and inspection; change the faults only while no read is in flight.
  FaultScript& Faults() { return faults_; }
  void PresetRecord(std::vector<uint8_t> bytes, uint32_t lengthWord);
  // Defective pixels: stuck at wrong values in every frame and listed in the record.
  void SetDefectivePixels(std::vector<StuckPixel> pixels);
  std::vector<uint8_t> Record() const;
  std::vector<RegisterWrite> RegisterLog() const;
  void ClearRegisterLog();
  uint32_t Register(uint8_t reg) const;
  std::vector<LoggedRequest> RequestLog() const;
  // The logged vendor requests with this request number, in order.
  std::vector<LoggedRequest> VendorRequestLog(uint8_t number) const;
  void ClearRequestLog();
  uint16_t StreamMode() const;
  uint64_t ReadsStarted() const;
  uint64_t TransfersDelivered() const;
  uint16_t LinkWord() const;
  size_t PendingReads() const;
  // The frame the camera sends with its present registers, kRawFrameBytes.
  void RenderFrame(uint8_t* out) const;
  // Real time spent generating the contents of delivered transfers: the simulator's own share of a
  // frame read, which benchmarks take out of the link's and the engine's.
  uint64_t GenerationNanoseconds() const;
  // Exposure (us) and gain factor the registers stand for.
  double ProgrammedExposureUs() const;
  double ProgrammedGain() const;

 private:
  struct PendingRead {
    platform::AsyncRead* read;
    uint8_t* buffer;
    uint32_t size;
    platform::Event* done;   // set when the read ends, or
    ReadListener* listener;  // told when it ends
    uint64_t index;
  };

  bool StartReadWith(platform::AsyncRead& read, void* buffer, uint32_t size, platform::Event* done,
                     ReadListener* listener, uint32_t& error);

  platform::ControlResult Vendor(const device::VendorRequest& request, void* data,
                                 uint32_t dataSize);
  platform::ControlResult WriteRegisterLocked(uint16_t value, uint16_t index);
  platform::ControlResult ReadRecordLocked(uint16_t value, uint8_t* data, uint32_t dataSize);
  platform::ControlResult WriteRecordLocked(uint16_t value, const uint8_t* data, uint32_t dataSize);
  void SetStreamModeLocked(uint16_t mode);
  // Completes what can be completed now; returns the clock time at which to try again, or 0.
  uint64_t PumpLocked(uint64_t nowMs);
  void DeliverLocked(const PendingRead& pending, uint64_t nowMs);
  void FillTransferLocked(unsigned position, uint8_t* buffer, uint32_t size) const;
  uint64_t FramePeriodMsLocked() const;
  int LevelLocked() const;
  double ExposureUsLocked() const;
  double GainLocked() const;
  void Pump();
  void WakeAt(uint64_t atMs);
  static void Finish(const PendingRead& pending, uint32_t bytes, uint32_t error);

  Scheduler& scheduler_;
  const bool paced_;
  mutable std::mutex mutex_;
  FaultScript faults_;
  Scene scene_;
  uint8_t response_[256] = {};
  bool unplugged_ = false;

  uint16_t linkWord_ = 0;
  uint8_t challengeAnswer_[device::kHandshakeBytes] = {};
  uint16_t streamMode_ = device::kStreamStop;
  uint32_t registers_[256] = {};
  std::vector<RegisterWrite> registerLog_;
  uint64_t registerWrites_ = 0;
  std::vector<LoggedRequest> requestLog_;
  std::vector<uint8_t> record_;
  uint32_t recordLength_ = 0;
  std::vector<StuckPixel> stuck_;

  std::vector<PendingRead> pending_;
  uint64_t readsStarted_ = 0;
  uint64_t transfersDelivered_ = 0;
  uint64_t generationNs_ = 0;
  unsigned position_ = 0;
  uint64_t nextFrameDueMs_ = 0;
  uint64_t wakeScheduledMs_ = 0;
};

}  // namespace sim
