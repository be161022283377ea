/*
 * Each table entry joins a slot number, a method name and a small function made from that method's
 * signature. ExpectSlotOrder walks the table of its interface; the entry's function goes through
 * CallByNumber to CallSlot, which fetches the function at that position of the object's function
 * table and calls it with placeholder arguments from Argument. The caller's methodThatRan then has
 * to give the name in the table. A further interface needs both a table here and an explicit
 * instantiation at the end.
 */
#include "slot_order.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

namespace testing_support {
namespace {

// Slot 0 of an interface is therefore entry 3 of its function table, and slot 70 is entry 73.
constexpr int kUnknownSlots = 3;  // QueryInterface, AddRef and Release come first
using AnyFunction = void (*)();

// One row of a table. The signature of the method is hidden inside call, so methods with different
// parameters fit into one vector.
template <typename Interface>
struct Slot {
  // Written by hand and equal to the row's position, which ExpectSlotOrder checks before it calls.
  int number;
  const char* name;
  HRESULT (*call)(Interface* object, int number);
};

// A real function and not null, so an implementation that calls back at once, as RecordingVexlo
// does, has something to call. The calling convention must be that of the callback type.
void RQ5500_CALLBACK IgnoreHistogram(const double*, const double*, const double*, const double*,
                                     void*) {}
void RQ5500_CALLBACK IgnoreExposure(void*) {}

// What the pointer arguments of one call point at; the largest is GetSerialNumber's 32 characters.
struct Scratch {
  // Aligned for the widest pointed-to type, double. The pointers of one call share these bytes, so
  // results written through them overlap and are not read.
  alignas(8) unsigned char bytes[64] = {};
};

// Picks a placeholder by parameter type. The callbacks are tested first because they are pointers
// too: in the general pointer branch they would receive the address of data as code.
template <typename T>
T Argument(Scratch& scratch) {
  if constexpr (std::is_same_v<T, HistogramCallback>) {
    return &IgnoreHistogram;
  } else if constexpr (std::is_same_v<T, ExposureCallback>) {
    return &IgnoreExposure;
  } else if constexpr (std::is_pointer_v<T>) {
    return reinterpret_cast<T>(scratch.bytes);
  } else {
    return T{};
  }
}

// Calls the slot with the parameter types of the named method (the member pointer only gives
// them); whatever method the slot holds runs. The member pointer's convention is COM's, which on
// x86 differs from that of a plain member function.
template <typename Interface, typename Result, typename... Args>
HRESULT CallSlot(Interface* object, int number, Result (STDMETHODCALLTYPE Interface::*)(Args...)) {
  using Function = Result(STDMETHODCALLTYPE*)(Interface*, Args...);
  // A COM interface pointer points at an object whose first word is the address of its function
  // table. The object must come as exactly this interface's pointer, since another base has
  // another table.
  const AnyFunction* table = *reinterpret_cast<const AnyFunction* const*>(object);
  const auto function = reinterpret_cast<Function>(table[kUnknownSlots + number]);
  Scratch scratch;
  // The object is passed as the explicit first argument, which is how a C client supplies it. Some
  // slots return int, hence the cast.
  return static_cast<HRESULT>(function(object, Argument<Args>(scratch)...));
}

// With the method as a template argument, its address is a plain function pointer of the one type
// that Slot::call holds. Result and Args are deduced in the call to CallSlot.
template <typename Interface, auto method>
HRESULT CallByNumber(Interface* object, int number) {
  return CallSlot(object, number, method);
}

// Name and signature come from the same token and cannot drift apart; only the number is separate.
#define RQ_SLOT(Interface, number, method) \
  { number, #method, &CallByNumber<Interface, &Interface::method> }

// The general table is empty and would make the check loop do nothing, so an interface that is
// checked has its own specialisation below.
template <typename Interface>
const std::vector<Slot<Interface>> kSlotTable;

// Rows stand in slot order without gaps, 0 to 70. Setters and getters do not alternate in a fixed
// way: slot 0 sets the size and slot 1 gets it, but slot 7 gets the auto exposure switch and slot
// 8 sets it.
template <>
const std::vector<Slot<IVexlo>> kSlotTable<IVexlo> = {
    RQ_SLOT(IVexlo, 0, SetSize),
    RQ_SLOT(IVexlo, 1, GetSize),
    RQ_SLOT(IVexlo, 2, SetSizeIndex),
    RQ_SLOT(IVexlo, 3, GetSizeIndex),
    RQ_SLOT(IVexlo, 4, AutoLevelRange),
    RQ_SLOT(IVexlo, 5, RequestHistogram),
    RQ_SLOT(IVexlo, 6, SetExposureCallback),
    RQ_SLOT(IVexlo, 7, GetAutoExposureEnable),
    RQ_SLOT(IVexlo, 8, SetAutoExposureEnable),
    RQ_SLOT(IVexlo, 9, GetAutoExposureTarget),
    RQ_SLOT(IVexlo, 10, SetAutoExposureTarget),
    RQ_SLOT(IVexlo, 11, Reserved11),
    RQ_SLOT(IVexlo, 12, SetMeasureRect),
    RQ_SLOT(IVexlo, 13, GetMeasureRect),
    RQ_SLOT(IVexlo, 14, SetShowAERect),
    RQ_SLOT(IVexlo, 15, GetShowAERect),
    RQ_SLOT(IVexlo, 16, SetVignettingEnable),
    RQ_SLOT(IVexlo, 17, GetVignettingEnable),
    RQ_SLOT(IVexlo, 18, SetVignettingAmount),
    RQ_SLOT(IVexlo, 19, GetVignettingAmount),
    RQ_SLOT(IVexlo, 20, SetVignettingMidPoint),
    RQ_SLOT(IVexlo, 21, GetVignettingMidPoint),
    RQ_SLOT(IVexlo, 22, Reserved22),
    RQ_SLOT(IVexlo, 23, Reserved23),
    RQ_SLOT(IVexlo, 24, SetHue),
    RQ_SLOT(IVexlo, 25, GetHue),
    RQ_SLOT(IVexlo, 26, SetSaturation),
    RQ_SLOT(IVexlo, 27, GetSaturation),
    RQ_SLOT(IVexlo, 28, SetBrightness),
    RQ_SLOT(IVexlo, 29, GetBrightness),
    RQ_SLOT(IVexlo, 30, GetExposureTime),
    RQ_SLOT(IVexlo, 31, SetExposureTime),
    RQ_SLOT(IVexlo, 32, GetExposureGain),
    RQ_SLOT(IVexlo, 33, SetExposureGain),
    RQ_SLOT(IVexlo, 34, SetLevelRange),
    RQ_SLOT(IVexlo, 35, GetLevelRange),
    RQ_SLOT(IVexlo, 36, GetContrast),
    RQ_SLOT(IVexlo, 37, SetContrast),
    RQ_SLOT(IVexlo, 38, GetGamma),
    RQ_SLOT(IVexlo, 39, SetGamma),
    RQ_SLOT(IVexlo, 40, GetMonochrome),
    RQ_SLOT(IVexlo, 41, SetMonochrome),
    RQ_SLOT(IVexlo, 42, GetVFlip),
    RQ_SLOT(IVexlo, 43, SetVFlip),
    RQ_SLOT(IVexlo, 44, GetHFlip),
    RQ_SLOT(IVexlo, 45, SetHFlip),
    RQ_SLOT(IVexlo, 46, SetFrameRate),
    RQ_SLOT(IVexlo, 47, GetFrameRate),
    RQ_SLOT(IVexlo, 48, GetMaxFrameRate),
    RQ_SLOT(IVexlo, 49, Reserved49),
    RQ_SLOT(IVexlo, 50, Reserved50),
    RQ_SLOT(IVexlo, 51, Reserved51),
    RQ_SLOT(IVexlo, 52, Reserved52),
    RQ_SLOT(IVexlo, 53, Reserved53),
    RQ_SLOT(IVexlo, 54, GetExposureTimeRange),
    RQ_SLOT(IVexlo, 55, GetExposureGainRange),
    RQ_SLOT(IVexlo, 56, GetResolutionCount),
    RQ_SLOT(IVexlo, 57, GetResolution),
    RQ_SLOT(IVexlo, 58, Reserved58),
    RQ_SLOT(IVexlo, 59, GetTempTint),
    RQ_SLOT(IVexlo, 60, SetVignettingAmountInt),
    RQ_SLOT(IVexlo, 61, GetVignettingAmountInt),
    RQ_SLOT(IVexlo, 62, SetVignettingMidPointInt),
    RQ_SLOT(IVexlo, 63, GetVignettingMidPointInt),
    RQ_SLOT(IVexlo, 64, Reserved64),
    RQ_SLOT(IVexlo, 65, SetAWBRect),
    RQ_SLOT(IVexlo, 66, GetAWBRect),
    RQ_SLOT(IVexlo, 67, SetAERect),
    RQ_SLOT(IVexlo, 68, GetAERect),
    RQ_SLOT(IVexlo, 69, Reserved69),
    RQ_SLOT(IVexlo, 70, SetAutoExposureLimits),
};

// Numbered from 0 again, because this interface has its own function table with its own three
// leading entries.
template <>
const std::vector<Slot<IVexloInternal>> kSlotTable<IVexloInternal> = {
    RQ_SLOT(IVexloInternal, 0, GetTransferState),
    RQ_SLOT(IVexloInternal, 1, GetStatistics),
    RQ_SLOT(IVexloInternal, 2, InternalReserved),
    RQ_SLOT(IVexloInternal, 3, GetNominalFrameRate),
};

template <>
const std::vector<Slot<IVexloSerialNumber>> kSlotTable<IVexloSerialNumber> = {
    RQ_SLOT(IVexloSerialNumber, 0, GetSerialNumber),
};

template <>
const std::vector<Slot<IVexloInstance>> kSlotTable<IVexloInstance> = {
    RQ_SLOT(IVexloInstance, 0, SetInstance),
};

#undef RQ_SLOT

}  // namespace

template <typename Interface>
void ExpectSlotOrder(Interface* object, const MethodThatRan& methodThatRan) {
  const auto& table = kSlotTable<Interface>;
  for (size_t at = 0; at < table.size(); ++at) {
    // Stops before a call with a wrong number. ASSERT_EQ leaves only this function, so the calling
    // test goes on.
    ASSERT_EQ(table[at].number, static_cast<int>(at)) << "the table skips or repeats a slot";
    table[at].call(object, table[at].number);
    // Not fatal, so the loop continues: if slots 24 and 25 were swapped, both would be reported,
    // each with the name that was reached.
    EXPECT_EQ(methodThatRan(), table[at].name) << "slot " << table[at].number;
  }
}

// The header only declares the template, so other source files can link only against the
// instantiations made here.
template void ExpectSlotOrder(IVexlo*, const MethodThatRan&);
template void ExpectSlotOrder(IVexloInternal*, const MethodThatRan&);
template void ExpectSlotOrder(IVexloSerialNumber*, const MethodThatRan&);
template void ExpectSlotOrder(IVexloInstance*, const MethodThatRan&);

}  // namespace testing_support
