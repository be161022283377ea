#pragma once
// The C client's entry point, for the C++ test that hands it the recording double.

#include "rq5500/rq5500_interfaces.h"

#ifdef __cplusplus
extern "C" {
#endif

// Calls methods of the four interfaces through their function tables and checks the answers;
// 0 when every check held, else the source line of the first that failed.
int CallThroughVtables(IVexlo* vexlo);

#ifdef __cplusplus
}
#endif
