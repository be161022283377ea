#pragma once
// A snapshot of the viewer on its way to its file. The file is opened when the snapshot is asked
// for, so that a bad name or an unwritable folder is reported at once; the picture is written
// once the next frame has been copied, as BMP or PNG by the name's extension, and replaces a file
// already there only when it is complete.
//
// Threads: the viewer's window thread.

#include <cstdint>
#include <optional>
#include <string>

#include "capture_options.h"
#include "output_file.h"

namespace cli {

class PreviewSnapshot {
 public:
  // Opens the file for a snapshot at path; the message for the user when that is not possible.
  // Replaces a snapshot still waiting for its frame.
  std::optional<std::string> Begin(const std::string& path);
  bool Waiting() const { return file_.has_value(); }
  // Writes frame (bottom-up BGR24 of the camera's size) and moves the file into place; the line
  // for the status bar either way.
  std::string Finish(const uint8_t* frame);
  // Gives up a snapshot that no frame came for; its line for the status bar.
  std::string Abandon();

 private:
  std::optional<OutputFile> file_;
  ImageFormat format_ = ImageFormat::Bmp;
};

}  // namespace cli
