#pragma once
// A seam at the filter's control entry points: each call names its method here first. The
// product's definition does nothing. A test program that calls the interfaces by slot number, as a
// C client does, links a definition of its own that records the name, so that it sees which method
// a slot reached even where two methods behave alike; a definition among a program's own objects
// takes the place of this library's.

// method must be a string that lives as long as the program (a literal).
void NoteControlMethod(const char* method);
