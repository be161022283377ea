// The one definition of the module's fixed GUIDs in the test program, which links no library of
// the module.
// clang-format off
#include <initguid.h>

#include "filter/page_class_ids.h"
#include "filter/rq5500_interfaces.h"
// clang-format on
