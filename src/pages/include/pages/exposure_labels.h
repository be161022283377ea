#pragma once
// The Exposure page's value texts: the exposure time in milliseconds (on the exposure-time button
// and in the Exposure Time dialog's edit) and the gain as a factor. The target and the vignetting
// positions show as plain decimals (DecimalText).

#include <cstdint>
#include <string>

namespace pages {

// "110.000ms" for 110000 us.
std::wstring ExposureTimeLabel(uint32_t timeUs);
// "110.000" for 110000 us: what the dialog's edit shows and reads back.
std::wstring ExposureEditText(uint32_t timeUs);
// "1.00" for gain 100.
std::wstring GainLabel(uint16_t gain);

}  // namespace pages
