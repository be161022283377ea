// The one definition of the module's fixed GUIDs in the test program, which links no library of
// the module.
// clang-format off
#include <initguid.h>

#include "rq5500/rq5500_page_ids.h"
#include "rq5500/rq5500_interfaces.h"
// clang-format on
