#include "filter/video_type.h"

#include <cstring>

#include "filter/frame_rate_levels.h"
#include "imaging/output_format.h"

namespace {

// The stated bit rates of the stream: from one frame per second to 25.
constexpr LONG kBitsPerByte = 8;
constexpr LONG kMaxBitsPerSampleByte = 200;
// The type's bit rate is its image bytes times the whole bits per image byte and second at its
// frame interval: 96 at 12 frames per second.
constexpr int64_t kBitsPerByteSecond = kBitsPerByte * frame_rates::kUnitsPerSecond;

}  // namespace

const VIDEOINFOHEADER* ProposedVideoInfo(const AM_MEDIA_TYPE& mediaType) {
  if (mediaType.pbFormat == nullptr || mediaType.cbFormat < sizeof(VIDEOINFOHEADER)) {
    return nullptr;
  }
  return reinterpret_cast<const VIDEOINFOHEADER*>(mediaType.pbFormat);
}

int FixedSizeVideoFormat(const AM_MEDIA_TYPE& mediaType) {
  if (mediaType.majortype != MEDIATYPE_Video || mediaType.bFixedSizeSamples == FALSE ||
      ProposedVideoInfo(mediaType) == nullptr) {
    return -1;
  }
  return FindFormat(mediaType.subtype);
}

HRESULT BuildVideoType(FrameSize size, const PinFormat& format, REFERENCE_TIME frameInterval,
                       CMediaType* mediaType) {
  mediaType->Clear();
  auto* info =
      reinterpret_cast<VIDEOINFOHEADER*>(mediaType->AllocFormatBuffer(sizeof(VIDEOINFOHEADER)));
  if (info == nullptr) return E_OUTOFMEMORY;
  BITMAPINFOHEADER& bitmap = info->bmiHeader;
  bitmap.biSize = sizeof(BITMAPINFOHEADER);
  bitmap.biWidth = size.width;
  bitmap.biHeight = size.height;
  bitmap.biPlanes = 1;
  bitmap.biBitCount = format.bitCount;
  bitmap.biCompression = format.compression;
  bitmap.biSizeImage =
      static_cast<DWORD>(imaging::OutputFormatBytes(format.layout, size.width, size.height));
  info->AvgTimePerFrame = frameInterval;
  info->dwBitRate = bitmap.biSizeImage * static_cast<DWORD>(kBitsPerByteSecond / frameInterval);
  mediaType->majortype = MEDIATYPE_Video;
  mediaType->subtype = *format.subtype;
  mediaType->formattype = FORMAT_VideoInfo;
  mediaType->bFixedSizeSamples = TRUE;
  mediaType->bTemporalCompression = FALSE;
  mediaType->lSampleSize = bitmap.biSizeImage;
  return S_OK;
}

void DescribeStreamCaps(const AM_MEDIA_TYPE& built, VIDEO_STREAM_CONFIG_CAPS& caps) {
  std::memset(&caps, 0, sizeof caps);
  const VIDEOINFOHEADER* info = ProposedVideoInfo(built);
  const SIZE size = {info->bmiHeader.biWidth, info->bmiHeader.biHeight};
  caps.guid = built.formattype;
  caps.InputSize = size;
  caps.MinCroppingSize = size;
  caps.MaxCroppingSize = size;
  // One size: each size range is a single value.
  caps.MinOutputSize = size;
  caps.MaxOutputSize = size;
  caps.MinFrameInterval = frame_rates::kShortestInterval;
  caps.MaxFrameInterval = frame_rates::kLongestInterval;
  const auto sampleBytes = static_cast<LONG>(built.lSampleSize);
  caps.MinBitsPerSecond = sampleBytes * kBitsPerByte;
  caps.MaxBitsPerSecond = sampleBytes * kMaxBitsPerSampleByte;
}
