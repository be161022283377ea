// The pin's media type and the connection: the one type it builds, which proposals it accepts and
// keeps, what the graph agrees on, and the allocator decision.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "filter/video_type.h"
#include "filter_fixture.h"

namespace filter_test {
namespace {

constexpr LONG kWidth = 1360;
constexpr LONG kHeight = 1024;
// 1360 pixels of 3 bytes make rows of 4080 bytes, already a multiple of 4, so no row padding is
// added.
constexpr LONG kImageBytes = 4080 * 1024;

// Refers into the type's own format block, so assigning through it changes the type. The block
// must hold a whole VIDEOINFOHEADER.
BITMAPINFOHEADER& Bitmap(CMediaType& type) {
  return reinterpret_cast<VIDEOINFOHEADER*>(type.pbFormat)->bmiHeader;
}

// The filter is made but put in no graph, so a test can question the pin alone or go on to build
// the graph around this same filter.
class NegotiationTest : public FilterTest {
 protected:
  void SetUp() override {
    FilterTest::SetUp();
    MakeFilter();
  }
  // The pin's offered type.
  void Offered(CMediaType& type) { ASSERT_EQ(Pin().GetMediaType(0, &type), S_OK); }
};

TEST_F(NegotiationTest, TheOneTypeOffered) {
  CMediaType type;
  Offered(type);
  EXPECT_EQ(type.majortype, MEDIATYPE_Video);
  EXPECT_EQ(type.subtype, MEDIASUBTYPE_RGB24);
  EXPECT_EQ(type.formattype, FORMAT_VideoInfo);
  EXPECT_TRUE(type.bFixedSizeSamples);
  EXPECT_FALSE(type.bTemporalCompression);
  EXPECT_EQ(type.lSampleSize, static_cast<ULONG>(kImageBytes));
  ASSERT_EQ(type.cbFormat, sizeof(VIDEOINFOHEADER));
  const auto* info = reinterpret_cast<const VIDEOINFOHEADER*>(type.pbFormat);
  // In units of 100 ns, which is 12 frames a second. The bit rate below follows from it: 4177920
  // bytes x 8 bits x 12 = 401080320.
  EXPECT_EQ(info->AvgTimePerFrame, 833333);
  EXPECT_EQ(info->dwBitRate, 401080320u);
  EXPECT_EQ(info->dwBitErrorRate, 0u);
  EXPECT_EQ(info->rcSource.right, 0);
  EXPECT_EQ(info->rcTarget.bottom, 0);
  const BITMAPINFOHEADER& bitmap = info->bmiHeader;
  EXPECT_EQ(bitmap.biSize, 40u);
  EXPECT_EQ(bitmap.biWidth, kWidth);
  EXPECT_EQ(bitmap.biHeight, kHeight) << "bottom-up rows";
  EXPECT_EQ(bitmap.biPlanes, 1);
  EXPECT_EQ(bitmap.biBitCount, 24);
  EXPECT_EQ(bitmap.biCompression, BI_RGB);
  EXPECT_EQ(bitmap.biSizeImage, static_cast<DWORD>(kImageBytes));
  EXPECT_EQ(bitmap.biClrImportant, 0u);

  // Position 0 holds the only type. A position past it ends the enumeration with a success code,
  // while a negative one is an error.
  CMediaType other;
  EXPECT_EQ(Pin().GetMediaType(1, &other), VFW_S_NO_MORE_ITEMS);
  EXPECT_EQ(Pin().GetMediaType(-1, &other), E_INVALIDARG);
  EXPECT_EQ(Pin().GetMediaType(0, nullptr), E_POINTER);
  EXPECT_EQ(filter_->BuildMediaType(0, nullptr), E_POINTER);
}

struct ProposalCase {
  const char* name;
  std::function<void(CMediaType&)> change;  // applied to the offered type
  HRESULT check;                            // CheckMediaType
  // Compared only when check is S_OK; in the refused cases its value is a filler.
  HRESULT set;                              // SetMediaType, for a type that passes the check
};
void PrintTo(const ProposalCase& c, std::ostream* os) { *os << c.name; }

class ProposalTest : public NegotiationTest, public ::testing::WithParamInterface<ProposalCase> {};

TEST_P(ProposalTest, CheckedThenKept) {
  const ProposalCase& c = GetParam();
  CMediaType type;
  Offered(type);
  c.change(type);
  EXPECT_EQ(Pin().CheckMediaType(&type), c.check);
  // A type that fails the check is not handed to SetMediaType, as in a connection, where the check
  // comes first.
  if (c.check == S_OK) {
    EXPECT_EQ(Pin().SetMediaType(&type), c.set);
  }
}

// One byte too few for the header. Only the stated length changes; the allocated block stays
// whole, so pbFormat can still be read and freed.
void ShortenFormat(CMediaType& type) { type.cbFormat = sizeof(VIDEOINFOHEADER) - 1; }

// The two stages are not equally strict. The check lets a height of -1024 through but not 480, and
// lets 32 bits through as long as the subtype is still RGB24; SetMediaType then refuses both. A
// case that changes one field shows which stage looks at it.
INSTANTIATE_TEST_SUITE_P(
    Proposals, ProposalTest,
    ::testing::Values(
        ProposalCase{"AsOffered", [](CMediaType&) {}, S_OK, S_OK},
        ProposalCase{"TopDownPassesTheCheckOnly",
                     [](CMediaType& type) { Bitmap(type).biHeight = -kHeight; }, S_OK,
                     E_INVALIDARG},
        ProposalCase{"ThirtyTwoBitsPassTheCheckOnly",
                     [](CMediaType& type) { Bitmap(type).biBitCount = 32; }, S_OK, E_INVALIDARG},
        ProposalCase{"AnyFormatTypeIsReadAsVideoInfo",
                     [](CMediaType& type) { type.formattype = GUID_NULL; }, S_OK, S_OK},
        ProposalCase{"Rgb32", [](CMediaType& type) { type.subtype = MEDIASUBTYPE_RGB32; },
                     E_INVALIDARG, S_OK},
        ProposalCase{"OtherWidth", [](CMediaType& type) { Bitmap(type).biWidth = 640; },
                     E_INVALIDARG, S_OK},
        ProposalCase{"OtherHeight", [](CMediaType& type) { Bitmap(type).biHeight = 480; },
                     E_INVALIDARG, S_OK},
        ProposalCase{"VariableSizeSamples",
                     [](CMediaType& type) { type.bFixedSizeSamples = FALSE; }, E_INVALIDARG, S_OK},
        ProposalCase{"NotVideo", [](CMediaType& type) { type.majortype = GUID_NULL; }, E_INVALIDARG,
                     S_OK},
        ProposalCase{"ShortFormatBlock", ShortenFormat, E_INVALIDARG, S_OK}),
    [](const ::testing::TestParamInfo<ProposalCase>& param) {
      return std::string(param.param.name);
    });

// Skipping the check gives the short block its own error, E_UNEXPECTED, where CheckMediaType
// answers E_INVALIDARG.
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
  // The whole type is compared, format block included, so the sink must hold exactly what the pin
  // offers and not merely the same size and subtype.
  EXPECT_TRUE(MediaTypesEqual(connected, offered));
  EXPECT_EQ(Pin().QueryAccept(&offered), S_OK);
}

// The three attempts use the same two pins, so the last one also shows that a refused connection
// leaves them free to connect.
TEST_F(NegotiationTest, AGivenTypeConnectsOnlyWhenTheFilterCanKeepIt) {
  BuildGraph();
  CMediaType type;
  Offered(type);
  // A top-down image passes CheckMediaType and is refused only by SetMediaType, so the connection
  // fails at the later step and must be undone.
  Bitmap(type).biHeight = -kHeight;
  EXPECT_EQ(graph_->ConnectDirect(filter_->Pin(), sink_->InputPin(), &type), E_INVALIDARG);
  EXPECT_FALSE(Pin().IsConnected());
  // Fills the type afresh, which takes back the negative height; the next refusal is then due to
  // the subtype alone.
  Offered(type);
  type.subtype = MEDIASUBTYPE_RGB32;
  EXPECT_EQ(graph_->ConnectDirect(filter_->Pin(), sink_->InputPin(), &type), E_INVALIDARG);
  Offered(type);
  EXPECT_EQ(graph_->ConnectDirect(filter_->Pin(), sink_->InputPin(), &type), S_OK);
}

TEST_F(NegotiationTest, BuffersAreSizedForOneFrame) {
  BuildConnected();
  struct Case {
    const char* name;
    LONG maxBuffer;  // what the allocator grants; 0: everything
    LONG count;      // asked
    HRESULT result;
    LONG countAfter;
  };
  // A count of 0 becomes 3 and a count of 5 is kept. In the last case the allocator grants 4177919
  // bytes, one short of a frame, and the decision fails although the request has already been
  // filled in.
  for (const Case& c :
       {Case{"CountOfThreeByDefault", 0, 0, S_OK, 3}, Case{"CountAsAsked", 0, 5, S_OK, 5},
        Case{"ShortBuffers", kImageBytes - 1, 0, E_FAIL, 3}}) {
    host_runtime::HostMemAllocator* allocator = host_runtime::HostMemAllocator::Create(c.maxBuffer);
    // The fields are count, size, alignment and prefix. The 1000 bytes asked for are too few for a
    // frame and must be replaced by the image size, whatever the outcome.
    ALLOCATOR_PROPERTIES request = {c.count, 1000, 16, 8};
    EXPECT_EQ(Pin().DecideBufferSize(allocator, &request), c.result) << c.name;
    EXPECT_EQ(request.cBuffers, c.countAfter) << c.name;
    EXPECT_EQ(request.cbBuffer, kImageBytes) << c.name;
    EXPECT_EQ(request.cbAlign, 16) << c.name << ": alignment as asked";
    EXPECT_EQ(request.cbPrefix, 8) << c.name << ": prefix as asked";
    // Each case makes its own allocator and gives it up here; one kept alive would fail the count
    // in TearDown.
    allocator->Release();
  }
  ALLOCATOR_PROPERTIES request = {};
  EXPECT_EQ(Pin().DecideBufferSize(nullptr, &request), E_POINTER);
}

TEST_F(NegotiationTest, AShortDownstreamAllocatorIsPassedOver) {
  host_runtime::SinkOptions options;
  options.ownAllocator = true;
  // Half a frame, 2088960 bytes. The sink's allocator cannot hold an image, so the pin's decision
  // on it fails and the connection has to go on with another one.
  options.ownAllocatorMaxBuffer = kImageBytes / 2;
  BuildConnected(options);
  IMemAllocator* chosen = sink_->NotifiedAllocator();
  // Asserted, not just expected, because the next lines call through the pointer.
  ASSERT_NE(chosen, nullptr);
  ALLOCATOR_PROPERTIES properties = {};
  ASSERT_EQ(chosen->GetProperties(&properties), S_OK);
  EXPECT_EQ(properties.cbBuffer, kImageBytes) << "the standard allocator instead";
  EXPECT_EQ(properties.cBuffers, 3);
}

}  // namespace
}  // namespace filter_test
