#pragma once
// The system's property frame on the pages, for the Windows tests and the page gallery: the page
// classes served to this process's COM as a registered module serves them, the frame shown on an
// object with the object's own page list, and a driver that works the frame from another thread
// while the frame's own (modal) loop runs on the thread that showed it.

#include <functional>
#include <string>

#include "platform/com.h"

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

// Shows the frame on object with the pages its ISpecifyPropertyPages lists, in the locale's
// language; returns when the frame is closed.
HRESULT ShowPropertyFrame(IUnknown* object, LCID locale);

// Waits until done() holds, checking it every few milliseconds; false when it still does not after
// a time long enough for a Wine prefix that has just started.
bool WaitUntil(const std::function<bool()>& done);

// Works the frame that another thread shows. Every call waits for the frame's thread to handle it.
class FrameDriver {
 public:
  explicit FrameDriver(DWORD frameThread) : frameThread_(frameThread) {}

  // Waits for the frame to show; false when it did not within the time.
  bool WaitForFrame();
  HWND Frame() const { return frame_; }

  int PageCount() const;
  std::wstring PageTitle(int index) const;
  // Brings the page to the front; false when it shows none of its controls in time.
  bool SelectPage(int index, int controlId);
  // The shown control with the id, among all the frame's pages; null when none shows.
  HWND ShownControl(int controlId) const;
  // What the frame's OK button does.
  void PressOk() const;
  // A shown dialog of the frame's thread other than the frame (one that a page opened), with the
  // control; waits for it, null when none showed in time.
  HWND WaitForDialog(int controlId) const;

 private:
  const DWORD frameThread_;
  HWND frame_ = nullptr;
};

}  // namespace pages_test
