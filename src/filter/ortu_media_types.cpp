// The filter's part of type negotiation: the types it builds, one per format and size, and how it
// judges a proposed one.
#include "engine/comm_usb_rq5500.h"
#include "filter/frame_rate_levels.h"
#include "filter/ortu.h"
#include "filter/video_type.h"

HRESULT COrtu::BuildMediaType(int position, CMediaType* mediaType) {
  if (mediaType == nullptr) return E_POINTER;
  if (position < 0) return E_INVALIDARG;
  if (position >= kTypeCount) return VFW_S_NO_MORE_ITEMS;
  const PinType type = TypeAt(position);
  platform::RecursiveMutexLock lock(StateLock());
  return BuildVideoType(SizeAt(type.size), kPinFormats[type.format], frameInterval_, mediaType);
}

HRESULT COrtu::CheckOutputType(const AM_MEDIA_TYPE* mediaType) const {
  if (mediaType == nullptr) return E_POINTER;
  if (FixedSizeVideoFormat(*mediaType) < 0) return E_INVALIDARG;
  const BITMAPINFOHEADER& bitmap = ProposedVideoInfo(*mediaType)->bmiHeader;
  const int32_t height = frameHeight_;
  // Top-down RGB rows (a negative height) pass here; AcceptOutputType turns them down.
  if (bitmap.biWidth != frameWidth_ || (bitmap.biHeight != height && bitmap.biHeight != -height)) {
    return E_INVALIDARG;
  }
  return S_OK;
}

HRESULT COrtu::AcceptOutputType(const AM_MEDIA_TYPE* mediaType) {
  if (mediaType == nullptr) return E_POINTER;
  const VIDEOINFOHEADER* info = ProposedVideoInfo(*mediaType);
  if (info == nullptr) return E_UNEXPECTED;
  const int format = FindFormat(mediaType->subtype);
  if (format < 0 || info->bmiHeader.biBitCount != kPinFormats[format].bitCount) {
    return E_INVALIDARG;
  }
  const int index =
      FindFormatSize(kPinFormats[format], info->bmiHeader.biWidth, info->bmiHeader.biHeight);
  if (index < 0) return E_INVALIDARG;
  platform::RecursiveMutexLock lock(StateLock());
  // A format chosen through IAMStreamConfig holds.
  if (formatSet_ && (index != sizeIndex_ || format != formatIndex_)) return E_INVALIDARG;
  SelectSize(index);
  SelectFormat(format);
  return S_OK;
}

void COrtu::SelectSize(int index) {
  platform::RecursiveMutexLock lock(StateLock());
  sizeIndex_ = index;
  const FrameSize size = SizeAt(index);
  frameWidth_ = size.width;
  frameHeight_ = size.height;
}

void COrtu::SelectFormat(int index) {
  platform::RecursiveMutexLock lock(StateLock());
  formatIndex_ = index;
  if (engine_ != nullptr) engine_->SetOutputFormat(kPinFormats[index].layout);
}

size_t COrtu::FrameBytes() const {
  return imaging::OutputFormatBytes(kPinFormats[formatIndex_].layout, frameWidth_, frameHeight_);
}

HRESULT COrtu::ChooseFrameInterval(REFERENCE_TIME interval) {
  if (interval == 0) return S_OK;
  uint8_t level = 0;
  if (!frame_rates::LevelForInterval(interval, &level)) return E_INVALIDARG;
  platform::RecursiveMutexLock lock(StateLock());
  // The interval the types carry: a program that sets the format it was offered asks for no rate,
  // and must not undo the level chosen on the Misc page.
  if (interval == frameInterval_) return S_OK;
  if (engine_ != nullptr) engine_->SetFrameRateLevel(level);
  WriteFrameRateSetting(places_, level);
  frameInterval_ = interval;
  return S_OK;
}
