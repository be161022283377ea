#pragma once
// A one-line progress bar for terminals, redrawn in place.

#include <cstdint>
#include <string>

namespace cli {

// Draws "[####    ] done/total detail"; total must be positive.
void ShowProgress(uint32_t done, uint32_t total, const std::string& detail = "");
// Ends the bar's line.
void EndProgress();

}  // namespace cli
