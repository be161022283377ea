#pragma once
// A source filter's output pin with a worker thread (the streaming thread) that fills and
// delivers samples. Activation creates the worker and starts it (init, then pause); deactivation
// decommits the allocator, then stops and ends the worker. The worker calls OnThreadCreate when
// it starts, OnThreadStartPlay and the delivery loop on pause or run, and OnThreadDestroy when it
// ends, also after a failed OnThreadCreate.
//
// The default delivery loop gets a sample, has FillBuffer fill it and delivers it until a command
// arrives: FillBuffer S_FALSE ends the stream with end-of-stream, unless the pin says that it only
// means no sample this time (FillFalseEndsStream); a FillBuffer error ends it with end-of-stream
// and EC_ERRORABORT to the graph; a delivery that is not S_OK (the downstream filter stopping,
// VFW_E_WRONG_STATE or VFW_E_NOT_COMMITTED, or refusing) ends delivery quietly. A pin with other
// needs overrides DoBufferProcessingLoop, answering commands as the default does: pause and run
// with S_OK, stop by returning without a reply (the thread procedure replies).
//
// Threads: the graph thread, under the filter's state lock, activates, runs and deactivates; the
// worker runs the On... hooks, FillBuffer and the loop, and never takes the state lock (the graph
// thread waits for it while holding that lock). A pin is deleted only while it is inactive (its
// filter stops before it goes).

#include "kit/am_thread.h"
#include "kit/base_output_pin.h"

class CSource;

class CSourceStream : public CAMThread, public CBaseOutputPin {
 public:
  enum Command : DWORD { CMD_INIT, CMD_PAUSE, CMD_RUN, CMD_STOP, CMD_EXIT };

  // Adds the pin to filter; *result becomes E_OUTOFMEMORY when it could not be added.
  CSourceStream(const wchar_t* objectName, HRESULT* result, CSource* filter,
                const wchar_t* pinName);
  ~CSourceStream() override;

  HRESULT Active() override;
  HRESULT Inactive() override;
  using CBaseOutputPin::Run;  // the filter's run; Run() below is the worker's command

  // Commands to the worker.
  HRESULT Init() { return static_cast<HRESULT>(CallWorker(CMD_INIT)); }
  HRESULT Exit() { return static_cast<HRESULT>(CallWorker(CMD_EXIT)); }
  HRESULT Run() { return static_cast<HRESULT>(CallWorker(CMD_RUN)); }
  HRESULT Pause() { return static_cast<HRESULT>(CallWorker(CMD_PAUSE)); }
  HRESULT Stop() { return static_cast<HRESULT>(CallWorker(CMD_STOP)); }

  // Media types. A pin with one type overrides the single form; the positional form answers it
  // at position 0. CheckMediaType accepts exactly the pin's own types.
  virtual HRESULT GetMediaType(CMediaType*) { return E_UNEXPECTED; }
  HRESULT GetMediaType(int position, CMediaType* mediaType) override;
  HRESULT CheckMediaType(const AM_MEDIA_TYPE* mediaType) override;

  // The worker's work.
  virtual HRESULT FillBuffer(IMediaSample* sample) = 0;
  virtual HRESULT OnThreadCreate() { return S_OK; }
  virtual HRESULT OnThreadDestroy() { return S_OK; }
  virtual HRESULT OnThreadStartPlay() { return S_OK; }
  virtual HRESULT DoBufferProcessingLoop();
  // Whether FillBuffer's S_FALSE is the end of the stream (the default), or only a pass without a
  // sample, after which the loop asks again (a live source waiting for its next frame).
  virtual bool FillFalseEndsStream() const { return true; }

 protected:
  DWORD ThreadProc() override;
  CSource* SourceFilter() const { return source_; }

 private:
  // Ends a worker that may already have ended by itself, and releases it.
  void EndWorker();

  CSource* const source_;
};
