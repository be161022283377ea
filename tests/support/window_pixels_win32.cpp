#include "test_support/window_pixels_win32.h"

#include <algorithm>

namespace pages_test {

namespace {

constexpr WORD kBitsPerPixel = 32;

}  // namespace

WindowPixels::WindowPixels(HWND window) {
  RECT client{};
  if (!GetClientRect(window, &client) || client.right <= 0 || client.bottom <= 0) return;
  const HDC shown = GetDC(window);
  if (shown == nullptr) return;
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof format.bmiHeader;
  format.bmiHeader.biWidth = client.right;
  format.bmiHeader.biHeight = -client.bottom;  // rows from the top
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = kBitsPerPixel;
  format.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const HBITMAP copy = CreateDIBSection(shown, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HDC memory = CreateCompatibleDC(shown);
  if (copy != nullptr && memory != nullptr) {
    const HGDIOBJ previous = SelectObject(memory, copy);
    if (BitBlt(memory, 0, 0, client.right, client.bottom, shown, 0, 0, SRCCOPY)) {
      GdiFlush();
      const auto* first = static_cast<const uint32_t*>(bits);
      pixels_.assign(first, first + static_cast<size_t>(client.right) * client.bottom);
      width_ = client.right;
      height_ = client.bottom;
    }
    SelectObject(memory, previous);
  }
  if (memory != nullptr) DeleteDC(memory);
  if (copy != nullptr) DeleteObject(copy);
  ReleaseDC(window, shown);
}

COLORREF WindowPixels::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
  const uint32_t pixel = pixels_[static_cast<size_t>(y) * width_ + x];
  return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

int WindowPixels::Count(const RECT& rect, COLORREF colour) const {
  int count = 0;
  for (int y = std::max<int>(rect.top, 0); y < std::min<int>(rect.bottom, height_); ++y) {
    for (int x = std::max<int>(rect.left, 0); x < std::min<int>(rect.right, width_); ++x) {
      if (At(x, y) == colour) ++count;
    }
  }
  return count;
}

}  // namespace pages_test
