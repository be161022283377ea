/*
 * Turns calls on a camera into commands for its slot, and reply bytes back into values. Queries go
 * through Reply and, unless the bytes themselves are the result, through Decoded; changes go
 * through Send, which asks for no reply. Error codes from the channel are dropped here, so a query
 * whose command failed yields an empty or default value.
 */
#include "simdriver/client/camera_view.h"

#include <algorithm>

namespace simdriver {
namespace {

// Decodes a reply with decode, leaving value as it was when the reply does not read.
template <typename T, typename Decode>
T Decoded(const std::vector<uint8_t>& reply, Decode decode) {
  // The result of decode is ignored: after a short reply, what was read before the bytes ran out
  // is kept.
  T value{};
  ByteReader reader(reply.data(), reply.size());
  decode(reader, value);
  return value;
}

}  // namespace

std::vector<uint8_t> CameraView::Reply(Command command, uint64_t argument) const {
  std::vector<uint8_t> reply;
  commands_.Run(command, slot_, argument, {}, &reply);
  return reply;
}

void CameraView::Send(Command command, uint64_t argument, const std::vector<uint8_t>& payload) {
  commands_.Run(command, slot_, argument, payload, nullptr);
}

sim::FaultScript CameraView::Faults() const {
  return Decoded<sim::FaultScript>(Reply(Command::kGetFaults), DecodeFaults);
}

void CameraView::SetFaults(const sim::FaultScript& faults) {
  Send(Command::kSetFaults, 0, EncodeFaults(faults));
}

void CameraView::ChangeFaults(const std::function<void(sim::FaultScript&)>& change) {
  // This takes two commands, and SetFaults replaces the whole script, so a change another caller
  // sends between them is lost.
  sim::FaultScript faults = Faults();
  change(faults);
  SetFaults(faults);
}

void CameraView::PresetRecord(const std::vector<uint8_t>& bytes, uint32_t lengthWord) {
  Send(Command::kPresetRecord, lengthWord, bytes);
}

void CameraView::SetDefectivePixels(const std::vector<sim::StuckPixel>& pixels) {
  Send(Command::kSetDefectivePixels, 0, EncodePixels(pixels));
}

std::vector<uint8_t> CameraView::Record() const { return Reply(Command::kRecord); }

std::vector<sim::RegisterWrite> CameraView::RegisterLog() const {
  return Decoded<std::vector<sim::RegisterWrite>>(Reply(Command::kRegisterLog), DecodeRegisterLog);
}

void CameraView::ClearRegisterLog() { Send(Command::kClearRegisterLog); }

uint32_t CameraView::Register(uint8_t reg) const {
  return Decoded<uint32_t>(Reply(Command::kRegister, reg),
                           [](ByteReader& reader, uint32_t& value) { return reader.Get(value); });
}

std::vector<sim::LoggedRequest> CameraView::RequestLog() const {
  return Decoded<std::vector<sim::LoggedRequest>>(Reply(Command::kRequestLog), DecodeRequestLog);
}

void CameraView::ClearRequestLog() { Send(Command::kClearRequestLog); }

CameraCounters CameraView::Counters() const {
  return Decoded<CameraCounters>(Reply(Command::kCounters), DecodeCounters);
}

void CameraView::RenderFrame(uint8_t* out) const {
  const std::vector<uint8_t> frame = Reply(Command::kRenderFrame);
  // out must have room for kRawFrameBytes. Clearing it first leaves zeros wherever the reply falls
  // short, which is everywhere after a failed command.
  std::fill(out, out + device::kRawFrameBytes, 0);
  std::copy_n(frame.begin(), std::min(frame.size(), device::kRawFrameBytes), out);
}

}  // namespace simdriver
