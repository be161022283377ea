// The product notes no control calls; see control_trace.h for the tests' definition.
#include "filter/control_trace.h"

void NoteControlMethod(const char* /*method*/) {}
