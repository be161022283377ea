/*
 * Draws with GDI on window, paint and in-memory bitmap contexts. Each surface constructor stores
 * its context only once it is usable, the destructors give back what was taken, and the drawing
 * methods check Ready() before they touch the context. Newly created objects and surface contexts
 * must first pass drawing::MayMake, while stock objects do not. A drawing call puts the previous
 * pen, brush, font and modes back before it returns, so calls do not affect each other. A
 * BitmapSurface is made like another surface, and CopyTo transfers its pixels.
 */
#include <vector>

#include "platform/drawing_accounts.h"

namespace platform {

namespace {

HDC Context(void* context) { return static_cast<HDC>(context); }
HGDIOBJ Object(const GdiObject& object) { return static_cast<HGDIOBJ>(object.Handle()); }

// An object selected into a context for a scope; what was selected before comes back at its end.
class Selection {
 public:
  Selection(HDC context, HGDIOBJ object)
      : context_(context), previous_(SelectObject(context, object)) {}
  ~Selection() {
    // SelectObject reports failure as null or HGDI_ERROR; neither is an object that could be
    // selected again.
    if (previous_ != nullptr && previous_ != HGDI_ERROR) SelectObject(context_, previous_);
  }
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;

 private:
  HDC context_;
  HGDIOBJ previous_;
};

// Made only while tests do not refuse the kind.
template <typename Make>
void* MakeUnlessRefused(GdiKind kind, Make make) {
  // The callable runs only after permission, so a refusal looks to the caller just like a failed
  // GDI call: null.
  return drawing::MayMake(kind) ? static_cast<void*>(make()) : nullptr;
}

UINT TextFormat(TextAlignment alignment) {
  // Without DT_NOPREFIX an ampersand in the text would vanish and underline the next character.
  const UINT line = DT_SINGLELINE | DT_NOPREFIX;
  switch (alignment) {
    case TextAlignment::kLeft:
      return line | DT_LEFT;
    case TextAlignment::kCentre:
      return line | DT_CENTER;
    case TextAlignment::kRight:
      return line | DT_RIGHT;
  }
  return line;
}

}  // namespace

namespace drawing {

void DeleteObjectHandle(void* handle) { DeleteObject(static_cast<HGDIOBJ>(handle)); }

}  // namespace drawing

Colour SystemColourValue(SystemColour /*colour*/) { return GetSysColor(COLOR_ACTIVECAPTION); }

GdiPen GdiPen::Solid(int width, Colour colour) {
  // The last argument is false for an object created here and true for a stock object, which the
  // system owns.
  return GdiPen(
      GdiKind::kPen,
      MakeUnlessRefused(GdiKind::kPen, [&] { return CreatePen(PS_SOLID, width, colour); }), false);
}

GdiPen GdiPen::Black() { return GdiPen(GdiKind::kPen, GetStockObject(BLACK_PEN), true); }

GdiPen GdiPen::None() { return GdiPen(GdiKind::kPen, GetStockObject(NULL_PEN), true); }

GdiBrush GdiBrush::Solid(Colour colour) {
  return GdiBrush(GdiKind::kBrush,
                  MakeUnlessRefused(GdiKind::kBrush, [&] { return CreateSolidBrush(colour); }),
                  false);
}

GdiBrush GdiBrush::Hatched(HatchPattern pattern, Colour colour) {
  // Every pattern other than kDiagonalCross gets the upright cross.
  const int style = pattern == HatchPattern::kDiagonalCross ? HS_DIAGCROSS : HS_CROSS;
  return GdiBrush(
      GdiKind::kBrush,
      MakeUnlessRefused(GdiKind::kBrush, [&] { return CreateHatchBrush(style, colour); }), false);
}

GdiBrush GdiBrush::White() { return GdiBrush(GdiKind::kBrush, GetStockObject(WHITE_BRUSH), true); }

GdiBrush GdiBrush::Hollow() { return GdiBrush(GdiKind::kBrush, GetStockObject(NULL_BRUSH), true); }

GdiFont GdiFont::MenuFont(int height) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  LOGFONTW font{};
  // If the query fails, font stays zeroed, and GDI chooses a default face at the requested height.
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
    font = metrics.lfMenuFont;
  }
  // A negative height asks for the characters' height rather than the cell's.
  font.lfHeight = -height;
  // Zero lets GDI choose the width that suits the height.
  font.lfWidth = 0;
  return GdiFont(GdiKind::kFont,
                 MakeUnlessRefused(GdiKind::kFont, [&] { return CreateFontIndirectW(&font); }),
                 false);
}

void DrawingSurface::DrawRectangle(const WindowRect& rect, const GdiPen& outline,
                                   const GdiBrush& fill) {
  if (!Ready() || !outline.Made() || !fill.Made()) return;
  const Selection pen(Context(context_), Object(outline));
  const Selection brush(Context(context_), Object(fill));
  // Rectangle leaves out the right and bottom edges: with a one-pixel pen, left 0 and right 10
  // cover columns 0 to 9.
  Rectangle(Context(context_), rect.left, rect.top, rect.right, rect.bottom);
}

void DrawingSurface::DrawLine(DrawingPoint from, DrawingPoint to, const GdiPen& pen) {
  if (!Ready() || !pen.Made()) return;
  const Selection selected(Context(context_), Object(pen));
  MoveToEx(Context(context_), from.x, from.y, nullptr);
  // LineTo stops short of its end point: a one-pixel line from (0, 0) to (5, 0) covers x from 0 to
  // 4.
  LineTo(Context(context_), to.x, to.y);
}

void DrawingSurface::FillPolygon(const std::vector<DrawingPoint>& corners, const GdiBrush& fill) {
  if (!Ready() || !fill.Made() || corners.empty()) return;
  std::vector<POINT> points;
  points.reserve(corners.size());
  for (const DrawingPoint& corner : corners) points.push_back({corner.x, corner.y});
  const HDC context = Context(context_);
  // Polygon also outlines with the current pen; the null pen leaves only the filling.
  const Selection pen(context, GetStockObject(NULL_PEN));
  const Selection brush(context, Object(fill));
  // WINDING also fills areas where the outline crosses itself, which the alternate mode can leave
  // open. The old mode is put back below, because Selection restores objects only.
  const int mode = SetPolyFillMode(context, WINDING);
  Polygon(context, points.data(), static_cast<int>(points.size()));
  SetPolyFillMode(context, mode);
}

void DrawingSurface::WriteText(const WindowRect& box, const std::wstring& text,
                               TextAlignment alignment, const GdiFont& font) {
  if (!Ready()) return;
  const HDC context = Context(context_);
  // Without the font, the context's own one serves.
  const Selection selected(context,
                           font.Made() ? Object(font) : GetCurrentObject(context, OBJ_FONT));
  // The numbers' boxes overlap each other and the ticks: only the glyphs are drawn.
  const int mode = SetBkMode(context, TRANSPARENT);
  RECT place{box.left, box.top, box.right, box.bottom};
  // The length is passed explicitly, so the text is not cut at an embedded null character.
  DrawTextW(context, text.c_str(), static_cast<int>(text.size()), &place, TextFormat(alignment));
  SetBkMode(context, mode);
}

void DrawingSurface::CopyTo(DrawingSurface& target, DrawingPoint at, int width, int height) const {
  if (!Ready() || !target.Ready()) return;
  // The copy starts at this surface's top left corner; at is the place in the target.
  BitBlt(Context(target.context_), at.x, at.y, width, height, Context(context_), 0, 0, SRCCOPY);
}

WindowSurface::WindowSurface(HWND window) : DrawingSurface(window) {
  // No window would give the whole screen's context.
  if (window == nullptr || !drawing::MayMake(GdiKind::kWindowContext)) return;
  // ReleaseDC needs the same window again, which is why the base class is given it.
  context_ = GetDC(window);
  if (context_ != nullptr) drawing::CountMade(GdiKind::kWindowContext);
}

WindowSurface::~WindowSurface() {
  if (context_ == nullptr) return;
  ReleaseDC(window_, Context(context_));
  drawing::CountReleased(GdiKind::kWindowContext);
}

// The session is begun even when a test refuses its context: the window must count as painted,
// or the system would ask for the painting again and again.
PaintSurface::PaintSurface(HWND window) : DrawingSurface(window) {
  // BeginPaint also marks the update region as valid, which ends the system's requests for
  // painting.
  const HDC context = BeginPaint(window, &paint_);
  if (context == nullptr || !drawing::MayMake(GdiKind::kWindowContext)) return;
  context_ = context;
  drawing::CountMade(GdiKind::kWindowContext);
}

PaintSurface::~PaintSurface() {
  // Runs even without a stored context, because each BeginPaint needs its EndPaint.
  EndPaint(window_, &paint_);
  if (context_ != nullptr) drawing::CountReleased(GdiKind::kWindowContext);
}

BitmapSurface::BitmapSurface(const DrawingSurface& like, int width, int height)
    : DrawingSurface(like.window_) {
  if (!like.Ready() || width <= 0 || height <= 0) return;
  const HDC likeContext = Context(like.context_);
  // Made from likeContext and not from the memory context: a new memory context holds a monochrome
  // bitmap, so a bitmap compatible with it would be monochrome too.
  HBITMAP bitmap = static_cast<HBITMAP>(MakeUnlessRefused(
      GdiKind::kBitmap, [&] { return CreateCompatibleBitmap(likeContext, width, height); }));
  HDC memory = static_cast<HDC>(
      MakeUnlessRefused(GdiKind::kMemoryContext, [&] { return CreateCompatibleDC(likeContext); }));
  // The surface gets both handles or neither. Nothing has been counted yet, so the one that was
  // made is simply deleted, and the null context_ tells the destructor that there is nothing to
  // release.
  if (bitmap == nullptr || memory == nullptr) {
    if (bitmap != nullptr) DeleteObject(bitmap);
    if (memory != nullptr) DeleteDC(memory);
    return;
  }
  drawing::CountMade(GdiKind::kBitmap);
  drawing::CountMade(GdiKind::kMemoryContext);
  bitmap_ = bitmap;
  // The context's first bitmap is kept, since the destructor must select it again.
  replaced_ = SelectObject(memory, bitmap);
  context_ = memory;
}

BitmapSurface::~BitmapSurface() {
  if (context_ == nullptr) return;
  // A bitmap cannot be deleted while it is selected into a context, so the first one goes back
  // before the deletions.
  SelectObject(Context(context_), static_cast<HGDIOBJ>(replaced_));
  DeleteDC(Context(context_));
  drawing::CountReleased(GdiKind::kMemoryContext);
  DeleteObject(static_cast<HGDIOBJ>(bitmap_));
  drawing::CountReleased(GdiKind::kBitmap);
}

void InvalidateWindow(HWND window, Erase erase) {
  // No window would ask for every window on the screen.
  if (window != nullptr) InvalidateRect(window, nullptr, erase == Erase::kBackground);
}

}  // namespace platform
