/*
 * Passes one recording object to the slot-order check as each of four control interfaces, with a
 * lambda that reports the method it last recorded, and then counts the calls it kept. A second
 * test needs no object: it compares the listed identifiers with the null GUID and with one
 * another.
 */
#include <gtest/gtest.h>

#include <vector>

#include "rq5500/rq5500_interfaces.h"
#include "rq5500/rq5500_page_ids.h"
#include "slot_order.h"
#include "test_support/recording_vexlo.h"

namespace {

using testing_support::ExpectSlotOrder;
using testing_support::RecordingVexlo;

TEST(ControlInterfaces, EverySlotReachesTheMethodOfItsNumber) {
  RecordingVexlo vexlo;
  const auto lastMethod = [&] { return vexlo.LastMethod(); };
  ExpectSlotOrder<IVexlo>(&vexlo, lastMethod);
  ExpectSlotOrder<IVexloInternal>(&vexlo, lastMethod);
  ExpectSlotOrder<IVexloSerialNumber>(&vexlo, lastMethod);
  ExpectSlotOrder<IVexloInstance>(&vexlo, lastMethod);
  // The recorder keeps its calls across all four checks, so a missing or extra call changes the
  // total of 77.
  EXPECT_EQ(vexlo.calls.size(), 71u + 4u + 1u + 1u);
}

TEST(ControlInterfaces, FixedIdentifiersAreDistinct) {
  const std::vector<const GUID*> ids = {&CLSID_RQ5500,
                                        &IID_IVexlo,
                                        &IID_IVexloInternal,
                                        &IID_IVexloSerialNumber,
                                        &IID_IVexloInstance,
                                        &CLSID_RQ5500SizePage,
                                        &CLSID_RQ5500HistogramPage,
                                        &CLSID_RQ5500ExposurePage,
                                        &CLSID_RQ5500MiscPage,
                                        &CLSID_RQ5500ROIPage};
  for (size_t a = 0; a < ids.size(); ++a) {
    EXPECT_FALSE(IsEqualGUID(*ids[a], GUID_NULL)) << a;
    // Starting at a + 1 compares each pair once and no identifier with itself.
    for (size_t b = a + 1; b < ids.size(); ++b)
      EXPECT_FALSE(IsEqualGUID(*ids[a], *ids[b])) << a << b;
  }
}

}  // namespace
