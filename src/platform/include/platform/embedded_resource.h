#pragma once
// The module's resources as the host build embeds them: the compiled resource file (.res) that the
// resource compiler makes from resources/rq5500.rc, the script that the Windows build links into
// the module, so both targets carry the same bytes.

#include <cstddef>
#include <cstdint>

namespace platform {

// Aligned to 8 bytes, so that the resources inside keep the alignment of their file.
extern const uint8_t kEmbeddedResourceFile[];
extern const size_t kEmbeddedResourceFileSize;

}  // namespace platform
