#pragma once
// The file a command writes its picture to. It is opened before the camera is touched, so an
// unwritable path fails at once; the picture replaces a file already at the path only once it is
// completely written, so a failed or interrupted command leaves that file as it was.

#include <cstdio>
#include <string>

#include "platform/partial_file.h"

namespace cli {

class OutputFile {
 public:
  explicit OutputFile(std::string path) : file_(std::move(path)) {}

  bool Open() { return file_.Open(); }
  std::FILE* Get() const { return file_.Get(); }
  const std::string& Path() const { return file_.Path(); }
  // Moves the picture into place; true when it was written and that succeeded, else it is
  // dropped. An unfinished picture is dropped when the OutputFile goes.
  bool Finish(bool written);

 private:
  platform::PartialFile file_;
};

}  // namespace cli
