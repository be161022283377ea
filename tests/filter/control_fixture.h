#pragma once
// The capture filter's control interfaces as a client gets them: queried from the filter or from
// its output pin, as the test's parameter says, so that a suite run over both objects shows that
// they answer alike. Interfaces a test queries are released before the filter goes. Also the
// camera set-ups these tests share: a known serial number and the factory setting.

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "filter_fixture.h"
#include "platform/settings_backend.h"
#include "rq5500/rq5500_interfaces.h"
#include "sim/device_record_image.h"

namespace filter_test {

enum class ControlObject { kFilter, kPin };

inline const char* NameOf(ControlObject object) {
  return object == ControlObject::kFilter ? "Filter" : "Pin";
}
inline void PrintTo(ControlObject object, std::ostream* os) { *os << NameOf(object); }
inline std::string ControlObjectName(const ::testing::TestParamInfo<ControlObject>& info) {
  return NameOf(info.param);
}

// Instantiates a suite of ControlTest cases once for the filter and once for its pin.
#define RQ_OVER_FILTER_AND_PIN(Suite)                                                      \
  INSTANTIATE_TEST_SUITE_P(BothObjects, Suite,                                             \
                           ::testing::Values(ControlObject::kFilter, ControlObject::kPin), \
                           ControlObjectName)

// A serial-number record as the camera stores it: "QV", a time, 17 hex digits and a NUL.
constexpr char kStoredSerial[32] = "QV1101010000000123456789ABCDEF0";

// Gives the camera a device record that carries serial, so that the engine reads it as it is.
inline void StoreSerial(sim::Camera& camera, const char (&serial)[32]) {
  std::vector<uint8_t> record = sim::BuildDeviceRecord({});
  const uint32_t offset = sim::RecordLengthWord(record);
  ASSERT_GE(record.size(), offset + sizeof serial);
  std::memcpy(record.data() + offset, serial, sizeof serial);
  camera.PresetRecord(record, offset);
}

class ControlTest : public FilterTest, public ::testing::WithParamInterface<ControlObject> {
 protected:
  ControlTest() = default;
  explicit ControlTest(bool manualTime) : FilterTest(manualTime) {}

  void SetUp() override { FilterTest::SetUp(); }
  void TearDown() override {
    for (IUnknown* held : held_) held->Release();
    held_.clear();
    FilterTest::TearDown();
  }

  // The object the test talks to, as an application holds it.
  IUnknown* Object() {
    if (filter_ == nullptr) MakeFilter();
    if (GetParam() == ControlObject::kFilter) return static_cast<IBaseFilter*>(filter_);
    return static_cast<IPin*>(filter_->Pin());
  }
  // The object's interface; a failed assertion and null when it has none.
  template <typename Interface>
  Interface* Query(REFIID iid) {
    void* found = nullptr;
    EXPECT_EQ(Object()->QueryInterface(iid, &found), S_OK);
    if (found != nullptr) held_.push_back(static_cast<Interface*>(found));
    return static_cast<Interface*>(found);
  }
  IVexlo* Vexlo() { return Query<IVexlo>(IID_IVexlo); }
  IVexloInternal* Internal() { return Query<IVexloInternal>(IID_IVexloInternal); }
  IVexloSerialNumber* SerialNumber() { return Query<IVexloSerialNumber>(IID_IVexloSerialNumber); }
  IAMVideoProcAmp* ProcAmp() { return Query<IAMVideoProcAmp>(IID_IAMVideoProcAmp); }

  // "Factory" as a 32-bit value, for the filters made afterwards.
  void StoreFactoryMode(uint32_t mode) {
    const platform::UserKey key =
        platform::OpenUserKey(places_.factoryKeyPath, platform::KeyAccess::kFull);
    EXPECT_TRUE(platform::SetUserDword(key, L"Factory", mode));
    platform::CloseUserKey(key);
  }

 private:
  std::vector<IUnknown*> held_;
};

}  // namespace filter_test
