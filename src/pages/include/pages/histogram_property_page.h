#pragma once
// The filter's third page, "Histogram": the grey histogram of a recent frame, and the output
// level range (the input levels that become black and white) set by dragging two markers over it,
// by typing into the Left and Right fields (Enter applies) or by their up-down arrows. Refresh
// asks for a new histogram, Defaults restores the full range, Auto lets the camera choose it. The
// histogram is a snapshot, asked for at activation and by Refresh and Auto.
//
// The camera keeps four level pairs; the page shows and changes the grey one only and writes the
// other three back as it read them.
//
// Threads: the frame's user-interface thread, but for the histogram callback, which runs on the
// camera's streaming thread and only posts a copy of the histograms to the dialog.

#include <optional>

#include "pages/camera_property_page.h"
#include "pages/enter_key_edit.h"
#include "pages/histogram_levels.h"
#include "pages/histogram_picture.h"

class CHistogramPropertyPage final : public CCameraPropertyPage {
 public:
  // The window-property name under which the histogram area finds the page.
  static constexpr const wchar_t* kPropertyName = L"{3B8E5D71-0C4A-4F96-8E2B-7D15A6C3F904}";
  // What Enter in the Left and in the Right field sends the dialog.
  static constexpr UINT kLeftEnterMessage = 1034;
  static constexpr UINT kRightEnterMessage = 1035;

  explicit CHistogramPropertyPage(IUnknown* outer);
  // Gives the area its own procedure back when the dialog outlives the page.
  ~CHistogramPropertyPage() override;

  // The buttons, the fields' Enter and arrows, and the histograms that arrive.
  INT_PTR OnReceiveMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;
  // The histogram area's messages: painting, the cursor over the markers and their drags.
  LRESULT HandleMessage(HWND area, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  void LoadControls() override;

  void OnDialogCreated(HWND dialog);
  void OnButton(int controlId);
  void OnHistogramReady(WPARAM block);

  // The camera's levels, or none when it gives none (or the page holds no camera).
  std::optional<pages::LevelRange> ReadLevels() const;
  void WriteLevels(const pages::LevelRange& levels) const;
  void RefreshFields() const;
  void ApplyField(pages::LevelSide side);
  void RequestHistogram() const;
  void InvalidateArea() const;

  void Paint(HWND area) const;
  void SetCursorOver(HWND area) const;
  void PressArea(HWND area, int x, int y);
  void DragOver(HWND area, int x, int y);
  void ReleaseArea(HWND area, int x);
  // The marker being dragged, if any.
  std::optional<pages::LevelSide> DraggedSide() const;
  void EndDrag();

  pages::HistogramBins histogram_{};  // the grey histogram shown; all 0 until the first arrives
  platform::WindowRect area_{};       // in the area's client pixels, without the scale strip
  bool draggingLeft_ = false;
  bool draggingRight_ = false;
  int dragX_ = 0;  // where the dragged marker is, in the area's client pixels
  int dragY_ = 0;
  WNDPROC areaProcedure_ = nullptr;  // the one the area had
  EnterKeyEdit leftEdit_{kLeftEnterMessage};
  EnterKeyEdit rightEdit_{kRightEnterMessage};
};
