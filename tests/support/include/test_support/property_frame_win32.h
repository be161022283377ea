#pragma once
// The system's property frame on the pages, for the Windows tests and the page gallery: the frame
// shown on an object with the object's own page list, and a driver that works the frame from
// another thread while the frame's own (modal) loop runs on the thread that showed it. Wherever
// the page classes come from (served by the test program or by a registered module), the frame
// finds them through COM.

#include <functional>
#include <string>

#include "system/com.h"

namespace pages_test {

// Shows the frame on object with the pages its ISpecifyPropertyPages lists, in the locale's
// language; returns when the frame is closed.
HRESULT ShowPropertyFrame(IUnknown* object, LCID locale);

class FrameDriver;

// How a frame shown for a driver's work went: OleCreatePropertyFrame's result, and whether the
// frame showed in time for the work to run.
struct FrameOutcome {
  HRESULT result = E_FAIL;
  bool shown = false;
};

// Shows the frame on object as ShowPropertyFrame does while work runs on a thread of its own with
// a driver of the frame, then closes the frame with OK whatever work did; returns once the frame
// is closed and work has ended. Work does not run when no frame showed.
FrameOutcome WorkFrame(IUnknown* object, LCID locale,
                       const std::function<void(FrameDriver&)>& work);
// The same for a frame that show shows on this thread (a program's command that opens one),
// returning once it is closed: its result is the outcome's.
FrameOutcome WorkFrameShownBy(const std::function<HRESULT()>& show,
                              const std::function<void(FrameDriver&)>& work);

// Waits until done() holds, checking it every few milliseconds; false when it still does not after
// a time long enough for a Wine prefix that has just started.
bool WaitUntil(const std::function<bool()>& done);

// What a page's control shows, read from any thread.
int SliderPosition(HWND slider);
bool IsChecked(HWND button);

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
