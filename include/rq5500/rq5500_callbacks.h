#pragma once
// The two callback types that applications register through IVexlo, for C and C++. It includes
// nothing, so the public interface header, the image pipeline and the camera engine share this one
// definition without depending on each other.

// The convention of both callbacks: COM's callee-cleaned one on Windows (it matters to 32-bit
// builds), the default elsewhere. Declare the functions given to IVexlo with it.
#if defined(_WIN32)
#define RQ5500_CALLBACK __stdcall
#else
#define RQ5500_CALLBACK
#endif

// Receives the histograms that IVexlo's RequestHistogram asked for, once, on the streaming thread.
// Each pointer addresses 256 doubles, per grey level the fraction of the picture's pixels, valid
// only during the call; argument is the one given with the request.
typedef void(RQ5500_CALLBACK* HistogramCallback)(const double* grey, const double* red,
                                                 const double* green, const double* blue,
                                                 void* argument);

// Called after each programming of exposure time or gain, on the thread that programmed it: the
// caller's for SetExposureTime and SetExposureGain, the acquisition thread for auto exposure, the
// streaming thread while a stream starts. argument is the one given to SetExposureCallback.
typedef void(RQ5500_CALLBACK* ExposureCallback)(void* argument);
