// A build check: the header that widl makes of rq5500_interfaces.idl and the hand-written
// rq5500_interfaces.h, which applications compile, declare the same methods with the same
// signatures and the same callback types. The method lists stand between the two: they implement
// widl's interfaces completely (so widl's have no method the lists lack), and each row's signature
// is the same in both headers. The slots themselves are compared with the type library that widl
// makes of the same definition (type_library_test.cpp).
#include <type_traits>

#include "rq5500/rq5500_methods.h"

// widl's declarations under other names, beside the hand-written ones.
#define IVexlo IdlIVexlo
#define IVexloInternal IdlIVexloInternal
#define IVexloSerialNumber IdlIVexloSerialNumber
#define IVexloInstance IdlIVexloInstance
#define HistogramCallback IdlHistogramCallback
#define ExposureCallback IdlExposureCallback
#define RQ5500 IdlRQ5500
#include "rq5500_interfaces_idl.h"
#undef IVexlo
#undef IVexloInternal
#undef IVexloSerialNumber
#undef IVexloInstance
#undef HistogramCallback
#undef ExposureCallback
#undef RQ5500

namespace {

static_assert(std::is_same_v<IdlHistogramCallback, HistogramCallback>);
static_assert(std::is_same_v<IdlExposureCallback, ExposureCallback>);

// A method's type without its class.
template <typename Member>
struct Signature;
template <typename Class, typename Result, typename... Parameters>
struct Signature<Result (STDMETHODCALLTYPE Class::*)(Parameters...)> {
  using Type = Result(Parameters...);
};
template <typename Member>
using SignatureOf = typename Signature<Member>::Type;

#define RQ_SAME_IN_BOTH(Interface, result, method, parameters, arguments)                          \
  static_assert(std::is_same_v<SignatureOf<decltype(&Interface::method)>, result parameters>,      \
                #Interface "::" #method " differs from its row");                                  \
  static_assert(std::is_same_v<SignatureOf<decltype(&Idl##Interface::method)>, result parameters>, \
                "widl's " #Interface "::" #method " differs from the hand-written one");
RQ_IVEXLO_METHODS(RQ_SAME_IN_BOTH, IVexlo)
RQ_IVEXLO_INTERNAL_METHODS(RQ_SAME_IN_BOTH, IVexloInternal)
RQ_IVEXLO_SERIAL_NUMBER_METHODS(RQ_SAME_IN_BOTH, IVexloSerialNumber)
RQ_IVEXLO_INSTANCE_METHODS(RQ_SAME_IN_BOTH, IVexloInstance)
#undef RQ_SAME_IN_BOTH

template <typename... Values>
void Ignore(const Values&...) {}

// widl's interface with every row of its list implemented: abstract if widl declares more.
#define RQ_IMPLEMENTED(target, result, method, parameters, arguments) \
  STDMETHODIMP_(result) method parameters override {                  \
    Ignore arguments;                                                 \
    return result{};                                                  \
  }
template <typename Interface>
class Implemented : public Interface {
 public:
  STDMETHODIMP QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  STDMETHODIMP_(ULONG) AddRef() override { return 1; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
};

class IdlVexloImplemented final : public Implemented<IdlIVexlo> {
  RQ_IVEXLO_METHODS(RQ_IMPLEMENTED, IdlIVexlo)
};
class IdlInternalImplemented final : public Implemented<IdlIVexloInternal> {
  RQ_IVEXLO_INTERNAL_METHODS(RQ_IMPLEMENTED, IdlIVexloInternal)
};
class IdlSerialNumberImplemented final : public Implemented<IdlIVexloSerialNumber> {
  RQ_IVEXLO_SERIAL_NUMBER_METHODS(RQ_IMPLEMENTED, IdlIVexloSerialNumber)
};
class IdlInstanceImplemented final : public Implemented<IdlIVexloInstance> {
  RQ_IVEXLO_INSTANCE_METHODS(RQ_IMPLEMENTED, IdlIVexloInstance)
};
#undef RQ_IMPLEMENTED

static_assert(!std::is_abstract_v<IdlVexloImplemented>);
static_assert(!std::is_abstract_v<IdlInternalImplemented>);
static_assert(!std::is_abstract_v<IdlSerialNumberImplemented>);
static_assert(!std::is_abstract_v<IdlInstanceImplemented>);

}  // namespace
