#pragma once
// The camera's table of defective pixels, stored bzip2-compressed in its device record.

#include <cstddef>
#include <cstdint>

#include "imaging/fault_pixel.h"

// Decompresses and decodes the table of the device record in block (size bytes), whose compressed
// part ends at tableEnd. Fills out (room for kMaxFaultPixels) and count; false for a table that is
// damaged, does not fit the buffer or does not add up, in which case count is unchanged (out
// may have been written).
bool DecodeFaultTable(const uint8_t* block, uint32_t tableEnd, size_t size,
                      imaging::FaultPixel* out, int32_t& count);

// Row by row, left to right: ascending y, then ascending x.
void SortFaultPixels(imaging::FaultPixel* pixels, int32_t count);
