#pragma once
// IAMStreamControl for an output pin: a window of reference times outside which the pin delivers
// no sample, as the capture graph builder's ControlStream sets it. The stream flows until a stop
// takes effect; StartAt with a time makes it discard until then. A start takes effect on the first
// sample at or after its time, which is delivered (so a start and a stop at one time still give a
// sample); a stop on the first later sample after its time, which is discarded unless the stop
// asked for one extra sample. Each takes effect once, and reports its event then when its cookie
// is not 0. The pin asks Admit for each sample and reports the event Admit names.
//
// Special values, as IAMStreamControl defines them: a null start flows from now on, a null stop
// discards from now on, neither with an event; the largest time cancels what was asked.
//
// Threads: the graph's and application's threads call the interface, the streaming thread Admit;
// one lock, held only for the decision.

#include "platform/mutex.h"
#include "system/dshow.h"

class CStreamControl : public IAMStreamControl {
 public:
  STDMETHODIMP StartAt(const REFERENCE_TIME* start, DWORD cookie) override;
  STDMETHODIMP StopAt(const REFERENCE_TIME* stop, BOOL sendExtra, DWORD cookie) override;
  STDMETHODIMP GetInfo(AM_STREAM_INFO* info) override;

  struct Decision {
    bool deliver;
    LONG eventCode;  // EC_STREAM_CONTROL_STARTED or _STOPPED to report, 0 for none
    DWORD cookie;    // the event's second parameter
  };
  // Whether a sample of that reference time is delivered.
  Decision Admit(REFERENCE_TIME time);

 protected:
  ~CStreamControl() = default;

 private:
  platform::Mutex windowLock_;
  bool flowing_ = true;
  bool startDefined_ = false;
  bool stopDefined_ = false;
  bool sendExtra_ = false;
  REFERENCE_TIME start_ = 0;
  REFERENCE_TIME stop_ = 0;
  DWORD startCookie_ = 0;
  DWORD stopCookie_ = 0;
};
