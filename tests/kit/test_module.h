#pragma once
// The class table of the kit's test program, as a filter module's would be: the test source (with
// setup data), a class whose creation fails, one that runs out of memory, and a class that is no
// filter. Its init routine counts the calls.

#include "kit/class_factory.h"

namespace kit_test {

extern const CLSID CLSID_KitFailingClass;
extern const CLSID CLSID_KitMemorylessClass;
extern const CLSID CLSID_KitPlainClass;

struct InitCalls {
  int loading = 0;
  int unloading = 0;
  const CLSID* lastClass = nullptr;
};
InitCalls& TestInitCalls();

}  // namespace kit_test
