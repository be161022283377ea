/*
 * Reads and writes the camera's stored record through an open link and checks both the bytes and
 * how the transfer is split into requests. A read asks for a four-byte length word first and then
 * fetches the record in chunks of at most 4096 bytes; a write sends chunks of the same limit, each
 * with its offset. Faults are set only after the link is open, so they affect the record transfer
 * alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "link_fixture.h"

namespace device {
namespace {

// The total is the length word plus 32, limited to 8192: 100 gives 132, and 8180 gives 8192 rather
// than 8212. The chunks are the sizes of the requests that follow the length request.
struct RecordCase {
  uint32_t lengthWord;
  uint32_t expectedTotal;  // 0: the read fails
  std::vector<uint32_t> chunks;
};
void PrintTo(const RecordCase& c, std::ostream* os) { *os << "length " << c.lengthWord; }

class ReadRecordTest : public LinkTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(ReadRecordTest, ReadsLengthThenChunks) {
  const RecordCase c = GetParam();
  auto camera = Attach(0);
  std::vector<uint8_t> stored(9000);
  for (size_t i = 0; i < stored.size(); ++i) stored[i] = static_cast<uint8_t>(i * 7 + 1);
  camera->PresetRecord(stored, c.lengthWord);
  auto link = OpenedLink();
  camera->ClearRequestLog();

  // The fill value makes the zeroing visible: bytes past the total must come back as 0, and so
  // must the whole buffer when the read fails.
  std::vector<uint8_t> buffer(kRecordBufferBytes, 0xEE);
  EXPECT_EQ(link->ReadRecord(buffer.data()), c.expectedTotal);
  const auto requests = camera->VendorRequestLog(0x20);
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.front().dataSize, 4u) << "the length word comes first";
  std::vector<uint32_t> chunks;
  for (size_t i = 1; i < requests.size(); ++i) chunks.push_back(requests[i].dataSize);
  EXPECT_EQ(chunks, c.chunks);
  for (size_t i = 0; i < buffer.size(); ++i) {
    const uint8_t want = i < c.expectedTotal ? stored[i] : 0;
    ASSERT_EQ(buffer[i], want) << "byte " << i;
  }
}

// A length word of 0 or 9000 is refused after the length request, so no chunk is fetched. The word
// 8192 is still accepted and reads exactly 8192 bytes.
INSTANTIATE_TEST_SUITE_P(Lengths, ReadRecordTest,
                         ::testing::Values(RecordCase{8180, 8192, {4096, 4096}},
                                           RecordCase{100, 132, {132}},
                                           RecordCase{8192, 8192, {4096, 4096}},
                                           RecordCase{0, 0, {}}, RecordCase{9000, 0, {}}),
                         [](const ::testing::TestParamInfo<RecordCase>& param) {
                           return "Length" + std::to_string(param.param.lengthWord);
                         });

TEST_F(LinkTest, ReadRecordFailsWhenTheLengthRequestFails) {
  auto camera = Attach(0);
  camera->PresetRecord(std::vector<uint8_t>(200, 1), 100);
  auto link = OpenedLink();
  camera->ChangeFaults([&](sim::FaultScript& f) { f.failingVendorRequests[0x20] = 31; });
  std::vector<uint8_t> buffer(kRecordBufferBytes, 0xEE);
  EXPECT_EQ(link->ReadRecord(buffer.data()), 0u);
  EXPECT_EQ(buffer[0], 0) << "the buffer is zeroed first";
}

// The 4200 bytes split into 4096 and 104. The request value carries the byte offset of each chunk,
// 0 and then 4096, and reading the record back shows that the camera kept both.
TEST_F(LinkTest, WriteRecordSendsChunksThatPersist) {
  auto camera = Attach(0);
  auto link = OpenedLink();
  camera->ClearRequestLog();
  std::vector<uint8_t> data(4200);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i ^ 0x5A);
  ASSERT_TRUE(link->WriteRecord(data.data(), static_cast<uint32_t>(data.size())));
  const auto writes = camera->VendorRequestLog(0x21);
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_EQ(writes[0].vendor.value, 0);
  EXPECT_EQ(writes[0].dataSize, 4096u);
  EXPECT_EQ(writes[1].vendor.value, 4096);
  EXPECT_EQ(writes[1].dataSize, 104u);
  EXPECT_EQ(camera->Record(), data);

  std::vector<uint8_t> back(kRecordBufferBytes);
  EXPECT_EQ(link->ReadRecord(back.data()), 4200u);
  EXPECT_TRUE(std::equal(data.begin(), data.end(), back.begin()));
}

// A hundred bytes make a single chunk, so one logged request shows that a rejected chunk is not
// sent again.
TEST_F(LinkTest, WriteRecordStopsAtTheFirstRejectedChunk) {
  auto camera = Attach(0);
  auto link = OpenedLink();
  camera->ChangeFaults([&](sim::FaultScript& f) { f.failingVendorRequests[0x21] = 31; });
  std::vector<uint8_t> data(100, 3);
  EXPECT_FALSE(link->WriteRecord(data.data(), 100));
  EXPECT_EQ(camera->VendorRequestLog(0x21).size(), 1u);
}

}  // namespace
}  // namespace device
