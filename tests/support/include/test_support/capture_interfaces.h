#pragma once
// What the capture filter and its output pin answer of the standard interfaces that capture
// programs use, as the system's own capture filters answer them: which interfaces each object
// has, and each method's results for good arguments, null pointers and out-of-range values. The
// same expectations run on the filter made in process (host graph) and on the filter that the
// system device enumerator makes of a registered module (Windows), through the objects'
// interfaces alone. Each check leaves the camera's settings as it found them.
//
// Cameras read by these checks need not stream; the checks that need a stream say so.

#include <gtest/gtest.h>

#include "rq5500/rq5500_interfaces.h"
#include "system/dshow.h"

namespace capture_interfaces {

// The interfaces each object answers and those it does not, as one table.
void ExpectTheInterfaces(IUnknown* filter, IUnknown* pin);
// IAMCameraControl of the filter: the exposure in log2 seconds, its range, flags and clamping.
void ExpectCameraControl(IUnknown* filter);
// IAMVideoControl of the filter about its pin: flips, frame rates, and the arguments it refuses
// (a null pin, and foreignPin, a pin of another filter). The stream is not running: the measured
// rate answers notStreaming.
void ExpectVideoControl(IUnknown* filter, IPin* pin, IPin* foreignPin, HRESULT notStreaming);
// IKsPropertySet of the filter or the pin: the pin's capture category.
void ExpectPinCategory(IUnknown* object);
// IMediaSeeking of the filter or the pin: a live source, without seeking.
void ExpectLiveSeeking(IUnknown* object);
// IPersistPropertyBag of the filter: nothing to load or save from bag, the filter's class id.
void ExpectNothingToPersist(IUnknown* filter, IPropertyBag* bag);
// IAMPushSource and IAMLatency of the pin, whose filter answers IVexlo.
void ExpectPushSource(IUnknown* filter, IUnknown* pin);
// IAMDroppedFrames and IAMStreamControl of a pin that has not streamed.
void ExpectNoFramesCountedYet(IUnknown* pin);
void ExpectStreamControlSettings(IUnknown* pin);
// IAMBufferNegotiation of an unconnected pin: a suggestion of bufferCount buffers is taken.
void SuggestBuffers(IUnknown* pin, LONG bufferCount);
// ... and of the same pin once connected: the suggestion was honoured and cannot change now.
void ExpectSuggestedBuffers(IUnknown* pin, LONG bufferCount, LONG bufferBytes);
// The answers that differ from the system's filters on purpose: a wrong format is E_INVALIDARG.
void ExpectAWrongFormatIsAnInvalidArgument(IUnknown* pin);

// Every table above that needs no connection, on a filter and its unconnected pin that have not
// streamed, then the buffer suggestion of bufferCount buffers: connect must follow, and then
// ExpectSuggestedBuffers.
void ExpectEveryAnswerBeforeConnecting(IUnknown* filter, IPin* pin, IPin* foreignPin,
                                       IPropertyBag* bag, LONG bufferCount);

}  // namespace capture_interfaces
