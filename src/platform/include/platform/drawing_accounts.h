#pragma once
// Inside the drawing layer (platform/window_drawing.h): the count of what each target's drawing
// code made and released, the refusals tests ask for, and the target's release of a pen, brush or
// font. Only the layer's own files include this.
//
// Threads: any; the counts are atomic.

#include "platform/window_drawing.h"

namespace platform {
namespace drawing {

// False while a test refuses the kind: then nothing of it may be made.
bool MayMake(GdiKind kind);
void CountMade(GdiKind kind);
void CountReleased(GdiKind kind);

// The target's own release of a pen, brush or font it made.
void DeleteObjectHandle(void* handle);

}  // namespace drawing
}  // namespace platform
