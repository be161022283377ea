#pragma once
// The pixels a window shows, read back from its device context at one moment, for tests that
// check what a page drew. Any thread may read a window of another.

#include <windows.h>

#include <cstdint>
#include <vector>

namespace pages_test {

class WindowPixels {
 public:
  // The window's client area as it is now; empty when it cannot be read.
  explicit WindowPixels(HWND window);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // The colour at (x, y) of the client area, as RGB() makes it; CLR_INVALID outside it.
  COLORREF At(int x, int y) const;
  // How many pixels of the rectangle (right and bottom exclusive) have the colour.
  int Count(const RECT& rect, COLORREF colour) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint32_t> pixels_;  // 0x00RRGGBB, rows from the top
};

}  // namespace pages_test
