// Fuzz target: the string table load on arbitrary resource bytes must neither crash nor read
// outside them.

#include <cstddef>
#include <cstdint>

#include "mui/mui_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MuiTables tables;
  MuiBuildTables(data, size, 0x0407, tables);
  return 0;
}
