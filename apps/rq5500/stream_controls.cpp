#include "stream_controls.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "camera_report.h"
#include "stream_follow.h"
#include "transfer_state_name.h"

namespace cli {
namespace {

// The level range's four channels: blue, green, red and grey take the same pair.
constexpr int kLevelChannels = 4;

template <typename Interface>
Interface* Query(IUnknown* object, REFIID iid) {
  void* found = nullptr;
  if (object == nullptr || FAILED(object->QueryInterface(iid, &found))) return nullptr;
  return static_cast<Interface*>(found);
}

template <typename Interface>
void Release(Interface* held) {
  if (held != nullptr) held->Release();
}

}  // namespace

StreamControls::StreamControls(IBaseFilter* filter)
    : filter_(filter),
      vexlo_(Query<IVexlo>(filter, IID_IVexlo)),
      internal_(Query<IVexloInternal>(filter, IID_IVexloInternal)),
      instance_(Query<IVexloInstance>(filter, IID_IVexloInstance)) {
  if (filter_ != nullptr) filter_->AddRef();
}

StreamControls::~StreamControls() {
  Release(instance_);
  Release(vexlo_);
  Release(internal_);
  Release(filter_);
}

bool StreamControls::ChooseCamera(const std::wstring& instance) {
  return instance.empty() || SUCCEEDED(instance_->SetInstance(instance.c_str()));
}

bool StreamControls::Running() {
  FILTER_STATE state = State_Stopped;
  return SUCCEEDED(filter_->GetState(0, &state)) && state == State_Running;
}

uint32_t StreamControls::FirstFrameLimitMs(const CaptureSettings& settings) {
  unsigned stored = 0;
  vexlo_->GetExposureTime(&stored);
  return cli::FirstFrameLimitMs(std::max<uint32_t>(stored, settings.sensor.exposureUs));
}

bool StreamControls::Apply(const CaptureSettings& s) {
  bool accepted = SUCCEEDED(vexlo_->SetExposureTime(s.sensor.exposureUs));
  accepted &= SUCCEEDED(vexlo_->SetExposureGain(static_cast<USHORT>(s.sensor.gain)));
  accepted &= SUCCEEDED(vexlo_->SetAutoExposureEnable(s.autoExposureOn ? 1 : 0));
  accepted &= SUCCEEDED(vexlo_->SetAutoExposureTarget(static_cast<BYTE>(s.target)));
  accepted &= SUCCEEDED(vexlo_->SetHFlip(s.hflip ? 1 : 0));
  accepted &= SUCCEEDED(vexlo_->SetVFlip(s.vflip ? 1 : 0));
  BYTE lows[kLevelChannels];
  BYTE highs[kLevelChannels];
  for (int channel = 0; channel < kLevelChannels; ++channel) {
    lows[channel] = static_cast<BYTE>(s.levelRange[0]);
    highs[channel] = static_cast<BYTE>(s.levelRange[1]);
  }
  accepted &= SUCCEEDED(vexlo_->SetLevelRange(lows, highs));
  accepted &= SUCCEEDED(vexlo_->SetVignettingEnable(s.vignettingAmount != 0 ? 1 : 0));
  accepted &= SUCCEEDED(vexlo_->SetVignettingAmount(s.vignettingAmount));
  if (s.hasRect) {
    RECT rect;
    rect.left = s.rectangle[0];
    rect.top = s.rectangle[1];
    rect.right = s.rectangle[2];
    rect.bottom = s.rectangle[3];
    accepted &= SUCCEEDED(vexlo_->SetAERect(&rect));
  }
  return accepted;
}

std::string StreamControls::ExposureText() {
  unsigned microseconds = 0;
  USHORT gain = 0;
  vexlo_->GetExposureTime(&microseconds);
  vexlo_->GetExposureGain(&gain);
  return cli::ExposureText(microseconds, gain);
}

void StreamControls::PrintStatistics() {
  EngineStatistics s{};
  std::printf("camera: ");
  if (FAILED(internal_->GetStatistics(&s.elapsedMs, &s.goodFrames, &s.captureCalls,
                                      &s.successPerMille, &s.framesPer10s, &s.readPasses))) {
    const device::TransferState state = TransferState();
    std::printf(
        "no statistics (the filter counts frames in factory mode only); transfer state %d "
        "(%s), %s\n",
        int{state}, TransferStateName(state), ExposureText().c_str());
    return;
  }
  cli::PrintStatistics(s, ExposureText());
}

device::TransferState StreamControls::TransferState() {
  return static_cast<device::TransferState>(internal_->GetTransferState());
}

}  // namespace cli
