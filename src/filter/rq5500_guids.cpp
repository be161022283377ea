// The one definition of each fixed GUID of the module: the filter's class id, the four interface
// ids and the five page class ids.

// The switch comes first, so that the DEFINE_GUID lines of the headers after it define their GUIDs.
// clang-format off
#include "system/init_guid.h"

#include "rq5500/rq5500_page_ids.h"
#include "rq5500/rq5500_interfaces.h"
// clang-format on
