#pragma once
// The Exposure page worked in the system's property frame, as a user works it on a streaming
// camera: auto exposure switched on from its check box until the time and gain sliders show where
// the camera converged, switched off again, and an exact time typed into the Exposure Time dialog,
// which the camera then takes. Written against IVexlo alone, so that it runs on the tests' camera
// stand-in (which converges once told where to) and on the real filter streaming alike.

#include "rq5500/rq5500_interfaces.h"
#include "test_support/property_frame_win32.h"

namespace pages_test {

// The time typed into the Exposure Time dialog, and what the camera must take from it.
constexpr const wchar_t* kTypedExposureTime = L"25.5";
constexpr unsigned kTypedExposureTimeUs = 25500;

// Works the Exposure page of the frame that frame drives, shown on an object with the filter's page
// list (the Exposure page first); camera is that object's IVexlo. Failures are the calling test's.
// Auto exposure is left off.
void WorkExposurePage(FrameDriver& frame, IVexlo* camera);

}  // namespace pages_test
