/*
 * Defines the byte layouts of commands and replies as pairs of encode and decode functions over
 * ByteWriter and ByteReader. Fields carry no tags, so a value is known only by its position and
 * width, and both functions of a pair must change together. Maps and lists start with a 32-bit
 * element count. Decoders return false when the bytes run out, possibly with part of the result
 * filled in, and do not object to bytes left over.
 */
#include "simdriver/control_protocol.h"

#include <map>

namespace simdriver {
namespace {

// A new field of the fault script must be carried by EncodeFaults and DecodeFaults below.
static_assert(sizeof(sim::FaultScript) == 5 * sizeof(std::map<int, int>) + 48,
              "every fault script field is encoded");

// Writes the count, then each key followed by its value in key order. Two entries with 4-byte keys
// and values take 4 + 2 * 8 = 20 bytes.
template <typename K, typename V>
void PutMap(ByteWriter& writer, const std::map<K, V>& map) {
  writer.Put(static_cast<uint32_t>(map.size()));
  for (const auto& entry : map) {
    writer.Put(entry.first);
    writer.Put(entry.second);
  }
}

template <typename K, typename V>
bool GetMap(ByteReader& reader, std::map<K, V>& map) {
  uint32_t count = 0;
  if (!reader.Get(count)) return false;
  map.clear();
  // Nothing is reserved from count, so one larger than the data supports simply ends at the first
  // read that fails. Entries read until then stay in map, and a repeated key keeps its last value.
  for (uint32_t i = 0; i < count; ++i) {
    K key{};
    V value{};
    if (!reader.Get(key) || !reader.Get(value)) return false;
    map[key] = value;
  }
  return true;
}

// A list whose elements are written field by field by put, read back by get.
template <typename T, typename Put>
std::vector<uint8_t> EncodeList(const std::vector<T>& items, Put put) {
  ByteWriter writer;
  writer.Put(static_cast<uint32_t>(items.size()));
  for (const T& item : items) put(writer, item);
  return writer.Bytes();
}

// Reads what EncodeList wrote; get must take the same fields in the same order as put. On failure,
// items holds the elements completed before the bytes ran out.
template <typename T, typename Get>
bool DecodeList(ByteReader& reader, std::vector<T>& items, Get get) {
  uint32_t count = 0;
  if (!reader.Get(count)) return false;
  items.clear();
  for (uint32_t i = 0; i < count; ++i) {
    T item{};
    if (!get(reader, item)) return false;
    items.push_back(item);
  }
  return true;
}

}  // namespace

void ByteWriter::PutBytes(const uint8_t* data, size_t size) {
  bytes_.insert(bytes_.end(), data, data + size);
}

std::vector<uint8_t> EncodeCommand(Command command, unsigned slot, uint64_t argument,
                                   const std::vector<uint8_t>& payload) {
  // The header comes to 4 + 4 + 8 = 16 bytes, matching kCommandHeaderBytes. The payload follows
  // without a count, so its length is whatever remains of the record.
  ByteWriter writer;
  writer.Put(static_cast<uint32_t>(command));
  writer.Put(static_cast<uint32_t>(slot));
  writer.Put(argument);
  writer.PutBytes(payload.data(), payload.size());
  return writer.Bytes();
}

bool DecodeCommandHeader(ByteReader& reader, CommandHeader& header) {
  // Leaves the reader at the first payload byte, which Execute's callees then read from.
  return reader.Get(header.command) && reader.Get(header.slot) && reader.Get(header.argument);
}

std::vector<uint8_t> EncodeFaults(const sim::FaultScript& faults) {
  ByteWriter writer;
  writer.Put(faults.silentUntilMs);
  PutMap(writer, faults.transferBytes);
  PutMap(writer, faults.readStartErrors);
  PutMap(writer, faults.readCompletionErrors);
  writer.Put(faults.announceFailsUntilMs);
  writer.Put(faults.announceAnswerByte);
  writer.Put(faults.driverState);
  // The flag travels as a whole byte, 0 or 1, and DecodeFaults takes any nonzero byte as true, so
  // no arbitrary byte is ever copied into a bool.
  writer.Put(static_cast<uint8_t>(faults.wrongHandshakeAnswer ? 1 : 0));
  writer.Put(faults.rejectRegisterWriteAt);
  writer.Put(faults.detachAfterTransfers);
  PutMap(writer, faults.failingControlCodes);
  PutMap(writer, faults.failingVendorRequests);
  return writer.Bytes();
}

bool DecodeFaults(ByteReader& reader, sim::FaultScript& faults) {
  uint8_t wrongAnswer = 0;
  // The && chain reads strictly from left to right and must list the fields in EncodeFaults'
  // order. It stops at the first failure, leaving earlier fields overwritten, so callers that must
  // not lose a script decode into a separate one.
  const bool ok =
      reader.Get(faults.silentUntilMs) && GetMap(reader, faults.transferBytes) &&
      GetMap(reader, faults.readStartErrors) && GetMap(reader, faults.readCompletionErrors) &&
      reader.Get(faults.announceFailsUntilMs) && reader.Get(faults.announceAnswerByte) &&
      reader.Get(faults.driverState) && reader.Get(wrongAnswer) &&
      reader.Get(faults.rejectRegisterWriteAt) && reader.Get(faults.detachAfterTransfers) &&
      GetMap(reader, faults.failingControlCodes) && GetMap(reader, faults.failingVendorRequests);
  faults.wrongHandshakeAnswer = wrongAnswer != 0;
  return ok;
}

std::vector<uint8_t> EncodeCounters(const CameraCounters& counters) {
  // Writing field by field gives 2 + 2 + 4 * 8 + 2 * 8 = 52 bytes, free of any padding the struct
  // has after linkWord.
  ByteWriter writer;
  writer.Put(counters.streamMode);
  writer.Put(counters.linkWord);
  writer.Put(counters.pendingReads);
  writer.Put(counters.readsStarted);
  writer.Put(counters.transfersDelivered);
  writer.Put(counters.generationNs);
  writer.Put(counters.exposureUs);
  writer.Put(counters.gain);
  return writer.Bytes();
}

bool DecodeCounters(ByteReader& reader, CameraCounters& counters) {
  return reader.Get(counters.streamMode) && reader.Get(counters.linkWord) &&
         reader.Get(counters.pendingReads) && reader.Get(counters.readsStarted) &&
         reader.Get(counters.transfersDelivered) && reader.Get(counters.generationNs) &&
         reader.Get(counters.exposureUs) && reader.Get(counters.gain);
}

std::vector<uint8_t> EncodeRegisterLog(const std::vector<sim::RegisterWrite>& log) {
  return EncodeList(log, [](ByteWriter& writer, const sim::RegisterWrite& write) {
    writer.Put(write.reg);
    writer.Put(write.data);
  });
}

bool DecodeRegisterLog(ByteReader& reader, std::vector<sim::RegisterWrite>& log) {
  return DecodeList(reader, log, [](ByteReader& in, sim::RegisterWrite& write) {
    return in.Get(write.reg) && in.Get(write.data);
  });
}

std::vector<uint8_t> EncodeRequestLog(const std::vector<sim::LoggedRequest>& log) {
  // The nested vendor fields are written in line between code and dataSize, and DecodeRequestLog
  // expects them there.
  return EncodeList(log, [](ByteWriter& writer, const sim::LoggedRequest& request) {
    writer.Put(request.code);
    writer.Put(request.vendor.direction);
    writer.Put(request.vendor.number);
    writer.Put(request.vendor.value);
    writer.Put(request.vendor.index);
    writer.Put(request.dataSize);
  });
}

bool DecodeRequestLog(ByteReader& reader, std::vector<sim::LoggedRequest>& log) {
  return DecodeList(reader, log, [](ByteReader& in, sim::LoggedRequest& request) {
    return in.Get(request.code) && in.Get(request.vendor.direction) &&
           in.Get(request.vendor.number) && in.Get(request.vendor.value) &&
           in.Get(request.vendor.index) && in.Get(request.dataSize);
  });
}

std::vector<uint8_t> EncodePixels(const std::vector<sim::StuckPixel>& pixels) {
  return EncodeList(pixels, [](ByteWriter& writer, const sim::StuckPixel& pixel) {
    writer.Put(pixel.x);
    writer.Put(pixel.y);
  });
}

bool DecodePixels(ByteReader& reader, std::vector<sim::StuckPixel>& pixels) {
  return DecodeList(reader, pixels, [](ByteReader& in, sim::StuckPixel& pixel) {
    return in.Get(pixel.x) && in.Get(pixel.y);
  });
}

std::vector<uint8_t> EncodeNextAction(const NextAction& next) {
  ByteWriter writer;
  // The reply is 9 bytes, one for the flag and eight for the time. The time is sent even when
  // nothing is pending, so the length does not vary.
  writer.Put(static_cast<uint8_t>(next.pending ? 1 : 0));
  writer.Put(next.atMs);
  return writer.Bytes();
}

bool DecodeNextAction(ByteReader& reader, NextAction& next) {
  uint8_t pending = 0;
  const bool ok = reader.Get(pending) && reader.Get(next.atMs);
  // This is set even when the read failed, so the return value has to be checked before next is
  // used.
  next.pending = pending != 0;
  return ok;
}

}  // namespace simdriver
