/*
 * Builds camera records in memory, whole or damaged, and checks what LoadRecord makes of them: a
 * sorted fault-pixel table, a serial number and, where the serial had to be replaced, one write
 * back to the camera. Table encodes the pixels, Record compresses that and frames it with header
 * and serial, and Load runs the result into a fresh DeviceRecord with a FakeWriter in the camera's
 * place. A pixel count of -1 means that no table was accepted, while 0 is a good, empty one.
 */
#include "engine/device_record.h"

#include <bzlib.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace imaging;  // the image pipeline's types and settings

namespace {

using Bytes = std::vector<uint8_t>;

constexpr char kValidSerial[kSerialNumberSize] = "QV1101010000000123456789ABCDEF0";

// Pixels that share the high parts of their coordinates: x is highX * 255 + lowX, y is highY * 255
// + lowY. Both lists need the same length, because Table writes only that of lowY.
struct Group {
  uint8_t highX;
  uint8_t highY;
  Bytes lowY;
  Bytes lowX;
};

void PutU32(Bytes& out, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A decompressed fault-pixel table.
Bytes Table(int32_t count, const std::vector<Group>& groups, uint16_t version = 1) {
  // The 7 header bytes are tag, 16-bit version and 32-bit count, low byte first. The count is the
  // caller's and is not derived from the groups, so that a case can state a wrong one.
  Bytes table(7);
  table[0] = '2';
  table[1] = static_cast<uint8_t>(version);
  table[2] = static_cast<uint8_t>(version >> 8);
  PutU32(table, 3, static_cast<uint32_t>(count));
  for (const Group& g : groups) {
    const auto k = static_cast<uint16_t>(g.lowY.size());
    table.insert(table.end(),
                 {g.highX, g.highY, static_cast<uint8_t>(k), static_cast<uint8_t>(k >> 8)});
    table.insert(table.end(), g.lowY.begin(), g.lowY.end());
    table.insert(table.end(), g.lowX.begin(), g.lowX.end());
  }
  return table;
}

Bytes Compress(const Bytes& plain) {
  // bzip2 asks for room of the input plus 1% plus 600 bytes, since short input grows when
  // compressed.
  Bytes out(plain.size() + plain.size() / 100 + 600);
  auto length = static_cast<unsigned int>(out.size());
  Bytes source = plain;
  EXPECT_EQ(BZ2_bzBuffToBuffCompress(reinterpret_cast<char*>(out.data()), &length,
                                     reinterpret_cast<char*>(source.data()),
                                     static_cast<unsigned int>(source.size()), 9, 0, 0),
            BZ_OK);
  out.resize(length);
  return out;
}

// A record buffer of the engine's size: header, compressed table, then serial at L.
Bytes Record(const Bytes& plain, const char* serial = kValidSerial) {
  const Bytes compressed = Compress(plain);
  Bytes block(kDeviceRecordBufferSize, 0);
  // The first word, L, is both the end of the compressed stream and the place of the serial; it
  // counts the 9 header bytes before the stream.
  const size_t serialOffset = 9 + compressed.size();
  PutU32(block, 0, static_cast<uint32_t>(serialOffset));
  block[4] = '2';
  PutU32(block, 5, static_cast<uint32_t>(plain.size()));
  std::memcpy(block.data() + 9, compressed.data(), compressed.size());
  if (serial != nullptr) std::memcpy(block.data() + serialOffset, serial, kSerialNumberSize);
  return block;
}

uint32_t SerialOffset(const Bytes& block) {
  return uint32_t{block[0]} | (uint32_t{block[1]} << 8) | (uint32_t{block[2]} << 16) |
         (uint32_t{block[3]} << 24);
}

// Stands in for the camera's record write.
struct FakeWriter {
  // The answer to every write; a refused write is still recorded.
  bool accept = true;
  std::vector<Bytes> writes;

  static bool Write(const uint8_t* data, size_t length, void* argument) {
    auto* self = static_cast<FakeWriter*>(argument);
    self->writes.emplace_back(data, data + length);
    return self->accept;
  }
};

struct Loaded {
  std::unique_ptr<DeviceRecord> record = std::make_unique<DeviceRecord>();
  FakeWriter writer;
};

// A smaller size makes the buffer end early for LoadRecord, though the block itself stays whole.
std::unique_ptr<Loaded> Load(const Bytes& block, size_t size = kDeviceRecordBufferSize,
                             bool accept = true) {
  auto loaded = std::make_unique<Loaded>();
  loaded->writer.accept = accept;
  LoadRecord(*loaded->record, block.data(), size, FakeWriter::Write, &loaded->writer);
  return loaded;
}

std::vector<std::pair<int32_t, int32_t>> Pixels(const DeviceRecord& record) {
  std::vector<std::pair<int32_t, int32_t>> out;
  for (int32_t i = 0; i < record.faultPixelCount; ++i) {
    out.emplace_back(record.faultPixels[i].x, record.faultPixels[i].y);
  }
  return out;
}

using PixelList = std::vector<std::pair<int32_t, int32_t>>;

TEST(DeviceRecord, HighPartsCountInStepsOf255) {
  // 1 * 255 + 0 = 255 and 1 * 255 + 254 = 509; steps of 256 would give 256 and 510.
  const auto loaded = Load(Record(Table(2, {{1, 0, {5, 6}, {0, 254}}})));
  EXPECT_EQ(Pixels(*loaded->record), (PixelList{{255, 5}, {509, 6}}));
  EXPECT_TRUE(loaded->record->serialValid);
  EXPECT_STREQ(loaded->record->serialNumber, kValidSerial);
  EXPECT_TRUE(loaded->writer.writes.empty());
}

TEST(DeviceRecord, TableIsSortedRowByRowAcrossGroups) {
  // (10, 3), (2, 3), (7, 1), then (300, 257) and (0, 255) from a high group and an empty group.
  const Bytes table = Table(
      5, {{0, 0, {3, 3, 1}, {10, 2, 7}}, {0, 0, {}, {}}, {1, 1, {2, 0}, {45, 0}}, {0, 1, {}, {}}});
  const auto loaded = Load(Record(table));
  // Order is by y, then x, so (2, 3) precedes (10, 3) although it is stored later. The high group
  // gives 255 + 45 = 300 and 255 + 2 = 257, and its zero low parts give (255, 255). Empty groups
  // add nothing, even after the count has been reached.
  EXPECT_EQ(Pixels(*loaded->record), (PixelList{{7, 1}, {2, 3}, {10, 3}, {255, 255}, {300, 257}}));
}

TEST(DeviceRecord, EmptyTableStillLooksAtTheSerial) {
  const auto loaded = Load(Record(Table(0, {})));
  EXPECT_EQ(loaded->record->faultPixelCount, 0);
  EXPECT_TRUE(loaded->record->serialValid);
}

TEST(DeviceRecord, FullTableOf2047Entries) {
  std::vector<Group> groups;
  for (int g = 0; g < 23; ++g) {
    Group group{static_cast<uint8_t>(g), static_cast<uint8_t>(g), {}, {}};
    // 22 * 89 = 1958, which leaves 89 for the last group. Rows rise throughout, so the last pixel
    // stored is also the last one sorted, at y = 5610 + 88 = 5698.
    const int entries = g < 22 ? 89 : 2047 - 22 * 89;
    for (int j = 0; j < entries; ++j) {
      group.lowY.push_back(static_cast<uint8_t>(j));
      group.lowX.push_back(static_cast<uint8_t>(200 - j));
    }
    groups.push_back(group);
  }
  const auto loaded = Load(Record(Table(2047, groups)));
  ASSERT_EQ(loaded->record->faultPixelCount, 2047);
  const FaultPixel last = loaded->record->faultPixels[2046];
  EXPECT_EQ(last.y, 22 * 255 + 2047 - 22 * 89 - 1);
}

// Each case damages one part of an otherwise good record.
struct RejectCase {
  const char* what;
  Bytes (*build)();
};

// 15 bytes: a 7-byte header, a 4-byte group header and two bytes for each of the two pixels.
Bytes GoodTable() { return Table(2, {{1, 0, {5, 6}, {0, 254}}}); }

const RejectCase kRejectCases[] = {
    {"L of 8",
     [] {
       Bytes b = Record(GoodTable());
       // The stream starts at byte 9, so an L of 8 would give it a length below zero.
       PutU32(b, 0, 8);
       return b;
     }},
    {"record tag",
     [] {
       Bytes b = Record(GoodTable());
       b[4] = '1';
       return b;
     }},
    {"table tag",
     [] {
       Bytes t = GoodTable();
       // Changed before compression, so the bzip2 stream is intact and only the table's own check
       // can object.
       t[0] = '3';
       return Record(t);
     }},
    {"version 2",
     [] {
       return Record(Table(2, {{1, 0, {5, 6}, {0, 254}}}, 2));
     }},
    {"count -1", [] { return Record(Table(-1, {})); }},
    {"count 2048",
     [] {
       return Record(Table(2048, {{0, 0, {1}, {1}}}));
     }},
    {"groups short of the count",
     [] {
       return Record(Table(3, {{1, 0, {5, 6}, {0, 254}}}));
     }},
    {"group overshoots the count",
     [] {
       return Record(Table(1, {{1, 0, {5, 6}, {0, 254}}}));
     }},
    {"group past the table's end",
     [] {
       Bytes t = GoodTable();
       // The group still announces two pixels, which need 4 bytes, but 3 are left. The size word
       // matches the shortened table.
       t.resize(t.size() - 1);
       return Record(t);
     }},
    {"group header past the table's end",
     [] {
       // The count of 3 leaves one pixel to find after the first group, so the reader has to go on
       // to the next group header, of which only 3 of 4 bytes exist.
       Bytes t = Table(3, {{1, 0, {5, 6}, {0, 254}}});
       t.insert(t.end(), {0, 0, 1});
       return Record(t);
     }},
    {"table smaller than its header",
     [] {
       return Record(Bytes{'2', 1, 0, 0, 0, 0});
     }},
    {"size word one too large",
     [] {
       Bytes b = Record(GoodTable());
       // The stream unpacks to 15 bytes with room for 16, which bzip2 reports as success; the
       // lengths have to be compared to notice it.
       PutU32(b, 5, static_cast<uint32_t>(GoodTable().size() + 1));
       return b;
     }},
    {"size word one too small",
     [] {
       Bytes b = Record(GoodTable());
       PutU32(b, 5, static_cast<uint32_t>(GoodTable().size() - 1));
       return b;
     }},
    {"size word above 16 times the buffer",
     [] {
       Bytes b = Record(GoodTable());
       PutU32(b, 5, 16 * 8192 + 1);
       return b;
     }},
    {"damaged stream",
     [] {
       Bytes b = Record(GoodTable());
       b[9 + 20] ^= 0x55;
       return b;
     }},
    {"truncated stream",
     [] {
       Bytes b = Record(GoodTable());
       // L also ends the stream, so this cuts off its last 4 bytes.
       PutU32(b, 0, SerialOffset(b) - 4);
       return b;
     }},
    {"L beyond the buffer",
     [] {
       Bytes b = Record(GoodTable());
       PutU32(b, 0, 9000);
       return b;
     }},
};

TEST(DeviceRecord, DamagedRecordsLeaveNoTableAndNoSerial) {
  for (const RejectCase& c : kRejectCases) {
    const auto loaded = Load(c.build());
    EXPECT_EQ(loaded->record->faultPixelCount, -1) << c.what;
    EXPECT_FALSE(loaded->record->serialValid) << c.what;
    // A damaged record must not be written back with a new serial.
    EXPECT_TRUE(loaded->writer.writes.empty()) << c.what;
  }
}

TEST(DeviceRecord, ALaterLoadDropsTheEarlierTable) {
  DeviceRecord record;
  FakeWriter writer;
  const Bytes good = Record(GoodTable());
  LoadRecord(record, good.data(), good.size(), FakeWriter::Write, &writer);
  ASSERT_EQ(record.faultPixelCount, 2);
  // Chosen by position: index 2 is the table tag case, so a case inserted before it changes what
  // is tested here. The same DeviceRecord is loaded twice, which Load cannot do.
  const Bytes bad = kRejectCases[2].build();
  LoadRecord(record, bad.data(), bad.size(), FakeWriter::Write, &writer);
  EXPECT_EQ(record.faultPixelCount, -1);
}

TEST(DeviceRecord, InvalidSerialIsReplacedAndWrittenBack) {
  char lowerCase[kSerialNumberSize];
  std::memcpy(lowerCase, kValidSerial, kSerialNumberSize);
  lowerCase[20] = 'a';
  for (const bool accepted : {true, false}) {
    const Bytes block = Record(GoodTable(), lowerCase);
    const auto loaded = Load(block, kDeviceRecordBufferSize, accepted);
    const DeviceRecord& record = *loaded->record;
    EXPECT_EQ(record.faultPixelCount, 2);
    ASSERT_EQ(loaded->writer.writes.size(), 1u);
    const Bytes& written = loaded->writer.writes[0];
    const uint32_t serialOffset = SerialOffset(block);
    // The write ends with the serial, not with the buffer, and repeats header and stream unchanged
    // so that the camera keeps its fault-pixel table.
    ASSERT_EQ(written.size(), serialOffset + kSerialNumberSize);
    EXPECT_TRUE(std::equal(written.begin(), written.begin() + serialOffset, block.begin()));
    EXPECT_EQ(std::memcmp(written.data() + serialOffset, record.serialNumber, kSerialNumberSize),
              0);
    EXPECT_TRUE(IsValidSerialNumber(record.serialNumber));
    EXPECT_EQ(record.serialValid, accepted) << "valid only once the camera has it";
  }
}

TEST(DeviceRecord, SerialOutsideTheBufferIsNeitherReadNorWritten) {
  const Bytes block = Record(GoodTable());
  const size_t serialEnd = SerialOffset(block) + kSerialNumberSize;
  // One byte short of the serial's end: the table still loads, but no replacement serial is
  // written, as it would not fit either. With that byte, the same block has a valid serial.
  const auto cut = Load(block, serialEnd - 1);
  EXPECT_EQ(cut->record->faultPixelCount, 2);
  EXPECT_FALSE(cut->record->serialValid);
  EXPECT_TRUE(cut->writer.writes.empty());
  EXPECT_TRUE(Load(block, serialEnd)->record->serialValid);
}

// Random damage to the header, the compressed stream and the decoded table: whatever comes out is
// a whole table or none, and (under the sanitizers) nothing is read or written out of bounds.
TEST(DeviceRecord, RandomDamageNeverEscapesTheBuffers) {
  std::mt19937 random(5500);
  std::vector<Group> groups;
  for (int g = 0; g < 4; ++g) groups.push_back({uint8_t(g), uint8_t(g + 1), {1, 2, 3}, {4, 5, 6}});
  const Bytes plain = Table(12, groups);
  for (int round = 0; round < 600; ++round) {
    Bytes table = plain;
    Bytes block;
    // Even rounds damage the table before compression, so that the damage gets past bzip2's
    // checksums to the table's parser. Odd rounds damage the finished record, anywhere from its
    // header to the end of its serial.
    if (round % 2 == 0) {
      for (int n = 0; n < 3; ++n) table[random() % table.size()] = static_cast<uint8_t>(random());
      block = Record(table);
    } else {
      block = Record(table);
      const size_t span = SerialOffset(block) + kSerialNumberSize;
      for (int n = 0; n < 2; ++n) block[random() % span] = static_cast<uint8_t>(random());
    }
    const auto loaded = Load(block);
    const int32_t count = loaded->record->faultPixelCount;
    // Both results are allowed, since damage may hit a harmless byte or rewrite it with its old
    // value.
    ASSERT_TRUE(count == -1 || (count >= 0 && count <= kMaxFaultPixels)) << count;
    for (int32_t i = 1; i < count; ++i) {
      const FaultPixel a = loaded->record->faultPixels[i - 1];
      const FaultPixel b = loaded->record->faultPixels[i];
      // Equal neighbours are allowed: damage can turn two pixels into the same one.
      ASSERT_TRUE(a.y < b.y || (a.y == b.y && a.x <= b.x));
    }
  }
}

}  // namespace
