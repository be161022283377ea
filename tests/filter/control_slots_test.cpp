// The real filter and pin called by slot number, as a C client calls them: each slot of each
// control interface they hand out reaches the method of its number (the filter's control seam tells
// the test which one ran), and each object answers exactly its own interfaces.
#include <gtest/gtest.h>

#include "control_fixture.h"
#include "filter/control_trace.h"
#include "slot_order.h"

namespace filter_test {
namespace {

using testing_support::ExpectSlotOrder;

// The method that last ran on the calling thread: one store to the thread's own variable per call,
// no lock and nothing shared.
thread_local const char* t_lastControlMethod = "";
void RecordControlMethod(const char* method) { t_lastControlMethod = method; }
std::string MethodThatRan() { return t_lastControlMethod; }

using ControlSlotsTest = ControlTest;

TEST_P(ControlSlotsTest, EverySlotReachesTheMethodOfItsNumber) {
  const filter::ScopedControlMethodHook hook(RecordControlMethod);
  Attach();  // GetSerialNumber opens it
  ExpectSlotOrder<IVexlo>(Vexlo(), MethodThatRan);
  ExpectSlotOrder<IVexloInternal>(Internal(), MethodThatRan);
  ExpectSlotOrder<IVexloSerialNumber>(SerialNumber(), MethodThatRan);
  if (GetParam() == ControlObject::kFilter) {
    ExpectSlotOrder<IVexloInstance>(Query<IVexloInstance>(IID_IVexloInstance), MethodThatRan);
  }
}

TEST_P(ControlSlotsTest, EachObjectAnswersItsOwnControlInterfaces) {
  const bool filter = GetParam() == ControlObject::kFilter;
  const std::pair<const IID*, bool> interfaces[] = {
      {&IID_IVexlo, true},
      {&IID_IVexloInternal, true},
      {&IID_IVexloSerialNumber, true},
      {&IID_IAMVideoProcAmp, true},
      {&IID_IVexloInstance, filter},
      {&IID_IAMFilterMiscFlags, filter},
  };
  for (const auto& [iid, answered] : interfaces) {
    void* found = nullptr;
    EXPECT_EQ(Object()->QueryInterface(*iid, &found), answered ? S_OK : E_NOINTERFACE);
    if (found != nullptr) {
      // COM identity: the interface leads back to the object it came from.
      IUnknown* identity = nullptr;
      ASSERT_EQ(static_cast<IUnknown*>(found)->QueryInterface(IID_IUnknown,
                                                              reinterpret_cast<void**>(&identity)),
                S_OK);
      IUnknown* expected = nullptr;
      ASSERT_EQ(Object()->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&expected)), S_OK);
      EXPECT_EQ(identity, expected);
      identity->Release();
      expected->Release();
      static_cast<IUnknown*>(found)->Release();
    }
    EXPECT_EQ(Object()->QueryInterface(*iid, nullptr), E_POINTER);
  }
}

RQ_OVER_FILTER_AND_PIN(ControlSlotsTest);

}  // namespace
}  // namespace filter_test
