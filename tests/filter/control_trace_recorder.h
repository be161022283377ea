#pragma once
// The slot tests' definition of the filter's control seam: the method that last ran on the
// calling thread. One store to the thread's own variable per call: no lock, nothing shared.

// Empty before the thread's first call.
const char* LastControlMethod();
