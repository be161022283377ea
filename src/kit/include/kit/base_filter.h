#pragma once
// The filter half of the kit: IBaseFilter, IMediaFilter, IPersist and IAMovieSetup over a list of
// pins that the derived filter keeps. It owns the filter state lock, follows the graph's state
// commands (activating the connected pins when it leaves the stopped state, deactivating them
// when it returns to it), keeps the reference clock and its graph membership, and reports events
// to the graph.
//
// Threads: graph and application threads call the COM methods. The state lock guards the state
// changes, the clock, the graph membership and, in the derived filters and pins, their media
// types and connections; it is recursive, because the pins' operations call one another under
// it. Streaming and acquisition threads never take it: they read the state with GraphState(),
// which is atomic, and report events with NotifyEvent(), which needs no lock. No thread may wait
// under the state lock for another thread that takes it.
//
// References: the filter does not hold its graph, nor the graph's event sink (the graph holds the
// filter; a reference back would keep both alive). It holds its reference clock. A filter whose
// last reference goes while it is active (an application that ran it without a graph and never
// stopped it) stops first, as a graph would have stopped it: its pins' threads end while the
// derived filter and pins still exist.

#include <atomic>

#include "kit/setup_data.h"
#include "kit/unknown.h"
#include "platform/mutex.h"
#include "system/dshow.h"

class CBasePin;

class CBaseFilter : public CUnknown, public IBaseFilter, public IAMovieSetup {
 public:
  CBaseFilter(const wchar_t* objectName, IUnknown* outer, REFCLSID clsid);
  ~CBaseFilter() override;

  DECLARE_IUNKNOWN
  // IBaseFilter, IMediaFilter, IPersist and IAMovieSetup.
  HRESULT NonDelegatingQueryInterface(REFIID riid, void** object) override;

  // The pins, in the order EnumPins lists them.
  virtual int GetPinCount() = 0;
  virtual CBasePin* GetPin(int index) = 0;
  // Changes whenever pins are added or removed; pin enumerators compare it.
  int GetPinVersion() const { return pinVersion_.load(std::memory_order_acquire); }

  // The setup data IAMovieSetup registers; none by default.
  virtual const AMOVIESETUP_FILTER* GetSetupData() { return nullptr; }

  // IPersist
  STDMETHODIMP GetClassID(CLSID* clsid) override;

  // IMediaFilter
  STDMETHODIMP Stop() override;
  STDMETHODIMP Pause() override;
  STDMETHODIMP Run(REFERENCE_TIME start) override;
  STDMETHODIMP GetState(DWORD timeoutMs, FILTER_STATE* state) override;
  STDMETHODIMP SetSyncSource(IReferenceClock* clock) override;
  STDMETHODIMP GetSyncSource(IReferenceClock** clock) override;

  // IBaseFilter
  STDMETHODIMP EnumPins(IEnumPins** pins) override;
  STDMETHODIMP FindPin(LPCWSTR id, IPin** pin) override;
  STDMETHODIMP QueryFilterInfo(FILTER_INFO* info) override;
  STDMETHODIMP JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) override;
  STDMETHODIMP QueryVendorInfo(LPWSTR* vendorInfo) override;

  // IAMovieSetup: the filter's setup data in or out of the default filter category.
  STDMETHODIMP Register() override;
  STDMETHODIMP Unregister() override;

  // Any thread, without a lock.
  FILTER_STATE GraphState() const { return state_.load(std::memory_order_acquire); }
  bool IsStopped() const { return GraphState() == State_Stopped; }
  bool IsActive() const { return GraphState() != State_Stopped; }

  platform::RecursiveMutex& StateLock() { return stateLock_; }
  // The stream time origin of the last Run; under the state lock.
  REFERENCE_TIME StreamStartTime() const { return start_; }

  // Tells the graph about an event of the stream (EC_ codes); E_NOTIMPL outside a graph. Any
  // thread.
  HRESULT NotifyEvent(LONG code, LONG_PTR param1, LONG_PTR param2);

 protected:
  void IncrementPinVersion() { pinVersion_.fetch_add(1, std::memory_order_acq_rel); }
  // Stops the filter, through the derived filter's Stop.
  void LastReferenceReleased() override;

 private:
  // Activates the connected pins in order; when one fails, the ones before it are deactivated
  // again and its error returned.
  HRESULT ActivatePins();
  HRESULT DeactivatePins();

  platform::RecursiveMutex stateLock_;
  const CLSID clsid_;
  std::atomic<FILTER_STATE> state_{State_Stopped};
  REFERENCE_TIME start_ = 0;
  IReferenceClock* clock_ = nullptr;
  IFilterGraph* graph_ = nullptr;
  std::atomic<IMediaEventSink*> eventSink_{nullptr};
  WCHAR name_[MAX_FILTER_NAME] = {};
  std::atomic<int> pinVersion_{1};
};
