/*
 * Runs the camera's open and close sequence against a simulated camera and checks the requests
 * that camera logged, the handles left open and the events left alive. Faults are scripted on the
 * camera after it is attached and before the link opens, so each one hits a chosen step of Open.
 * Retry timing is read from the fixture's manual clock. Tests that swap the installed device
 * driver put the bus driver back before they end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "device/device_names.h"
#include "link_fixture.h"
#include "platform/device_driver.h"
#include "platform/event.h"

namespace device {
namespace {

// One way to make Open fail. The name becomes part of the generated test's name, so it must be
// unique and hold only letters, digits and underscores; the function edits the camera's fault
// script before the first Open.
struct OpenFailure {
  const char* name;
  std::function<void(sim::FaultScript&)> fault;
};
void PrintTo(const OpenFailure& c, std::ostream* os) { *os << c.name; }

class OpenFailureTest : public LinkTest, public ::testing::WithParamInterface<OpenFailure> {};

// The second Open runs with the fault script unchanged, but its result is not asserted, since a
// fault limited in time may have ended by then. What must hold for every fault is the handle
// count.
TEST_P(OpenFailureTest, LeavesTheDeviceClosed) {
  auto camera = Attach(0);
  camera->ChangeFaults(GetParam().fault);
  auto link = MakeLink();
  link->Open();
  EXPECT_FALSE(link->IsOpen());
  // What the failed attempt still holds is released by Close, or kept and reused by a new Open.
  link->Open();
  // One handle may survive a failure, because the link can keep its device for the next attempt.
  // Two would mean that the retry opened the device again without releasing the first handle.
  EXPECT_LE(OpenHandleCount(), 1u);
  link->Close();
  EXPECT_EQ(OpenHandleCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    EachStep, OpenFailureTest,
    ::testing::Values(
        OpenFailure{"AnnounceRejected",
                    [](sim::FaultScript& f) { f.failingVendorRequests[0x16] = 5; }},
        OpenFailure{"AnnounceWrongByte", [](sim::FaultScript& f) { f.announceAnswerByte = 7; }},
        OpenFailure{"AnnounceFailsBeyondRetryWindow",
                    [](sim::FaultScript& f) { f.announceFailsUntilMs = 1000 + 1500; }},
        OpenFailure{
            "DriverStateQueryFails",
            [](sim::FaultScript& f) { f.failingControlCodes[kIoctlQueryDriverState] = 31; }},
        OpenFailure{"NegativeDriverState", [](sim::FaultScript& f) { f.driverState = -1; }},
        OpenFailure{"WrongHandshakeAnswer",
                    [](sim::FaultScript& f) { f.wrongHandshakeAnswer = true; }},
        OpenFailure{"StreamModeRejected",
                    [](sim::FaultScript& f) { f.failingVendorRequests[0x01] = 31; }}),
    [](const ::testing::TestParamInfo<OpenFailure>& param) {
      return std::string(param.param.name);
    });

// The event count is compared with a baseline rather than with zero, so events owned by something
// other than the link do not matter.
TEST_F(LinkTest, OpenWithoutCameraFailsAtOpeningAndCreatesNoEvents) {
  const size_t events = platform::LiveEventCount();
  auto link = MakeLink();
  link->Open();
  EXPECT_FALSE(link->IsOpen());
  EXPECT_FALSE(link->HasDevice());
  EXPECT_EQ(platform::LiveEventCount(), events);
}

// A driver state of 0 takes the longest path, the one that also selects the interface and sets the
// driver state. Each logged request is reduced to a short string, so one vector comparison checks
// content, order and the absence of extra requests.
TEST_F(LinkTest, OpenSendsTheSequenceInOrder) {
  auto camera = Attach(0);
  camera->ChangeFaults([&](sim::FaultScript& f) { f.driverState = 0; });
  auto link = OpenedLink();
  EXPECT_EQ(camera->LinkWord(), link->LinkWord());
  std::vector<std::string> seen;
  for (const sim::LoggedRequest& r : camera->RequestLog()) {
    if (r.code != kIoctlVendorRequest) {
      // Challenge and answer requests are accepted anywhere in their ranges of 32 numbers, 65 to
      // 96 and 97 to 128, so the comparison depends on their order but not on the exact number
      // used.
      seen.push_back(std::to_string(r.code));
    } else if (r.vendor.number >= 65 && r.vendor.number <= 96) {
      seen.push_back("challenge");
    } else if (r.vendor.number >= 97 && r.vendor.number <= 128) {
      seen.push_back("answer");
    } else {
      seen.push_back("v" + std::to_string(r.vendor.number) + ":" + std::to_string(r.vendor.value));
    }
  }
  // Request 22 is the announcement, 0x16, and carries the link word. The handshake follows the
  // driver state steps, and the stream mode request comes last, with the values 1, 0 and 1.
  const std::vector<std::string> expected = {"v22:" + std::to_string(link->LinkWord()),
                                             std::to_string(kIoctlQueryDriverState),
                                             std::to_string(kIoctlSetInterface),
                                             std::to_string(kIoctlSetDriverState),
                                             "challenge",
                                             "answer",
                                             "v1:1",
                                             "v1:0",
                                             "v1:1"};
  EXPECT_EQ(seen, expected);
}

TEST_F(LinkTest, DriverStateAboveZeroSkipsInterfaceSelection) {
  auto camera = Attach(0);
  camera->ChangeFaults([&](sim::FaultScript& f) { f.driverState = 5; });
  auto link = OpenedLink();
  for (const sim::LoggedRequest& r : camera->RequestLog()) {
    EXPECT_NE(r.code, kIoctlSetInterface);
    EXPECT_NE(r.code, kIoctlSetDriverState);
  }
}

// Attempts are 200 ms apart. With the fault lasting 500 ms, those at 0, 200 and 400 ms fail and
// the one at 600 ms succeeds, which makes four.
TEST_F(LinkTest, AnnouncementRetriesGeneralFailureWithinOneSecond) {
  auto camera = Attach(0);
  camera->ChangeFaults([&](sim::FaultScript& f) { f.announceFailsUntilMs = clock_.NowMs() + 500; });
  auto link = OpenedLink();
  EXPECT_EQ(camera->VendorRequestLog(0x16).size(), 4u) << "at 0, 200, 400 and 600 ms";
}

TEST_F(LinkTest, AnnouncementGivesUpAfterTheRetryWindow) {
  auto camera = Attach(0);
  camera->ChangeFaults(
      [&](sim::FaultScript& f) { f.announceFailsUntilMs = clock_.NowMs() + 5000; });
  auto link = MakeLink();
  const uint64_t start = clock_.NowMs();
  // The two steps are called directly so that the announcement's own result can be seen. A fault
  // of 5000 ms outlasts the whole window, so all attempts fail: 1000 / 200 + 1 = 6.
  ASSERT_TRUE(link->OpenDevice(kProductId));
  EXPECT_FALSE(link->AnnounceLink(0x16));
  EXPECT_EQ(camera->VendorRequestLog(0x16).size(), 6u) << "at 0, 200, ..., 1000 ms";
  EXPECT_GE(clock_.NowMs() - start, 1000u);
}

// The handshake comes after the device has been opened, so this failure leaves a handle behind.
// The next Open has to reuse or replace it, and the count stays at 1.
TEST_F(LinkTest, OpenAfterFailedOpenKeepsOneHandleAndSucceedsOnceTheFaultIsGone) {
  auto camera = Attach(0);
  camera->ChangeFaults([&](sim::FaultScript& f) { f.wrongHandshakeAnswer = true; });
  auto link = MakeLink();
  link->Open();
  ASSERT_FALSE(link->IsOpen());
  EXPECT_EQ(OpenHandleCount(), 1u);
  camera->ChangeFaults([&](sim::FaultScript& f) { f.wrongHandshakeAnswer = false; });
  link->Open();
  EXPECT_TRUE(link->IsOpen());
  EXPECT_EQ(OpenHandleCount(), 1u);
}

TEST_F(LinkTest, CloseSendsTheCloseSequenceOnceAndReleasesEverything) {
  auto camera = Attach(0);
  const size_t events = platform::LiveEventCount();
  auto link = OpenedLink();
  // Opening creates four events, and Close has to give all of them back.
  EXPECT_EQ(platform::LiveEventCount(), events + 4);
  camera->ClearRequestLog();
  camera->ClearRegisterLog();
  link->Close();
  EXPECT_FALSE(link->IsOpen());
  EXPECT_EQ(OpenHandleCount(), 0u);
  EXPECT_EQ(platform::LiveEventCount(), events);
  // Both logs were cleared after opening, so they hold the traffic of Close alone: the write of 3
  // to register 0x00, then stream mode 0, then request 0x17.
  const std::vector<sim::RegisterWrite> reset = {{0x00, 3}};
  EXPECT_EQ(camera->RegisterLog(), reset);
  const auto log = camera->RequestLog();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[1].vendor.number, 0x01);
  EXPECT_EQ(log[1].vendor.value, 0);
  EXPECT_EQ(log[2].vendor.number, 0x17);

  camera->ClearRequestLog();
  link->Close();
  EXPECT_TRUE(camera->RequestLog().empty());
}

TEST_F(LinkTest, WithoutAnInstalledDriverTheLinkedDefaultServes) {
  // With null installed, the active driver falls back to the linked default, which is the one this
  // bus names.
  InstallDeviceDriver(nullptr);
  EXPECT_EQ(&ActiveDeviceDriver(), &DefaultDeviceDriver());
  EXPECT_EQ(&DefaultDeviceDriver(), &bus_->LinkedDefaultDriver());
  InstallDeviceDriver(&bus_->Driver());
}

TEST_F(LinkTest, TheNativeDriverWithNoCameraFindsNothing) {
  // The platform's real driver: the Win32 one on Windows, where no camera is attached here.
  InstallDeviceDriver(&platform::NativeDeviceDriver());
  uint16_t instances[16] = {};
  EXPECT_EQ(GetDeviceInstance(instances), 0);
  EXPECT_EQ(IsDevicePresent(), 0);
  const size_t events = platform::LiveEventCount();
  auto link = MakeLink();
  link->Open();
  EXPECT_FALSE(link->IsOpen());
  EXPECT_FALSE(link->HasDevice());
  EXPECT_EQ(platform::LiveEventCount(), events);
  // The installed driver outlives the local objects of a test, so the bus driver is restored
  // before the fixture is torn down.
  InstallDeviceDriver(&bus_->Driver());
}

}  // namespace
}  // namespace device
