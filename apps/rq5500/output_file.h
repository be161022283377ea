#pragma once
// The file a command writes its picture to. It is opened, with the room the picture needs taken
// on the disk, before the camera is touched, so an unwritable path or a full disk fails at once;
// the picture replaces a file already at the path only once it is completely written, so a failed
// or interrupted command leaves that file as it was, and says so when it is interrupted.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "platform/partial_file.h"

namespace cli {

class OutputFile {
 public:
  explicit OutputFile(std::string path);

  // mostBytes: what the picture can take at most.
  bool Open(uint64_t mostBytes);
  const std::string& Path() const { return file_.Path(); }
  // Writes the picture through write (false when a write failed) and moves it into place; true
  // when both succeeded, else the picture is dropped. An unfinished picture is dropped when the
  // OutputFile goes.
  bool Write(const std::function<bool(std::FILE*)>& write);
  // "cannot write PATH: REASON" with the system's reason of the failure, where it gave one.
  std::string FailureMessage() const;

 private:
  platform::PartialFile file_;
};

}  // namespace cli
