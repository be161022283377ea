// The pin's IAMStreamConfig: the formats it offers, their capabilities, and choosing one (with the
// camera's frame rate) before the pin is connected or while it is stopped.
#include "filter/frame_rate_levels.h"
#include "filter/ortu.h"
#include "filter/push_pin_ortu.h"
#include "filter/video_type.h"

STDMETHODIMP CPushPinOrtu::SetFormat(AM_MEDIA_TYPE* mediaType) {
  if (mediaType == nullptr) return E_POINTER;
  const int format = FixedSizeVideoFormat(*mediaType);
  if (format < 0) return E_INVALIDARG;
  const VIDEOINFOHEADER& info = *ProposedVideoInfo(*mediaType);
  const int index =
      FindFormatSize(kPinFormats[format], info.bmiHeader.biWidth, info.bmiHeader.biHeight);
  if (index < 0) return E_INVALIDARG;
  // A frame interval of 0 asks for none; any other must be one a level can deliver.
  uint8_t level = 0;
  if (info.AvgTimePerFrame != 0 && !frame_rates::LevelForInterval(info.AvgTimePerFrame, &level)) {
    return E_INVALIDARG;
  }
  // The connection, the graph state and the selection are checked and changed in one step.
  platform::RecursiveMutexLock lock(lock_);
  if (IsConnected()) {
    // No reconnection is attempted: a connected pin keeps its size and format.
    if (!Filter()->IsStopped()) return VFW_E_WRONG_STATE;
    if (index != Ortu().SizeIndex() || format != Ortu().FormatIndex()) {
      return VFW_E_ALREADY_CONNECTED;
    }
  } else {
    Ortu().SelectSize(index);
    Ortu().SelectFormat(format);
  }
  // The camera is not streaming: the pin is stopped or not connected.
  Ortu().ChooseFrameInterval(info.AvgTimePerFrame);
  Ortu().MarkFormatSet();
  return S_OK;
}

STDMETHODIMP CPushPinOrtu::GetFormat(AM_MEDIA_TYPE** mediaType) {
  if (mediaType == nullptr) return E_POINTER;
  platform::RecursiveMutexLock lock(lock_);
  const int index = Ortu().SizeIndex();
  if (index < 0 || index >= kSizeCount) return E_INVALIDARG;
  CMediaType built;
  const HRESULT result = Ortu().BuildMediaType(Ortu().SelectedType(), &built);
  if (FAILED(result)) return result;
  *mediaType = CreateMediaType(&built);
  return *mediaType != nullptr ? S_OK : E_OUTOFMEMORY;
}

// One capability per type, in the order of the types.
STDMETHODIMP CPushPinOrtu::GetNumberOfCapabilities(int* count, int* size) {
  if (count != nullptr) *count = kTypeCount;
  if (size != nullptr) *size = sizeof(VIDEO_STREAM_CONFIG_CAPS);
  return S_OK;
}

STDMETHODIMP CPushPinOrtu::GetStreamCaps(int index, AM_MEDIA_TYPE** mediaType, BYTE* caps) {
  if (index < 0) return E_INVALIDARG;
  if (index >= kTypeCount) return S_FALSE;
  CMediaType built;
  const HRESULT result = Ortu().BuildMediaType(index, &built);
  if (FAILED(result)) return result;
  if (built.pbFormat == nullptr) return E_UNEXPECTED;
  if (mediaType != nullptr) {
    *mediaType = CreateMediaType(&built);
    if (*mediaType == nullptr) return E_OUTOFMEMORY;
  }
  if (caps != nullptr) {
    DescribeStreamCaps(built, *reinterpret_cast<VIDEO_STREAM_CONFIG_CAPS*>(caps));
  }
  return S_OK;
}
