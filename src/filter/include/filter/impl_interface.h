#pragma once
// IVexlo, IVexloInternal and IVexloSerialNumber for an object T that only passes each call on:
// every method calls the same method of the interface that T names as its target and returns its
// answer, so T behaves exactly as its target does and keeps no camera state. The output pin uses
// it to answer as its filter. T provides ForwardedVexlo(), ForwardedInternal() and
// ForwardedSerialNumber(), each returning the target's interface.
//
// Threads: any, as the target's methods.

#include "rq5500/rq5500_methods.h"

template <typename T>
class CImplInterface : public IVexlo, public IVexloInternal, public IVexloSerialNumber {
 public:
#define RQ_FORWARD(target, result, method, parameters, arguments) \
  STDMETHODIMP_(result) method parameters override {              \
    return static_cast<T*>(this)->target().method arguments;      \
  }
  RQ_IVEXLO_METHODS(RQ_FORWARD, ForwardedVexlo)
  RQ_IVEXLO_INTERNAL_METHODS(RQ_FORWARD, ForwardedInternal)
  RQ_IVEXLO_SERIAL_NUMBER_METHODS(RQ_FORWARD, ForwardedSerialNumber)
#undef RQ_FORWARD
};
