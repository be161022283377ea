/*
 * Four macro lists, one per control interface, that generate nothing until a caller names its own
 * macro as X, which is then applied to each row. Parameters and arguments each sit in their own
 * parentheses, so their commas do not split the row and X can set either group straight after a
 * method name, to declare or call it. Rows carry no separator, calling convention or override, so
 * X supplies them; without STDMETHODCALLTYPE a method would not match its interface in 32-bit
 * Windows builds. IUnknown's three methods are in no list, so an implementing class writes those
 * itself.
 */
#pragma once
// The methods of the control interfaces as lists, in slot order, for C++ classes that implement
// every method of an interface at once: the filter's entry points, the pin's forwarding, test
// doubles, or an application's wrapper. A row is X(target, result, method, parameters,
// arguments); target is whatever the caller of the list passes through, so one row both declares
// a method and passes its arguments on, and a forwarder can never reach another method than its
// own. The rows keep the order of rq5500_interfaces.h, whose declarations are what applications
// compile against.

#include "rq5500_interfaces.h"

// clang-format off
#define RQ_IVEXLO_METHODS(X, target)                                                              \
  X(target, HRESULT, SetSize, (int width, int height), (width, height))                           \
  X(target, HRESULT, GetSize, (int* width, int* height), (width, height))                         \
  X(target, HRESULT, SetSizeIndex, (int index), (index))                                          \
  X(target, HRESULT, GetSizeIndex, (int* index), (index))                                         \
  X(target, HRESULT, AutoLevelRange, (), ())                                                      \
  X(target, HRESULT, RequestHistogram, (HistogramCallback fn, void* argument), (fn, argument))    \
  X(target, HRESULT, SetExposureCallback, (ExposureCallback fn, void* argument), (fn, argument))  \
  X(target, HRESULT, GetAutoExposureEnable, (int* enable), (enable))                              \
  X(target, HRESULT, SetAutoExposureEnable, (int enable), (enable))                               \
  X(target, HRESULT, GetAutoExposureTarget, (BYTE* level), (level))                               \
  X(target, HRESULT, SetAutoExposureTarget, (BYTE level), (level))                                \
  X(target, HRESULT, Reserved11, (int first, int second), (first, second))                        \
  X(target, HRESULT, SetMeasureRect, (const RECT* rect), (rect))                                  \
  X(target, HRESULT, GetMeasureRect, (RECT* rect), (rect))                                        \
  X(target, HRESULT, SetShowAERect, (int show), (show))                                           \
  X(target, HRESULT, GetShowAERect, (int* show), (show))                                          \
  X(target, HRESULT, SetVignettingEnable, (int enable), (enable))                                 \
  X(target, HRESULT, GetVignettingEnable, (int* enable), (enable))                                \
  X(target, HRESULT, SetVignettingAmount, (double amount), (amount))                              \
  X(target, HRESULT, GetVignettingAmount, (double* amount), (amount))                             \
  X(target, HRESULT, SetVignettingMidPoint, (double midpoint), (midpoint))                        \
  X(target, HRESULT, GetVignettingMidPoint, (double* midpoint), (midpoint))                       \
  X(target, HRESULT, Reserved22, (int reserved), (reserved))                                      \
  X(target, HRESULT, Reserved23, (int reserved), (reserved))                                      \
  X(target, HRESULT, SetHue, (int hue), (hue))                                                    \
  X(target, HRESULT, GetHue, (int* hue), (hue))                                                   \
  X(target, HRESULT, SetSaturation, (int saturation), (saturation))                               \
  X(target, HRESULT, GetSaturation, (int* saturation), (saturation))                              \
  X(target, HRESULT, SetBrightness, (int brightness), (brightness))                               \
  X(target, HRESULT, GetBrightness, (int* brightness), (brightness))                              \
  X(target, HRESULT, GetExposureTime, (unsigned* microseconds), (microseconds))                   \
  X(target, HRESULT, SetExposureTime, (unsigned microseconds), (microseconds))                    \
  X(target, HRESULT, GetExposureGain, (USHORT* gain), (gain))                                     \
  X(target, HRESULT, SetExposureGain, (USHORT gain), (gain))                                      \
  X(target, HRESULT, SetLevelRange, (BYTE low[4], BYTE high[4]), (low, high))                     \
  X(target, HRESULT, GetLevelRange, (BYTE low[4], BYTE high[4]), (low, high))                     \
  X(target, HRESULT, GetContrast, (int* contrast), (contrast))                                    \
  X(target, HRESULT, SetContrast, (int contrast), (contrast))                                     \
  X(target, HRESULT, GetGamma, (int* gamma), (gamma))                                             \
  X(target, HRESULT, SetGamma, (int gamma), (gamma))                                              \
  X(target, HRESULT, GetMonochrome, (int* mono), (mono))                                          \
  X(target, HRESULT, SetMonochrome, (int mono), (mono))                                           \
  X(target, HRESULT, GetVFlip, (int* flip), (flip))                                               \
  X(target, HRESULT, SetVFlip, (int flip), (flip))                                                \
  X(target, HRESULT, GetHFlip, (int* flip), (flip))                                               \
  X(target, HRESULT, SetHFlip, (int flip), (flip))                                                \
  X(target, HRESULT, SetFrameRate, (BYTE level), (level))                                         \
  X(target, HRESULT, GetFrameRate, (BYTE* level), (level))                                        \
  X(target, int, GetMaxFrameRate, (), ())                                                         \
  X(target, HRESULT, Reserved49, (int reserved), (reserved))                                      \
  X(target, HRESULT, Reserved50, (int reserved), (reserved))                                      \
  X(target, HRESULT, Reserved51, (int reserved), (reserved))                                      \
  X(target, HRESULT, Reserved52, (int reserved), (reserved))                                      \
  X(target, HRESULT, Reserved53, (int first, int second), (first, second))                        \
  X(target, HRESULT, GetExposureTimeRange,                                                        \
    (unsigned* minTime, unsigned* maxTime, unsigned* defaultTime), (minTime, maxTime, defaultTime)) \
  X(target, HRESULT, GetExposureGainRange,                                                        \
    (USHORT* minGain, USHORT* maxGain, USHORT* defaultGain), (minGain, maxGain, defaultGain))     \
  X(target, int, GetResolutionCount, (), ())                                                      \
  X(target, HRESULT, GetResolution, (int index, int* width, int* height), (index, width, height)) \
  X(target, HRESULT, Reserved58, (int first, int second), (first, second))                        \
  X(target, HRESULT, GetTempTint, (int* temperature, int* tint), (temperature, tint))             \
  X(target, HRESULT, SetVignettingAmountInt, (int value), (value))                                \
  X(target, HRESULT, GetVignettingAmountInt, (int* value), (value))                               \
  X(target, HRESULT, SetVignettingMidPointInt, (int value), (value))                              \
  X(target, HRESULT, GetVignettingMidPointInt, (int* value), (value))                             \
  X(target, HRESULT, Reserved64, (int first, int second), (first, second))                        \
  X(target, HRESULT, SetAWBRect, (const RECT* rect), (rect))                                      \
  X(target, HRESULT, GetAWBRect, (RECT* rect), (rect))                                            \
  X(target, HRESULT, SetAERect, (const RECT* rect), (rect))                                       \
  X(target, HRESULT, GetAERect, (RECT* rect), (rect))                                             \
  X(target, HRESULT, Reserved69, (), ())                                                          \
  X(target, HRESULT, SetAutoExposureLimits, (unsigned maxTime, USHORT maxGain), (maxTime, maxGain))

// With an X that writes result method parameters { return target->method arguments; } and filter_
// as target, the first row becomes int GetTransferState() { return filter_->GetTransferState(); }.
// The empty () pairs are needed: they keep five macro arguments in the row and become the call's
// parentheses. The two int rows return plain numbers, so an X that tests results with SUCCEEDED
// must treat them apart; a transfer state of 2 would count as success. In GetStatistics five of
// the six pointers are int*, so swapping two in its arguments group, such as goodFrames and
// captureCalls, still compiles but exchanges their values.
#define RQ_IVEXLO_INTERNAL_METHODS(X, target)                                                     \
  X(target, int, GetTransferState, (), ())                                                        \
  X(target, HRESULT, GetStatistics,                                                               \
    (unsigned* elapsedMs, int* goodFrames, int* captureCalls, int* successPerMille,               \
     int* framesPer10s, int* readPasses),                                                         \
    (elapsedMs, goodFrames, captureCalls, successPerMille, framesPer10s, readPasses))             \
  X(target, HRESULT, InternalReserved, (), ())                                                    \
  X(target, int, GetNominalFrameRate, (), ())

// This single row has the same shape as those of the longer lists, so an X written for them works
// here unchanged. The [32] tells the size of the buffer but the compiler does not check it: as a
// parameter, char out[32] means char* out, so sizeof(out) in a method body gives the size of a
// pointer, 4 or 8 on Windows, and not 32. A forwarder therefore passes on the address alone, and
// the record lands directly in the caller's memory. The same holds for BYTE low[4] and BYTE
// high[4] in the level-range rows.
#define RQ_IVEXLO_SERIAL_NUMBER_METHODS(X, target) \
  X(target, HRESULT, GetSerialNumber, (char out[32]), (out))

// The interface header offers IVexloInstance from the filter alone, so a pin that forwards the
// other three interfaces has no use for this list. A forwarder passes the string's pointer on
// without copying the text, and a null pointer goes through as well, so the target decides what it
// means. An X that merely declares methods can ignore target, and the caller may then leave that
// argument empty. A row's parameter names are in scope in the body that X writes, so a target that
// is itself called instanceString would name the parameter instead of the object.
#define RQ_IVEXLO_INSTANCE_METHODS(X, target) \
  X(target, HRESULT, SetInstance, (const wchar_t* instanceString), (instanceString))
// clang-format on
