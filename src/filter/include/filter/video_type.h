#pragma once
// The pin's media types, uncompressed video in one of its formats at a size of the size table, how
// proposed types are read, and the stream capabilities reported for each.

#include "filter/pin_formats.h"
#include "filter/size_table.h"
#include "kit/media_type.h"
#include "system/dshow.h"

// The frame interval of the default type: 12 frames per second, in 100-ns units.
constexpr REFERENCE_TIME kFrameInterval = 833333;

// The proposed format block read as a VIDEOINFOHEADER, whatever its format type says; null when
// there is none or it is shorter than one.
const VIDEOINFOHEADER* ProposedVideoInfo(const AM_MEDIA_TYPE& mediaType);
// The index of the pin's format that a proposal of video with fixed-size samples and a video-info
// format block names by its subtype (format type, bit count and image size not examined); -1 for
// any other proposal.
int FixedSizeVideoFormat(const AM_MEDIA_TYPE& mediaType);
// Replaces mediaType with the type of that format and size at that frame interval: a positive
// height, as RGB formats mean bottom-up rows and FourCC formats want; S_OK or E_OUTOFMEMORY.
HRESULT BuildVideoType(FrameSize size, const PinFormat& format, REFERENCE_TIME frameInterval,
                       CMediaType* mediaType);
// The capabilities of a type that BuildVideoType made: its one size, and every frame interval from
// the camera's fastest frame period to its slowest.
void DescribeStreamCaps(const AM_MEDIA_TYPE& built, VIDEO_STREAM_CONFIG_CAPS& caps);
