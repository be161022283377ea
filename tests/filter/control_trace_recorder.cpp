// Linked into the slot tests in place of the product's control_trace.cpp, which notes nothing.
#include "control_trace_recorder.h"

#include "filter/control_trace.h"

namespace {
thread_local const char* lastControlMethod = "";
}  // namespace

void NoteControlMethod(const char* method) { lastControlMethod = method; }

const char* LastControlMethod() { return lastControlMethod; }
