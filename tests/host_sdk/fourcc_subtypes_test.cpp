// The FourCC subtypes the system's headers lack follow the rule of those they have, and Y800 is
// the GUID capture programs look for.
#include "system/fourcc_subtypes.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <mmsystem.h>  // MAKEFOURCC
#endif

namespace {

TEST(FourCcSubtypes, TheRuleMakesTheSystemsOwnFourCcIdentifiers) {
  // The video major type is itself the FourCC GUID of "vids".
  EXPECT_EQ(FourCcSubtype(FourCc('v', 'i', 'd', 's')), MEDIATYPE_Video);
#ifdef _WIN32
  EXPECT_EQ(FourCcSubtype(FourCc('Y', 'U', 'Y', '2')), MEDIASUBTYPE_YUY2);
  EXPECT_EQ(FourCcSubtype(FourCc('Y', 'V', '1', '2')), MEDIASUBTYPE_YV12);
  EXPECT_EQ(FourCc('Y', '8', '0', '0'), static_cast<DWORD>(MAKEFOURCC('Y', '8', '0', '0')));
#endif
}

TEST(FourCcSubtypes, Y800) {
  EXPECT_EQ(kFourCcY800, 0x30303859u);
  const GUID expected = {
      0x30303859, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
  EXPECT_EQ(MEDIASUBTYPE_Y800, expected);
}

}  // namespace
