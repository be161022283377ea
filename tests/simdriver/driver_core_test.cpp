/*
 * Drives the driver's core inside the test process, with a recording object in place of its kernel
 * side. Commands travel as encoded bytes through the control device, while handles and reads go
 * straight to the camera devices; both work on the same bus, so a camera attached by command is
 * the one a handle reaches. Results are then looked up in the kernel's record, where the address
 * of a request is its key. Reads stay pending until data, a cancel, a close or a detach ends them,
 * and the tests check which of these did it and with what error.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "device/link_protocol.h"
#include "platform/clock.h"
#include "sim/bus.h"
#include "simdriver/camera_devices.h"
#include "simdriver/control_device.h"

namespace simdriver {
namespace {

// Keeps what the driver asked of its kernel side.
class RecordingKernel final : public KernelSide {
 public:
  // Returning true means a name can always be published here, so an attach does not fail for that
  // reason.
  bool Publish(unsigned slot) override {
    published.push_back(slot);
    return true;
  }
  void Withdraw(unsigned slot) override { withdrawn.push_back(slot); }
  // A request with no entry in the map has not ended yet; the tests use this to tell a pending
  // read from a finished one.
  void ReadEnded(void* request, Answer answer) override { ended[request] = answer; }

  std::vector<unsigned> published;
  std::vector<unsigned> withdrawn;
  std::map<void*, Answer> ended;
};

// GoogleTest builds a new fixture for each test, so the bus, the handles and the record start
// fresh. The current clock is not a member, and a test that changes it has to put it back.
class DriverCoreTest : public ::testing::Test {
 protected:
  // Runs a command with room for any reply; returns the error and keeps the reply's body.
  uint32_t Command(Command command, unsigned slot, uint64_t argument = 0,
                   const std::vector<uint8_t>& payload = {}) {
    const std::vector<uint8_t> input = EncodeCommand(command, slot, argument, payload);
    // The reply is a size prefix followed by the body, so the buffer holds the prefix plus one raw
    // frame.
    std::vector<uint8_t> output(kReplySizeBytes + device::kRawFrameBytes);
    const Answer answer = control_.Run(input.data(), input.size(), output.data(), output.size());
    // Clearing first keeps the body of an earlier command from being taken for the reply of one
    // that failed.
    reply_.clear();
    if (answer.error == 0) {
      // answer.bytes counts the size prefix too, so the body runs from the end of the prefix up to
      // answer.bytes.
      reply_.assign(output.begin() + kReplySizeBytes, output.begin() + answer.bytes);
    }
    return answer.error;
  }
  // The pointer from the bus is dereferenced directly, so a camera must have been attached at slot
  // before this is called.
  sim::Camera& CameraAt(unsigned slot) { return *bus_.At(slot); }
  // Sends the vendor request that switches streaming. The assertion returns from this helper
  // alone, so after a failure the calling test still runs on.
  void StreamMode(CameraHandle* handle, uint16_t mode) {
    uint8_t record[device::kVendorRecordBytes];
    device::EncodeVendorRequest(
        {device::kDirectionOut, device::kRequestStreamMode, mode, device::kStreamModeIndex},
        record);
    // The request carries no data; the byte gives the call a valid pointer to go with the length
    // 0.
    uint8_t none = 0;
    ASSERT_EQ(cameras_.Control(handle, device::kIoctlVendorRequest, record, sizeof record, &none, 0)
                  .error,
              0u);
  }

  RecordingKernel kernel_;
  sim::Bus bus_;
  // Members are built in this order and destroyed in reverse, so the kernel and the bus outlive
  // the two devices that are handed them.
  CameraDevices cameras_{bus_, kernel_};
  ControlDevice control_{bus_, cameras_, kernel_};
  std::vector<uint8_t> reply_;
  std::vector<uint8_t> buffer_ = std::vector<uint8_t>(device::kTransferBytes);
  // The addresses of the elements serve as request identities, one per read; the values are not
  // looked at.
  int requests_[4] = {};
};

// Three reads on two handles are ended step by step, so the camera's pending count goes 3, then 1
// after the cancel and the first close, then 0.
TEST_F(DriverCoreTest, ClosingAHandleCancelsOnlyItsOwnReads) {
  ASSERT_EQ(Command(Command::kAttach, 2), 0u);
  EXPECT_EQ(kernel_.published, std::vector<unsigned>{2});
  CameraHandle* first = cameras_.Open(2);
  CameraHandle* second = cameras_.Open(2);
  uint32_t error = 0;
  ASSERT_TRUE(
      cameras_.StartRead(first, &requests_[0], buffer_.data(), device::kTransferBytes, error));
  ASSERT_TRUE(
      cameras_.StartRead(second, &requests_[1], buffer_.data(), device::kTransferBytes, error));
  ASSERT_TRUE(
      cameras_.StartRead(second, &requests_[2], buffer_.data(), device::kTransferBytes, error));
  EXPECT_EQ(CameraAt(2).PendingReads(), 3u) << "a stopped camera sends nothing";

  cameras_.CancelRead(second, &requests_[2]);
  // at() throws when the request has no entry, so this line also fails if the cancel did not end
  // the read.
  EXPECT_EQ(kernel_.ended.at(&requests_[2]).error, platform::kErrorOperationAborted);
  cameras_.Close(first);
  EXPECT_EQ(kernel_.ended.at(&requests_[0]).error, platform::kErrorOperationAborted);
  // The read on the second handle must have no entry yet, although both handles are open on the
  // same camera.
  EXPECT_EQ(kernel_.ended.count(&requests_[1]), 0u);
  EXPECT_EQ(CameraAt(2).PendingReads(), 1u);
  EXPECT_EQ(cameras_.OpenCount(), 1u);
  cameras_.Close(second);
  EXPECT_EQ(CameraAt(2).PendingReads(), 0u);
}

TEST_F(DriverCoreTest, DetachWithdrawsTheNameAndFailsWhatIsPending) {
  ASSERT_EQ(Command(Command::kAttach, 5), 0u);
  CameraHandle* handle = cameras_.Open(5);
  uint32_t error = 0;
  ASSERT_TRUE(
      cameras_.StartRead(handle, &requests_[0], buffer_.data(), device::kTransferBytes, error));
  ASSERT_EQ(Command(Command::kDetach, 5), 0u);
  EXPECT_EQ(kernel_.withdrawn, std::vector<unsigned>{5});
  EXPECT_EQ(kernel_.ended.at(&requests_[0]).error, platform::kErrorGenFailure);
  // The handle outlives the detach, but a new read is refused at once: the error comes back
  // through the argument and not through the kernel's record.
  EXPECT_FALSE(
      cameras_.StartRead(handle, &requests_[1], buffer_.data(), device::kTransferBytes, error));
  EXPECT_EQ(error, platform::kErrorGenFailure);
  cameras_.Close(handle);
  // The camera stays readable after it went.
  EXPECT_EQ(Command(Command::kCounters, 5), 0u);
}

TEST_F(DriverCoreTest, AHandleOnAnEmptySlotAnswersAsAGoneCamera) {
  // Opening works with nothing attached at slot 7; the missing camera shows in the answers to the
  // requests made on the handle.
  CameraHandle* handle = cameras_.Open(7);
  uint8_t data[2] = {};
  EXPECT_EQ(cameras_.Control(handle, device::kIoctlQueryDriverState, nullptr, 0, data, 2).error,
            platform::kErrorGenFailure);
  uint32_t error = 0;
  EXPECT_FALSE(
      cameras_.StartRead(handle, &requests_[0], buffer_.data(), device::kTransferBytes, error));
  EXPECT_EQ(error, platform::kErrorGenFailure);
  cameras_.Close(handle);
}

TEST_F(DriverCoreTest, ATransferLongerThanItsReadFailsTheRead) {
  ASSERT_EQ(Command(Command::kAttach, 0), 0u);
  // Makes transfer 0 twice as long as the read that will receive it. The second read then has to
  // get a transfer of the normal length, which shows that the fault touches one transfer and
  // leaves the stream running.
  CameraAt(0).Faults().transferBytes[0] = device::kTransferBytes * 2;
  CameraHandle* handle = cameras_.Open(0);
  StreamMode(handle, device::kStreamStart);
  uint32_t error = 0;
  ASSERT_TRUE(
      cameras_.StartRead(handle, &requests_[0], buffer_.data(), device::kTransferBytes, error));
  ASSERT_TRUE(
      cameras_.StartRead(handle, &requests_[1], buffer_.data(), device::kTransferBytes, error));
  // The results are looked up without moving a clock or waiting, so both reads must have ended by
  // now.
  EXPECT_EQ(kernel_.ended.at(&requests_[0]).error, 1117u);
  EXPECT_EQ(kernel_.ended.at(&requests_[0]).bytes, 0u);
  EXPECT_EQ(kernel_.ended.at(&requests_[1]).error, 0u);
  EXPECT_EQ(kernel_.ended.at(&requests_[1]).bytes, device::kTransferBytes);
  cameras_.Close(handle);
}

TEST_F(DriverCoreTest, RepliesTooLargeForTheBufferGiveTheirSizeFirst) {
  ASSERT_EQ(Command(Command::kAttach, 1), 0u);
  const std::vector<uint8_t> input = EncodeCommand(Command::kRenderFrame, 1, 0);
  // Room for the size prefix but not for a frame.
  std::vector<uint8_t> small(64);
  Answer answer = control_.Run(input.data(), input.size(), small.data(), small.size());
  // A buffer that is too small is not an error: the reply is then the prefix alone, and the caller
  // learns from it how large the body is and asks again with enough room.
  ASSERT_EQ(answer.error, 0u);
  ASSERT_EQ(answer.bytes, kReplySizeBytes);
  uint32_t size = 0;
  std::memcpy(&size, small.data(), kReplySizeBytes);
  EXPECT_EQ(size, device::kRawFrameBytes);
  ASSERT_EQ(Command(Command::kRenderFrame, 1), 0u);
  std::vector<uint8_t> frame(device::kRawFrameBytes);
  // Drawn directly on the camera, the frame has to match the one that came through the command
  // byte for byte.
  CameraAt(1).RenderFrame(frame.data());
  EXPECT_EQ(reply_, frame);
}

TEST_F(DriverCoreTest, BadCommandsAreRefused) {
  // Slots count from 0, so the instance count itself is the first number out of range.
  EXPECT_EQ(Command(Command::kAttach, device::kInstanceCount), platform::kErrorInvalidParameter);
  EXPECT_EQ(Command(Command::kCounters, 3), platform::kErrorFileNotFound) << "nothing attached";
  // Inside the fixture a plain Command names the method, so the cast needs the qualified type.
  // With nothing attached at slot 0 the empty slot is reported; the same number sent to the
  // attached slot 3 below is refused as a command.
  EXPECT_EQ(Command(static_cast<simdriver::Command>(999), 0), platform::kErrorFileNotFound);
  ASSERT_EQ(Command(Command::kAttach, 3), 0u);
  EXPECT_EQ(Command(static_cast<simdriver::Command>(999), 3), 1u) << "invalid function";
  // Two bytes do not make up a fault script, so decoding the payload fails.
  EXPECT_EQ(Command(Command::kSetFaults, 3, 0, {1, 2}), platform::kErrorInvalidParameter);
  EXPECT_EQ(Command(Command::kAdvanceClock, 0, 5000), platform::kErrorInvalidParameter)
      << "the system clock is not moved by commands";
  const uint8_t truncated[3] = {};
  EXPECT_EQ(control_.Run(truncated, sizeof truncated, nullptr, 0).error,
            platform::kErrorInvalidParameter);
}

// Takes time from a manual clock, so the pacing can be checked to the millisecond without waiting.
// Reset with 1000 starts that clock at 1000 ms, and the argument 1 of the attach asks for a paced
// camera.
TEST_F(DriverCoreTest, OnAManualClockAPacedFrameComesWhenTimeIsMoved) {
  ASSERT_EQ(Command(Command::kReset, 0, 1000), 0u);
  ASSERT_EQ(Command(Command::kAttach, 0, 1), 0u);
  CameraHandle* handle = cameras_.Open(0);
  StreamMode(handle, device::kStreamStart);
  uint32_t error = 0;
  ASSERT_TRUE(
      cameras_.StartRead(handle, &requests_[0], buffer_.data(), device::kTransferBytes, error));
  ASSERT_EQ(Command(Command::kSettle, 0), 0u);
  // The reply to the settle command says whether something is due and when; the test moves the
  // clock by that answer.
  NextAction next{};
  ByteReader reader(reply_.data(), reply_.size());
  ASSERT_TRUE(DecodeNextAction(reader, next));
  ASSERT_TRUE(next.pending);
  EXPECT_EQ(next.atMs, 1000u + 67u) << "one frame period after the stream started";
  EXPECT_TRUE(kernel_.ended.empty());

  // At 1066 ms the read must still be pending, and at 1067 ms it must have ended with a full
  // transfer.
  ASSERT_EQ(Command(Command::kAdvanceClock, 0, next.atMs - 1), 0u);
  EXPECT_TRUE(kernel_.ended.empty());
  ASSERT_EQ(Command(Command::kAdvanceClock, 0, next.atMs), 0u);
  EXPECT_EQ(kernel_.ended.at(&requests_[0]).bytes, device::kTransferBytes);
  cameras_.Close(handle);
  // Reset with 0 goes back to the system clock. The clock is shared by the whole process, so tests
  // that run later depend on this.
  ASSERT_EQ(Command(Command::kReset, 0, 0), 0u);
  EXPECT_EQ(&platform::CurrentClock(), &platform::SystemClock());
}

TEST(ControlProtocol, AFaultScriptSurvivesItsByteForm) {
  sim::FaultScript faults;
  // The single numbers 11 to 14 all differ, so a decoder that swapped two of these fields would
  // give other bytes when the result is encoded again.
  faults.silentUntilMs = 11;
  faults.transferBytes = {{1, 2}, {3, 4}};
  faults.readStartErrors = {{5, 31}};
  faults.readCompletionErrors = {{6, 995}, {7, 1167}};
  faults.announceFailsUntilMs = 12;
  faults.announceAnswerByte = 7;
  faults.driverState = -1;
  faults.wrongHandshakeAnswer = true;
  faults.rejectRegisterWriteAt = 13;
  faults.detachAfterTransfers = 14;
  faults.failingControlCodes = {{0x222059, 87}};
  faults.failingVendorRequests = {{0x16, 5}, {0x20, 31}};
  const std::vector<uint8_t> bytes = EncodeFaults(faults);
  sim::FaultScript back;
  ByteReader reader(bytes.data(), bytes.size());
  ASSERT_TRUE(DecodeFaults(reader, back));
  EXPECT_EQ(reader.Remaining(), 0u);
  // Compares all encoded fields at once. A field that the encoder left out would not show here,
  // which is where the direct comparisons below help for the fields they name.
  EXPECT_EQ(EncodeFaults(back), bytes);
  EXPECT_EQ(back.readCompletionErrors, faults.readCompletionErrors);
  EXPECT_EQ(back.failingVendorRequests, faults.failingVendorRequests);
  EXPECT_TRUE(back.wrongHandshakeAnswer);
  EXPECT_EQ(back.driverState, -1);

  // With the last byte missing the decoder has to report failure instead of accepting a partial
  // script.
  ByteReader cut(bytes.data(), bytes.size() - 1);
  EXPECT_FALSE(DecodeFaults(cut, back));
}

}  // namespace
}  // namespace simdriver
