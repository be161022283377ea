#pragma once
// The device record each camera stores: the offset L of the serial-number record (u32), the tag
// '2', the decompressed size of the fault-pixel table (u32), the table as one bzip2 stream, and at
// L the 32-byte serial-number record. It comes from the device and is trusted in nothing.

#include <cstddef>
#include <cstdint>

#include "engine/serial_number.h"
#include "imaging/fault_pixel.h"

// The buffer the engine reads the record into.
constexpr size_t kDeviceRecordBufferSize = 8192;

// Sends a whole record back to the camera; true when the camera accepted all of it.
using RecordWriter = bool (*)(const uint8_t* data, size_t length, void* argument);

struct DeviceRecord {
  imaging::FaultPixel faultPixels[imaging::kMaxFaultPixels];
  int32_t faultPixelCount = -1;  // -1: no table
  char serialNumber[kSerialNumberSize] = {};
  bool serialValid = false;  // serialNumber may be handed out
};

// Takes the fault-pixel table (sorted) and the serial number from the record in block, whose buffer
// holds size bytes. A record with a table but no valid serial number gets a new one, written back
// through write; the number counts as valid only once the camera has it.
void LoadRecord(DeviceRecord& record, const uint8_t* block, size_t size, RecordWriter write,
                void* writeArgument);
