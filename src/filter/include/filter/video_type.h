#pragma once
// The pin's media type, uncompressed bottom-up RGB24 video at a size of the size table, how
// proposed types are read, and the stream capabilities reported for it.

#include "filter/size_table.h"
#include "kit/media_type.h"
#include "system/dshow.h"

// The frame interval of the default type: 12 frames per second, in 100-ns units.
constexpr REFERENCE_TIME kFrameInterval = 833333;
constexpr WORD kRgb24BitCount = 24;

// The proposed format block read as a VIDEOINFOHEADER, whatever its format type says; null when
// there is none or it is shorter than one.
const VIDEOINFOHEADER* ProposedVideoInfo(const AM_MEDIA_TYPE& mediaType);
// Video with fixed-size samples, subtype RGB24 and a video-info format block (format type, bit
// count and image size not examined).
bool IsFixedSizeRgb24Video(const AM_MEDIA_TYPE& mediaType);
// Replaces mediaType with the RGB24 type of size at that frame interval; S_OK or E_OUTOFMEMORY.
HRESULT BuildVideoType(FrameSize size, REFERENCE_TIME frameInterval, CMediaType* mediaType);
// The capabilities of a type that BuildVideoType made: its one size, and every frame interval from
// the camera's fastest frame period to its slowest.
void DescribeStreamCaps(const AM_MEDIA_TYPE& built, VIDEO_STREAM_CONFIG_CAPS& caps);
