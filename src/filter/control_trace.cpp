#include "filter/control_trace.h"

namespace {
thread_local const char* lastControlMethod = "";
}  // namespace

void NoteControlMethod(const char* method) { lastControlMethod = method; }

const char* LastControlMethod() { return lastControlMethod; }
