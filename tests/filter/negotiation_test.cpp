// The pin's media types and the connection: the type it builds for each format, which proposals
// it accepts and keeps, what the graph agrees on (in the pin's order, or in the one format a
// receiver takes), and the allocator decision.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "filter/video_type.h"
#include "filter_fixture.h"

namespace filter_test {
namespace {

constexpr LONG kWidth = 1360;
constexpr LONG kHeight = 1024;
// A 24-bit row takes 1360 * 3 = 4080 bytes, already a multiple of four, so it has no padding; a
// frame is 4177920 bytes.
constexpr LONG kImageBytes = 4080 * 1024;

// Reads the format block as a VIDEOINFOHEADER without looking at formattype or cbFormat, so the
// type must already own such a block. The reference points into that block: writing through it
// changes the type.
BITMAPINFOHEADER& Bitmap(CMediaType& type) {
  return reinterpret_cast<VIDEOINFOHEADER*>(type.pbFormat)->bmiHeader;
}

// The positions of the pin's types, one per format.
constexpr int kRgb24 = 0;
// These positions also index kFormatCases and are compared with FormatIndex(), so the orders have
// to change together.
constexpr int kY800 = 1;
constexpr int kRgb32 = 2;

// The pin's formats in the order it offers them, with what their types state.
struct FormatCase {
  const char* name;
  const GUID* subtype;
  WORD bitCount;
  DWORD compression;
  LONG imageBytes;
  DWORD bitRate;  // at 12 frames per second
};
// The bit rate is the frame's bytes times 8 bits times 12 frames: for Y800, 1392640 * 96 =
// 133693440.
const FormatCase kFormatCases[] = {
    {"Rgb24", &MEDIASUBTYPE_RGB24, 24, BI_RGB, kImageBytes, 401080320},
    {"Y800", &MEDIASUBTYPE_Y800, 8, 0x30303859, 1360 * 1024, 133693440},
    {"Rgb32", &MEDIASUBTYPE_RGB32, 32, BI_RGB, 4 * 1360 * 1024, 534773760},
};

// Gives every test a filter but no graph, which is enough to call the pin directly. Tests that
// need a connection call BuildGraph or BuildConnected, which reuse this filter.
class NegotiationTest : public FilterTest {
 protected:
  void SetUp() override {
    // The base class fills places_, which MakeFilter hands to the filter, so it has to run first.
    FilterTest::SetUp();
    MakeFilter();
  }
  // The pin's offered type at that position.
  void Offered(CMediaType& type, int position = 0) {
    // A failed ASSERT leaves this helper only; the calling test is marked as failed but goes on.
    ASSERT_EQ(Pin().GetMediaType(position, &type), S_OK);
  }
  // A sink that takes the types of that subtype alone.
  static host_runtime::SinkOptions Taking(const GUID& subtype) {
    host_runtime::SinkOptions options;
    // The GUID is captured by copy because the predicate is called after this function has
    // returned.
    options.accepts = [subtype](const AM_MEDIA_TYPE& type) { return type.subtype == subtype; };
    return options;
  }
  // Reads the size from the allocator the sink was told of, so it shows what the connection
  // settled on and not what the pin asked for. Without an allocator the result is 0.
  LONG GrantedBufferBytes() {
    ALLOCATOR_PROPERTIES properties = {};
    IMemAllocator* allocator = sink_->NotifiedAllocator();
    EXPECT_NE(allocator, nullptr);
    // A null allocator passes here, because the line above has already reported it.
    EXPECT_TRUE(allocator == nullptr || allocator->GetProperties(&properties) == S_OK);
    return properties.cbBuffer;
  }
};

TEST_F(NegotiationTest, TheTypesOfferedOnePerFormatRgb24First) {
  for (int position = 0; position < static_cast<int>(std::size(kFormatCases)); ++position) {
    const FormatCase& c = kFormatCases[position];
    CMediaType type;
    Offered(type, position);
    EXPECT_EQ(type.majortype, MEDIATYPE_Video) << c.name;
    EXPECT_EQ(type.subtype, *c.subtype) << c.name;
    EXPECT_EQ(type.formattype, FORMAT_VideoInfo) << c.name;
    EXPECT_TRUE(type.bFixedSizeSamples) << c.name;
    EXPECT_FALSE(type.bTemporalCompression) << c.name;
    EXPECT_EQ(type.lSampleSize, static_cast<ULONG>(c.imageBytes)) << c.name;
    // This has to be an ASSERT: the cast below reads a whole VIDEOINFOHEADER and would run past
    // the end of a shorter block.
    ASSERT_EQ(type.cbFormat, sizeof(VIDEOINFOHEADER)) << c.name;
    const auto* info = reinterpret_cast<const VIDEOINFOHEADER*>(type.pbFormat);
    // Frame times are in units of 100 ns: 10000000 / 12 = 833333, the fraction dropped.
    EXPECT_EQ(info->AvgTimePerFrame, 833333) << c.name;
    EXPECT_EQ(info->dwBitRate, c.bitRate) << c.name;
    EXPECT_EQ(info->dwBitErrorRate, 0u) << c.name;
    EXPECT_EQ(info->rcSource.right, 0) << c.name;
    EXPECT_EQ(info->rcTarget.bottom, 0) << c.name;
    const BITMAPINFOHEADER& bitmap = info->bmiHeader;
    EXPECT_EQ(bitmap.biSize, 40u) << c.name;
    EXPECT_EQ(bitmap.biWidth, kWidth) << c.name;
    EXPECT_EQ(bitmap.biHeight, kHeight) << c.name << ": RGB bottom-up, FourCC top-down";
    EXPECT_EQ(bitmap.biPlanes, 1) << c.name;
    EXPECT_EQ(bitmap.biBitCount, c.bitCount) << c.name;
    EXPECT_EQ(bitmap.biCompression, c.compression) << c.name;
    EXPECT_EQ(bitmap.biSizeImage, static_cast<DWORD>(c.imageBytes)) << c.name;
    EXPECT_EQ(bitmap.biClrUsed, 0u) << c.name;
    EXPECT_EQ(bitmap.biClrImportant, 0u) << c.name;
  }

  // With three formats, position 3 is the first past the end. Its answer is a success code that
  // ends an enumeration, while a negative position is an error.
  CMediaType other;
  EXPECT_EQ(Pin().GetMediaType(3, &other), VFW_S_NO_MORE_ITEMS);
  EXPECT_EQ(Pin().GetMediaType(-1, &other), E_INVALIDARG);
  EXPECT_EQ(Pin().GetMediaType(0, nullptr), E_POINTER);
  EXPECT_EQ(filter_->BuildMediaType(0, nullptr), E_POINTER);
}

// One change to an offered type and the two answers expected for it. CheckMediaType is the looser
// of the two, so a type can pass it and still be refused by SetMediaType.
struct ProposalCase {
  const char* name;
  int offered;                              // the position of the type changed
  std::function<void(CMediaType&)> change;  // applied to the offered type
  HRESULT check;                            // CheckMediaType
  // Not read when check is a failure; those rows hold S_OK just to fill the field.
  HRESULT set;                              // SetMediaType, for a type that passes the check
};
// Google Test finds this overload through the type's namespace and prints the name in its
// messages, where it would otherwise print the bytes of the struct.
void PrintTo(const ProposalCase& c, std::ostream* os) { *os << c.name; }

class ProposalTest : public NegotiationTest, public ::testing::WithParamInterface<ProposalCase> {};

// Each case starts from a freshly built type, so changes do not add up.
// Y800WithTwentyFourBitsPassesTheCheckOnly, for example, offers position 1, passes the check and
// is refused by SetMediaType, so FormatIndex() has to stay 0 and not become 1.
TEST_P(ProposalTest, CheckedThenKept) {
  const ProposalCase& c = GetParam();
  CMediaType type;
  Offered(type, c.offered);
  c.change(type);
  EXPECT_EQ(Pin().CheckMediaType(&type), c.check);
  if (c.check != S_OK) return;
  EXPECT_EQ(Pin().SetMediaType(&type), c.set);
  // The format taken is the one the next stream writes; a refused type leaves the default.
  EXPECT_EQ(filter_->FormatIndex(), c.set == S_OK ? c.offered : 0);
}

// Only the stated length shrinks, to one byte less than the header; the block itself keeps its
// size.
void ShortenFormat(CMediaType& type) { type.cbFormat = sizeof(VIDEOINFOHEADER) - 1; }
// In an RGB bitmap a negative height means top-down rows. The number of rows stays 1024, so the
// sign is all that differs from the offered type.
void TopDown(CMediaType& type) { Bitmap(type).biHeight = -kHeight; }
void NoChange(CMediaType&) {}

// The rows show where the two methods divide the work. Size, major type, fixed-size samples, block
// length and an unknown subtype already fail the check. Bit count, RGB row order and a subtype
// that disagrees with its bit count pass it and are refused when the type is set.
INSTANTIATE_TEST_SUITE_P(
    Proposals, ProposalTest,
    ::testing::Values(
        ProposalCase{"AsOffered", kRgb24, NoChange, S_OK, S_OK},
        ProposalCase{"TopDownPassesTheCheckOnly", kRgb24, TopDown, S_OK, E_INVALIDARG},
        ProposalCase{"ThirtyTwoBitsPassTheCheckOnly", kRgb24,
                     [](CMediaType& type) { Bitmap(type).biBitCount = 32; }, S_OK, E_INVALIDARG},
        ProposalCase{"AnyFormatTypeIsReadAsVideoInfo", kRgb24,
                     [](CMediaType& type) { type.formattype = GUID_NULL; }, S_OK, S_OK},
        ProposalCase{"Rgb32WithTwentyFourBitsPassesTheCheckOnly", kRgb24,
                     [](CMediaType& type) { type.subtype = MEDIASUBTYPE_RGB32; }, S_OK,
                     E_INVALIDARG},
        ProposalCase{"Y800AsOffered", kY800, NoChange, S_OK, S_OK},
        ProposalCase{"Y800WithANegativeHeightIsTopDownToo", kY800, TopDown, S_OK, S_OK},
        ProposalCase{"Y800WithTwentyFourBitsPassesTheCheckOnly", kY800,
                     [](CMediaType& type) { Bitmap(type).biBitCount = 24; }, S_OK, E_INVALIDARG},
        ProposalCase{"Rgb32AsOffered", kRgb32, NoChange, S_OK, S_OK},
        ProposalCase{"Rgb32TopDownPassesTheCheckOnly", kRgb32, TopDown, S_OK, E_INVALIDARG},
        ProposalCase{
            "OtherFourCc", kY800,
            [](CMediaType& type) { type.subtype = FourCcSubtype(FourCc('Y', 'U', 'Y', '2')); },
            E_INVALIDARG, S_OK},
        ProposalCase{"OtherWidth", kRgb24, [](CMediaType& type) { Bitmap(type).biWidth = 640; },
                     E_INVALIDARG, S_OK},
        ProposalCase{"OtherHeight", kY800, [](CMediaType& type) { Bitmap(type).biHeight = 480; },
                     E_INVALIDARG, S_OK},
        ProposalCase{"VariableSizeSamples", kRgb32,
                     [](CMediaType& type) { type.bFixedSizeSamples = FALSE; }, E_INVALIDARG, S_OK},
        ProposalCase{"NotVideo", kRgb24, [](CMediaType& type) { type.majortype = GUID_NULL; },
                     E_INVALIDARG, S_OK},
        ProposalCase{"ShortFormatBlock", kRgb24, ShortenFormat, E_INVALIDARG, S_OK}),
    [](const ::testing::TestParamInfo<ProposalCase>& param) {
      // Google Test builds the test's name from this, so each name must be unique and made of
      // letters and digits, without spaces.
      return std::string(param.param.name);
    });

// Calls SetMediaType without the check before it, so the method has to notice the short block
// itself. Its code is E_UNEXPECTED, where CheckMediaType answers E_INVALIDARG for the same block.
TEST_F(NegotiationTest, SetMediaTypeWithoutFormat) {
  CMediaType type;
  Offered(type);
  ShortenFormat(type);
  EXPECT_EQ(Pin().SetMediaType(&type), E_UNEXPECTED);
}

TEST_F(NegotiationTest, TheGraphAgreesOnTheOfferedType) {
  BuildConnected();
  const std::vector<host_runtime::ProposedType> proposals = sink_->Proposals();
  ASSERT_EQ(proposals.size(), 1u) << "the pin's own type first, and accepted";
  EXPECT_EQ(proposals[0].subtype, MEDIASUBTYPE_RGB24);
  EXPECT_EQ(proposals[0].width, kWidth);
  EXPECT_EQ(proposals[0].height, kHeight);
  CMediaType connected, offered;
  ASSERT_EQ(sink_->ConnectionType(connected), S_OK);
  Offered(offered);
  EXPECT_TRUE(MediaTypesEqual(connected, offered));
  EXPECT_EQ(Pin().QueryAccept(&offered), S_OK);
}

// A receiver of one format is offered the pin's types in their order until it takes its own; the
// connection's buffers hold a frame of that format.
TEST_F(NegotiationTest, AReceiverOfOneFormatGetsItInThePinsOrder) {
  // One filter serves all the rounds, as BuildGraph makes a new one only when there is none. Each
  // round therefore also shows that the connection before it left no format behind.
  for (int position = 0; position < static_cast<int>(std::size(kFormatCases)); ++position) {
    const FormatCase& c = kFormatCases[position];
    BuildConnected(Taking(*c.subtype));
    const std::vector<host_runtime::ProposedType> proposals = sink_->Proposals();
    // For Rgb32, at position 2, that makes three proposals: two refused and the third accepted.
    ASSERT_EQ(proposals.size(), static_cast<size_t>(position + 1)) << c.name;
    for (int n = 0; n <= position; ++n) {
      EXPECT_EQ(proposals[n].subtype, *kFormatCases[n].subtype) << c.name;
      EXPECT_EQ(proposals[n].accepted, n == position) << c.name;
    }
    CMediaType connected, offered;
    ASSERT_EQ(sink_->ConnectionType(connected), S_OK);
    Offered(offered, position);
    EXPECT_TRUE(MediaTypesEqual(connected, offered)) << c.name;
    AM_MEDIA_TYPE* current = nullptr;
    ASSERT_EQ(Pin().GetFormat(&current), S_OK);
    EXPECT_TRUE(MediaTypesEqual(*current, offered))
        << c.name << ": GetFormat tells the connection's";
    // GetFormat hands the caller an allocated type, which is freed here together with its format
    // block.
    DeleteMediaType(current);
    EXPECT_EQ(GrantedBufferBytes(), c.imageBytes) << c.name;
    graph_->Clear();
    graph_->Release();
    sink_->Release();
    // TearDown releases every pointer that is not null, and BuildGraph overwrites these two
    // without releasing them, so they are cleared once their references are gone.
    graph_ = nullptr;
    sink_ = nullptr;
    EXPECT_EQ(filter_->FormatIndex(), kRgb24) << c.name << ": disconnected, the default again";
  }
  // Every attempt took a format before the receiver refused it; none stays.
  BuildGraph(Taking(GUID_NULL));
  // None of the pin's types has the subtype GUID_NULL, so the sink refuses each one. The test asks
  // for a failure of any kind, not for a particular code.
  EXPECT_NE(Connect(), S_OK);
  EXPECT_EQ(filter_->FormatIndex(), kRgb24);
}

// A receiver's own type is judged by its format, not by the image size it states: a proposal may
// state none, and the buffers still hold a frame, and a grey type's rows are top-down whatever the
// sign of its height.
TEST_F(NegotiationTest, AReceiversOwnGreyTypeWithoutAnImageSizeGetsWholeFrames) {
  // This test runs the graph and waits for samples, so it needs a camera; the others in this file
  // stop at the connection.
  Attach();
  CMediaType own;
  Offered(own, kY800);
  Bitmap(own).biSizeImage = 0;
  Bitmap(own).biHeight = -kHeight;
  host_runtime::SinkOptions options;
  options.offeredTypes = {&own};
  // Takes a type only if it states an image size of 0. The pin's own types state theirs, so all
  // three are refused and the receiver's type is the one left.
  options.accepts = [](const AM_MEDIA_TYPE& type) {
    return type.pbFormat != nullptr &&
           reinterpret_cast<const VIDEOINFOHEADER*>(type.pbFormat)->bmiHeader.biSizeImage == 0;
  };
  BuildConnected(options);
  const std::vector<host_runtime::ProposedType> proposals = sink_->Proposals();
  ASSERT_EQ(proposals.size(), 4u) << "the pin's three, then the receiver's";
  EXPECT_TRUE(proposals[3].accepted);
  EXPECT_EQ(filter_->FormatIndex(), kY800);
  // The 0 stated in the type does not reach the allocator: the size follows from the format, 1360
  // * 1024 = 1392640 bytes at one byte per pixel.
  EXPECT_EQ(GrantedBufferBytes(), 1360 * 1024);
  ASSERT_EQ(graph_->Run(), S_OK);
  ASSERT_TRUE(sink_->WaitForSamples(2, kPatienceMs));
  EXPECT_EQ(graph_->Stop(), S_OK);
  EXPECT_EQ(sink_->LastSample().actualLength, 1360 * 1024);
  EXPECT_TRUE(graph_->Events().empty()) << "the stream did not fail";
}

TEST_F(NegotiationTest, AGivenTypeConnectsOnlyWhenTheFilterCanKeepIt) {
  BuildGraph();
  CMediaType type;
  Offered(type);
  Bitmap(type).biHeight = -kHeight;
  // A top-down RGB24 type passes CheckMediaType, as the proposals above show, so this refusal
  // comes from setting the type. The RGB32 subtype with 24 bits below is the same kind of case.
  EXPECT_EQ(graph_->ConnectDirect(filter_->Pin(), sink_->InputPin(), &type), E_INVALIDARG);
  EXPECT_FALSE(Pin().IsConnected());
  Offered(type);
  type.subtype = MEDIASUBTYPE_RGB32;
  EXPECT_EQ(graph_->ConnectDirect(filter_->Pin(), sink_->InputPin(), &type), E_INVALIDARG);
  // Offered writes the whole type anew and so undoes the change before it. The same two pins now
  // connect, which shows that the refused attempts left nothing in the way.
  Offered(type);
  EXPECT_EQ(graph_->ConnectDirect(filter_->Pin(), sink_->InputPin(), &type), S_OK);
}

TEST_F(NegotiationTest, BuffersAreSizedForOneFrame) {
  // The default sink takes the pin's first type, RGB24, which is why each case below expects
  // kImageBytes.
  BuildConnected();
  struct Case {
    const char* name;
    LONG maxBuffer;  // what the allocator grants; 0: everything
    LONG count;      // asked
    HRESULT result;
    LONG countAfter;
  };
  // ShortBuffers grants 4177919 bytes where a frame needs 4177920: a single missing byte is enough
  // to fail.
  for (const Case& c :
       {Case{"CountOfThreeByDefault", 0, 0, S_OK, 3}, Case{"CountAsAsked", 0, 5, S_OK, 5},
        Case{"ShortBuffers", kImageBytes - 1, 0, E_FAIL, 3}}) {
    host_runtime::HostMemAllocator* allocator = host_runtime::HostMemAllocator::Create(c.maxBuffer);
    // The fields are count, size, alignment and prefix. A size of 1000 is far below a frame and
    // has to be raised in every case.
    ALLOCATOR_PROPERTIES request = {c.count, 1000, 16, 8};
    EXPECT_EQ(Pin().DecideBufferSize(allocator, &request), c.result) << c.name;
    // The request is changed in place, and its new values are expected even where the call fails.
    EXPECT_EQ(request.cBuffers, c.countAfter) << c.name;
    EXPECT_EQ(request.cbBuffer, kImageBytes) << c.name;
    EXPECT_EQ(request.cbAlign, 16) << c.name << ": alignment as asked";
    EXPECT_EQ(request.cbPrefix, 8) << c.name << ": prefix as asked";
    allocator->Release();
  }
  ALLOCATOR_PROPERTIES request = {};
  EXPECT_EQ(Pin().DecideBufferSize(nullptr, &request), E_POINTER);
}

// The sink's own allocator grants at most half a frame, 2088960 bytes, so the pin cannot use it,
// as in ShortBuffers above. The connection must still succeed, with another allocator.
TEST_F(NegotiationTest, AShortDownstreamAllocatorIsPassedOver) {
  host_runtime::SinkOptions options;
  options.ownAllocator = true;
  options.ownAllocatorMaxBuffer = kImageBytes / 2;
  BuildConnected(options);
  IMemAllocator* chosen = sink_->NotifiedAllocator();
  ASSERT_NE(chosen, nullptr);
  ALLOCATOR_PROPERTIES properties = {};
  ASSERT_EQ(chosen->GetProperties(&properties), S_OK);
  EXPECT_EQ(properties.cbBuffer, kImageBytes) << "the standard allocator instead";
  EXPECT_EQ(properties.cBuffers, 3);
}

}  // namespace
}  // namespace filter_test
