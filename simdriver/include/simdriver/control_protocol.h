#pragma once
// What passes between test programs and the simulated camera driver's control device: its name,
// the one control code, the command record, and the byte forms of fault scripts, logs and
// counters. Both sides are built from this file for the same machine.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "sim/camera.h"
#include "sim/fault_script.h"

namespace simdriver {

// The service the driver runs as, and the device-name table entry of its control device.
constexpr wchar_t kServiceName[] = L"rq5500sim";
constexpr wchar_t kControlDeviceName[] = L"rq5500sim-control";
constexpr wchar_t kControlDevicePath[] = L"\\\\.\\rq5500sim-control";

// Every command goes through one buffered control code of the unknown device type.
constexpr uint32_t kCommandIoctl = (0x22u << 16) | (0x900u << 2);

enum class Command : uint32_t {
  // Detaches every camera, then puts the driver's time on the system clock (argument 0) or on a
  // clock that moves only when told (argument = its start time in ms).
  kReset = 1,
  kAttach,  // argument: 1 for a paced camera
  kDetach,
  kSettle,        // reply: NextAction
  kAdvanceClock,  // argument: the time to move to (ms)
  kGetFaults,     // reply: the camera's fault script
  kSetFaults,     // payload: a fault script
  kCounters,      // reply: CameraCounters
  kRegisterLog,   // reply: RegisterWrite list
  kClearRegisterLog,
  kRequestLog,  // reply: LoggedRequest list
  kClearRequestLog,
  kRegister,            // argument: register number; reply: u32
  kRecord,              // reply: the stored record
  kPresetRecord,        // argument: length word; payload: record bytes
  kSetDefectivePixels,  // payload: StuckPixel list
  kRenderFrame,         // reply: the frame the camera sends now
  kOpenHandles,         // reply: u32 handles open on camera devices
};

// Every command starts with this record; a payload may follow.
struct CommandHeader {
  uint32_t command;
  uint32_t slot;
  uint64_t argument;
};
constexpr size_t kCommandHeaderBytes = 16;

// Every reply starts with the byte count of its body. When the caller's buffer cannot hold the
// body, the reply is that count alone, and the caller asks again with room for it.
constexpr size_t kReplySizeBytes = 4;

struct NextAction {
  bool pending;
  uint64_t atMs;
};

struct CameraCounters {
  uint16_t streamMode;
  uint16_t linkWord;
  uint64_t pendingReads;
  uint64_t readsStarted;
  uint64_t transfersDelivered;
  uint64_t generationNs;
  double exposureUs;
  double gain;
};

// Appends little fixed-size values to a byte string.
class ByteWriter {
 public:
  template <typename T>
  void Put(const T& value) {
    static_assert(std::is_arithmetic<T>::value, "plain numbers only");
    PutBytes(reinterpret_cast<const uint8_t*>(&value), sizeof value);
  }
  void PutBytes(const uint8_t* data, size_t size);
  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// Takes them back in the same order; once a read runs past the end every later one fails too.
class ByteReader {
 public:
  ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  template <typename T>
  bool Get(T& value) {
    static_assert(std::is_arithmetic<T>::value, "plain numbers only");
    if (!ok_ || size_ - at_ < sizeof value) {
      ok_ = false;
      return false;
    }
    std::memcpy(&value, data_ + at_, sizeof value);
    at_ += sizeof value;
    return true;
  }
  size_t Remaining() const { return ok_ ? size_ - at_ : 0; }
  const uint8_t* Here() const { return data_ + at_; }
  bool Ok() const { return ok_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
  bool ok_ = true;
};

std::vector<uint8_t> EncodeCommand(Command command, unsigned slot, uint64_t argument,
                                   const std::vector<uint8_t>& payload = {});
bool DecodeCommandHeader(ByteReader& reader, CommandHeader& header);

std::vector<uint8_t> EncodeFaults(const sim::FaultScript& faults);
bool DecodeFaults(ByteReader& reader, sim::FaultScript& faults);
std::vector<uint8_t> EncodeCounters(const CameraCounters& counters);
bool DecodeCounters(ByteReader& reader, CameraCounters& counters);
std::vector<uint8_t> EncodeRegisterLog(const std::vector<sim::RegisterWrite>& log);
bool DecodeRegisterLog(ByteReader& reader, std::vector<sim::RegisterWrite>& log);
std::vector<uint8_t> EncodeRequestLog(const std::vector<sim::LoggedRequest>& log);
bool DecodeRequestLog(ByteReader& reader, std::vector<sim::LoggedRequest>& log);
std::vector<uint8_t> EncodePixels(const std::vector<sim::StuckPixel>& pixels);
bool DecodePixels(ByteReader& reader, std::vector<sim::StuckPixel>& pixels);
std::vector<uint8_t> EncodeNextAction(const NextAction& next);
bool DecodeNextAction(ByteReader& reader, NextAction& next);

}  // namespace simdriver
