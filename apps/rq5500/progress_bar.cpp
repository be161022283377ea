/*
 * Redraws one terminal line in place and tells the platform layer whether that line is still open.
 */
#include "progress_bar.h"

#include <cstdio>

#include "platform/partial_file.h"

namespace cli {

void ShowProgress(uint32_t done, uint32_t total, const std::string& detail) {
  constexpr uint32_t kWidth = 40;
  // done may not exceed total, or the count of blanks below would wrap; 1 of 3 fills 13 of the 40
  // cells.
  const uint32_t filled = static_cast<uint32_t>(uint64_t{done} * kWidth / total);
  // Trailing blanks clear what a longer earlier detail left.
  std::printf("\r[%s%s] %u/%u %s   ", std::string(filled, '#').c_str(),
              std::string(kWidth - filled, ' ').c_str(), done, total, detail.c_str());
  std::fflush(stdout);
  platform::MarkOutputLineOpen(true);
}

void EndProgress() {
  std::printf("\n");
  platform::MarkOutputLineOpen(false);
}

}  // namespace cli
