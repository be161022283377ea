#pragma once
// The base of test doubles of IVexlo: every method, made from the interface's method list, answers
// E_NOTIMPL (the "value" methods 0) and writes nothing, so a double overrides only what its tests
// use and can never miss a slot or put one out of order.

#include "rq5500/rq5500_methods.h"

namespace testing_support {

// Marks parameters that a generated method does not read.
template <typename... Ts>
constexpr void Unused(const Ts&...) {}

class VexloDouble : public IVexlo {
 public:
// What a method that is not there answers, by its result type as the list spells it (on the host
// HRESULT and int are the same type, so the spelling tells them apart).
#define RQ_NOT_IMPLEMENTED_HRESULT E_NOTIMPL
#define RQ_NOT_IMPLEMENTED_int 0
#define RQ_NOT_IMPLEMENTED(target, result, method, parameters, arguments) \
  STDMETHODIMP_(result) method parameters override {                      \
    Unused arguments;                                                     \
    return RQ_NOT_IMPLEMENTED_##result;                                   \
  }
  RQ_IVEXLO_METHODS(RQ_NOT_IMPLEMENTED, )
#undef RQ_NOT_IMPLEMENTED
#undef RQ_NOT_IMPLEMENTED_HRESULT
#undef RQ_NOT_IMPLEMENTED_int

 protected:
  VexloDouble() = default;
  ~VexloDouble() = default;
};

}  // namespace testing_support
