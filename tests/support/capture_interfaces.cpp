/*
 * Holds the expected answers of a DirectShow capture filter and its output pin, interface by
 * interface, for tests that pass in their own objects. ExpectEveryAnswerBeforeConnecting runs the
 * checks that suit an unconnected pin and ends by suggesting a buffer count;
 * ExpectSuggestedBuffers looks for that count once the pin is connected. Held fetches an interface
 * for a check and releases it afterwards. Checks that change settings end with the exposure
 * restored, the flips off, the stream offsets at zero and the stream window open.
 */
#include "test_support/capture_interfaces.h"

#include <iterator>

namespace capture_interfaces {
namespace {

constexpr SIZE kFrameSize = {1360, 1024};
// RGB24, Y800 and RGB32, one capability each.
constexpr LONG kFormats = 3;
// Frame periods in DirectShow's 100 ns units: 66.493 ms, about 15 frames per second, and exactly
// twice that, about 7.5.
constexpr LONGLONG kFastPeriod = 664930;
constexpr LONGLONG kSlowPeriod = 1329860;
constexpr LONG kFlips = VideoControlFlag_FlipHorizontal | VideoControlFlag_FlipVertical;
// The largest reference time; as a stop time it means that no stop is wanted.
constexpr REFERENCE_TIME kLatest = 0x7FFFFFFFFFFFFFFF;

// One interface of an object, released when it goes.
template <typename Interface>
class Held {
 public:
  // A successful query adds a reference, which the destructor gives back. After a failed one the
  // pointer stays null, so callers test the object before using the arrow.
  Held(IUnknown* object, REFIID iid) {
    void* found = nullptr;
    result_ = object->QueryInterface(iid, &found);
    if (SUCCEEDED(result_)) pointer_ = static_cast<Interface*>(found);
  }
  ~Held() {
    if (pointer_ != nullptr) pointer_->Release();
  }
  // A copy would release the same single reference a second time.
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  Interface* operator->() const { return pointer_; }
  Interface* get() const { return pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }
  HRESULT result() const { return result_; }

 private:
  Interface* pointer_ = nullptr;
  HRESULT result_ = E_FAIL;
};

// States the expected answer for both objects, so an interface that turns up on the wrong one
// fails as much as a missing one.
struct InterfaceRow {
  const char* name;
  const IID* iid;
  bool onFilter;
  bool onPin;
};

// The system's capture filters answer these; Video ProcAmp on the pin is ours on purpose.
const InterfaceRow kInterfaces[] = {
    {"IBaseFilter", &IID_IBaseFilter, true, false},
    {"IMediaFilter", &IID_IMediaFilter, true, false},
    {"IPersist", &IID_IPersist, true, false},
    {"IAMFilterMiscFlags", &IID_IAMFilterMiscFlags, true, false},
    {"IAMVideoControl", &IID_IAMVideoControl, true, false},
    {"IAMCameraControl", &IID_IAMCameraControl, true, false},
    {"IPersistPropertyBag", &IID_IPersistPropertyBag, true, false},
    {"IAMVideoProcAmp", &IID_IAMVideoProcAmp, true, true},
    {"IKsPropertySet", &IID_IKsPropertySet, true, true},
    {"IMediaSeeking", &IID_IMediaSeeking, true, true},
    {"ISpecifyPropertyPages", &IID_ISpecifyPropertyPages, true, true},
    {"IPin", &IID_IPin, false, true},
    {"IQualityControl", &IID_IQualityControl, false, true},
    {"IAMStreamConfig", &IID_IAMStreamConfig, false, true},
    {"IAMStreamControl", &IID_IAMStreamControl, false, true},
    {"IAMBufferNegotiation", &IID_IAMBufferNegotiation, false, true},
    {"IAMDroppedFrames", &IID_IAMDroppedFrames, false, true},
    {"IAMPushSource", &IID_IAMPushSource, false, true},
    {"IAMLatency", &IID_IAMLatency, false, true},
};

// Asks for the interface and gives the reference back at once, through IUnknown, from which every
// COM interface derives. A refusal must be E_NOINTERFACE with the out pointer left null; any other
// failure is reported here.
bool Answers(IUnknown* object, REFIID iid) {
  void* found = nullptr;
  const HRESULT result = object->QueryInterface(iid, &found);
  if (result == S_OK) static_cast<IUnknown*>(found)->Release();
  EXPECT_TRUE(result == S_OK || (result == E_NOINTERFACE && found == nullptr));
  return result == S_OK;
}

}  // namespace

void ExpectTheInterfaces(IUnknown* filter, IUnknown* pin) {
  for (const InterfaceRow& row : kInterfaces) {
    EXPECT_EQ(Answers(filter, *row.iid), row.onFilter) << "the filter's " << row.name;
    EXPECT_EQ(Answers(pin, *row.iid), row.onPin) << "the pin's " << row.name;
    // Expected in every row, even for interfaces the filter lacks, such as IPin, so the null
    // pointer has to be noticed before the lookup is answered.
    EXPECT_EQ(filter->QueryInterface(*row.iid, nullptr), E_POINTER) << row.name;
  }
}

// Sets the exposure through DirectShow's scale, where a value n stands for 2^n seconds, and reads
// it back both there and in microseconds through the camera's own interface.
void ExpectCameraControl(IUnknown* filter) {
  Held<IAMCameraControl> control(filter, IID_IAMCameraControl);
  Held<IVexlo> camera(filter, IID_IVexlo);
  ASSERT_TRUE(control && camera);
  unsigned original = 0;
  int originalAuto = 0;
  ASSERT_EQ(camera->GetExposureTime(&original), S_OK);
  ASSERT_EQ(camera->GetAutoExposureEnable(&originalAuto), S_OK);

  LONG min = 0, max = 0, step = 0, byDefault = 0, caps = 0;
  ASSERT_EQ(control->GetRange(CameraControl_Exposure, &min, &max, &step, &byDefault, &caps), S_OK);
  // The limits are rounded base-2 logarithms of the exposure in seconds: 0.000127 s gives -12.94
  // and so -13, 60 s gives 5.91 and so 6, and 0.11 s gives -3.18 and so -3.
  EXPECT_EQ(min, -13) << "127 us is nearest 2^-13 s";
  EXPECT_EQ(max, 6) << "60 s is nearest 2^6 s";
  EXPECT_EQ(step, 1);
  EXPECT_EQ(byDefault, -3) << "110 ms is nearest 2^-3 s";
  EXPECT_EQ(caps, CameraControl_Flags_Auto | CameraControl_Flags_Manual);
  LONG* const out[] = {&min, &max, &step, &byDefault, &caps};
  // Five calls, each with a different one of the five out pointers null, so that every pointer is
  // shown to be checked by itself.
  for (size_t missing = 0; missing < std::size(out); ++missing) {
    LONG* given[5];
    for (size_t i = 0; i < 5; ++i) given[i] = i == missing ? nullptr : out[i];
    EXPECT_EQ(
        control->GetRange(CameraControl_Exposure, given[0], given[1], given[2], given[3], given[4]),
        E_POINTER)
        << "pointer " << missing;
  }
  // The other six properties of the enumeration, and the numbers just outside it on either side.
  const LONG others[] = {CameraControl_Pan,
                         CameraControl_Tilt,
                         CameraControl_Roll,
                         CameraControl_Zoom,
                         CameraControl_Iris,
                         CameraControl_Focus,
                         -1,
                         7};
  for (const LONG other : others) {
    EXPECT_EQ(control->GetRange(other, &min, &max, &step, &byDefault, &caps), E_PROP_ID_UNSUPPORTED)
        << other;
    EXPECT_EQ(control->Set(other, 0, CameraControl_Flags_Manual), E_PROP_ID_UNSUPPORTED) << other;
    LONG value = 0, flags = 0;
    EXPECT_EQ(control->Get(other, &value, &flags), E_PROP_ID_UNSUPPORTED) << other;
  }

  // One Set call and the state expected after it, as seen through both interfaces.
  struct Case {
    const char* name;
    LONG value;
    LONG flags;
    HRESULT result;
    LONG readValue;  // Get's answers afterwards
    LONG readFlags;
    unsigned microseconds;  // and the camera's
    int automatic;
  };
  const LONG manual = CameraControl_Flags_Manual;
  const LONG automatic = CameraControl_Flags_Auto;
  // The rows run in order, each starting from the state the last one left. A step of -5 gives 2^-5
  // s = 31250 us. Values outside the range take the camera's own limit and not the power of two:
  // -40 gives 127 us, not 122, and 40 gives 60 s, not 64. Auto ignores its value, so -9 leaves
  // step 5 in place, and refused calls change nothing.
  for (const Case& c : {
           Case{"AStep", -5, manual, S_OK, -5, manual, 31250, 0},
           Case{"BelowTheRange", -40, manual, S_OK, -13, manual, 127, 0},
           Case{"TheLowestStep", -12, manual, S_OK, -12, manual, 244, 0},
           Case{"AboveTheRange", 40, manual, S_OK, 6, manual, 60000000, 0},
           Case{"TheHighestStep", 5, manual, S_OK, 5, manual, 32000000, 0},
           Case{"AutoKeepsTheExposure", -9, automatic, S_OK, 5, automatic, 32000000, 1},
           Case{"NoFlag", -5, 0, E_INVALIDARG, 5, automatic, 32000000, 1},
           Case{"BothFlags", -5, automatic | manual, E_INVALIDARG, 5, automatic, 32000000, 1},
           Case{"ManualAgain", 0, manual, S_OK, 0, manual, 1000000, 0},
       }) {
    EXPECT_EQ(control->Set(CameraControl_Exposure, c.value, c.flags), c.result) << c.name;
    LONG value = 0, flags = 0;
    EXPECT_EQ(control->Get(CameraControl_Exposure, &value, &flags), S_OK) << c.name;
    EXPECT_EQ(value, c.readValue) << c.name;
    EXPECT_EQ(flags, c.readFlags) << c.name;
    // Starting values that no row expects, so a getter that writes nothing fails the comparison.
    unsigned microseconds = 0;
    int enabled = -1;
    camera->GetExposureTime(&microseconds);
    camera->GetAutoExposureEnable(&enabled);
    EXPECT_EQ(microseconds, c.microseconds) << c.name;
    EXPECT_EQ(enabled, c.automatic) << c.name;
  }
  LONG value = 0, flags = 0;
  EXPECT_EQ(control->Get(CameraControl_Exposure, nullptr, &flags), E_POINTER);
  EXPECT_EQ(control->Get(CameraControl_Exposure, &value, nullptr), E_POINTER);

  // Puts back what was read at the start, so that later checks meet the exposure the caller had
  // set.
  camera->SetExposureTime(original);
  camera->SetAutoExposureEnable(originalAuto);
}

// The foreign pin is one the filter must refuse as not its own. The caller also says which error
// the actual frame rate gives while no frames flow, as that depends on whether the pin is
// connected.
void ExpectVideoControl(IUnknown* filter, IPin* pin, IPin* foreignPin, HRESULT notStreaming) {
  Held<IAMVideoControl> control(filter, IID_IAMVideoControl);
  Held<IVexlo> camera(filter, IID_IVexlo);
  ASSERT_TRUE(control && camera);
  LONG caps = 0;
  EXPECT_EQ(control->GetCaps(pin, &caps), S_OK);
  EXPECT_EQ(caps, kFlips) << "the flips, no trigger";

  struct ModeCase {
    LONG mode;
    HRESULT result;
    LONG readMode;
    int mirrored;  // IVexlo's HFlip
    int flipped;   // and VFlip
  };
  // The rows build on each other. A mode replaces the whole set of flips: asking for the vertical
  // one alone drops the horizontal one. A mode with a trigger flag is refused as a whole, so the
  // valid flip beside it has no effect. The last row leaves both flips off.
  for (const ModeCase& c : {
           ModeCase{VideoControlFlag_FlipHorizontal, S_OK, VideoControlFlag_FlipHorizontal, 1, 0},
           ModeCase{VideoControlFlag_FlipVertical, S_OK, VideoControlFlag_FlipVertical, 0, 1},
           ModeCase{kFlips, S_OK, kFlips, 1, 1},
           ModeCase{VideoControlFlag_Trigger, E_INVALIDARG, kFlips, 1, 1},
           ModeCase{VideoControlFlag_ExternalTriggerEnable | VideoControlFlag_FlipVertical,
                    E_INVALIDARG, kFlips, 1, 1},
           ModeCase{0, S_OK, 0, 0, 0},
       }) {
    EXPECT_EQ(control->SetMode(pin, c.mode), c.result) << c.mode;
    LONG mode = -1;
    EXPECT_EQ(control->GetMode(pin, &mode), S_OK);
    EXPECT_EQ(mode, c.readMode) << c.mode;
    int mirrored = -1, flipped = -1;
    camera->GetHFlip(&mirrored);
    camera->GetVFlip(&flipped);
    EXPECT_EQ(mirrored, c.mirrored) << c.mode;
    EXPECT_EQ(flipped, c.flipped) << c.mode;
  }

  // The same rates in every format: the capabilities' indices.
  for (LONG format = 0; format < kFormats; ++format) {
    LONGLONG fastest = 0;
    EXPECT_EQ(control->GetMaxAvailableFrameRate(pin, format, kFrameSize, &fastest), S_OK);
    EXPECT_EQ(fastest, kFastPeriod) << format;
    LONG count = 0;
    LONGLONG* list = nullptr;
    // Without a list pointer only the number of rates is returned.
    EXPECT_EQ(control->GetFrameRateList(pin, format, kFrameSize, &count, nullptr), S_OK);
    EXPECT_EQ(count, 2) << "a size question";
    // Now the method allocates the list and the caller frees it with CoTaskMemFree. The fatal
    // checks here and on the count guard the indexing below.
    ASSERT_EQ(control->GetFrameRateList(pin, format, kFrameSize, &count, &list), S_OK);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(list[0], kFastPeriod) << "fastest first";
    EXPECT_EQ(list[1], kSlowPeriod);
    CoTaskMemFree(list);
  }
  LONGLONG measured = 0;
  EXPECT_EQ(control->GetCurrentActualFrameRate(pin, &measured), notStreaming);

  // Arguments refused: each row is one call, with the pin, format and out-pointer it names.
  struct ArgumentCase {
    const char* name;
    IPin* pin;
    LONG index;
    SIZE size;
    bool withOut;
    HRESULT result;
  };
  // Each row has one thing wrong. The negative height is the way bitmaps mark top-down rows, and
  // it is refused like any other size.
  for (const ArgumentCase& c : {
           ArgumentCase{"NullPin", nullptr, 0, kFrameSize, true, E_POINTER},
           ArgumentCase{"ForeignPin", foreignPin, 0, kFrameSize, true, E_INVALIDARG},
           ArgumentCase{"NullOut", pin, 0, kFrameSize, false, E_POINTER},
           ArgumentCase{"BeyondTheFormats", pin, kFormats, kFrameSize, true, E_INVALIDARG},
           ArgumentCase{"NegativeFormat", pin, -1, kFrameSize, true, E_INVALIDARG},
           ArgumentCase{"OtherSize", pin, 0, SIZE{640, 480}, true, E_INVALIDARG},
           ArgumentCase{"TopDownSize", pin, 0, SIZE{1360, -1024}, true, E_INVALIDARG},
       }) {
    LONGLONG interval = 0;
    LONG listSize = 0;
    EXPECT_EQ(
        control->GetMaxAvailableFrameRate(c.pin, c.index, c.size, c.withOut ? &interval : nullptr),
        c.result)
        << c.name;
    EXPECT_EQ(
        control->GetFrameRateList(c.pin, c.index, c.size, c.withOut ? &listSize : nullptr, nullptr),
        c.result)
        << c.name;
    // The remaining methods take neither a format nor a size, so a row that is wrong only in those
    // would be a valid call for them.
    if (c.index != 0 || c.size.cx != kFrameSize.cx || c.size.cy != kFrameSize.cy) continue;
    LONG flags = 0;
    EXPECT_EQ(control->GetCaps(c.pin, c.withOut ? &flags : nullptr), c.result) << c.name;
    EXPECT_EQ(control->GetMode(c.pin, c.withOut ? &flags : nullptr), c.result) << c.name;
    EXPECT_EQ(control->GetCurrentActualFrameRate(c.pin, c.withOut ? &interval : nullptr),
              c.withOut && c.pin == pin ? notStreaming : c.result)
        << c.name;
    // SetMode has no out pointer, so the row that withholds one has nothing wrong to offer it.
    if (c.withOut) {
      EXPECT_EQ(control->SetMode(c.pin, 0), c.result) << c.name;
    }
  }
}

// Used for the filter as well as the pin, since both answer IKsPropertySet. The category is how
// graph-building code recognises a capture pin.
void ExpectPinCategory(IUnknown* object) {
  Held<IKsPropertySet> properties(object, IID_IKsPropertySet);
  ASSERT_TRUE(properties);
  GUID category = GUID_NULL;
  DWORD returned = 0;
  EXPECT_EQ(properties->Get(AMPROPSETID_Pin, AMPROPERTY_PIN_CATEGORY, nullptr, 0, &category,
                            sizeof category, &returned),
            S_OK);
  EXPECT_EQ(category, PIN_CATEGORY_CAPTURE);
  EXPECT_EQ(returned, sizeof(GUID));
  // A null buffer with a place for the byte count asks only for the size; when both are null, as
  // in the next call, there is nowhere to put an answer.
  EXPECT_EQ(
      properties->Get(AMPROPSETID_Pin, AMPROPERTY_PIN_CATEGORY, nullptr, 0, nullptr, 0, &returned),
      S_OK)
      << "a size question";
  EXPECT_EQ(
      properties->Get(AMPROPSETID_Pin, AMPROPERTY_PIN_CATEGORY, nullptr, 0, nullptr, 0, nullptr),
      E_POINTER);
  // A real GUID that names a category and not a property set, so the set is refused before the
  // property matters.
  EXPECT_EQ(properties->Get(PIN_CATEGORY_CAPTURE, AMPROPERTY_PIN_CATEGORY, nullptr, 0, &category,
                            sizeof category, &returned),
            E_PROP_SET_UNSUPPORTED);
  EXPECT_EQ(properties->Get(AMPROPSETID_Pin, AMPROPERTY_PIN_MEDIUM, nullptr, 0, &category,
                            sizeof category, &returned),
            E_PROP_ID_UNSUPPORTED);
  DWORD support = 0;
  EXPECT_EQ(properties->QuerySupported(AMPROPSETID_Pin, AMPROPERTY_PIN_CATEGORY, &support), S_OK);
  EXPECT_EQ(support, KSPROPERTY_SUPPORT_GET);
  EXPECT_EQ(properties->Set(AMPROPSETID_Pin, AMPROPERTY_PIN_CATEGORY, nullptr, 0, &category,
                            sizeof category),
            E_NOTIMPL);
}

// The interface is there but describes a live source: no seeking, media time as the only format,
// no positions or duration, and normal speed.
void ExpectLiveSeeking(IUnknown* object) {
  Held<IMediaSeeking> seeking(object, IID_IMediaSeeking);
  ASSERT_TRUE(seeking);
  // Starts with bits set, so that the zero has to be written by the call.
  DWORD capabilities = 0xFF;
  EXPECT_EQ(seeking->GetCapabilities(&capabilities), S_OK);
  EXPECT_EQ(capabilities, 0u) << "no seeking";
  // The argument is both question and answer: it goes in with the abilities asked for and comes
  // back with those present. None present is E_FAIL, while asking for nothing succeeds.
  capabilities = AM_SEEKING_CanSeekAbsolute | AM_SEEKING_CanGetDuration;
  EXPECT_EQ(seeking->CheckCapabilities(&capabilities), E_FAIL);
  EXPECT_EQ(capabilities, 0u) << "none of those asked for";
  capabilities = 0;
  EXPECT_EQ(seeking->CheckCapabilities(&capabilities), S_OK);

  GUID format = GUID_NULL;
  EXPECT_EQ(seeking->GetTimeFormat(&format), S_OK);
  EXPECT_EQ(format, TIME_FORMAT_MEDIA_TIME);
  EXPECT_EQ(seeking->QueryPreferredFormat(&format), S_OK);
  EXPECT_EQ(format, TIME_FORMAT_MEDIA_TIME);
  EXPECT_EQ(seeking->IsFormatSupported(&TIME_FORMAT_MEDIA_TIME), S_OK);
  EXPECT_EQ(seeking->IsFormatSupported(&TIME_FORMAT_FRAME), S_FALSE);
  EXPECT_EQ(seeking->IsUsingTimeFormat(&TIME_FORMAT_MEDIA_TIME), S_OK);
  EXPECT_EQ(seeking->IsUsingTimeFormat(&TIME_FORMAT_FRAME), S_FALSE);
  EXPECT_EQ(seeking->SetTimeFormat(&TIME_FORMAT_MEDIA_TIME), S_OK);
  EXPECT_EQ(seeking->SetTimeFormat(&TIME_FORMAT_FRAME), E_INVALIDARG);
  LONGLONG converted = 0;
  // A null format stands for the current one, media time, so 1234 comes back unchanged. The frame
  // format is refused as a target in the next call.
  EXPECT_EQ(seeking->ConvertTimeFormat(&converted, nullptr, 1234, &TIME_FORMAT_MEDIA_TIME), S_OK);
  EXPECT_EQ(converted, 1234);
  EXPECT_EQ(seeking->ConvertTimeFormat(&converted, &TIME_FORMAT_FRAME, 1234, nullptr),
            E_INVALIDARG);

  LONGLONG first = 0, second = 0;
  EXPECT_EQ(seeking->GetDuration(&first), E_NOTIMPL);
  EXPECT_EQ(seeking->GetStopPosition(&first), E_NOTIMPL);
  EXPECT_EQ(seeking->GetCurrentPosition(&first), E_NOTIMPL);
  EXPECT_EQ(seeking->GetPositions(&first, &second), E_NOTIMPL);
  EXPECT_EQ(seeking->GetAvailable(&first, &second), E_NOTIMPL);
  EXPECT_EQ(seeking->SetPositions(&first, AM_SEEKING_AbsolutePositioning, nullptr,
                                  AM_SEEKING_NoPositioning),
            E_NOTIMPL);
  double rate = 0;
  EXPECT_EQ(seeking->GetRate(&rate), S_OK);
  EXPECT_EQ(rate, 1.0);
  EXPECT_EQ(seeking->SetRate(1.0), S_OK);
  // Only the normal rate is accepted, as a live source cannot run faster.
  EXPECT_EQ(seeking->SetRate(2.0), E_NOTIMPL);
  EXPECT_EQ(seeking->GetPreroll(&first), S_OK);
  EXPECT_EQ(first, 0);

  // Every answer that writes a value refuses a null pointer.
  EXPECT_EQ(seeking->GetCapabilities(nullptr), E_POINTER);
  EXPECT_EQ(seeking->CheckCapabilities(nullptr), E_POINTER);
  EXPECT_EQ(seeking->IsFormatSupported(nullptr), E_POINTER);
  EXPECT_EQ(seeking->QueryPreferredFormat(nullptr), E_POINTER);
  EXPECT_EQ(seeking->GetTimeFormat(nullptr), E_POINTER);
  EXPECT_EQ(seeking->IsUsingTimeFormat(nullptr), E_POINTER);
  EXPECT_EQ(seeking->SetTimeFormat(nullptr), E_POINTER);
  EXPECT_EQ(seeking->ConvertTimeFormat(nullptr, nullptr, 0, nullptr), E_POINTER);
  EXPECT_EQ(seeking->GetRate(nullptr), E_POINTER);
  EXPECT_EQ(seeking->GetPreroll(nullptr), E_POINTER);
}

// Initialising, loading and saving all succeed with a valid bag, and Load does so without an error
// log; a null bag is refused.
void ExpectNothingToPersist(IUnknown* filter, IPropertyBag* bag) {
  Held<IPersistPropertyBag> persist(filter, IID_IPersistPropertyBag);
  ASSERT_TRUE(persist);
  CLSID clsid = CLSID_NULL;
  EXPECT_EQ(persist->GetClassID(&clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_RQ5500);
  EXPECT_EQ(persist->GetClassID(nullptr), E_POINTER);
  EXPECT_EQ(persist->InitNew(), S_OK);
  EXPECT_EQ(persist->Load(bag, nullptr), S_OK);
  EXPECT_EQ(persist->Save(bag, TRUE, FALSE), S_OK);
  EXPECT_EQ(persist->Load(nullptr, nullptr), E_POINTER);
  EXPECT_EQ(persist->Save(nullptr, TRUE, TRUE), E_POINTER);
}

void ExpectPushSource(IUnknown* filter, IUnknown* pin) {
  Held<IAMPushSource> source(pin, IID_IAMPushSource);
  // IAMPushSource derives from IAMLatency, but a client may ask for either identifier, so the
  // latency is checked through both.
  Held<IAMLatency> latencyOnly(pin, IID_IAMLatency);
  Held<IVexlo> camera(filter, IID_IVexlo);
  ASSERT_TRUE(source && latencyOnly && camera);
  unsigned exposure = 0;
  BYTE level = 0;
  ASSERT_EQ(camera->GetExposureTime(&exposure), S_OK);
  ASSERT_EQ(camera->GetFrameRate(&level), S_OK);
  // Worked out from the camera's present settings, so the check holds for whatever the caller has
  // set. The factor 10 turns microseconds into 100 ns units: 110000 us at level 1 gives 1100000 +
  // 664930 = 1764930, or about 176 ms.
  const REFERENCE_TIME expected = exposure * 10LL + (level == 1 ? kFastPeriod : kSlowPeriod);
  REFERENCE_TIME latency = 0;
  EXPECT_EQ(source->GetLatency(&latency), S_OK);
  EXPECT_EQ(latency, expected) << "the exposure and one frame's read-out";
  EXPECT_EQ(latencyOnly->GetLatency(&latency), S_OK);
  EXPECT_EQ(latency, expected);
  EXPECT_EQ(source->GetLatency(nullptr), E_POINTER);

  ULONG flags = 0;
  EXPECT_EQ(source->GetPushSourceFlags(&flags), S_OK);
  EXPECT_EQ(flags, AM_PUSHSOURCECAPS_PRIVATE_CLOCK) << "live, stamped by a clock of its own";
  EXPECT_EQ(source->SetPushSourceFlags(AM_PUSHSOURCECAPS_NOT_LIVE), E_NOTIMPL);
  EXPECT_EQ(source->GetPushSourceFlags(nullptr), E_POINTER);

  REFERENCE_TIME offset = -1;
  EXPECT_EQ(source->GetStreamOffset(&offset), S_OK);
  EXPECT_EQ(offset, 0);
  // Half a second, and below a maximum of one second. Both values must read back as set, and both
  // are returned to zero so that later streaming is not shifted.
  EXPECT_EQ(source->SetStreamOffset(5000000), S_OK);
  EXPECT_EQ(source->GetStreamOffset(&offset), S_OK);
  EXPECT_EQ(offset, 5000000);
  EXPECT_EQ(source->SetStreamOffset(0), S_OK);
  EXPECT_EQ(source->SetMaxStreamOffset(10000000), S_OK);
  EXPECT_EQ(source->GetMaxStreamOffset(&offset), S_OK);
  EXPECT_EQ(offset, 10000000);
  EXPECT_EQ(source->SetMaxStreamOffset(0), S_OK);
  EXPECT_EQ(source->GetStreamOffset(nullptr), E_POINTER);
  EXPECT_EQ(source->GetMaxStreamOffset(nullptr), E_POINTER);
}

// Valid only before the pin has delivered a frame, as every count must be zero. The variable goes
// back to -1 before each getter, so an earlier zero cannot pass for the next answer.
void ExpectNoFramesCountedYet(IUnknown* pin) {
  Held<IAMDroppedFrames> frames(pin, IID_IAMDroppedFrames);
  ASSERT_TRUE(frames);
  LONG count = -1;
  EXPECT_EQ(frames->GetNumDropped(&count), S_OK);
  EXPECT_EQ(count, 0);
  count = -1;
  EXPECT_EQ(frames->GetNumNotDropped(&count), S_OK);
  EXPECT_EQ(count, 0);
  count = -1;
  EXPECT_EQ(frames->GetAverageFrameSize(&count), S_OK);
  EXPECT_EQ(count, 0) << "no frame yet";
  LONG numbers[4] = {};
  EXPECT_EQ(frames->GetDroppedInfo(4, numbers, &count), E_NOTIMPL);
  EXPECT_EQ(frames->GetNumDropped(nullptr), E_POINTER);
  EXPECT_EQ(frames->GetNumNotDropped(nullptr), E_POINTER);
  EXPECT_EQ(frames->GetAverageFrameSize(nullptr), E_POINTER);
}

void ExpectStreamControlSettings(IUnknown* pin) {
  Held<IAMStreamControl> control(pin, IID_IAMStreamControl);
  ASSERT_TRUE(control);
  AM_STREAM_INFO info = {};
  EXPECT_EQ(control->GetInfo(&info), S_OK);
  EXPECT_EQ(info.dwFlags, 0u) << "flowing, nothing asked";
  EXPECT_EQ(control->GetInfo(nullptr), E_POINTER);
  // A window from one to two seconds, with cookies 1 and 2 that must come back in the matching
  // fields.
  const REFERENCE_TIME start = 10000000;
  const REFERENCE_TIME stop = 20000000;
  EXPECT_EQ(control->StartAt(&start, 1), S_OK);
  EXPECT_EQ(control->StopAt(&stop, TRUE, 2), S_OK);
  EXPECT_EQ(control->GetInfo(&info), S_OK);
  EXPECT_EQ(info.tStart, start);
  EXPECT_EQ(info.tStop, stop);
  EXPECT_EQ(info.dwStartCookie, 1u);
  EXPECT_EQ(info.dwStopCookie, 2u);
  // The TRUE given to StopAt shows as the send-extra flag, and the pin counts as discarding
  // because the start time has not been reached.
  EXPECT_EQ(info.dwFlags, AM_STREAM_INFO_START_DEFINED | AM_STREAM_INFO_STOP_DEFINED |
                              AM_STREAM_INFO_STOP_SEND_EXTRA | AM_STREAM_INFO_DISCARDING);
  // Back to an open window.
  EXPECT_EQ(control->StartAt(nullptr, 0), S_OK);
  // Together with the null start above, this takes back both requests, and the flags must return
  // to zero.
  EXPECT_EQ(control->StopAt(&kLatest, FALSE, 0), S_OK);
  EXPECT_EQ(control->GetInfo(&info), S_OK);
  EXPECT_EQ(info.dwFlags, 0u);
}

// Must run while the pin is unconnected: there is no allocator to describe yet, and
// ExpectSuggestedBuffers shows that a connected pin refuses suggestions.
void SuggestBuffers(IUnknown* pin, LONG bufferCount) {
  Held<IAMBufferNegotiation> negotiation(pin, IID_IAMBufferNegotiation);
  ASSERT_TRUE(negotiation);
  ALLOCATOR_PROPERTIES properties = {};
  EXPECT_EQ(negotiation->GetAllocatorProperties(&properties), VFW_E_NO_ALLOCATOR);
  EXPECT_EQ(negotiation->SuggestAllocatorProperties(nullptr), E_POINTER);
  EXPECT_EQ(negotiation->GetAllocatorProperties(nullptr), E_POINTER);
  // The value -1 means no preference, so only the number of buffers is suggested.
  const ALLOCATOR_PROPERTIES suggested = {bufferCount, -1, -1, -1};
  EXPECT_EQ(negotiation->SuggestAllocatorProperties(&suggested), S_OK);
}

// Needs the pin connected after SuggestBuffers was called with the same count. The buffer size was
// not suggested, so the caller supplies the one its connection should give.
void ExpectSuggestedBuffers(IUnknown* pin, LONG bufferCount, LONG bufferBytes) {
  Held<IAMBufferNegotiation> negotiation(pin, IID_IAMBufferNegotiation);
  ASSERT_TRUE(negotiation);
  ALLOCATOR_PROPERTIES properties = {};
  ASSERT_EQ(negotiation->GetAllocatorProperties(&properties), S_OK);
  EXPECT_EQ(properties.cBuffers, bufferCount);
  EXPECT_EQ(properties.cbBuffer, bufferBytes);
  // Once connected, the allocator is settled and a new suggestion comes too late.
  const ALLOCATOR_PROPERTIES suggested = {2, -1, -1, -1};
  EXPECT_EQ(negotiation->SuggestAllocatorProperties(&suggested), VFW_E_ALREADY_CONNECTED);
}

// Takes the pin's present format, which is valid, and spoils one field at a time.
void ExpectAWrongFormatIsAnInvalidArgument(IUnknown* pin) {
  Held<IAMStreamConfig> config(pin, IID_IAMStreamConfig);
  ASSERT_TRUE(config);
  AM_MEDIA_TYPE* type = nullptr;
  ASSERT_EQ(config->GetFormat(&type), S_OK);
  const GUID major = type->majortype;
  type->majortype = GUID_NULL;
  EXPECT_EQ(config->SetFormat(type), E_INVALIDARG) << "the system's filters answer E_FAIL";
  // Restored first, so that the frame time is the only thing wrong in the second attempt: 333333
  // units are 33.3 ms, which is neither of the two periods offered.
  type->majortype = major;
  reinterpret_cast<VIDEOINFOHEADER*>(type->pbFormat)->AvgTimePerFrame = 333333;
  EXPECT_EQ(config->SetFormat(type), E_INVALIDARG) << "30 frames per second";
  // GetFormat hands its allocations to the caller. The format block and the attached object go
  // before the structure that points to them.
  CoTaskMemFree(type->pbFormat);
  if (type->pUnk != nullptr) type->pUnk->Release();
  CoTaskMemFree(type);
}

// Call this before the pin is connected, as several answers depend on it, and pass the same buffer
// count to ExpectSuggestedBuffers later. A fatal assertion ends only the check it stands in, so
// the remaining checks still run.
void ExpectEveryAnswerBeforeConnecting(IUnknown* filter, IPin* pin, IPin* foreignPin,
                                       IPropertyBag* bag, LONG bufferCount) {
  ExpectTheInterfaces(filter, pin);
  ExpectCameraControl(filter);
  ExpectVideoControl(filter, pin, foreignPin, VFW_E_NOT_CONNECTED);
  // Both objects answer these two interfaces and must agree. The cast gives the list a single
  // element type, without which it would not compile.
  for (IUnknown* object : {filter, static_cast<IUnknown*>(pin)}) {
    ExpectPinCategory(object);
    ExpectLiveSeeking(object);
  }
  ExpectNothingToPersist(filter, bag);
  ExpectPushSource(filter, pin);
  ExpectNoFramesCountedYet(pin);
  ExpectStreamControlSettings(pin);
  ExpectAWrongFormatIsAnInvalidArgument(pin);
  SuggestBuffers(pin, bufferCount);
}

}  // namespace capture_interfaces
