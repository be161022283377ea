#pragma once
// A joinable thread of the operating system.

#include <functional>

namespace platform {

class Thread {
 public:
  Thread() = default;
  ~Thread();  // joins a thread still running
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  // Starts body on a new thread; false when the system refused or a thread is already held.
  bool Start(std::function<void()> body);
  void Join();
  bool Joinable() const { return native_ != nullptr; }

 private:
  std::function<void()> body_;
  void* native_ = nullptr;
};

}  // namespace platform
