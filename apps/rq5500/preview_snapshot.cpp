/*
 * Keeps at most one open file between the request and its frame: Begin opens it, and Finish or
 * Abandon lets it go, each returning an empty line when none is waiting.
 */
#include "preview_snapshot.h"

namespace cli {

std::optional<std::string> PreviewSnapshot::Begin(const std::string& path) {
  // The old file goes first, so a refused new name also ends the snapshot that was waiting.
  file_.reset();
  const std::optional<ImageFormat> format = ImageFormatOf(path);
  if (!format) return "A snapshot is saved as .bmp or .png, not as " + path;
  format_ = *format;
  file_.emplace(path);
  if (!file_->Open(OutputFrameFileBound(format_))) {
    const std::string message = file_->FailureMessage();
    file_.reset();
    return message;
  }
  return std::nullopt;
}

std::string PreviewSnapshot::Finish(const uint8_t* frame) {
  if (!file_) return std::string();
  const std::string path = file_->Path();
  const bool placed =
      file_->Write([&](std::FILE* out) { return WriteOutputFrame(out, format_, frame); });
  const std::string message = placed ? "Saved " + path : file_->FailureMessage();
  file_.reset();
  return message;
}

std::string PreviewSnapshot::Abandon() {
  if (!file_) return std::string();
  const std::string path = file_->Path();
  file_.reset();  // the unfinished file goes
  return "No frame came for " + path;
}

}  // namespace cli
