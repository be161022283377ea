/*
 * Exercises the simulated camera driver through the platform's native device calls: opening by
 * path, vendor requests, asynchronous reads and closing. The tests work from two sides: the
 * control connection plugs cameras in and out and counts open handles, while the native driver
 * object acts as the client, and a CameraView looks at the camera's own state. PendingRead carries
 * one asynchronous read from its start to its result. The last test does without the fixture,
 * because it stops and reloads the driver itself.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "device/link_protocol.h"
#include "platform/event.h"
#include "simdriver/client/camera_view.h"
#include "test_support/driver_fixture.h"

namespace simdriver {
namespace {

// The bare name is what the presence check takes; opening needs the same name behind the Win32
// device prefix. Both belong to instance 3, the one these tests attach.
constexpr wchar_t kName3[] = L"vexlo-3-7141";
constexpr wchar_t kPath3[] = L"\\\\.\\vexlo-3-7141";

// Sends one vendor request with index 0. The encoded record is the control call's input buffer,
// and data goes in the output buffer slot for both directions, so an outgoing payload is passed
// there too.
platform::ControlResult Vendor(platform::DeviceDriver& driver, platform::DeviceHandle handle,
                               uint8_t direction, uint8_t number, uint16_t value, void* data,
                               uint32_t size) {
  uint8_t record[device::kVendorRecordBytes];
  device::EncodeVendorRequest({direction, number, value, 0}, record);
  return driver.Control(handle, device::kIoctlVendorRequest, record, sizeof record, data, size);
}

class WineDriverTest : public DriverTest {
 protected:
  // Attaches a camera at instance 3 and opens it.
  platform::DeviceHandle AttachCamera3(bool paced) {
    EXPECT_TRUE(control_.Attach(3, paced));
    return OpenCamera3();
  }
  // Returns a handle the test must close. The failure check is an EXPECT because a fatal assertion
  // cannot be used in a function that returns a value.
  platform::DeviceHandle OpenCamera3() {
    uint32_t error = 0;
    const platform::DeviceHandle handle = native_.Open(kPath3, error);
    EXPECT_NE(handle, platform::kInvalidDevice) << "error " << error;
    return handle;
  }
  // Builds its own record instead of using Vendor, since this request needs the stream mode index
  // and Vendor sends 0.
  void StreamMode(platform::DeviceHandle handle, uint16_t mode) {
    uint8_t record[device::kVendorRecordBytes];
    device::EncodeVendorRequest(
        {device::kDirectionOut, device::kRequestStreamMode, mode, device::kStreamModeIndex},
        record);
    // The request carries no data, yet the call is given a real address with a length of zero.
    uint8_t none = 0;
    ASSERT_TRUE(
        native_.Control(handle, device::kIoctlVendorRequest, record, sizeof record, &none, 0).ok);
  }
};

TEST_F(WineDriverTest, AttachPublishesTheNameAndDetachWithdrawsIt) {
  EXPECT_FALSE(native_.DeviceNamePresent(kName3));
  ASSERT_TRUE(control_.Attach(3, false));
  EXPECT_TRUE(native_.DeviceNamePresent(kName3));
  const platform::DeviceHandle handle = OpenCamera3();
  EXPECT_EQ(control_.OpenHandles(), 1u);
  uint8_t answer[2] = {};
  EXPECT_TRUE(
      Vendor(native_, handle, device::kDirectionIn, device::kRequestCloseLink, 0, answer, 2).ok);

  // The handle stays open across the unplug. The name goes and a new open finds no file, but
  // requests on the old handle are still answered, now with a general failure.
  ASSERT_TRUE(control_.Detach(3));
  EXPECT_FALSE(native_.DeviceNamePresent(kName3));
  uint32_t error = 0;
  EXPECT_EQ(native_.Open(kPath3, error), platform::kInvalidDevice);
  EXPECT_EQ(error, platform::kErrorFileNotFound);
  const platform::ControlResult gone =
      Vendor(native_, handle, device::kDirectionIn, device::kRequestCloseLink, 0, answer, 2);
  EXPECT_FALSE(gone.ok);
  EXPECT_EQ(gone.error, platform::kErrorGenFailure) << "an unplugged camera's answer";
  native_.Close(handle);
  EXPECT_EQ(control_.OpenHandles(), 0u);
}

TEST_F(WineDriverTest, ErrorsReachTheCallerAsTheirWin32Numbers) {
  CameraView camera(control_, 3);
  const platform::DeviceHandle handle = AttachCamera3(false);
  for (uint32_t error : {1u, 5u, 31u, 87u, 995u, 1117u, 1167u, 1234u}) {
    // Replaces the scripted error for request 0x17 on each pass, so the request below must fail
    // with exactly this pass's number.
    camera.ChangeFaults([&](sim::FaultScript& f) { f.failingVendorRequests[0x17] = error; });
    uint8_t answer[2] = {};
    const platform::ControlResult result =
        Vendor(native_, handle, device::kDirectionIn, 0x17, 0, answer, 2);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, error);
  }
  native_.Close(handle);
}

TEST_F(WineDriverTest, RequestDataTravelsBothWays) {
  CameraView camera(control_, 3);
  const platform::DeviceHandle handle = AttachCamera3(false);
  std::vector<uint8_t> chunk(device::kRecordChunkBytes);
  // The pattern runs 5, 18, 31 and so on, wrapping at 256. As 13 is odd, no value repeats within
  // 256 bytes, so a shifted or dropped byte shows up.
  for (size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<uint8_t>(i * 13 + 5);
  const platform::ControlResult written =
      Vendor(native_, handle, device::kDirectionOut, device::kRequestWriteRecord, 0, chunk.data(),
             static_cast<uint32_t>(chunk.size()));
  ASSERT_TRUE(written.ok);
  EXPECT_EQ(written.bytes, chunk.size());
  // Looks at the camera's own copy before reading back, so that an error in writing cannot be
  // hidden by a matching one in reading.
  EXPECT_EQ(camera.Record(), chunk);
  std::vector<uint8_t> back(chunk.size());
  const platform::ControlResult read =
      Vendor(native_, handle, device::kDirectionIn, device::kRequestReadRecord, 0, back.data(),
             static_cast<uint32_t>(back.size()));
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(read.bytes, chunk.size());
  EXPECT_EQ(back, chunk);
  native_.Close(handle);
}

// Returned by PendingRead::ErrorOnceEnded for a read that never ended.
constexpr uint32_t kNeverEnded = 0xFFFFFFFFu;
// How long a read the driver ends may take to end on a loaded machine; a passing read never takes
// this long.
constexpr uint32_t kReadPatienceMs = 20000;

// One transfer read on a handle, kept for as long as the driver may end it.
struct PendingRead {
  // Hands the record, buffer and event to the driver, so this object must stay where it is until
  // the read has ended. True means that the read was started, not that data has arrived.
  bool Start(platform::DeviceDriver& driver, platform::DeviceHandle handle) {
    uint32_t error = 0;
    return driver.StartRead(handle, record, buffer.data(), device::kTransferBytes, done, error);
  }
  // Waits for the end; the read's error, 0 when it succeeded.
  uint32_t ErrorOnceEnded(platform::DeviceDriver& driver, platform::DeviceHandle handle) {
    // The result is asked for only after the event is set; a timeout gives kNeverEnded, which
    // differs from success and from the errors the tests expect.
    if (!platform::WaitOne(done, kReadPatienceMs)) return kNeverEnded;
    uint32_t error = 0;
    return driver.ReadResult(handle, record, bytes, error) ? 0 : error;
  }

  platform::AsyncRead record;
  platform::Event done{platform::EventReset::Manual};
  // The parentheses give the size; with braces the number would be taken as the vector's single
  // element.
  std::vector<uint8_t> buffer = std::vector<uint8_t>(device::kTransferBytes);
  uint32_t bytes = 0;
};

TEST_F(WineDriverTest, PendingReadsEndWithTheirCause) {
  CameraView camera(control_, 3);
  const platform::DeviceHandle handle = AttachCamera3(false);
  PendingRead reads[2];
  for (PendingRead& read : reads) ASSERT_TRUE(read.Start(native_, handle));
  EXPECT_EQ(camera.PendingReads(), 2u) << "a stopped camera sends nothing";
  // One abort, with the pipe number passed as four input bytes, must end both reads.
  uint32_t pipe = 0;
  ASSERT_TRUE(native_.Control(handle, device::kIoctlAbortPipe, &pipe, 4, nullptr, 0).ok);
  for (PendingRead& read : reads) {
    EXPECT_EQ(read.ErrorOnceEnded(native_, handle), platform::kErrorOperationAborted);
  }
  native_.Close(handle);
}

TEST_F(WineDriverTest, ClosingAHandleEndsItsPendingReads) {
  CameraView camera(control_, 3);
  const platform::DeviceHandle handle = AttachCamera3(false);
  PendingRead read;
  ASSERT_TRUE(read.Start(native_, handle));
  EXPECT_EQ(camera.PendingReads(), 1u);
  native_.Close(handle);
  // Checked straight after Close without waiting, so closing has to end the read before it
  // returns.
  EXPECT_EQ(camera.PendingReads(), 0u);
  EXPECT_EQ(control_.OpenHandles(), 0u);
}

TEST_F(WineDriverTest, UnplugEndsPendingReadsWithGeneralFailure) {
  const platform::DeviceHandle handle = AttachCamera3(false);
  PendingRead read;
  ASSERT_TRUE(read.Start(native_, handle));
  ASSERT_TRUE(control_.Detach(3));
  // The handle is still open here, because the read's error is fetched through it.
  EXPECT_EQ(read.ErrorOnceEnded(native_, handle), platform::kErrorGenFailure);
  native_.Close(handle);
}

TEST_F(WineDriverTest, AStreamingCameraSendsFramesAtItsPace) {
  CameraView camera(control_, 3);
  const platform::DeviceHandle handle = AttachCamera3(true);
  StreamMode(handle, device::kStreamStart);
  std::vector<uint8_t> frame(device::kRawFrameBytes);
  std::vector<uint32_t> sizes;
  PendingRead read;
  const uint64_t start = platform::SystemClock().NowMs();
  // Runs one read more than the frame has transfers: four full ones carry the picture and the
  // fifth comes back with no bytes.
  for (unsigned transfer = 0; transfer <= device::kTransfersPerFrame; ++transfer) {
    ASSERT_TRUE(read.Start(native_, handle));
    ASSERT_EQ(read.ErrorOnceEnded(native_, handle), 0u);
    sizes.push_back(read.bytes);
    // Leaves the empty fifth transfer out of the copy, as its offset would lie past the four that
    // make up the frame.
    if (transfer < device::kTransfersPerFrame) {
      std::memcpy(frame.data() + size_t{transfer} * device::kTransferBytes, read.buffer.data(),
                  read.bytes);
    }
  }
  const uint64_t elapsed = platform::SystemClock().NowMs() - start;
  const std::vector<uint32_t> expected = {device::kTransferBytes, device::kTransferBytes,
                                          device::kTransferBytes, device::kTransferBytes, 0};
  EXPECT_EQ(sizes, expected);
  std::vector<uint8_t> picture(device::kRawFrameBytes);
  camera.RenderFrame(picture.data());
  EXPECT_TRUE(frame == picture);
  EXPECT_GE(elapsed, 60u) << "the first frame waits one frame period of about 66 ms";
  native_.Close(handle);
}

}  // namespace
}  // namespace simdriver

namespace simdriver {
namespace {

TEST(DriverServiceTest, StoppingEndsPendingReadsAndRemovesTheNames) {
  ASSERT_EQ(EnsureDriver(), 0u);
  platform::DeviceDriver& native = platform::NativeDeviceDriver();
  {
    // The control connection ends with this block, but the camera it attached stays, so that the
    // open below finds it.
    DriverControl control([](const std::string& what) { ADD_FAILURE() << what; });
    ASSERT_TRUE(control.Connect());
    ASSERT_TRUE(control.Reset(0));
    ASSERT_TRUE(control.Attach(3, false));
  }
  uint32_t error = 0;
  const platform::DeviceHandle handle = native.Open(kPath3, error);
  ASSERT_NE(handle, platform::kInvalidDevice) << error;
  PendingRead read;
  ASSERT_TRUE(read.Start(native, handle));

  // The driver is stopped with a handle open and a read pending on it. Which error the read gets
  // is left open below; it must end, and not as a success.
  ASSERT_EQ(UnloadDriver(), 0u);
  EXPECT_FALSE(DriverRunning());
  const uint32_t ended = read.ErrorOnceEnded(native, handle);
  EXPECT_NE(ended, kNeverEnded) << "a read left pending by the driver";
  EXPECT_NE(ended, 0u);
  EXPECT_FALSE(native.DeviceNamePresent(kName3));
  EXPECT_FALSE(native.DeviceNamePresent(kControlDeviceName));
  native.Close(handle);

  // After each load the control device must be back and the camera attached earlier must not.
  for (int cycle = 0; cycle < 3; ++cycle) {
    ASSERT_EQ(LoadDriver(), 0u) << "cycle " << cycle;
    EXPECT_TRUE(native.DeviceNamePresent(kControlDeviceName));
    EXPECT_FALSE(native.DeviceNamePresent(kName3)) << "a new driver has no cameras";
  }
}

}  // namespace
}  // namespace simdriver
