#pragma once
// The name of the control method that last ran on the calling thread. The filter's entry points
// note each call here, so that a test which calls an interface by slot number, as a C client does,
// sees which method the slot reached even where two methods behave alike. Each note is one store
// to the thread's own variable: no lock, nothing shared between threads.

// method must be a string that lives as long as the program (a literal).
void NoteControlMethod(const char* method);
// Empty before the thread's first call.
const char* LastControlMethod();
