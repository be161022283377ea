// Connecting the kit's output pin: which types are tried in which order, complete and partial
// proposals, the answers of IPin around a connection, and the filter's own IBaseFilter answers.
#include <gtest/gtest.h>

#include <cwchar>
#include <functional>
#include <ostream>
#include <vector>

#include "kit/media_type.h"
#include "kit_fixture.h"

namespace kit_test {
namespace {

using host_runtime::ProposedType;
using host_runtime::SinkOptions;

// Builds the complete media type for the format and compares whole types, so a match on the
// subtype alone is not enough.
bool IsFormat(const AM_MEDIA_TYPE& type, const VideoFormat& format) {
  CMediaType expected;
  MakeVideoType(format, &expected);
  return MediaTypesEqual(type, expected);
}

// The list is captured by value because the callback outlives this call. An empty list refuses
// everything, unlike default options, with which the sink accepts the pin's types.
SinkOptions Accepting(std::vector<VideoFormat> formats) {
  SinkOptions options;
  options.accepts = [formats](const AM_MEDIA_TYPE& type) {
    for (const VideoFormat& format : formats) {
      if (IsFormat(type, format)) return true;
    }
    return false;
  };
  return options;
}

// One attempt to connect: what the sink takes and offers, what the caller proposes, and the result
// and attempts expected from that.
struct ProposalCase {
  const char* name;
  SinkOptions sink;
  // The sink's own types, offered after the pin's.
  std::vector<VideoFormat> sinkOffers;
  // The type given to Connect: none, or a (possibly partial) pattern.
  std::function<void(CMediaType&)> proposal;
  HRESULT result;
  // The formats ReceiveConnection saw, in order.
  std::vector<VideoFormat> tried;
};
void PrintTo(const ProposalCase& c, std::ostream* os) { *os << c.name; }

class ProposalTest : public GraphTest, public ::testing::WithParamInterface<ProposalCase> {};

// Connects once and compares the sink's record of proposals with the expected list, entry by
// entry. Order and repeats therefore count, not just which type wins.
TEST_P(ProposalTest, TypesAreTriedInOrder) {
  const ProposalCase& c = GetParam();
  // Sized once and never grown, because the options keep pointers to its elements; growing it
  // would move them. It must also live until the connection has been tried.
  std::vector<CMediaType> offered(c.sinkOffers.size());
  SinkOptions options = c.sink;
  for (size_t i = 0; i < c.sinkOffers.size(); ++i) {
    MakeVideoType(c.sinkOffers[i], &offered[i]);
    options.offeredTypes.push_back(&offered[i]);
  }
  Build({}, options);
  CMediaType proposal;
  // An empty function means that a null type is passed to Connect, which is not the same as
  // passing a blank one.
  if (c.proposal) c.proposal(proposal);

  EXPECT_EQ(source_->OutputPin()->Connect(sink_->InputPin(), c.proposal ? &proposal : nullptr),
            c.result);

  const std::vector<ProposedType> tried = sink_->Proposals();
  // Must stop the test on a mismatch, since the loop indexes both lists with the same i.
  ASSERT_EQ(tried.size(), c.tried.size());
  for (size_t i = 0; i < tried.size(); ++i) {
    EXPECT_EQ(tried[i].subtype, *c.tried[i].subtype) << "attempt " << i;
    EXPECT_EQ(tried[i].width, c.tried[i].width) << "attempt " << i;
    EXPECT_EQ(tried[i].height, c.tried[i].height) << "attempt " << i;
  }
  EXPECT_EQ(Stream().IsConnected(), SUCCEEDED(c.result));
  if (SUCCEEDED(c.result)) {
    // The search stops at the first type accepted, so the connected type has to be the last one
    // tried. A successful case therefore needs a list that is not empty.
    EXPECT_TRUE(IsFormat(Stream().CurrentMediaType(), c.tried.back()));
    // Each pin keeps its own half of the connection, so both have to be told.
    source_->OutputPin()->Disconnect();
    sink_->InputPin()->Disconnect();
  }
}

// Fills in the major type and, if given, the subtype, and leaves the format block alone. The
// result is a pattern to filter by, not a complete type.
void VideoPattern(CMediaType& type, const GUID* subtype) {
  type.majortype = MEDIATYPE_Video;
  if (subtype != nullptr) type.subtype = *subtype;
}

// With no type the pin's own list comes first and the receiver's follows, without dropping
// repeats: a sink taking only the unlisted format is shown RGB32 twice, once from each list. A
// partial type filters the list, so RGB24 skips the RGB32 entry. A complete type gets a single
// attempt, and its refusal is reported as such, not as the general failure.
INSTANTIATE_TEST_SUITE_P(
    Proposals, ProposalTest,
    ::testing::Values(
        ProposalCase{"NoneTakesOurFirstType", {}, {}, nullptr, S_OK, {kRgb32Format}},
        ProposalCase{"NoneGoesOnToOurSecondType",
                     Accepting({kRgb24Format}),
                     {},
                     nullptr,
                     S_OK,
                     {kRgb32Format, kRgb24Format}},
        ProposalCase{"TheReceiversTypesComeAfterOurs",
                     Accepting({kUnlistedFormat}),
                     {kRgb32Format, kUnlistedFormat},
                     nullptr,
                     S_OK,
                     {kRgb32Format, kRgb24Format, kRgb32Format, kUnlistedFormat}},
        ProposalCase{"NothingAcceptable",
                     Accepting({}),
                     {kUnlistedFormat},
                     nullptr,
                     VFW_E_NO_ACCEPTABLE_TYPES,
                     {kRgb32Format, kRgb24Format, kUnlistedFormat}},
        ProposalCase{"PartialTypeChoosesAmongOurs",
                     {},
                     {},
                     [](CMediaType& type) { VideoPattern(type, &MEDIASUBTYPE_RGB24); },
                     S_OK,
                     {kRgb24Format}},
        ProposalCase{"MajorTypeAloneTakesTheFirst",
                     {},
                     {},
                     [](CMediaType& type) { VideoPattern(type, nullptr); },
                     S_OK,
                     {kRgb32Format}},
        ProposalCase{"CompleteTypeIsTheOnlyOneTried",
                     {},
                     {kRgb32Format},
                     [](CMediaType& type) { MakeVideoType(kRgb24Format, &type); },
                     S_OK,
                     {kRgb24Format}},
        ProposalCase{"CompleteTypeTheReceiverRefuses",
                     Accepting({kRgb32Format}),
                     {},
                     [](CMediaType& type) { MakeVideoType(kRgb24Format, &type); },
                     VFW_E_TYPE_NOT_ACCEPTED,
                     {kRgb24Format}},
        ProposalCase{"CompleteTypeWeRefuse",
                     {},
                     {},
                     [](CMediaType& type) {
                       // The pin turns down this size itself, so the sink never sees a proposal
                       // and the expected list is empty.
                       MakeVideoType(VideoFormat{&MEDIASUBTYPE_RGB24, 640, 480, 24}, &type);
                     },
                     VFW_E_TYPE_NOT_ACCEPTED,
                     {}}),
    CaseName<ProposalCase>);

// Adds nothing to GraphTest; it gives these tests a suite name of their own.
class ConnectionTest : public GraphTest {};

// Follows one connection from both sides of its life: what the pin reports while connected, what
// it refuses while the graph is active, and what it reports after letting go.
TEST_F(ConnectionTest, ConnectedPinsReportEachOther) {
  BuildConnected();
  IPin* out = source_->OutputPin();
  IPin* peer = nullptr;
  ASSERT_EQ(out->ConnectedTo(&peer), S_OK);
  EXPECT_EQ(peer, sink_->InputPin());
  // ConnectedTo hands out a reference that the caller must release.
  peer->Release();
  AM_MEDIA_TYPE type = {};
  ASSERT_EQ(out->ConnectionMediaType(&type), S_OK);
  EXPECT_TRUE(IsFormat(type, kRgb32Format));
  // ConnectionMediaType fills in a copy with its own format block, which belongs to the caller.
  FreeMediaType(type);

  EXPECT_EQ(out->Connect(sink_->InputPin(), nullptr), VFW_E_ALREADY_CONNECTED);
  ASSERT_EQ(graph_->Pause(), S_OK);
  // Pausing already makes the filter active, so the connection cannot be dropped until the graph
  // stops.
  EXPECT_EQ(out->Disconnect(), VFW_E_NOT_STOPPED);
  ASSERT_EQ(graph_->Stop(), S_OK);
  EXPECT_EQ(out->Disconnect(), S_OK);
  // A second Disconnect is harmless and answers S_FALSE, which still passes SUCCEEDED.
  EXPECT_EQ(out->Disconnect(), S_FALSE);
  EXPECT_EQ(out->ConnectedTo(&peer), VFW_E_NOT_CONNECTED);
  // peer still held the old address before this call, so null shows that the failing call cleared
  // it.
  EXPECT_EQ(peer, nullptr);
  EXPECT_EQ(out->ConnectionMediaType(&type), VFW_E_NOT_CONNECTED);
  EXPECT_EQ(type.pbFormat, nullptr);
  sink_->InputPin()->Disconnect();
}

TEST_F(ConnectionTest, NoConnectionWhileActive) {
  Build();
  // Pauses the filter directly, without the graph; an unconnected pin does not keep it from
  // becoming active.
  ASSERT_EQ(source_->Pause(), S_OK);
  EXPECT_EQ(Connect(), VFW_E_NOT_STOPPED);
  EXPECT_EQ(source_->Stop(), S_OK);
}

TEST_F(ConnectionTest, AnotherOutputPinIsNoPeer) {
  Build();
  TestSource* other = TestSource::Create();
  // The same unsuitable peer gives two codes. Without a type the result is the general one; with a
  // complete type the caller learns the actual reason, the wrong direction.
  EXPECT_EQ(source_->OutputPin()->Connect(other->OutputPin(), nullptr), VFW_E_NO_ACCEPTABLE_TYPES);
  CMediaType type;
  MakeVideoType(kRgb24Format, &type);
  EXPECT_EQ(source_->OutputPin()->Connect(other->OutputPin(), &type), VFW_E_INVALID_DIRECTION);
  EXPECT_FALSE(Stream().IsConnected());
  other->Release();
}

// Collects the answers that need no connection: calls meant for input pins, type checks, identity,
// and null arguments.
TEST_F(ConnectionTest, OutputPinAnswers) {
  Build();
  IPin* out = source_->OutputPin();
  CMediaType type;
  MakeVideoType(kRgb24Format, &type);
  // Receiving a connection, the end of the stream and flushes are calls for an input pin, so an
  // output pin refuses them.
  EXPECT_EQ(out->ReceiveConnection(sink_->InputPin(), &type), E_UNEXPECTED);
  EXPECT_EQ(out->EndOfStream(), E_UNEXPECTED);
  EXPECT_EQ(out->BeginFlush(), E_UNEXPECTED);
  EXPECT_EQ(out->EndFlush(), E_UNEXPECTED);
  EXPECT_EQ(out->NewSegment(0, 10, 1.0), S_OK);
  EXPECT_EQ(out->QueryInternalConnections(nullptr, nullptr), E_NOTIMPL);
  EXPECT_EQ(out->QueryAccept(&type), S_OK);
  CMediaType unlisted;
  MakeVideoType(kUnlistedFormat, &unlisted);
  EXPECT_EQ(out->QueryAccept(&unlisted), S_OK) << "accepted, though not offered";
  CMediaType other;
  MakeVideoType(VideoFormat{&MEDIASUBTYPE_RGB24, 8, 8, 24}, &other);
  // A size of 8 by 8 is refused with S_FALSE. That is a success code, so callers must compare with
  // S_OK rather than use SUCCEEDED.
  EXPECT_EQ(out->QueryAccept(&other), S_FALSE);

  PIN_DIRECTION direction = PINDIR_INPUT;
  EXPECT_EQ(out->QueryDirection(&direction), S_OK);
  EXPECT_EQ(direction, PINDIR_OUTPUT);
  LPWSTR id = nullptr;
  ASSERT_EQ(out->QueryId(&id), S_OK);
  EXPECT_STREQ(id, L"Out");
  // The id is a copy from the COM task allocator, freed by the caller.
  CoTaskMemFree(id);
  PIN_INFO info = {};
  ASSERT_EQ(out->QueryPinInfo(&info), S_OK);
  EXPECT_EQ(info.pFilter, static_cast<IBaseFilter*>(source_));
  EXPECT_EQ(info.dir, PINDIR_OUTPUT);
  EXPECT_STREQ(info.achName, L"Out");
  // QueryPinInfo adds a reference to the filter it reports.
  info.pFilter->Release();
  EXPECT_EQ(out->QueryDirection(nullptr), E_POINTER);
  EXPECT_EQ(out->QueryId(nullptr), E_POINTER);
  EXPECT_EQ(out->Connect(nullptr, nullptr), E_POINTER);
}

TEST_F(ConnectionTest, QualityMessagesGoToTheSinkWhenOneIsSet) {
  // Lives on the stack, so its reference counts are fixed answers and Release deletes nothing.
  struct CountingSink final : IQualityControl {
    STDMETHODIMP QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP Notify(IBaseFilter* self, Quality) override {
      from = self;
      ++messages;
      return S_OK;
    }
    STDMETHODIMP SetSink(IQualityControl*) override { return S_OK; }
    IBaseFilter* from = nullptr;
    int messages = 0;
  } qualitySink;
  Build();
  IQualityControl* quality = nullptr;
  ASSERT_EQ(
      source_->OutputPin()->QueryInterface(IID_IQualityControl, reinterpret_cast<void**>(&quality)),
      S_OK);
  const Quality message = {Famine, 800, 0, 0};
  // With no sink set there is nobody to pass the message to.
  EXPECT_EQ(quality->Notify(nullptr, message), E_NOTIMPL);
  EXPECT_EQ(quality->SetSink(&qualitySink), S_OK);
  EXPECT_EQ(quality->Notify(nullptr, message), S_OK);
  EXPECT_EQ(qualitySink.messages, 1);
  // The caller passed null as the sender; the pin puts its own filter in its place.
  EXPECT_EQ(qualitySink.from, static_cast<IBaseFilter*>(source_));
  // Takes the local object out of the pin before it goes out of scope.
  quality->SetSink(nullptr);
  quality->Release();
}

TEST_F(ConnectionTest, FilterAnswers) {
  Build();
  CLSID clsid = GUID_NULL;
  EXPECT_EQ(source_->GetClassID(&clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_KitTestSource);

  FILTER_INFO info = {};
  ASSERT_EQ(source_->QueryFilterInfo(&info), S_OK);
  EXPECT_STREQ(info.achName, L"Source");
  EXPECT_EQ(info.pGraph, static_cast<IFilterGraph*>(graph_));
  // The graph in FILTER_INFO comes with a reference, like the filter in PIN_INFO.
  info.pGraph->Release();

  IPin* pin = nullptr;
  ASSERT_EQ(source_->FindPin(L"Out", &pin), S_OK);
  EXPECT_EQ(pin, source_->OutputPin());
  pin->Release();
  EXPECT_EQ(source_->FindPin(L"In", &pin), VFW_E_NOT_FOUND);
  // The pointer still held the output pin from the search above, so this shows that a failed
  // search clears it.
  EXPECT_EQ(pin, nullptr);
  LPWSTR vendor = nullptr;
  EXPECT_EQ(source_->QueryVendorInfo(&vendor), E_NOTIMPL);

  for (const IID* iid :
       {&IID_IBaseFilter, &IID_IMediaFilter, &IID_IPersist, &IID_IAMovieSetup, &IID_IUnknown}) {
    IUnknown* found = nullptr;
    EXPECT_EQ(source_->QueryInterface(*iid, reinterpret_cast<void**>(&found)), S_OK);
    if (found != nullptr) found->Release();
  }
  // Starts as a non-null address, never used as an object, so that clearing it on failure can be
  // seen.
  IUnknown* none = reinterpret_cast<IUnknown*>(&info);
  EXPECT_EQ(source_->QueryInterface(IID_IPin, reinterpret_cast<void**>(&none)), E_NOINTERFACE);
  EXPECT_EQ(none, nullptr);
}

// Removal takes away the name and the graph pointer given on joining. Events then have nowhere to
// go, so NotifyEvent answers E_NOTIMPL.
TEST_F(ConnectionTest, LeavingTheGraphForgetsIt) {
  Build();
  ASSERT_EQ(graph_->RemoveFilter(source_), S_OK);
  FILTER_INFO info = {};
  ASSERT_EQ(source_->QueryFilterInfo(&info), S_OK);
  EXPECT_STREQ(info.achName, L"");
  EXPECT_EQ(info.pGraph, nullptr);
  EXPECT_EQ(source_->NotifyEvent(EC_COMPLETE, 0, 0), E_NOTIMPL);
}

TEST_F(ConnectionTest, TheFilterHoldsItsClock) {
  // Counts references without ever deleting itself, as it is a local variable; the starting 1
  // stands for that variable.
  struct CountedClock final : IReferenceClock {
    STDMETHODIMP QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++references); }
    STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(--references); }
    STDMETHODIMP GetTime(REFERENCE_TIME*) override { return E_NOTIMPL; }
    STDMETHODIMP AdviseTime(REFERENCE_TIME, REFERENCE_TIME, HEVENT, DWORD_PTR*) override {
      return E_NOTIMPL;
    }
    STDMETHODIMP AdvisePeriodic(REFERENCE_TIME, REFERENCE_TIME, HSEMAPHORE, DWORD_PTR*) override {
      return E_NOTIMPL;
    }
    STDMETHODIMP Unadvise(DWORD_PTR) override { return E_NOTIMPL; }
    int references = 1;
  } clock;
  Build();
  IReferenceClock* held = nullptr;
  EXPECT_EQ(source_->GetSyncSource(&held), S_OK);
  EXPECT_EQ(held, nullptr);
  EXPECT_EQ(source_->SetSyncSource(&clock), S_OK);
  // The filter's own reference raises the count from 1 to 2. GetSyncSource adds another for the
  // caller, released below, and setting a null clock gives the filter's back, leaving 1.
  EXPECT_EQ(clock.references, 2);
  ASSERT_EQ(source_->GetSyncSource(&held), S_OK);
  EXPECT_EQ(held, &clock);
  held->Release();
  EXPECT_EQ(source_->SetSyncSource(nullptr), S_OK);
  EXPECT_EQ(clock.references, 1);
}

}  // namespace
}  // namespace kit_test
