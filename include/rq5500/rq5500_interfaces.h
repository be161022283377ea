#pragma once
// The control interfaces of the RQ5500 capture filter and its output pin, with their identifiers,
// the filter's class identifier and the callback types, for applications in C and C++.
//
// Query IVexlo, IVexloInternal or IVexloSerialNumber from the filter or its output pin (the pin
// forwards to the filter), IVexloInstance from the filter only. Every method uses the COM calling
// convention and returns an HRESULT, except the four marked "value", which return a plain number
// in the same place. The slot order is fixed: it is the binary contract with applications.
//
// Units: exposure time in microseconds, gain with 100 = 1.0x. Rectangles are in output pixels,
// right and bottom exclusive, y counted from the top of the displayed picture. A setting changed
// while frames stream takes effect from the next frame. Placeholders of features this camera
// lacks answer S_FALSE or E_NOTIMPL and write nothing.
//
// To get the identifiers' values, include <initguid.h> before this header in one source file.

#if defined(_WIN32)
#include <objbase.h>
#include <windows.h>
#else
#include "host_sdk/com_host.h"  // the host build's own declarations of the same COM names
#endif

#include "rq5500_callbacks.h"

// {437065CD-EFE1-488D-AD33-D3196C44431D} the capture filter "RQ5500"
DEFINE_GUID(CLSID_RQ5500, 0x437065cd, 0xefe1, 0x488d, 0xad, 0x33, 0xd3, 0x19, 0x6c, 0x44, 0x43,
            0x1d);
// {AA6A2379-5390-453C-9B9F-C0D31D414735}
DEFINE_GUID(IID_IVexlo, 0xaa6a2379, 0x5390, 0x453c, 0x9b, 0x9f, 0xc0, 0xd3, 0x1d, 0x41, 0x47, 0x35);
// {4F478FFE-4661-42B4-85AF-BE72B59AFE87}
DEFINE_GUID(IID_IVexloInternal, 0x4f478ffe, 0x4661, 0x42b4, 0x85, 0xaf, 0xbe, 0x72, 0xb5, 0x9a,
            0xfe, 0x87);
// {C16152F1-CB69-4E2B-B6C3-81BD1CF1F7EA}
DEFINE_GUID(IID_IVexloSerialNumber, 0xc16152f1, 0xcb69, 0x4e2b, 0xb6, 0xc3, 0x81, 0xbd, 0x1c, 0xf1,
            0xf7, 0xea);
// {02559CD5-F9A8-464B-8881-FCD9D6323760}
DEFINE_GUID(IID_IVexloInstance, 0x02559cd5, 0xf9a8, 0x464b, 0x88, 0x81, 0xfc, 0xd9, 0xd6, 0x32,
            0x37, 0x60);

// C sees each interface as a table of function pointers, which lists IUnknown's three methods
// itself; C++ inherits them.
#if defined(__cplusplus)
#define RQ5500_IUNKNOWN_METHODS
#else
#define RQ5500_IUNKNOWN_METHODS                                     \
  STDMETHOD(QueryInterface)(THIS_ REFIID riid, void** object) PURE; \
  STDMETHOD_(ULONG, AddRef)(THIS) PURE;                             \
  STDMETHOD_(ULONG, Release)(THIS) PURE;
#endif

// The formatter would read "THIS_ BYTE* target" as a multiplication and space it so.
// clang-format off

// The camera's settings. The numbers are the slots after IUnknown's three.
#undef INTERFACE
#define INTERFACE IVexlo
DECLARE_INTERFACE_(IVexlo, IUnknown) {
  RQ5500_IUNKNOWN_METHODS
  // Output size: one size, 1360 x 1024. Setting it while the pin is connected gives
  // VFW_E_ALREADY_CONNECTED; a size not offered gives E_INVALIDARG.
  STDMETHOD(SetSize)(THIS_ int width, int height) PURE;    // 0
  STDMETHOD(GetSize)(THIS_ int* width, int* height) PURE;  // 1
  STDMETHOD(SetSizeIndex)(THIS_ int index) PURE;           // 2
  STDMETHOD(GetSizeIndex)(THIS_ int* index) PURE;          // 3
  // Derives the level range from the last histograms and applies it.
  STDMETHOD(AutoLevelRange)(THIS) PURE;  // 4
  // The next processed frame calls fn once, on the streaming thread.
  STDMETHOD(RequestHistogram)(THIS_ HistogramCallback fn, void* argument) PURE;  // 5
  // fn runs after each programming of exposure time or gain; null turns it off.
  STDMETHOD(SetExposureCallback)(THIS_ ExposureCallback fn, void* argument) PURE;  // 6
  STDMETHOD(GetAutoExposureEnable)(THIS_ int* enable) PURE;                        // 7
  STDMETHOD(SetAutoExposureEnable)(THIS_ int enable) PURE;                         // 8
  // The mean grey level that auto exposure aims at; below 4 counts as 4.
  STDMETHOD(GetAutoExposureTarget)(THIS_ BYTE* target) PURE;       // 9
  STDMETHOD(SetAutoExposureTarget)(THIS_ BYTE target) PURE;        // 10
  STDMETHOD(Reserved11)(THIS_ int reserved1, int reserved2) PURE;  // 11
  // Sets the auto-exposure and the white-balance rectangle together; an invalid or null
  // rectangle changes nothing. Get answers the white-balance one.
  STDMETHOD(SetMeasureRect)(THIS_ const RECT* rect) PURE;  // 12
  STDMETHOD(GetMeasureRect)(THIS_ RECT* rect) PURE;        // 13
  // The blinking outline of the auto-exposure rectangle in the picture.
  STDMETHOD(SetShowAERect)(THIS_ int show) PURE;   // 14
  STDMETHOD(GetShowAERect)(THIS_ int* show) PURE;  // 15
  // Vignetting correction: amount clamped to -100..100, midpoint to 0..0.25; slots 60 to 63 take
  // them in the Exposure page's integer units.
  STDMETHOD(SetVignettingEnable)(THIS_ int enable) PURE;          // 16
  STDMETHOD(GetVignettingEnable)(THIS_ int* enable) PURE;         // 17
  STDMETHOD(SetVignettingAmount)(THIS_ double amount) PURE;       // 18
  STDMETHOD(GetVignettingAmount)(THIS_ double* amount) PURE;      // 19
  STDMETHOD(SetVignettingMidPoint)(THIS_ double midpoint) PURE;   // 20
  STDMETHOD(GetVignettingMidPoint)(THIS_ double* midpoint) PURE;  // 21
  STDMETHOD(Reserved22)(THIS_ int reserved) PURE;                 // 22
  STDMETHOD(Reserved23)(THIS_ int reserved) PURE;                 // 23
  STDMETHOD(SetHue)(THIS_ int hue) PURE;                          // 24, S_FALSE
  STDMETHOD(GetHue)(THIS_ int* hue) PURE;                         // 25, S_FALSE
  STDMETHOD(SetSaturation)(THIS_ int saturation) PURE;            // 26, S_FALSE
  STDMETHOD(GetSaturation)(THIS_ int* saturation) PURE;           // 27, S_FALSE
  STDMETHOD(SetBrightness)(THIS_ int brightness) PURE;            // 28, S_FALSE
  STDMETHOD(GetBrightness)(THIS_ int* brightness) PURE;           // 29, S_FALSE
  STDMETHOD(GetExposureTime)(THIS_ unsigned* microseconds) PURE;  // 30
  STDMETHOD(SetExposureTime)(THIS_ unsigned microseconds) PURE;   // 31
  STDMETHOD(GetExposureGain)(THIS_ USHORT* gain) PURE;            // 32
  STDMETHOD(SetExposureGain)(THIS_ USHORT gain) PURE;             // 33
  // Four channels each, in the order blue, green, red, grey; a pair with low >= high resets the
  // channel to 0..255.
  STDMETHOD(SetLevelRange)(THIS_ BYTE low[4], BYTE high[4]) PURE;  // 34
  STDMETHOD(GetLevelRange)(THIS_ BYTE low[4], BYTE high[4]) PURE;  // 35
  STDMETHOD(GetContrast)(THIS_ int* contrast) PURE;                // 36, S_FALSE
  STDMETHOD(SetContrast)(THIS_ int contrast) PURE;                 // 37, S_FALSE
  STDMETHOD(GetGamma)(THIS_ int* gamma) PURE;                      // 38, S_FALSE
  STDMETHOD(SetGamma)(THIS_ int gamma) PURE;                       // 39, S_FALSE
  // Writes 1 (the camera is monochrome) and answers S_FALSE.
  STDMETHOD(GetMonochrome)(THIS_ int* mono) PURE;  // 40
  STDMETHOD(SetMonochrome)(THIS_ int mono) PURE;   // 41, S_FALSE
  STDMETHOD(GetVFlip)(THIS_ int* flip) PURE;       // 42
  STDMETHOD(SetVFlip)(THIS_ int flip) PURE;        // 43
  STDMETHOD(GetHFlip)(THIS_ int* flip) PURE;       // 44
  STDMETHOD(SetHFlip)(THIS_ int flip) PURE;        // 45
  // Stored as a setting for filters made later; this filter keeps the level it started with.
  STDMETHOD(SetFrameRate)(THIS_ BYTE level) PURE;   // 46
  STDMETHOD(GetFrameRate)(THIS_ BYTE* level) PURE;  // 47
  // Value: the highest frame-rate level, 1.
  STDMETHOD_(int, GetMaxFrameRate)(THIS) PURE;                     // 48
  STDMETHOD(Reserved49)(THIS_ int reserved) PURE;                  // 49, S_FALSE
  STDMETHOD(Reserved50)(THIS_ int reserved) PURE;                  // 50, S_FALSE
  STDMETHOD(Reserved51)(THIS_ int reserved) PURE;                  // 51, E_NOTIMPL
  STDMETHOD(Reserved52)(THIS_ int reserved) PURE;                  // 52, E_NOTIMPL
  STDMETHOD(Reserved53)(THIS_ int reserved1, int reserved2) PURE;  // 53, S_FALSE
  // Null pointers are skipped.
  STDMETHOD(GetExposureTimeRange)(THIS_ unsigned* minTime, unsigned* maxTime,
                                  unsigned* defaultTime) PURE;  // 54
  STDMETHOD(GetExposureGainRange)(THIS_ USHORT* minGain, USHORT* maxGain,
                                  USHORT* defaultGain) PURE;    // 55
  // Value: the number of output sizes, 1.
  STDMETHOD_(int, GetResolutionCount)(THIS) PURE;                           // 56
  STDMETHOD(GetResolution)(THIS_ int index, int* width, int* height) PURE;  // 57
  STDMETHOD(Reserved58)(THIS_ int reserved1, int reserved2) PURE;           // 58, S_FALSE
  STDMETHOD(GetTempTint)(THIS_ int* temperature, int* tint) PURE;           // 59, S_FALSE
  // The vignetting settings in the Exposure page's units: amount -100..100, midpoint 0..100.
  STDMETHOD(SetVignettingAmountInt)(THIS_ int value) PURE;         // 60
  STDMETHOD(GetVignettingAmountInt)(THIS_ int* value) PURE;        // 61
  STDMETHOD(SetVignettingMidPointInt)(THIS_ int value) PURE;       // 62
  STDMETHOD(GetVignettingMidPointInt)(THIS_ int* value) PURE;      // 63
  STDMETHOD(Reserved64)(THIS_ int reserved1, int reserved2) PURE;  // 64, S_FALSE
  STDMETHOD(SetAWBRect)(THIS_ const RECT* rect) PURE;              // 65
  STDMETHOD(GetAWBRect)(THIS_ RECT* rect) PURE;                    // 66
  STDMETHOD(SetAERect)(THIS_ const RECT* rect) PURE;               // 67
  STDMETHOD(GetAERect)(THIS_ RECT* rect) PURE;                     // 68
  STDMETHOD(Reserved69)(THIS) PURE;                                // 69, S_OK
  // Caps on the time and gain that auto exposure may choose; 0 leaves a cap as it is.
  STDMETHOD(SetAutoExposureLimits)(THIS_ unsigned maxTime, USHORT maxGain) PURE;  // 70
};

// The state of the camera link, for diagnostics.
#undef INTERFACE
#define INTERFACE IVexloInternal
DECLARE_INTERFACE_(IVexloInternal, IUnknown) {
  RQ5500_IUNKNOWN_METHODS
  // Value: 0 frames flowing, 1 no good frame for more than 20 s, 2 transfer failed, 3 transfer
  // failed with a device failure.
  STDMETHOD_(int, GetTransferState)(THIS) PURE;  // 0
  // Statistics since the last stream start; E_FAIL unless the filter runs in factory mode.
  // Every pointer must be valid.
  STDMETHOD(GetStatistics)(THIS_ unsigned* elapsedMs, int* goodFrames, int* captureCalls,
                           int* successPerMille, int* framesPer10s, int* readPasses) PURE;  // 1
  STDMETHOD(InternalReserved)(THIS) PURE;  // 2, S_OK
  // Value: frames per second, 12 (30 from a filter without its camera engine).
  STDMETHOD_(int, GetNominalFrameRate)(THIS) PURE;  // 3
};

#undef INTERFACE
#define INTERFACE IVexloSerialNumber
DECLARE_INTERFACE_(IVexloSerialNumber, IUnknown) {
  RQ5500_IUNKNOWN_METHODS
  // Opens the camera if needed and copies its 32-byte serial-number record into out, which must
  // be valid; E_FAIL when the camera has none.
  STDMETHOD(GetSerialNumber)(THIS_ char out[32]) PURE;  // 0
};

// Which of several attached cameras the filter opens (the filter only).
#undef INTERFACE
#define INTERFACE IVexloInstance
DECLARE_INTERFACE_(IVexloInstance, IUnknown) {
  RQ5500_IUNKNOWN_METHODS
  // A device name such as L"vexlo-3-7141" makes the filter open instance 3 at its next start;
  // anything else changes nothing. S_OK in every case.
  STDMETHOD(SetInstance)(THIS_ const wchar_t* instanceString) PURE;  // 0
};
  // clang-format on

#undef INTERFACE
#undef RQ5500_IUNKNOWN_METHODS
