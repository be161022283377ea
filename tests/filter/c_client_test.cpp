/*
 * Hands a recording double to the C client and compares the log of calls it received, so a call
 * landing in the wrong table slot or with altered arguments shows up.
 */
#include "c_client.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support/recording_vexlo.h"

namespace {

TEST(ControlInterfacesFromC, CallsReachTheirMethodsWithTheirArguments) {
  testing_support::RecordingVexlo vexlo;
  EXPECT_EQ(CallThroughVtables(&vexlo), 0) << "the line of the C check that failed";
  // Order counts, and an extra or missing call fails too; pointers appear only as "ptr", so their
  // values go unchecked here.
  const std::vector<std::string> expected = {
      "SetSize 1360 1024",
      "RequestHistogram ptr ptr",
      "SetExposureCallback ptr ptr",
      "SetAutoExposureTarget 200",
      "SetAERect {10,20,300,400}",
      "SetVignettingAmount -0.25",
      "SetExposureTime 60000000",
      "SetExposureGain 500",
      "SetLevelRange ptr ptr",
      "GetMaxFrameRate",
      "GetResolutionCount",
      "SetAutoExposureLimits 1000 250",
      "QueryInterface",
      "GetNominalFrameRate",
      "Release",
      "QueryInterface",
      "GetSerialNumber ptr",
      "Release",
      "QueryInterface",
      "SetInstance \"vexlo-3-7141\"",
      "Release",
  };
  EXPECT_EQ(vexlo.calls, expected);
  // The three QueryInterface entries are matched by three Release entries, leaving one reference.
  EXPECT_EQ(vexlo.references, 1u);
}

}  // namespace
