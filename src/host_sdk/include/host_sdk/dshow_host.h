#pragma once
// Host declarations of the DirectShow types the system uses: structures, interfaces, identifiers
// and codes, with the names, layouts, slot orders and values of the Windows headers. Where Windows
// has a 32-bit `long`, these say LONG. Nothing here is implemented on the host except the
// identifiers' definitions; the run time's services come from src/host_runtime.

#include "host_sdk/com_host.h"

#define RQ_DSHOW_GUID(name, ...) extern const GUID name;
#include "host_sdk/dshow_guids.inc"
#undef RQ_DSHOW_GUID

#define RQ_DSHOW_VALUE(type, name, value) constexpr type name = static_cast<type>(value);
#include "host_sdk/dshow_values.inc"
#undef RQ_DSHOW_VALUE

using REFERENCE_TIME = LONGLONG;
using HEVENT = DWORD_PTR;
using HSEMAPHORE = DWORD_PTR;

struct SIZE {
  LONG cx;
  LONG cy;
};

struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};

struct VIDEOINFOHEADER {
  RECT rcSource;
  RECT rcTarget;
  DWORD dwBitRate;
  DWORD dwBitErrorRate;
  REFERENCE_TIME AvgTimePerFrame;
  BITMAPINFOHEADER bmiHeader;
};

struct AM_MEDIA_TYPE {
  GUID majortype;
  GUID subtype;
  BOOL bFixedSizeSamples;
  BOOL bTemporalCompression;
  ULONG lSampleSize;
  GUID formattype;
  IUnknown* pUnk;
  ULONG cbFormat;
  BYTE* pbFormat;
};

struct ALLOCATOR_PROPERTIES {
  LONG cBuffers;
  LONG cbBuffer;
  LONG cbAlign;
  LONG cbPrefix;
};

enum FILTER_STATE { State_Stopped = 0, State_Paused = 1, State_Running = 2 };
enum PIN_DIRECTION { PINDIR_INPUT = 0, PINDIR_OUTPUT = 1 };
enum QualityMessageType { Famine = 0, Flood = 1 };

struct Quality {
  QualityMessageType Type;
  LONG Proportion;
  REFERENCE_TIME Late;
  REFERENCE_TIME TimeStamp;
};

struct IBaseFilter;
struct IFilterGraph;

struct PIN_INFO {
  IBaseFilter* pFilter;
  PIN_DIRECTION dir;
  WCHAR achName[MAX_PIN_NAME];
};

struct FILTER_INFO {
  WCHAR achName[MAX_FILTER_NAME];
  IFilterGraph* pGraph;
};

struct CAUUID {
  ULONG cElems;
  GUID* pElems;
};

struct VIDEO_STREAM_CONFIG_CAPS {
  GUID guid;
  ULONG VideoStandard;
  SIZE InputSize;
  SIZE MinCroppingSize;
  SIZE MaxCroppingSize;
  int CropGranularityX;
  int CropGranularityY;
  int CropAlignX;
  int CropAlignY;
  SIZE MinOutputSize;
  SIZE MaxOutputSize;
  int OutputGranularityX;
  int OutputGranularityY;
  int StretchTapsX;
  int StretchTapsY;
  int ShrinkTapsX;
  int ShrinkTapsY;
  LONGLONG MinFrameInterval;
  LONGLONG MaxFrameInterval;
  LONG MinBitsPerSecond;
  LONG MaxBitsPerSecond;
};

// Filter registration records.
struct REGPINTYPES {
  const CLSID* clsMajorType;
  const CLSID* clsMinorType;
};

struct REGFILTERPINS {
  LPWSTR strName;
  BOOL bRendered;
  BOOL bOutput;
  BOOL bZero;
  BOOL bMany;
  const CLSID* clsConnectsToFilter;
  const WCHAR* strConnectsToPin;
  UINT nMediaTypes;
  const REGPINTYPES* lpMediaType;
};

struct REGPINMEDIUM {
  CLSID clsMedium;
  DWORD dw1;
  DWORD dw2;
};

struct REGFILTERPINS2 {
  DWORD dwFlags;
  UINT cInstances;
  UINT nMediaTypes;
  const REGPINTYPES* lpMediaType;
  UINT nMediums;
  const REGPINMEDIUM* lpMedium;
  const CLSID* clsPinCategory;
};

struct REGFILTER2 {
  DWORD dwVersion;  // 1: cPins and rgPins; 2: cPins2 and rgPins2
  DWORD dwMerit;
  union {
    __extension__ struct {
      ULONG cPins;
      const REGFILTERPINS* rgPins;
    };
    __extension__ struct {
      ULONG cPins2;
      const REGFILTERPINS2* rgPins2;
    };
  };
};

// Only passed through by pointer here.
struct IMoniker;
struct IEnumMoniker;
struct IEnumFilters;
struct IEnumRegFilters;

struct IPersist : IUnknown {
  STDMETHOD(GetClassID)(CLSID* classId) = 0;

 protected:
  ~IPersist() = default;
};

struct IReferenceClock : IUnknown {
  STDMETHOD(GetTime)(REFERENCE_TIME* time) = 0;
  STDMETHOD(AdviseTime)
  (REFERENCE_TIME baseTime, REFERENCE_TIME streamTime, HEVENT event, DWORD_PTR* adviseCookie) = 0;
  STDMETHOD(AdvisePeriodic)
  (REFERENCE_TIME startTime, REFERENCE_TIME periodTime, HSEMAPHORE semaphore,
   DWORD_PTR* adviseCookie) = 0;
  STDMETHOD(Unadvise)(DWORD_PTR adviseCookie) = 0;

 protected:
  ~IReferenceClock() = default;
};

struct IMediaFilter : IPersist {
  STDMETHOD(Stop)() = 0;
  STDMETHOD(Pause)() = 0;
  STDMETHOD(Run)(REFERENCE_TIME start) = 0;
  STDMETHOD(GetState)(DWORD timeoutMs, FILTER_STATE* state) = 0;
  STDMETHOD(SetSyncSource)(IReferenceClock* clock) = 0;
  STDMETHOD(GetSyncSource)(IReferenceClock** clock) = 0;

 protected:
  ~IMediaFilter() = default;
};

struct IPin;
struct IEnumPins;
struct IEnumMediaTypes;

struct IBaseFilter : IMediaFilter {
  STDMETHOD(EnumPins)(IEnumPins** pins) = 0;
  STDMETHOD(FindPin)(LPCWSTR id, IPin** pin) = 0;
  STDMETHOD(QueryFilterInfo)(FILTER_INFO* info) = 0;
  STDMETHOD(JoinFilterGraph)(IFilterGraph* graph, LPCWSTR name) = 0;
  STDMETHOD(QueryVendorInfo)(LPWSTR* vendorInfo) = 0;

 protected:
  ~IBaseFilter() = default;
};

struct IPin : IUnknown {
  STDMETHOD(Connect)(IPin* receivePin, const AM_MEDIA_TYPE* mediaType) = 0;
  STDMETHOD(ReceiveConnection)(IPin* connector, const AM_MEDIA_TYPE* mediaType) = 0;
  STDMETHOD(Disconnect)() = 0;
  STDMETHOD(ConnectedTo)(IPin** pin) = 0;
  STDMETHOD(ConnectionMediaType)(AM_MEDIA_TYPE* mediaType) = 0;
  STDMETHOD(QueryPinInfo)(PIN_INFO* info) = 0;
  STDMETHOD(QueryDirection)(PIN_DIRECTION* direction) = 0;
  STDMETHOD(QueryId)(LPWSTR* id) = 0;
  STDMETHOD(QueryAccept)(const AM_MEDIA_TYPE* mediaType) = 0;
  STDMETHOD(EnumMediaTypes)(IEnumMediaTypes** types) = 0;
  STDMETHOD(QueryInternalConnections)(IPin** pins, ULONG* count) = 0;
  STDMETHOD(EndOfStream)() = 0;
  STDMETHOD(BeginFlush)() = 0;
  STDMETHOD(EndFlush)() = 0;
  STDMETHOD(NewSegment)(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) = 0;

 protected:
  ~IPin() = default;
};

struct IEnumPins : IUnknown {
  STDMETHOD(Next)(ULONG count, IPin** pins, ULONG* fetched) = 0;
  STDMETHOD(Skip)(ULONG count) = 0;
  STDMETHOD(Reset)() = 0;
  STDMETHOD(Clone)(IEnumPins** copy) = 0;

 protected:
  ~IEnumPins() = default;
};

struct IEnumMediaTypes : IUnknown {
  STDMETHOD(Next)(ULONG count, AM_MEDIA_TYPE** types, ULONG* fetched) = 0;
  STDMETHOD(Skip)(ULONG count) = 0;
  STDMETHOD(Reset)() = 0;
  STDMETHOD(Clone)(IEnumMediaTypes** copy) = 0;

 protected:
  ~IEnumMediaTypes() = default;
};

struct IMediaSample : IUnknown {
  STDMETHOD(GetPointer)(BYTE** buffer) = 0;
  STDMETHOD_(LONG, GetSize)() = 0;
  STDMETHOD(GetTime)(REFERENCE_TIME* start, REFERENCE_TIME* end) = 0;
  STDMETHOD(SetTime)(REFERENCE_TIME* start, REFERENCE_TIME* end) = 0;
  STDMETHOD(IsSyncPoint)() = 0;
  STDMETHOD(SetSyncPoint)(BOOL syncPoint) = 0;
  STDMETHOD(IsPreroll)() = 0;
  STDMETHOD(SetPreroll)(BOOL preroll) = 0;
  STDMETHOD_(LONG, GetActualDataLength)() = 0;
  STDMETHOD(SetActualDataLength)(LONG length) = 0;
  STDMETHOD(GetMediaType)(AM_MEDIA_TYPE** mediaType) = 0;
  STDMETHOD(SetMediaType)(AM_MEDIA_TYPE* mediaType) = 0;
  STDMETHOD(IsDiscontinuity)() = 0;
  STDMETHOD(SetDiscontinuity)(BOOL discontinuity) = 0;
  STDMETHOD(GetMediaTime)(LONGLONG* start, LONGLONG* end) = 0;
  STDMETHOD(SetMediaTime)(LONGLONG* start, LONGLONG* end) = 0;

 protected:
  ~IMediaSample() = default;
};

struct IMemAllocator : IUnknown {
  STDMETHOD(SetProperties)(ALLOCATOR_PROPERTIES* request, ALLOCATOR_PROPERTIES* actual) = 0;
  STDMETHOD(GetProperties)(ALLOCATOR_PROPERTIES* properties) = 0;
  STDMETHOD(Commit)() = 0;
  STDMETHOD(Decommit)() = 0;
  STDMETHOD(GetBuffer)
  (IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* end, DWORD flags) = 0;
  STDMETHOD(ReleaseBuffer)(IMediaSample* sample) = 0;

 protected:
  ~IMemAllocator() = default;
};

struct IMemInputPin : IUnknown {
  STDMETHOD(GetAllocator)(IMemAllocator** allocator) = 0;
  STDMETHOD(NotifyAllocator)(IMemAllocator* allocator, BOOL readOnly) = 0;
  STDMETHOD(GetAllocatorRequirements)(ALLOCATOR_PROPERTIES* properties) = 0;
  STDMETHOD(Receive)(IMediaSample* sample) = 0;
  STDMETHOD(ReceiveMultiple)(IMediaSample** samples, LONG count, LONG* processed) = 0;
  STDMETHOD(ReceiveCanBlock)() = 0;

 protected:
  ~IMemInputPin() = default;
};

struct IFilterGraph : IUnknown {
  STDMETHOD(AddFilter)(IBaseFilter* filter, LPCWSTR name) = 0;
  STDMETHOD(RemoveFilter)(IBaseFilter* filter) = 0;
  STDMETHOD(EnumFilters)(IEnumFilters** filters) = 0;
  STDMETHOD(FindFilterByName)(LPCWSTR name, IBaseFilter** filter) = 0;
  STDMETHOD(ConnectDirect)(IPin* out, IPin* in, const AM_MEDIA_TYPE* mediaType) = 0;
  STDMETHOD(Reconnect)(IPin* pin) = 0;
  STDMETHOD(Disconnect)(IPin* pin) = 0;
  STDMETHOD(SetDefaultSyncSource)() = 0;

 protected:
  ~IFilterGraph() = default;
};

struct IMediaEventSink : IUnknown {
  STDMETHOD(Notify)(LONG eventCode, LONG_PTR param1, LONG_PTR param2) = 0;

 protected:
  ~IMediaEventSink() = default;
};

struct IQualityControl : IUnknown {
  STDMETHOD(Notify)(IBaseFilter* self, Quality quality) = 0;
  STDMETHOD(SetSink)(IQualityControl* sink) = 0;

 protected:
  ~IQualityControl() = default;
};

struct IAMovieSetup : IUnknown {
  STDMETHOD(Register)() = 0;
  STDMETHOD(Unregister)() = 0;

 protected:
  ~IAMovieSetup() = default;
};

struct IFilterMapper : IUnknown {
  STDMETHOD(RegisterFilter)(CLSID clsid, LPCWSTR name, DWORD merit) = 0;
  STDMETHOD(RegisterFilterInstance)(CLSID clsid, LPCWSTR name, CLSID* instance) = 0;
  STDMETHOD(RegisterPin)
  (CLSID filter, LPCWSTR name, BOOL rendered, BOOL output, BOOL zero, BOOL many,
   CLSID connectsToFilter, LPCWSTR connectsToPin) = 0;
  STDMETHOD(RegisterPinType)(CLSID filter, LPCWSTR pinName, CLSID majorType, CLSID subType) = 0;
  STDMETHOD(UnregisterFilter)(CLSID filter) = 0;
  STDMETHOD(UnregisterFilterInstance)(CLSID instance) = 0;
  STDMETHOD(UnregisterPin)(CLSID filter, LPCWSTR name) = 0;
  STDMETHOD(EnumMatchingFilters)
  (IEnumRegFilters** filters, DWORD merit, BOOL inputNeeded, CLSID inputMajor, CLSID inputSub,
   BOOL render, BOOL outputNeeded, CLSID outputMajor, CLSID outputSub) = 0;

 protected:
  ~IFilterMapper() = default;
};

struct IFilterMapper2 : IUnknown {
  STDMETHOD(CreateCategory)(REFCLSID category, DWORD merit, LPCWSTR description) = 0;
  STDMETHOD(UnregisterFilter)(const CLSID* category, LPCOLESTR instance, REFCLSID filter) = 0;
  STDMETHOD(RegisterFilter)
  (REFCLSID filter, LPCWSTR name, IMoniker** moniker, const CLSID* category, LPCOLESTR instance,
   const REGFILTER2* registration) = 0;
  STDMETHOD(EnumMatchingFilters)
  (IEnumMoniker** filters, DWORD flags, BOOL exactMatch, DWORD merit, BOOL inputNeeded,
   DWORD inputTypeCount, const GUID* inputTypes, const REGPINMEDIUM* inputMedium,
   const CLSID* inputCategory, BOOL render, BOOL outputNeeded, DWORD outputTypeCount,
   const GUID* outputTypes, const REGPINMEDIUM* outputMedium, const CLSID* outputCategory) = 0;

 protected:
  ~IFilterMapper2() = default;
};

struct IAMStreamConfig : IUnknown {
  STDMETHOD(SetFormat)(AM_MEDIA_TYPE* mediaType) = 0;
  STDMETHOD(GetFormat)(AM_MEDIA_TYPE** mediaType) = 0;
  STDMETHOD(GetNumberOfCapabilities)(int* count, int* size) = 0;
  STDMETHOD(GetStreamCaps)(int index, AM_MEDIA_TYPE** mediaType, BYTE* caps) = 0;

 protected:
  ~IAMStreamConfig() = default;
};

struct IKsPropertySet : IUnknown {
  STDMETHOD(Set)
  (REFGUID propertySet, DWORD id, LPVOID instanceData, DWORD instanceSize, LPVOID data,
   DWORD dataSize) = 0;
  STDMETHOD(Get)
  (REFGUID propertySet, DWORD id, LPVOID instanceData, DWORD instanceSize, LPVOID data,
   DWORD dataSize, DWORD* returnedSize) = 0;
  STDMETHOD(QuerySupported)(REFGUID propertySet, DWORD id, DWORD* support) = 0;

 protected:
  ~IKsPropertySet() = default;
};

struct ISpecifyPropertyPages : IUnknown {
  STDMETHOD(GetPages)(CAUUID* pages) = 0;

 protected:
  ~ISpecifyPropertyPages() = default;
};

struct IAMFilterMiscFlags : IUnknown {
  STDMETHOD_(ULONG, GetMiscFlags)() = 0;

 protected:
  ~IAMFilterMiscFlags() = default;
};

struct IAMVideoProcAmp : IUnknown {
  STDMETHOD(GetRange)
  (LONG property, LONG* min, LONG* max, LONG* steppingDelta, LONG* defaultValue,
   LONG* capsFlags) = 0;
  STDMETHOD(Set)(LONG property, LONG value, LONG flags) = 0;
  STDMETHOD(Get)(LONG property, LONG* value, LONG* flags) = 0;

 protected:
  ~IAMVideoProcAmp() = default;
};

struct IAMCameraControl : IUnknown {
  STDMETHOD(GetRange)
  (LONG property, LONG* min, LONG* max, LONG* steppingDelta, LONG* defaultValue,
   LONG* capsFlags) = 0;
  STDMETHOD(Set)(LONG property, LONG value, LONG flags) = 0;
  STDMETHOD(Get)(LONG property, LONG* value, LONG* flags) = 0;

 protected:
  ~IAMCameraControl() = default;
};

struct IAMVideoControl : IUnknown {
  STDMETHOD(GetCaps)(IPin* pin, LONG* flags) = 0;
  STDMETHOD(SetMode)(IPin* pin, LONG mode) = 0;
  STDMETHOD(GetMode)(IPin* pin, LONG* mode) = 0;
  STDMETHOD(GetCurrentActualFrameRate)(IPin* pin, LONGLONG* frameInterval) = 0;
  STDMETHOD(GetMaxAvailableFrameRate)
  (IPin* pin, LONG index, SIZE dimensions, LONGLONG* frameInterval) = 0;
  STDMETHOD(GetFrameRateList)
  (IPin* pin, LONG index, SIZE dimensions, LONG* listSize, LONGLONG** frameIntervals) = 0;

 protected:
  ~IAMVideoControl() = default;
};

struct IAMDroppedFrames : IUnknown {
  STDMETHOD(GetNumDropped)(LONG* dropped) = 0;
  STDMETHOD(GetNumNotDropped)(LONG* delivered) = 0;
  STDMETHOD(GetDroppedInfo)(LONG size, LONG* frameNumbers, LONG* copied) = 0;
  STDMETHOD(GetAverageFrameSize)(LONG* averageSize) = 0;

 protected:
  ~IAMDroppedFrames() = default;
};

struct IAMLatency : IUnknown {
  STDMETHOD(GetLatency)(REFERENCE_TIME* latency) = 0;

 protected:
  ~IAMLatency() = default;
};

struct IAMPushSource : IAMLatency {
  STDMETHOD(GetPushSourceFlags)(ULONG* flags) = 0;
  STDMETHOD(SetPushSourceFlags)(ULONG flags) = 0;
  STDMETHOD(SetStreamOffset)(REFERENCE_TIME offset) = 0;
  STDMETHOD(GetStreamOffset)(REFERENCE_TIME* offset) = 0;
  STDMETHOD(GetMaxStreamOffset)(REFERENCE_TIME* maxOffset) = 0;
  STDMETHOD(SetMaxStreamOffset)(REFERENCE_TIME maxOffset) = 0;

 protected:
  ~IAMPushSource() = default;
};

struct AM_STREAM_INFO {
  REFERENCE_TIME tStart;
  REFERENCE_TIME tStop;
  DWORD dwStartCookie;
  DWORD dwStopCookie;
  DWORD dwFlags;
};

struct IAMStreamControl : IUnknown {
  STDMETHOD(StartAt)(const REFERENCE_TIME* start, DWORD cookie) = 0;
  STDMETHOD(StopAt)(const REFERENCE_TIME* stop, BOOL sendExtra, DWORD cookie) = 0;
  STDMETHOD(GetInfo)(AM_STREAM_INFO* info) = 0;

 protected:
  ~IAMStreamControl() = default;
};

struct IAMBufferNegotiation : IUnknown {
  STDMETHOD(SuggestAllocatorProperties)(const ALLOCATOR_PROPERTIES* properties) = 0;
  STDMETHOD(GetAllocatorProperties)(ALLOCATOR_PROPERTIES* properties) = 0;

 protected:
  ~IAMBufferNegotiation() = default;
};

struct IMediaSeeking : IUnknown {
  STDMETHOD(GetCapabilities)(DWORD* capabilities) = 0;
  STDMETHOD(CheckCapabilities)(DWORD* capabilities) = 0;
  STDMETHOD(IsFormatSupported)(const GUID* format) = 0;
  STDMETHOD(QueryPreferredFormat)(GUID* format) = 0;
  STDMETHOD(GetTimeFormat)(GUID* format) = 0;
  STDMETHOD(IsUsingTimeFormat)(const GUID* format) = 0;
  STDMETHOD(SetTimeFormat)(const GUID* format) = 0;
  STDMETHOD(GetDuration)(LONGLONG* duration) = 0;
  STDMETHOD(GetStopPosition)(LONGLONG* stop) = 0;
  STDMETHOD(GetCurrentPosition)(LONGLONG* current) = 0;
  STDMETHOD(ConvertTimeFormat)
  (LONGLONG* target, const GUID* targetFormat, LONGLONG source, const GUID* sourceFormat) = 0;
  STDMETHOD(SetPositions)
  (LONGLONG* current, DWORD currentFlags, LONGLONG* stop, DWORD stopFlags) = 0;
  STDMETHOD(GetPositions)(LONGLONG* current, LONGLONG* stop) = 0;
  STDMETHOD(GetAvailable)(LONGLONG* earliest, LONGLONG* latest) = 0;
  STDMETHOD(SetRate)(double rate) = 0;
  STDMETHOD(GetRate)(double* rate) = 0;
  STDMETHOD(GetPreroll)(LONGLONG* preroll) = 0;

 protected:
  ~IMediaSeeking() = default;
};

// Only passed through by pointer here: what a property bag holds is read by the run time.
struct VARIANT;
struct IErrorLog;

struct IPropertyBag : IUnknown {
  STDMETHOD(Read)(LPCOLESTR name, VARIANT* value, IErrorLog* errorLog) = 0;
  STDMETHOD(Write)(LPCOLESTR name, VARIANT* value) = 0;

 protected:
  ~IPropertyBag() = default;
};

struct IPersistPropertyBag : IPersist {
  STDMETHOD(InitNew)() = 0;
  STDMETHOD(Load)(IPropertyBag* bag, IErrorLog* errorLog) = 0;
  STDMETHOD(Save)(IPropertyBag* bag, BOOL clearDirty, BOOL saveAllProperties) = 0;

 protected:
  ~IPersistPropertyBag() = default;
};
