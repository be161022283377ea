#pragma once
// The slot order of the four control interfaces as tables (slot number -> method name), and a check
// that calls every slot of an object through its function table by number, as a C client does: the
// header's order, not the method names, decides which method runs, so a reordered header fails.
// It works on any implementation (the test double, the filter, the pin); the caller says how to
// tell which method a call reached.

#include <functional>
#include <string>

#include "rq5500/rq5500_interfaces.h"

namespace testing_support {

// The name of the method that the latest call reached.
using MethodThatRan = std::function<std::string()>;

// Calls slot 0, 1, ... of object in order and expects methodThatRan to name the table's method
// after each call. Values are passed as 0, pointers as zeroed scratch storage, callbacks as
// functions that do nothing. For IVexlo, IVexloInternal, IVexloSerialNumber and IVexloInstance.
template <typename Interface>
void ExpectSlotOrder(Interface* object, const MethodThatRan& methodThatRan);

}  // namespace testing_support
