#pragma once
// The camera's capture filter "RQ5500": a source filter with one output pin ("Preview"), one
// camera engine and a ring of three frame buffers, all living as long as the filter. When the pin
// is activated the filter starts the engine and its acquisition thread, which fills free buffers
// with raw frames (repaired and metered by the engine); the pin's FillBuffer has the engine turn
// the oldest filled buffer into the media sample and hands the buffer back. When the pin is
// deactivated both stop. The engine never touches the camera before the first activation.
//
// Threads:
// - application and graph threads: construction and destruction, the state commands,
//   QueryInterface, the media types and size selection, the page list and flags, and the control
//   interfaces (whose own threads contract is OrtuControls');
// - the pin's streaming thread: StartAcquisition, BeginPlay, DeliverFrame, StopAcquisition;
// - the acquisition thread: AcquisitionLoop, and in it the engine's CaptureFrame.
// Locks (no thread ever holds two of them):
// - the kit's state lock: the graph state, sizeIndex_, formatIndex_, frameWidth_, frameHeight_,
//   formatSet_;
// - startLock_: activeCount_, playCount_, starting and stopping the engine, creating and joining
//   the acquisition thread (StopAcquisition joins it under the lock; that thread never takes it);
// - deviceLock_: around each CaptureFrame, and around the engine's Stop after the acquisition
//   thread failed;
// - the ring's own lock: the two buffer lists, for the pointer moves only.
// Events: wake_ (auto-reset) wakes the acquisition thread when a buffer comes free or it must end;
// frameReady_ (auto-reset) tells the streaming thread that a frame was queued or the acquisition
// thread ended; stop_ (manual-reset) makes a pending frame read give up. A lost or extra signal
// costs one extra pass: every waiter checks the lists and the state again. runState_ and
// acquisitionResult_ have one writer at a time and are read by the other thread without a lock.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "filter/camera_control_impl.h"
#include "filter/control_trace.h"
#include "filter/filter_settings.h"
#include "filter/frame_interval_meter.h"
#include "filter/frame_ring.h"
#include "filter/ortu_controls.h"
#include "filter/sample_clock.h"
#include "filter/video_control_impl.h"
#include "filter/video_proc_amp_impl.h"
#include "filter/video_type.h"
#include "kit/live_source_seeking.h"
#include "kit/media_type.h"
#include "kit/persist_property_bag.h"
#include "kit/source.h"
#include "platform/event.h"
#include "platform/mutex.h"
#include "platform/relaxed.h"
#include "platform/thread.h"
#include "rq5500/rq5500_methods.h"
#include "system/dshow.h"

class CommUsbRq5500;
class CPushPinOrtu;

class COrtu final : public CSource,
                    public IVexlo,
                    public IVexloInternal,
                    public IVexloSerialNumber,
                    public ISpecifyPropertyPages,
                    public IAMFilterMiscFlags,
                    public IAMVideoProcAmpImpl<COrtu>,
                    public IVexloInstance,
                    public IAMCameraControlImpl<COrtu>,
                    public IAMVideoControlImpl<COrtu>,
                    public IKsPropertySet,
                    public CLiveSourceSeeking,
                    public CNothingToPersist<COrtu> {
 public:
  // The class factory's creation function: a filter with the product's settings places.
  static CUnknown* CreateInstance(IUnknown* outer, HRESULT* result);
  // *result becomes E_OUTOFMEMORY when the pin or the engine could not be made (and the filter
  // must then be deleted). The places' strings must outlive the filter.
  COrtu(IUnknown* outer, HRESULT* result, const SettingsPlaces& places = kProductSettings);
  ~COrtu() override;

  DECLARE_IUNKNOWN
  HRESULT NonDelegatingQueryInterface(REFIID riid, void** object) override;

  // IMediaFilter: a stop first ends a pending frame read; a live source cannot cue while paused.
  STDMETHODIMP Stop() override;
  STDMETHODIMP GetState(DWORD timeoutMs, FILTER_STATE* state) override;

  // ISpecifyPropertyPages: Exposure, ROI, Histogram, Misc.
  STDMETHODIMP GetPages(CAUUID* pages) override;
  // IAMFilterMiscFlags: a source.
  STDMETHODIMP_(ULONG) GetMiscFlags() override;

  // IKsPropertySet: the pin's answers, for programs that look for the capture category here.
  STDMETHODIMP Set(REFGUID propertySet, DWORD id, LPVOID instanceData, DWORD instanceSize,
                   LPVOID data, DWORD dataSize) override;
  STDMETHODIMP Get(REFGUID propertySet, DWORD id, LPVOID instanceData, DWORD instanceSize,
                   LPVOID data, DWORD dataSize, DWORD* returnedSize) override;
  STDMETHODIMP QuerySupported(REFGUID propertySet, DWORD id, DWORD* support) override;

  // For IAMVideoControl: whether pin is this filter's output pin, and the frame interval the
  // stream delivers (VFW_E_NOT_CONNECTED for an unconnected pin, VFW_E_NOT_RUNNING while the graph
  // does not run or no frame interval was seen yet).
  bool IsOwnPin(IPin* pin) const;
  HRESULT MeasuredFrameInterval(LONGLONG* interval) const;

  // IVexlo, IVexloInternal, IVexloSerialNumber and IVexloInstance: each call is noted for tests
  // that check which method a slot reaches, then done by the filter's controls.
#define RQ_CONTROL_ENTRY(target, result, method, parameters, arguments) \
  STDMETHODIMP_(result) method parameters override {                    \
    filter::NoteControlMethod(#method);                                 \
    return target.method arguments;                                     \
  }
  RQ_IVEXLO_METHODS(RQ_CONTROL_ENTRY, controls_)
  RQ_IVEXLO_INTERNAL_METHODS(RQ_CONTROL_ENTRY, controls_)
  RQ_IVEXLO_SERIAL_NUMBER_METHODS(RQ_CONTROL_ENTRY, controls_)
  RQ_IVEXLO_INSTANCE_METHODS(RQ_CONTROL_ENTRY, controls_)
#undef RQ_CONTROL_ENTRY

  // Streaming thread: the pin's activation, entry into its delivery loop, one sample, and its
  // deactivation. Activations nest: only the first starts and the last stops.
  bool StartAcquisition();
  HRESULT BeginPlay();
  // S_OK with the oldest captured frame in the sample; S_FALSE when there was none (after waiting
  // for one or for a command to the streaming thread); E_FAIL when the camera failed.
  HRESULT DeliverFrame(IMediaSample* sample);
  void StopAcquisition();
  FrameBuffer* TakeReadyBuffer();
  void ReturnFreeBuffer(FrameBuffer* buffer);

  // Media types, by their position (pin_formats.h). BuildMediaType and AcceptOutputType take the
  // state lock; CheckOutputType needs none.
  HRESULT BuildMediaType(int position, CMediaType* mediaType);
  HRESULT CheckOutputType(const AM_MEDIA_TYPE* mediaType) const;
  HRESULT AcceptOutputType(const AM_MEDIA_TYPE* mediaType);
  // The selected output size and format: read from any thread, changed under the state lock, and
  // the format only while the camera does not stream.
  int SizeIndex() const { return sizeIndex_; }
  int FormatIndex() const { return formatIndex_; }
  int SelectedType() const { return TypePosition(sizeIndex_, formatIndex_); }
  // Each takes the state lock. The engine writes the selected format from the next stream on.
  void SelectSize(int index);
  void SelectFormat(int index);
  // The bytes of one output frame of the selected size and format.
  size_t FrameBytes() const;
  bool FormatSet() const { return formatSet_; }
  void MarkFormatSet() { formatSet_ = true; }
  // The frame interval a format asks for picks the camera's read-out speed level for this filter
  // at once, kept as the "FrameRate" setting too, and the types built from then on carry it; 0,
  // and the interval the types already carry, keep both. E_INVALIDARG, nothing changed, for an
  // interval no level can deliver. Under the state lock, while the camera does not stream.
  HRESULT ChooseFrameInterval(REFERENCE_TIME interval);

  CPushPinOrtu* Pin() const { return pin_; }
  // Null only in a filter whose creation failed.
  CommUsbRq5500* Engine() const { return engine_.get(); }
  int32_t FactoryMode() const { return factoryMode_; }
  const SettingsPlaces& Places() const { return places_; }
  // For tests: the ring, to tell its buffers apart.
  const FrameRing& Ring() const { return ring_; }

 private:
  // The engine's frame-rate store: keeps the level for the next filters.
  static void FrameRateCallback(void* filter, uint32_t level);
  void AcquisitionLoop();

  enum RunState : int32_t { kAcquisitionStopped = 0, kAcquisitionRunning = 2 };

  CPushPinOrtu* pin_ = nullptr;  // owned
  std::unique_ptr<CommUsbRq5500> engine_;
  const SettingsPlaces places_;
  int32_t activeCount_ = 0;  // under startLock_
  int32_t playCount_ = 0;    // under startLock_
  platform::Mutex startLock_;
  platform::Mutex deviceLock_;
  // Changed under the state lock; the control interfaces and the streaming thread read them from
  // any thread.
  platform::Relaxed<int32_t> sizeIndex_{0};
  platform::Relaxed<int32_t> formatIndex_{kDefaultFormat};
  int32_t factoryMode_ = 0;
  bool formatSet_ = false;  // under the state lock; once set, never cleared
  // The frame interval of the types built; under the state lock.
  REFERENCE_TIME frameInterval_ = kFrameInterval;
  // Written under the state lock, read by CheckOutputType without it.
  platform::Relaxed<int32_t> frameWidth_{0};
  platform::Relaxed<int32_t> frameHeight_{0};
  SampleClock sampleClock_;  // streaming thread
  FrameIntervalMeter frameIntervals_;
  OrtuControls controls_{*this};
  platform::Event wake_{platform::EventReset::Auto};
  platform::Event frameReady_{platform::EventReset::Auto};
  platform::Event stop_{platform::EventReset::Manual};
  platform::Thread acquisitionThread_;  // under startLock_
  std::atomic<int32_t> acquisitionResult_{0};
  std::atomic<int32_t> runState_{kAcquisitionStopped};
  FrameRing ring_;
};
