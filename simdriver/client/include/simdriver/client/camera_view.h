#pragma once
// One simulated camera as a test sees it through the control device's commands, whether the
// camera is in the driver or in the test's own process: the set-up and inspection the simulated
// camera offers, each a command. Fault scripts are copied both ways, so a test changes them
// through ChangeFaults.

#include <cstdint>
#include <functional>
#include <vector>

#include "sim/camera.h"
#include "simdriver/command_channel.h"

namespace simdriver {

class CameraView {
 public:
  CameraView(CommandChannel& commands, unsigned slot) : commands_(commands), slot_(slot) {}

  unsigned Slot() const { return slot_; }
  sim::FaultScript Faults() const;
  void SetFaults(const sim::FaultScript& faults);
  // Reads the camera's script, lets change edit it, and gives it back.
  void ChangeFaults(const std::function<void(sim::FaultScript&)>& change);

  void PresetRecord(const std::vector<uint8_t>& bytes, uint32_t lengthWord);
  void SetDefectivePixels(const std::vector<sim::StuckPixel>& pixels);
  std::vector<uint8_t> Record() const;
  std::vector<sim::RegisterWrite> RegisterLog() const;
  void ClearRegisterLog();
  uint32_t Register(uint8_t reg) const;
  std::vector<sim::LoggedRequest> RequestLog() const;
  std::vector<sim::LoggedRequest> VendorRequestLog(uint8_t number) const {
    return sim::VendorRequests(RequestLog(), number);
  }
  void ClearRequestLog();
  CameraCounters Counters() const;
  uint16_t StreamMode() const { return Counters().streamMode; }
  uint16_t LinkWord() const { return Counters().linkWord; }
  size_t PendingReads() const { return static_cast<size_t>(Counters().pendingReads); }
  uint64_t ReadsStarted() const { return Counters().readsStarted; }
  uint64_t TransfersDelivered() const { return Counters().transfersDelivered; }
  uint64_t GenerationNanoseconds() const { return Counters().generationNs; }
  double ProgrammedExposureUs() const { return Counters().exposureUs; }
  double ProgrammedGain() const { return Counters().gain; }
  // The frame the camera sends with its present registers, kRawFrameBytes.
  void RenderFrame(uint8_t* out) const;

 private:
  std::vector<uint8_t> Reply(Command command, uint64_t argument = 0) const;
  void Send(Command command, uint64_t argument = 0, const std::vector<uint8_t>& payload = {});

  CommandChannel& commands_;
  unsigned slot_;
};

}  // namespace simdriver
