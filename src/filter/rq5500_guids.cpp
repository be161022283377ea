// The one definition of each fixed GUID of the module: the filter's class id, the four interface
// ids and the five page class ids.

// The switch comes first, so that the DEFINE_GUID lines of the headers after it define their GUIDs.
// clang-format off
#include "platform/init_guid.h"

#include "filter/page_class_ids.h"
#include "filter/rq5500_interfaces.h"
// clang-format on
