#pragma once
// A seam at the filter's control entry points: each call names its method here first. Without a
// hook nothing happens (the product never sets one); a test that calls the interfaces by slot
// number, as a C client does, sets one for its scope, so that it sees which method a slot reached
// even where two methods behave alike.
//
// Threads: the hook is set and cleared on a test's own thread while no control call runs; each
// call reads it once, without a lock.

namespace filter {

// Receives each method's name, a string that lives as long as the program (a literal), on the
// thread that called the method.
using ControlMethodHook = void (*)(const char* method);

// Called by every control entry point before its method runs.
void NoteControlMethod(const char* method);

// Sets hook for the scope's life; the hook before it comes back afterwards.
class ScopedControlMethodHook {
 public:
  explicit ScopedControlMethodHook(ControlMethodHook hook);
  ~ScopedControlMethodHook();
  ScopedControlMethodHook(const ScopedControlMethodHook&) = delete;
  ScopedControlMethodHook& operator=(const ScopedControlMethodHook&) = delete;

 private:
  ControlMethodHook previous_;
};

}  // namespace filter
