// Drawing on the headless window layer: pens, brushes and fonts are descriptions, and every
// drawing operation is recorded as a shape (headless_ui/headless_drawing.h).

#include "headless_ui/headless_drawing.h"

#include <new>

#include "headless_tree.h"
#include "platform/drawing_accounts.h"

namespace platform {

// The layer's own parts, in every file of it.
using namespace headless;

namespace {

// The active caption's colour in the system's standard scheme.
constexpr Colour kActiveCaptionColour = MakeColour(153, 180, 209);

// What a surface's context is here: the shapes drawn so far.
struct Canvas {
  // In drawing order. A window surface hands the list to its window when it closes; a bitmap
  // surface's list is lost unless CopyTo copies it out first.
  std::vector<HeadlessShape> shapes;
};

// The context must have been allocated as a Canvas by this file; a null context stays null.
Canvas* CanvasOf(void* context) { return static_cast<Canvas*>(context); }

// Dereferences the handle without a test, so callers ask Made() first.
const HeadlessGdiDescription& Describe(const GdiObject& object) {
  return *static_cast<const HeadlessGdiDescription*>(object.Handle());
}

// A description of the caller's making, or null while tests refuse its kind.
void* Make(const HeadlessGdiDescription& description) {
  // A refused kind and a failed allocation both end in null, so callers have a single failure to
  // handle.
  if (!drawing::MayMake(description.kind)) return nullptr;
  return new (std::nothrow) HeadlessGdiDescription(description);
}

// The system's stock objects, which live as long as the process.
void* Stock(const HeadlessGdiDescription& description) {
  // The cast only fits the untyped handle. The descriptions are const objects with static storage,
  // so nothing may write to them or delete them through it.
  return const_cast<HeadlessGdiDescription*>(&description);
}

HeadlessGdiDescription PenOf(bool none, int width, Colour colour, bool stock) {
  HeadlessGdiDescription pen;
  pen.kind = GdiKind::kPen;
  pen.stock = stock;
  pen.none = none;
  pen.penWidth = width;
  pen.colour = colour;
  return pen;
}

HeadlessGdiDescription BrushOf(bool none, Colour colour, bool stock) {
  HeadlessGdiDescription brush;
  brush.kind = GdiKind::kBrush;
  brush.stock = stock;
  brush.none = none;
  brush.colour = colour;
  return brush;
}

// These are filled by function calls during static initialisation, so another file's static
// initialisers must not count on finding them ready.
const HeadlessGdiDescription kBlackPen = PenOf(false, 1, kColourBlack, true);
const HeadlessGdiDescription kNullPen = PenOf(true, 0, kColourBlack, true);
const HeadlessGdiDescription kWhiteBrush = BrushOf(false, kColourWhite, true);
const HeadlessGdiDescription kHollowBrush = BrushOf(true, kColourBlack, true);
HeadlessGdiDescription SurfaceFont() {
  HeadlessGdiDescription font;
  font.kind = GdiKind::kFont;
  font.stock = true;
  return font;
}
// Stands in for a font that could not be made; its height keeps the description's default.
const HeadlessGdiDescription kSurfaceFont = SurfaceFont();

// Takes the shape by value so that callers can move it in. The context must not be null, which
// callers ensure by testing Ready() first.
void Record(void* context, HeadlessShape shape) {
  CanvasOf(context)->shapes.push_back(std::move(shape));
}

// A window's drawing is over: what it drew is what the window shows now.
void Finish(HWND window, Canvas* canvas) {
  // The window may have been destroyed while the surface was open; its shapes are then dropped.
  // Otherwise they replace the earlier drawing as a whole, and the count rises even when nothing
  // was drawn.
  Tree& tree = TheTree();
  std::lock_guard<std::mutex> hold(tree.lock);
  if (headless::Window* found = Find(tree, window)) {
    found->shown = std::move(canvas->shapes);
    ++found->drawings;
  }
}

// A canvas for a window that exists, unless tests refuse window contexts.
void* OpenWindowCanvas(HWND window) {
  if (!IsHeadlessWindow(window) || !drawing::MayMake(GdiKind::kWindowContext)) return nullptr;
  Canvas* canvas = new (std::nothrow) Canvas;
  // Counted only once the canvas exists, so that each count is matched by the release in
  // CloseWindowCanvas.
  if (canvas != nullptr) drawing::CountMade(GdiKind::kWindowContext);
  return canvas;
}

void CloseWindowCanvas(HWND window, void* context) {
  // A null context was never counted as made, so it must not be counted as released.
  if (context == nullptr) return;
  // Must come before the delete, because it moves the shapes out of the canvas.
  Finish(window, CanvasOf(context));
  delete CanvasOf(context);
  drawing::CountReleased(GdiKind::kWindowContext);
}

// Applies move to each coordinate pair in place. With an offset of (10, 20), a rectangle from (0,
// 0) to (5, 5) becomes (10, 20) to (15, 25). Shapes that use only the rectangle or only the points
// go through the same path.
template <typename Move>
void MoveShape(HeadlessShape& shape, Move move) {
  move(shape.rect.left, shape.rect.top);
  move(shape.rect.right, shape.rect.bottom);
  for (DrawingPoint& point : shape.points) move(point.x, point.y);
}

}  // namespace

namespace drawing {

// Fits only handles that came from Make; the stock descriptions were not allocated with new.
void DeleteObjectHandle(void* handle) { delete static_cast<HeadlessGdiDescription*>(handle); }

}  // namespace drawing

// Every system colour gets the same answer here.
Colour SystemColourValue(SystemColour /*colour*/) { return kActiveCaptionColour; }

GdiPen GdiPen::Solid(int width, Colour colour) {
  return GdiPen(GdiKind::kPen, Make(PenOf(false, width, colour, false)), false);
}

GdiPen GdiPen::Black() { return GdiPen(GdiKind::kPen, Stock(kBlackPen), true); }

GdiPen GdiPen::None() { return GdiPen(GdiKind::kPen, Stock(kNullPen), true); }

GdiBrush GdiBrush::Solid(Colour colour) {
  return GdiBrush(GdiKind::kBrush, Make(BrushOf(false, colour, false)), false);
}

GdiBrush GdiBrush::Hatched(HatchPattern pattern, Colour colour) {
  HeadlessGdiDescription brush = BrushOf(false, colour, false);
  brush.hatched = true;
  brush.hatch = pattern;
  return GdiBrush(GdiKind::kBrush, Make(brush), false);
}

GdiBrush GdiBrush::White() { return GdiBrush(GdiKind::kBrush, Stock(kWhiteBrush), true); }

GdiBrush GdiBrush::Hollow() { return GdiBrush(GdiKind::kBrush, Stock(kHollowBrush), true); }

GdiFont GdiFont::MenuFont(int height) {
  HeadlessGdiDescription font;
  font.kind = GdiKind::kFont;
  font.fontHeight = height;
  return GdiFont(GdiKind::kFont, Make(font), false);
}

void DrawingSurface::DrawRectangle(const WindowRect& rect, const GdiPen& outline,
                                   const GdiBrush& fill) {
  if (!Ready() || !outline.Made() || !fill.Made()) return;
  HeadlessShape shape;
  shape.kind = HeadlessShape::Kind::kRectangle;
  shape.rect = rect;
  // The shape keeps copies of the descriptions, so the pen and brush may be destroyed before the
  // drawing is looked at.
  shape.pen = Describe(outline);
  shape.brush = Describe(fill);
  Record(context_, std::move(shape));
}

void DrawingSurface::DrawLine(DrawingPoint from, DrawingPoint to, const GdiPen& pen) {
  if (!Ready() || !pen.Made()) return;
  HeadlessShape shape;
  shape.kind = HeadlessShape::Kind::kLine;
  shape.points = {from, to};
  shape.pen = Describe(pen);
  Record(context_, std::move(shape));
}

void DrawingSurface::FillPolygon(const std::vector<DrawingPoint>& corners, const GdiBrush& fill) {
  // A polygon without corners leaves no record at all.
  if (!Ready() || !fill.Made() || corners.empty()) return;
  HeadlessShape shape;
  shape.kind = HeadlessShape::Kind::kPolygon;
  shape.points = corners;
  // The null pen marks the polygon as filled without an outline.
  shape.pen = kNullPen;
  shape.brush = Describe(fill);
  Record(context_, std::move(shape));
}

void DrawingSurface::WriteText(const WindowRect& box, const std::wstring& text,
                               TextAlignment alignment, const GdiFont& font) {
  if (!Ready()) return;
  HeadlessShape shape;
  shape.kind = HeadlessShape::Kind::kText;
  shape.rect = box;
  // Unlike a missing pen or brush, a missing font does not stop the drawing: the text is recorded
  // with the surface's font.
  shape.font = font.Made() ? Describe(font) : kSurfaceFont;
  shape.text = text;
  shape.alignment = alignment;
  Record(context_, std::move(shape));
}

void DrawingSurface::CopyTo(DrawingSurface& target, DrawingPoint at, int /*width*/,
                            int /*height*/) const {
  if (!Ready() || !target.Ready()) return;
  // Each shape is copied by value, so the source keeps its own unmoved and can be copied again
  // elsewhere. Shapes go over whole, without clipping to a size.
  for (HeadlessShape shape : CanvasOf(context_)->shapes) {
    MoveShape(shape, [&](int& x, int& y) {
      x += at.x;
      y += at.y;
    });
    Record(target.context_, std::move(shape));
  }
}

WindowSurface::WindowSurface(HWND window) : DrawingSurface(window) {
  context_ = OpenWindowCanvas(window);
}

// The window shows the new drawing only from here on; until then HeadlessShownDrawing still
// returns the previous one.
WindowSurface::~WindowSurface() { CloseWindowCanvas(window_, context_); }

PaintSurface::PaintSurface(HWND window) : DrawingSurface(window) {
  {
    // Painted, whatever becomes of the drawing.
    Tree& tree = TheTree();
    std::lock_guard<std::mutex> hold(tree.lock);
    // Cleared before the drawing starts, so an InvalidateWindow call made during the painting
    // still leaves the window needing another.
    if (headless::Window* found = Find(tree, window)) found->needsPaint = false;
  }
  context_ = OpenWindowCanvas(window);
}

PaintSurface::~PaintSurface() { CloseWindowCanvas(window_, context_); }

BitmapSurface::BitmapSurface(const DrawingSurface& like, int width, int height)
    : DrawingSurface(like.window_) {
  if (!like.Ready() || width <= 0 || height <= 0) return;
  // Both kinds are asked for before either is counted, so a refusal of the second leaves the
  // accounts unchanged.
  if (!drawing::MayMake(GdiKind::kBitmap) || !drawing::MayMake(GdiKind::kMemoryContext)) return;
  Canvas* canvas = new (std::nothrow) Canvas;
  if (canvas == nullptr) return;
  drawing::CountMade(GdiKind::kBitmap);
  drawing::CountMade(GdiKind::kMemoryContext);
  context_ = canvas;
}

// Nothing is handed to the window here, so only shapes already copied to a window's surface can be
// shown.
BitmapSurface::~BitmapSurface() {
  if (context_ == nullptr) return;
  delete CanvasOf(context_);
  drawing::CountReleased(GdiKind::kMemoryContext);
  drawing::CountReleased(GdiKind::kBitmap);
}

void InvalidateWindow(HWND window, Erase /*erase*/) {
  Tree& tree = TheTree();
  std::lock_guard<std::mutex> hold(tree.lock);
  if (headless::Window* found = Find(tree, window)) {
    found->needsPaint = true;
    // Counts every request, even when the window already needs painting; no paint message is sent
    // from here.
    ++found->invalidations;
  }
}

// Returns a copy taken under the lock, so the caller can read it while the window is drawn again.
// A window that is gone gives an empty list.
std::vector<HeadlessShape> HeadlessShownDrawing(WindowHandle window) {
  Tree& tree = TheTree();
  std::lock_guard<std::mutex> hold(tree.lock);
  const headless::Window* found = Find(tree, window);
  return found != nullptr ? found->shown : std::vector<HeadlessShape>{};
}

// Zero means either that no drawing was finished or that the window is gone.
int HeadlessDrawingCount(WindowHandle window) {
  Tree& tree = TheTree();
  std::lock_guard<std::mutex> hold(tree.lock);
  const headless::Window* found = Find(tree, window);
  return found != nullptr ? found->drawings : 0;
}

// Opening a PaintSurface resets this; drawing through a WindowSurface does not.
bool HeadlessNeedsPaint(WindowHandle window) {
  Tree& tree = TheTree();
  std::lock_guard<std::mutex> hold(tree.lock);
  const headless::Window* found = Find(tree, window);
  return found != nullptr && found->needsPaint;
}

}  // namespace platform
