#pragma once
// The page classes served to this process's COM as a registered module serves them, for the
// Windows tests and the page gallery that show the pages without registering a module.

#include "system/com.h"

namespace pages_test {

// While alive, CoCreateInstance in this process makes the five pages through the kit's class
// factory, as it would from the registered module.
class ServedPageClasses {
 public:
  ServedPageClasses();
  ~ServedPageClasses();
  ServedPageClasses(const ServedPageClasses&) = delete;
  ServedPageClasses& operator=(const ServedPageClasses&) = delete;

  bool Served() const { return served_; }

 private:
  static constexpr int kPages = 5;
  IClassFactory* factories_[kPages] = {};
  DWORD cookies_[kPages] = {};
  bool served_ = true;
};

}  // namespace pages_test
