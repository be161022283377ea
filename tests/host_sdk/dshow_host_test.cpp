// The DirectShow declarations the system is written against must be the Windows headers' own:
// the same layouts, slot orders, identifiers and values. The layout and slot checks are built on
// both targets (on Windows against mingw-w64's headers, on the host against ours), and the
// identifiers and values of our lists are compared with the Windows definitions there.
#include <gtest/gtest.h>

#include <cstddef>

#include "slot_of.h"
#include "system/dshow.h"

namespace {

constexpr size_t kWchar = sizeof(WCHAR);  // 2 on Windows, 4 on the host
constexpr size_t kPointer = sizeof(void*);
// Rounds up to the next multiple, as the compiler pads a structure to its alignment: RoundUp(268,
// 8) is 272, and 264 stays 264. The multiple must not be zero.
constexpr size_t RoundUp(size_t value, size_t multiple) {
  return (value + multiple - 1) / multiple * multiple;
}

// The layout on 32-bit and on 64-bit Windows; the host is 64-bit.
constexpr size_t Layout(size_t x86, size_t x64) { return kPointer == 4 ? x86 : x64; }

// Layout takes every pointer size other than 4 for 64-bit, so other sizes are ruled out here.
static_assert(kPointer == 4 || kPointer == 8);
// Both are embedded in structures below, whose offsets count on their 4-byte fields. A LONG as
// wide as the host's 8-byte long would double them.
static_assert(sizeof(RECT) == 16 && sizeof(SIZE) == 8);

// Two GUIDs fill bytes 0 to 31, three 4-byte fields follow, and the third GUID runs from 44 to 60.
// There the targets part: a 4-byte pointer fits at 60, an 8-byte one needs 64. On 64-bit the
// format pointer also skips four bytes after cbFormat, from 76 to 80, which gives 88 in all.
static_assert(sizeof(AM_MEDIA_TYPE) == Layout(72, 88));
static_assert(offsetof(AM_MEDIA_TYPE, subtype) == 16);
static_assert(offsetof(AM_MEDIA_TYPE, bFixedSizeSamples) == 32);
static_assert(offsetof(AM_MEDIA_TYPE, lSampleSize) == 40);
static_assert(offsetof(AM_MEDIA_TYPE, formattype) == 44);
static_assert(offsetof(AM_MEDIA_TYPE, pUnk) == Layout(60, 64));
static_assert(offsetof(AM_MEDIA_TYPE, cbFormat) == Layout(64, 72));
static_assert(offsetof(AM_MEDIA_TYPE, pbFormat) == Layout(68, 80));

// Holds no pointers, so one set of numbers serves both targets. The 2-byte plane count at 12 puts
// biBitCount at 14.
static_assert(sizeof(BITMAPINFOHEADER) == 40);
static_assert(offsetof(BITMAPINFOHEADER, biHeight) == 8);
static_assert(offsetof(BITMAPINFOHEADER, biBitCount) == 14);
static_assert(offsetof(BITMAPINFOHEADER, biCompression) == 16);
static_assert(offsetof(BITMAPINFOHEADER, biSizeImage) == 20);
static_assert(offsetof(BITMAPINFOHEADER, biClrImportant) == 36);

// Two rectangles take 32 bytes and the two rates 8, so the 8-byte frame time falls on 40 without
// padding. The 40-byte bitmap header at 48 ends the structure at 88.
static_assert(sizeof(VIDEOINFOHEADER) == 88);
static_assert(offsetof(VIDEOINFOHEADER, rcTarget) == 16);
static_assert(offsetof(VIDEOINFOHEADER, dwBitRate) == 32);
static_assert(offsetof(VIDEOINFOHEADER, dwBitErrorRate) == 36);
static_assert(offsetof(VIDEOINFOHEADER, AvgTimePerFrame) == 40);
static_assert(offsetof(VIDEOINFOHEADER, bmiHeader) == 48);

// The GUID comes first, then only 4-byte fields and sizes made of them until the frame intervals,
// so the offsets are equal on both targets.
static_assert(sizeof(VIDEO_STREAM_CONFIG_CAPS) == 128);
static_assert(offsetof(VIDEO_STREAM_CONFIG_CAPS, VideoStandard) == 16);
static_assert(offsetof(VIDEO_STREAM_CONFIG_CAPS, InputSize) == 20);
static_assert(offsetof(VIDEO_STREAM_CONFIG_CAPS, CropGranularityX) == 44);
static_assert(offsetof(VIDEO_STREAM_CONFIG_CAPS, MinOutputSize) == 60);
static_assert(offsetof(VIDEO_STREAM_CONFIG_CAPS, MaxOutputSize) == 68);
static_assert(offsetof(VIDEO_STREAM_CONFIG_CAPS, OutputGranularityX) == 76);
// The 4-byte fields before it end at 100, and the 8-byte interval needs a multiple of 8, so four
// bytes of padding lie in between.
static_assert(offsetof(VIDEO_STREAM_CONFIG_CAPS, MinFrameInterval) == 104);
static_assert(offsetof(VIDEO_STREAM_CONFIG_CAPS, MaxFrameInterval) == 112);
static_assert(offsetof(VIDEO_STREAM_CONFIG_CAPS, MinBitsPerSecond) == 120);
static_assert(offsetof(VIDEO_STREAM_CONFIG_CAPS, MaxBitsPerSecond) == 124);

static_assert(sizeof(ALLOCATOR_PROPERTIES) == 16);
static_assert(offsetof(ALLOCATOR_PROPERTIES, cbPrefix) == 12);

// The direction is a 4-byte enumeration right after the filter pointer, and the name follows it
// directly.
static_assert(offsetof(PIN_INFO, dir) == kPointer);
static_assert(offsetof(PIN_INFO, achName) == kPointer + 4);
// The name's size depends on the character width. 64-bit Windows has 8 + 4 + 256 = 268, padded to
// 272; the host has 8 + 4 + 512 = 524, padded to 528; 32-bit Windows has 264 and needs no padding.
static_assert(sizeof(PIN_INFO) == RoundUp(kPointer + 4 + 128 * kWchar, kPointer));
// Here the name comes first and the pointer last: 256 + 8 = 264 bytes on 64-bit Windows, 512 + 8 =
// 520 on the host.
static_assert(offsetof(FILTER_INFO, pGraph) == RoundUp(128 * kWchar, kPointer));
static_assert(sizeof(FILTER_INFO) == RoundUp(128 * kWchar, kPointer) + kPointer);

// Two 4-byte fields come before two 8-byte times, so nothing is padded.
static_assert(sizeof(Quality) == 24);
static_assert(offsetof(Quality, Proportion) == 4);
static_assert(offsetof(Quality, Late) == 8);
static_assert(offsetof(Quality, TimeStamp) == 16);
// The 4-byte count is padded to a whole pointer on 64-bit, which is why the size is two pointers
// on both targets.
static_assert(sizeof(CAUUID) == 2 * kPointer && offsetof(CAUUID, pElems) == kPointer);

static_assert(sizeof(REGPINTYPES) == 2 * kPointer);
static_assert(sizeof(REGPINMEDIUM) == 24);
// Four 4-byte flags follow the name pointer, so the last one is 12 bytes after the first. They end
// at 20 or 24, both already aligned for the next pointer.
static_assert(sizeof(REGFILTERPINS) == Layout(36, 56));
static_assert(offsetof(REGFILTERPINS, bRendered) == kPointer);
static_assert(offsetof(REGFILTERPINS, bMany) == kPointer + 12);
static_assert(offsetof(REGFILTERPINS, clsConnectsToFilter) == Layout(20, 24));
static_assert(offsetof(REGFILTERPINS, strConnectsToPin) == Layout(24, 32));
static_assert(offsetof(REGFILTERPINS, nMediaTypes) == Layout(28, 40));
static_assert(offsetof(REGFILTERPINS, lpMediaType) == Layout(32, 48));
// Each 4-byte count before a pointer takes up 8 bytes on 64-bit: nMediaTypes at 8 puts lpMediaType
// at 16, and nMediums at 24 puts the pointer after it at 32 and the category at 40.
static_assert(sizeof(REGFILTERPINS2) == Layout(28, 48));
static_assert(offsetof(REGFILTERPINS2, nMediaTypes) == 8);
static_assert(offsetof(REGFILTERPINS2, lpMediaType) == Layout(12, 16));
static_assert(offsetof(REGFILTERPINS2, nMediums) == Layout(16, 24));
static_assert(offsetof(REGFILTERPINS2, clsPinCategory) == Layout(24, 40));
static_assert(sizeof(REGFILTER2) == Layout(16, 24));
// The two pin lists share their place, as members of a union that the structure's version tells
// apart. Both pairs must therefore have the same offsets.
static_assert(offsetof(REGFILTER2, cPins) == 8 && offsetof(REGFILTER2, rgPins) == Layout(12, 16));
static_assert(offsetof(REGFILTER2, cPins2) == 8 && offsetof(REGFILTER2, rgPins2) == Layout(12, 16));

// The flags end at 28, and the 8-byte times at the start pad the whole to 32.
static_assert(sizeof(AM_STREAM_INFO) == 32);
static_assert(offsetof(AM_STREAM_INFO, tStop) == 8);
static_assert(offsetof(AM_STREAM_INFO, dwStartCookie) == 16);
static_assert(offsetof(AM_STREAM_INFO, dwStopCookie) == 20);
static_assert(offsetof(AM_STREAM_INFO, dwFlags) == 24);

// These values cross the interfaces as plain numbers, so a reordered enumeration would still
// compile but mean something else to the other side.
static_assert(State_Stopped == 0 && State_Paused == 1 && State_Running == 2);
static_assert(PINDIR_INPUT == 0 && PINDIR_OUTPUT == 1);
static_assert(Famine == 0 && Flood == 1);

using declarations_test::ExpectSlots;
using declarations_test::kUnknownSlots;

// A COM caller reaches a method by its place in the table, not by its name, so a method left out
// or moved would make callers run the wrong one. Each call names the first slot after the
// inherited methods and then the interface's own methods in order.
TEST(DshowDeclarations, SlotOrders) {
  ExpectSlots("IPersist", kUnknownSlots, &IPersist::GetClassID);
  // Derived from IPersist, whose GetClassID takes one slot after those of IUnknown.
  ExpectSlots("IMediaFilter", kUnknownSlots + 1, &IMediaFilter::Stop, &IMediaFilter::Pause,
              &IMediaFilter::Run, &IMediaFilter::GetState, &IMediaFilter::SetSyncSource,
              &IMediaFilter::GetSyncSource);
  // Seven inherited slots come after IUnknown's: one from IPersist and six from IMediaFilter. A
  // method added to either base would shift everything here.
  ExpectSlots("IBaseFilter", kUnknownSlots + 7, &IBaseFilter::EnumPins, &IBaseFilter::FindPin,
              &IBaseFilter::QueryFilterInfo, &IBaseFilter::JoinFilterGraph,
              &IBaseFilter::QueryVendorInfo);
  ExpectSlots("IReferenceClock", kUnknownSlots, &IReferenceClock::GetTime,
              &IReferenceClock::AdviseTime, &IReferenceClock::AdvisePeriodic,
              &IReferenceClock::Unadvise);
  ExpectSlots("IPin", kUnknownSlots, &IPin::Connect, &IPin::ReceiveConnection, &IPin::Disconnect,
              &IPin::ConnectedTo, &IPin::ConnectionMediaType, &IPin::QueryPinInfo,
              &IPin::QueryDirection, &IPin::QueryId, &IPin::QueryAccept, &IPin::EnumMediaTypes,
              &IPin::QueryInternalConnections, &IPin::EndOfStream, &IPin::BeginFlush,
              &IPin::EndFlush, &IPin::NewSegment);
  ExpectSlots("IEnumPins", kUnknownSlots, &IEnumPins::Next, &IEnumPins::Skip, &IEnumPins::Reset,
              &IEnumPins::Clone);
  ExpectSlots("IEnumMediaTypes", kUnknownSlots, &IEnumMediaTypes::Next, &IEnumMediaTypes::Skip,
              &IEnumMediaTypes::Reset, &IEnumMediaTypes::Clone);
  // The getter comes before the setter in each pair here, while IAMStreamConfig and IKsPropertySet
  // below have the setter first. The order follows no common rule, so it must not be tidied up.
  ExpectSlots("IMediaSample", kUnknownSlots, &IMediaSample::GetPointer, &IMediaSample::GetSize,
              &IMediaSample::GetTime, &IMediaSample::SetTime, &IMediaSample::IsSyncPoint,
              &IMediaSample::SetSyncPoint, &IMediaSample::IsPreroll, &IMediaSample::SetPreroll,
              &IMediaSample::GetActualDataLength, &IMediaSample::SetActualDataLength,
              &IMediaSample::GetMediaType, &IMediaSample::SetMediaType,
              &IMediaSample::IsDiscontinuity, &IMediaSample::SetDiscontinuity,
              &IMediaSample::GetMediaTime, &IMediaSample::SetMediaTime);
  ExpectSlots("IMemAllocator", kUnknownSlots, &IMemAllocator::SetProperties,
              &IMemAllocator::GetProperties, &IMemAllocator::Commit, &IMemAllocator::Decommit,
              &IMemAllocator::GetBuffer, &IMemAllocator::ReleaseBuffer);
  ExpectSlots("IMemInputPin", kUnknownSlots, &IMemInputPin::GetAllocator,
              &IMemInputPin::NotifyAllocator, &IMemInputPin::GetAllocatorRequirements,
              &IMemInputPin::Receive, &IMemInputPin::ReceiveMultiple,
              &IMemInputPin::ReceiveCanBlock);
  ExpectSlots("IFilterGraph", kUnknownSlots, &IFilterGraph::AddFilter, &IFilterGraph::RemoveFilter,
              &IFilterGraph::EnumFilters, &IFilterGraph::FindFilterByName,
              &IFilterGraph::ConnectDirect, &IFilterGraph::Reconnect, &IFilterGraph::Disconnect,
              &IFilterGraph::SetDefaultSyncSource);
  ExpectSlots("IMediaEventSink", kUnknownSlots, &IMediaEventSink::Notify);
  ExpectSlots("IQualityControl", kUnknownSlots, &IQualityControl::Notify,
              &IQualityControl::SetSink);
  ExpectSlots("IAMovieSetup", kUnknownSlots, &IAMovieSetup::Register, &IAMovieSetup::Unregister);
  ExpectSlots("IFilterMapper", kUnknownSlots, &IFilterMapper::RegisterFilter,
              &IFilterMapper::RegisterFilterInstance, &IFilterMapper::RegisterPin,
              &IFilterMapper::RegisterPinType, &IFilterMapper::UnregisterFilter,
              &IFilterMapper::UnregisterFilterInstance, &IFilterMapper::UnregisterPin,
              &IFilterMapper::EnumMatchingFilters);
  // Despite its name it does not derive from IFilterMapper, so its slots start right after
  // IUnknown's, and here unregistering comes before registering.
  ExpectSlots("IFilterMapper2", kUnknownSlots, &IFilterMapper2::CreateCategory,
              &IFilterMapper2::UnregisterFilter, &IFilterMapper2::RegisterFilter,
              &IFilterMapper2::EnumMatchingFilters);
  ExpectSlots("IAMStreamConfig", kUnknownSlots, &IAMStreamConfig::SetFormat,
              &IAMStreamConfig::GetFormat, &IAMStreamConfig::GetNumberOfCapabilities,
              &IAMStreamConfig::GetStreamCaps);
  ExpectSlots("IKsPropertySet", kUnknownSlots, &IKsPropertySet::Set, &IKsPropertySet::Get,
              &IKsPropertySet::QuerySupported);
  ExpectSlots("ISpecifyPropertyPages", kUnknownSlots, &ISpecifyPropertyPages::GetPages);
  ExpectSlots("IAMFilterMiscFlags", kUnknownSlots, &IAMFilterMiscFlags::GetMiscFlags);
  ExpectSlots("IAMVideoProcAmp", kUnknownSlots, &IAMVideoProcAmp::GetRange, &IAMVideoProcAmp::Set,
              &IAMVideoProcAmp::Get);
  ExpectSlots("IAMCameraControl", kUnknownSlots, &IAMCameraControl::GetRange,
              &IAMCameraControl::Set, &IAMCameraControl::Get);
  ExpectSlots("IAMVideoControl", kUnknownSlots, &IAMVideoControl::GetCaps,
              &IAMVideoControl::SetMode, &IAMVideoControl::GetMode,
              &IAMVideoControl::GetCurrentActualFrameRate,
              &IAMVideoControl::GetMaxAvailableFrameRate, &IAMVideoControl::GetFrameRateList);
  ExpectSlots("IAMDroppedFrames", kUnknownSlots, &IAMDroppedFrames::GetNumDropped,
              &IAMDroppedFrames::GetNumNotDropped, &IAMDroppedFrames::GetDroppedInfo,
              &IAMDroppedFrames::GetAverageFrameSize);
  ExpectSlots("IAMLatency", kUnknownSlots, &IAMLatency::GetLatency);
  // Derived from IAMLatency, so GetLatency takes the first slot. The flags have their getter
  // first, but the stream offset has its setter first.
  ExpectSlots("IAMPushSource", kUnknownSlots + 1, &IAMPushSource::GetPushSourceFlags,
              &IAMPushSource::SetPushSourceFlags, &IAMPushSource::SetStreamOffset,
              &IAMPushSource::GetStreamOffset, &IAMPushSource::GetMaxStreamOffset,
              &IAMPushSource::SetMaxStreamOffset);
  ExpectSlots("IAMStreamControl", kUnknownSlots, &IAMStreamControl::StartAt,
              &IAMStreamControl::StopAt, &IAMStreamControl::GetInfo);
  ExpectSlots("IAMBufferNegotiation", kUnknownSlots,
              &IAMBufferNegotiation::SuggestAllocatorProperties,
              &IAMBufferNegotiation::GetAllocatorProperties);
  ExpectSlots("IMediaSeeking", kUnknownSlots, &IMediaSeeking::GetCapabilities,
              &IMediaSeeking::CheckCapabilities, &IMediaSeeking::IsFormatSupported,
              &IMediaSeeking::QueryPreferredFormat, &IMediaSeeking::GetTimeFormat,
              &IMediaSeeking::IsUsingTimeFormat, &IMediaSeeking::SetTimeFormat,
              &IMediaSeeking::GetDuration, &IMediaSeeking::GetStopPosition,
              &IMediaSeeking::GetCurrentPosition, &IMediaSeeking::ConvertTimeFormat,
              &IMediaSeeking::SetPositions, &IMediaSeeking::GetPositions,
              &IMediaSeeking::GetAvailable, &IMediaSeeking::SetRate, &IMediaSeeking::GetRate,
              &IMediaSeeking::GetPreroll);
  ExpectSlots("IPropertyBag", kUnknownSlots, &IPropertyBag::Read, &IPropertyBag::Write);
  // Derived from IPersist, hence one slot further on for GetClassID.
  ExpectSlots("IPersistPropertyBag", kUnknownSlots + 1, &IPersistPropertyBag::InitNew,
              &IPersistPropertyBag::Load, &IPersistPropertyBag::Save);
}

#ifdef _WIN32
// Every value of our list is the Windows headers' own.
#define RQ_DSHOW_VALUE(type, name, value)                                                         \
  static_assert(static_cast<long long>(name) == static_cast<long long>(static_cast<type>(value)), \
                #name);
#include "host_sdk/dshow_values.inc"
#undef RQ_DSHOW_VALUE

// Comparing GUIDs is a call at run time, so this is a test and not a static_assert like the values
// above. Built only for Windows, where the names refer to the system's own identifiers and the
// list supplies the numbers to compare.
TEST(DshowDeclarations, IdentifiersAreTheSystemsOwn) {
// Turns each entry of the list into one check, so it must be defined before the include and is
// removed after it. The variable arguments take the eight last bytes of the GUID. A mismatch
// prints the identifier's name and lets the remaining entries be checked.
#define RQ_DSHOW_GUID(name, data1, data2, data3, ...) \
  EXPECT_TRUE(IsEqualGUID(name, GUID{data1, data2, data3, {__VA_ARGS__}})) << #name;
#include "host_sdk/dshow_guids.inc"
#undef RQ_DSHOW_GUID
}
#endif

}  // namespace
