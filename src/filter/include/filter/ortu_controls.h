#pragma once
// What the filter's control interfaces do: every method of IVexlo, IVexloInternal,
// IVexloSerialNumber and IVexloInstance over the filter's camera engine, its output size and its
// settings. The filter's entry points note each call and come here (the pin's forwarding reaches
// them through the filter), so this class holds the behaviour and no COM. It has one method per
// row of the lists in rq5500/rq5500_methods.h, with the interface's parameters and results.
//
// Threads: any, also while frames stream. Whatever reads or changes the processing context runs
// inside the engine's WithContext: the context cannot be replaced meanwhile, and control calls
// from several threads take turns on it, so that a change made of a read and a write (a flip bit,
// a vignetting amount stored with the current midpoint) never undoes another thread's. The
// acquisition and streaming threads read the same fields without a lock; those fields are Relaxed.
// Exposure time and gain go through the engine, which serialises programming the camera itself.
// SetSizeIndex holds the filter's state lock. No method waits for the streaming thread.

#include "rq5500/rq5500_methods.h"

class COrtu;

class OrtuControls {
 public:
  explicit OrtuControls(COrtu& filter) : filter_(filter) {}
  OrtuControls(const OrtuControls&) = delete;
  OrtuControls& operator=(const OrtuControls&) = delete;

#define RQ_DECLARE_CONTROL(target, result, method, parameters, arguments) result method parameters;
  RQ_IVEXLO_METHODS(RQ_DECLARE_CONTROL, )
  RQ_IVEXLO_INTERNAL_METHODS(RQ_DECLARE_CONTROL, )
  RQ_IVEXLO_SERIAL_NUMBER_METHODS(RQ_DECLARE_CONTROL, )
  RQ_IVEXLO_INSTANCE_METHODS(RQ_DECLARE_CONTROL, )
#undef RQ_DECLARE_CONTROL

 private:
  COrtu& filter_;
};
