/*
 * Checks which devices the link finds and which paths it opens. RecordingDriver stands between the
 * link and the bus: it passes each call on and notes the path of each open. The fixture installs
 * it as the device driver, so a test attaches cameras, selects an instance and opens the link,
 * then compares the noted paths with those expected. Detaching and attaching between calls shows
 * that the search sees the current cameras.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "device/device_names.h"
#include "link_fixture.h"

namespace device {
namespace {

// Forwards to the bus and keeps the paths that were opened.
class RecordingDriver final : public platform::DeviceDriver {
 public:
  explicit RecordingDriver(platform::DeviceDriver& inner) : inner_(inner) {}
  bool DeviceNamePresent(const std::wstring& name) override {
    return inner_.DeviceNamePresent(name);
  }
  platform::DeviceHandle Open(const std::wstring& path, uint32_t& error) override {
    // Noted before the open is tried, so refused attempts are in the list too.
    opened.push_back(path);
    return inner_.Open(path, error);
  }
  platform::ControlResult Control(platform::DeviceHandle d, uint32_t code, const void* in,
                                  uint32_t inSize, void* data, uint32_t size) override {
    return inner_.Control(d, code, in, inSize, data, size);
  }
  bool StartRead(platform::DeviceHandle d, platform::AsyncRead& read, void* buffer, uint32_t size,
                 platform::Event& done, uint32_t& error) override {
    return inner_.StartRead(d, read, buffer, size, done, error);
  }
  bool ReadResult(platform::DeviceHandle d, platform::AsyncRead& read, uint32_t& bytes,
                  uint32_t& error) override {
    return inner_.ReadResult(d, read, bytes, error);
  }
  void Close(platform::DeviceHandle d) override { inner_.Close(d); }

  std::vector<std::wstring> opened;

 private:
  platform::DeviceDriver& inner_;
};

class DiscoveryTest : public LinkTest {
 protected:
  // bus_ belongs to the base class and therefore exists before recorder_ is built on its driver.
  DiscoveryTest() : recorder_(bus_->Driver()) { InstallDeviceDriver(&recorder_); }
  RecordingDriver recorder_;
};

TEST_F(DiscoveryTest, NamesAndPaths) {
  EXPECT_EQ(DeviceName(3, 0x7141), L"vexlo-3-7141");
  EXPECT_EQ(DevicePath(15, 0x7141), L"\\\\.\\vexlo-15-7141");
  // The second number is padded to four lower-case hexadecimal digits, so 0x00ab gives 00ab.
  EXPECT_EQ(DeviceName(2, 0x00ab), L"vexlo-2-00ab");
}

TEST_F(DiscoveryTest, CamerasAtInstancesOneAndThree) {
  uint16_t instances[16] = {};
  EXPECT_EQ(GetDeviceInstance(instances), 0);
  EXPECT_EQ(IsDevicePresent(), 0);
  Attach(1);
  Attach(3);
  EXPECT_EQ(GetDeviceInstance(instances), 2);
  EXPECT_EQ(instances[0], 1);
  EXPECT_EQ(instances[1], 3);
  EXPECT_EQ(IsDevicePresent(), 1);
  Detach(1);
  // The list is filled from the front without gaps: with camera 1 gone, instance 3 moves from
  // index 1 to index 0.
  EXPECT_EQ(GetDeviceInstance(instances), 1);
  EXPECT_EQ(instances[0], 3);
}

struct ChoiceCase {
  const wchar_t* instanceString;
  std::vector<unsigned> attached;
  std::vector<std::wstring> expectedOpens;  // the last one succeeds
};
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.attached.size() << " cameras"; }

class InstanceChoiceTest : public DiscoveryTest,
                           public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(InstanceChoiceTest, OpensThePreferredInstanceOrFallsBack) {
  const ChoiceCase& c = GetParam();
  for (unsigned slot : c.attached) Attach(slot);
  auto link = MakeLink();
  link->SelectInstance(c.instanceString);
  link->Open();
  EXPECT_TRUE(link->IsOpen());
  EXPECT_EQ(recorder_.opened, c.expectedOpens);
}

// A selected instance is tried even when no camera is attached there: vexlo-5-7141 with cameras 4
// and 6 opens 5 first, fails, then takes 4. The string vexlo-3-1234 carries another second number,
// so instance 3 is not tried although it is attached.
INSTANTIATE_TEST_SUITE_P(
    Choices, InstanceChoiceTest,
    ::testing::Values(
        ChoiceCase{nullptr, {1, 3}, {L"\\\\.\\vexlo-1-7141"}},
        ChoiceCase{L"", {1, 3}, {L"\\\\.\\vexlo-1-7141"}},
        ChoiceCase{L"vexlo-3-7141", {1, 3}, {L"\\\\.\\vexlo-3-7141"}},
        ChoiceCase{L"vexlo-3-1234", {1, 3}, {L"\\\\.\\vexlo-1-7141"}},
        ChoiceCase{L"garbage", {1, 3}, {L"\\\\.\\vexlo-1-7141"}},
        // Whatever follows the two numbers is not read.
        ChoiceCase{L"vexlo-3-7141 \u00e9\u4e2d", {1, 3}, {L"\\\\.\\vexlo-3-7141"}},
        ChoiceCase{
            L"vexlo-3-7141/a tail that makes the string 84 characters long, more than any name has",
            {1, 3},
            {L"\\\\.\\vexlo-3-7141"}},
        ChoiceCase{L"vexlo-20-7141", {2}, {L"\\\\.\\vexlo-20-7141", L"\\\\.\\vexlo-2-7141"}},
        ChoiceCase{L"vexlo-5-7141", {4, 6}, {L"\\\\.\\vexlo-5-7141", L"\\\\.\\vexlo-4-7141"}}),
    [](const ::testing::TestParamInfo<ChoiceCase>& param) {
      // Test names may hold only letters, digits and underscores, which rules out the instance
      // strings, so the index serves as the name.
      return "Case" + std::to_string(param.index);
    });

TEST_F(DiscoveryTest, AnInstanceHeldByAnotherProgramIsSkipped) {
  Attach(0);
  Attach(2);
  if (!bus_->HoldElsewhere(0)) {
    GTEST_SKIP() << "this driver cannot refuse an open: under Wine an open completes before the "
                    "driver sees it";
  }
  auto link = MakeLink();
  link->SelectInstance(L"vexlo-0-7141");
  link->Open();
  EXPECT_TRUE(link->IsOpen());
  EXPECT_EQ(recorder_.opened.back(), L"\\\\.\\vexlo-2-7141");
}

TEST_F(DiscoveryTest, ACameraReattachedAtAnotherSlotIsFoundAgain) {
  Attach(0);
  auto link = MakeLink();
  link->Open();
  ASSERT_TRUE(link->IsOpen());
  link->Close();
  Detach(0);
  Attach(7);
  link->Open();
  EXPECT_TRUE(link->IsOpen());
  // The list still starts with the path from the first open, so the last entry is the one to
  // check.
  EXPECT_EQ(recorder_.opened.back(), L"\\\\.\\vexlo-7-7141");
}

}  // namespace
}  // namespace device
