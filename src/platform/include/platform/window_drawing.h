#pragma once
// Drawing into windows with the window system's graphics objects. Pens, brushes and fonts are owned
// by the objects below and released when those go; the system's stock objects are only borrowed.
// A drawing surface is a device context: a window's, a paint session's, or an off-screen bitmap's
// made like another surface's. Each drawing operation selects the objects it draws with and puts
// back what was selected before it returns, so a surface always ends as it began.
//
// On Windows this is GDI. On the host the headless layer records every operation instead of
// drawing it (headless_ui/headless_drawing.h). Both count the objects and contexts they hold, and a
// test may refuse to make a kind of them, so that it can show that nothing is left behind on any
// path.
//
// Threads: a surface and the objects drawn with it on one thread; a window's on its own thread.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/window_types.h"

namespace platform {

// A colour as the window system keeps it: red in the low byte, then green, then blue.
using Colour = uint32_t;
constexpr Colour MakeColour(uint8_t red, uint8_t green, uint8_t blue) {
  return static_cast<Colour>(red) | (static_cast<Colour>(green) << 8) |
         (static_cast<Colour>(blue) << 16);
}
constexpr Colour kColourBlack = MakeColour(0, 0, 0);
constexpr Colour kColourWhite = MakeColour(255, 255, 255);

// Colours the user chose for the system's own elements.
enum class SystemColour { kActiveCaption };
Colour SystemColourValue(SystemColour colour);

// A hatch's lines in the brush's colour; between them the surface's background (white) shows.
enum class HatchPattern { kDiagonalCross, kSquareCross };
enum class TextAlignment { kLeft, kCentre, kRight };

struct DrawingPoint {
  int x;
  int y;
};

// What a drawing holds of the window system's; tests count and refuse them by kind. A window
// context is a window's device context or a paint session.
enum class GdiKind { kPen, kBrush, kFont, kBitmap, kMemoryContext, kWindowContext };
constexpr int kGdiKinds = 6;

// A pen, brush or font. Made() is false when the system could not make it: an operation given
// such a pen or brush draws nothing, and text given such a font is drawn in the surface's own.
class GdiObject {
 public:
  GdiObject(GdiObject&& other) noexcept;
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;
  GdiObject& operator=(GdiObject&&) = delete;
  ~GdiObject();

  bool Made() const { return handle_ != nullptr; }
  // The system's handle, for the drawing layer itself.
  void* Handle() const { return handle_; }

 protected:
  // Takes over handle (null when making it failed); a stock object is not released.
  GdiObject(GdiKind kind, void* handle, bool stock);

 private:
  GdiKind kind_;
  void* handle_;
  bool stock_;
};

class GdiPen : public GdiObject {
 public:
  static GdiPen Solid(int width, Colour colour);
  // The stock black 1-pixel pen, and the one that draws no outline.
  static GdiPen Black();
  static GdiPen None();

 private:
  using GdiObject::GdiObject;
};

class GdiBrush : public GdiObject {
 public:
  static GdiBrush Solid(Colour colour);
  static GdiBrush Hatched(HatchPattern pattern, Colour colour);
  // The stock white brush, and the one that leaves a shape's inside as it is.
  static GdiBrush White();
  static GdiBrush Hollow();

 private:
  using GdiObject::GdiObject;
};

class GdiFont : public GdiObject {
 public:
  // The system's menu font with characters `height` pixels high.
  static GdiFont MenuFont(int height);

 private:
  using GdiObject::GdiObject;
};

// Something to draw on. Not ready when its context could not be had: then it draws nothing.
class DrawingSurface {
 public:
  DrawingSurface(const DrawingSurface&) = delete;
  DrawingSurface& operator=(const DrawingSurface&) = delete;

  bool Ready() const { return context_ != nullptr; }

  // The rectangle's inside filled with fill and its edge drawn with outline, as the window system
  // draws a rectangle: right and bottom exclusive.
  void DrawRectangle(const WindowRect& rect, const GdiPen& outline, const GdiBrush& fill);
  // A line from `from` up to, not including, `to`.
  void DrawLine(DrawingPoint from, DrawingPoint to, const GdiPen& pen);
  // The polygon's inside (winding rule) filled, without an outline.
  void FillPolygon(const std::vector<DrawingPoint>& corners, const GdiBrush& fill);
  // One line of text, no mnemonics, in black, placed in box as aligned.
  void WriteText(const WindowRect& box, const std::wstring& text, TextAlignment alignment,
                 const GdiFont& font);
  // Copies the width x height pixels at this surface's (0, 0) to target's `at`.
  void CopyTo(DrawingSurface& target, DrawingPoint at, int width, int height) const;

 protected:
  explicit DrawingSurface(HWND window) : window_(window) {}
  ~DrawingSurface() = default;

  // Bitmaps are made like another surface and copied into another.
  friend class BitmapSurface;

  HWND window_;  // the window drawn into, or the one a bitmap is made for
  void* context_ = nullptr;
};

// Draws into the window at once, outside its painting; not ready without a window.
class WindowSurface final : public DrawingSurface {
 public:
  explicit WindowSurface(HWND window);
  ~WindowSurface();
};

// Paints the window in answer to WM_PAINT: the window counts as painted afterwards.
class PaintSurface final : public DrawingSurface {
 public:
  explicit PaintSurface(HWND window);
  ~PaintSurface();

 private:
#ifdef _WIN32
  PAINTSTRUCT paint_{};
#endif
};

// A width x height bitmap that nobody sees until it is copied, made like `like` so that copying
// it there keeps its colours. Not ready when `like` is not, or either the bitmap or its context
// cannot be made.
class BitmapSurface final : public DrawingSurface {
 public:
  BitmapSurface(const DrawingSurface& like, int width, int height);
  ~BitmapSurface();

 private:
  void* bitmap_ = nullptr;
  void* replaced_ = nullptr;  // what the new context had selected before the bitmap
};

// Whether the window's background is erased before it is painted again: a window that paints all
// of itself does without, and shows no flicker.
enum class Erase { kBackground, kNothing };
// Asks for the whole window to be painted when its thread next has nothing else to do; nothing
// without a window.
void InvalidateWindow(HWND window, Erase erase);

// For tests: the objects and contexts of a kind made through this layer and not yet released, in
// the whole process.
int LiveGdiCount(GdiKind kind);
int LiveGdiCount();

// For tests: while it lives, nothing of its kind can be made (as when the system runs out).
class ScopedGdiRefusal {
 public:
  explicit ScopedGdiRefusal(GdiKind kind);
  ~ScopedGdiRefusal();
  ScopedGdiRefusal(const ScopedGdiRefusal&) = delete;
  ScopedGdiRefusal& operator=(const ScopedGdiRefusal&) = delete;

 private:
  const GdiKind kind_;
};

}  // namespace platform
