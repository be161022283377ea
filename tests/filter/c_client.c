// A C client of the control interfaces: it compiles the public header as C, checks the size of
// each function table at compile time and calls methods through lpVtbl as a C application does.
#include "c_client.h"

#include <string.h>

// Each table holds IUnknown's three methods and then the interface's own.
_Static_assert(sizeof(IVexloVtbl) == (3 + 71) * sizeof(void*), "IVexlo has 71 methods");
_Static_assert(sizeof(IVexloInternalVtbl) == (3 + 4) * sizeof(void*), "IVexloInternal has 4");
_Static_assert(sizeof(IVexloSerialNumberVtbl) == (3 + 1) * sizeof(void*),
               "IVexloSerialNumber has 1");
_Static_assert(sizeof(IVexloInstanceVtbl) == (3 + 1) * sizeof(void*), "IVexloInstance has 1");

// Returns from the calling function, so it fits only functions that return int, where 0 is left to
// mean success.
#define CHECK(condition) \
  if (!(condition)) return __LINE__

static double g_blackFraction;
static int g_exposureCalls;

// Adds the first bin of the four channels, so a picture that is entirely black, with 1.0 in each
// of them, gives 4.0. The int behind the argument is set to show that the callback ran.
static void RQ5500_CALLBACK OnHistogram(const double* grey, const double* red, const double* green,
                                        const double* blue, void* argument) {
  g_blackFraction = grey[0] + red[0] + green[0] + blue[0];
  *(int*)argument = 1;
}

// Adds the caller's weight instead of 1: a total of 5 proves both that one call came and that the
// argument was passed through.
static void RQ5500_CALLBACK OnExposure(void* argument) { g_exposureCalls += *(int*)argument; }

int CallThroughVtables(IVexlo* vexlo) {
  BYTE low[4] = {1, 2, 3, 4};
  BYTE high[4] = {250, 251, 252, 253};
  const RECT rect = {10, 20, 300, 400};
  int histogramArrived = 0;
  int exposureWeight = 5;
  IVexloInternal* internal = NULL;
  IVexloSerialNumber* serial = NULL;
  IVexloInstance* instance = NULL;
  char serialNumber[32];

  CHECK(vexlo->lpVtbl->SetSize(vexlo, 1360, 1024) == S_OK);
  CHECK(vexlo->lpVtbl->RequestHistogram(vexlo, OnHistogram, &histogramArrived) == S_OK);
  // Read straight after the request, so the object must deliver the histogram before
  // RequestHistogram returns.
  CHECK(histogramArrived == 1 && g_blackFraction == 4.0);
  CHECK(vexlo->lpVtbl->SetExposureCallback(vexlo, OnExposure, &exposureWeight) == S_OK);
  CHECK(g_exposureCalls == 5);
  CHECK(vexlo->lpVtbl->SetAutoExposureTarget(vexlo, 200) == S_OK);
  CHECK(vexlo->lpVtbl->SetAERect(vexlo, &rect) == S_OK);
  CHECK(vexlo->lpVtbl->SetVignettingAmount(vexlo, -0.25) == S_OK);
  CHECK(vexlo->lpVtbl->SetExposureTime(vexlo, 60000000u) == S_OK);
  CHECK(vexlo->lpVtbl->SetExposureGain(vexlo, 500) == S_OK);
  CHECK(vexlo->lpVtbl->SetLevelRange(vexlo, low, high) == S_OK);
  CHECK(vexlo->lpVtbl->GetMaxFrameRate(vexlo) == 48);
  CHECK(vexlo->lpVtbl->GetResolutionCount(vexlo) == 56);
  CHECK(vexlo->lpVtbl->SetAutoExposureLimits(vexlo, 1000u, 250) == S_OK);

  // A successful QueryInterface adds a reference that the caller owns, so each interface is
  // released after use.
  CHECK(vexlo->lpVtbl->QueryInterface(vexlo, &IID_IVexloInternal, (void**)&internal) == S_OK);
  CHECK(internal->lpVtbl->GetNominalFrameRate(internal) == 3);
  internal->lpVtbl->Release(internal);
  CHECK(vexlo->lpVtbl->QueryInterface(vexlo, &IID_IVexloSerialNumber, (void**)&serial) == S_OK);
  memset(serialNumber, 0, sizeof serialNumber);
  CHECK(serial->lpVtbl->GetSerialNumber(serial, serialNumber) == S_OK);
  serial->lpVtbl->Release(serial);
  CHECK(vexlo->lpVtbl->QueryInterface(vexlo, &IID_IVexloInstance, (void**)&instance) == S_OK);
  CHECK(instance->lpVtbl->SetInstance(instance, L"vexlo-3-7141") == S_OK);
  // Release returns the references left. One means that just the caller's own remains, so the two
  // interfaces before this must have been released as well.
  CHECK(instance->lpVtbl->Release(instance) == 1);
  return 0;
}
