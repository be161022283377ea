// The rows of IVexlo's companions: the transfer state and acquisition statistics, the nominal
// frame rate, the camera's serial number and the choice of which camera to open.
#include <cstring>

#include "engine/comm_usb_rq5500.h"
#include "filter/ortu.h"
#include "filter/ortu_controls.h"

namespace {

// Frames per second of the media type's frame interval; a filter without an engine says 30.
constexpr int kNominalFrameRate = 12;
constexpr int kNominalFrameRateWithoutEngine = 30;

}  // namespace

int OrtuControls::GetTransferState() {
  const CommUsbRq5500* engine = filter_.Engine();
  return engine != nullptr ? static_cast<int>(engine->GetTransferState()) : 0;
}

HRESULT OrtuControls::GetStatistics(unsigned* elapsedMs, int* goodFrames, int* captureCalls,
                                    int* successPerMille, int* framesPer10s, int* readPasses) {
  const CommUsbRq5500* engine = filter_.Engine();
  if (filter_.FactoryMode() == 0 || engine == nullptr) return E_FAIL;
  // A null pointer would be written through; refused instead.
  if (elapsedMs == nullptr || goodFrames == nullptr || captureCalls == nullptr ||
      successPerMille == nullptr || framesPer10s == nullptr || readPasses == nullptr) {
    return E_POINTER;
  }
  const EngineStatistics statistics = engine->ReadStatistics();
  *elapsedMs = statistics.elapsedMs;
  *goodFrames = statistics.goodFrames;
  *captureCalls = statistics.captureCalls;
  *successPerMille = statistics.successPerMille;
  *framesPer10s = statistics.framesPer10s;
  *readPasses = statistics.readPasses;
  return S_OK;
}

HRESULT OrtuControls::InternalReserved() { return S_OK; }

int OrtuControls::GetNominalFrameRate() {
  return filter_.Engine() != nullptr ? kNominalFrameRate : kNominalFrameRateWithoutEngine;
}

// Opens the camera when it is not open yet, and leaves it open: the record is read once.
HRESULT OrtuControls::GetSerialNumber(char out[32]) {
  CommUsbRq5500* engine = filter_.Engine();
  if (engine == nullptr) return E_FAIL;
  if (out == nullptr) return E_POINTER;
  engine->EnsureOpen();
  if (!engine->SerialValid()) return E_FAIL;
  std::memcpy(out, engine->SerialNumber(), kSerialNumberSize);
  return S_OK;
}

// Any string is taken, null and empty included; one that names no camera of this model changes
// nothing.
HRESULT OrtuControls::SetInstance(const wchar_t* instanceString) {
  if (filter_.Engine() != nullptr) filter_.Engine()->SelectInstance(instanceString);
  return S_OK;
}
