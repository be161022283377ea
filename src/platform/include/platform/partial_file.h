#pragma once
// A file written whole or not at all: the bytes go to a temporary file beside the path and take
// the path's place only once complete, so a file already there survives every failure. While a
// PartialFile is open, a request to end the program (SIGINT, SIGTERM, SIGHUP; on Windows the
// console's Ctrl+C, Ctrl+Break and close events) removes the temporary file and then ends the
// program with the status that request gives anyway. On the host a file-size limit makes writes
// fail instead of ending the program.
//
// Threads: PartialFiles are opened and closed on one thread of the program. The clean-up at the
// program's end covers one open PartialFile at a time, the latest opened; the program writes one
// picture per run.

#include <cstdio>
#include <string>

namespace platform {

class PartialFile {
 public:
  explicit PartialFile(std::string path);
  ~PartialFile();  // discards what was not committed
  PartialFile(const PartialFile&) = delete;
  PartialFile& operator=(const PartialFile&) = delete;

  // Creates the temporary file; false when that fails or the file at the path is read-only. On the
  // host a path that names a device or a pipe rather than a file is written directly, and a
  // symbolic link is written through to the file it names.
  bool Open();
  std::FILE* Get() const { return file_; }
  const std::string& Path() const { return path_; }
  // Flushes the bytes to the disk and moves them into place; false, with the temporary removed
  // and the old file untouched, when any step fails.
  bool Commit();
  // Removes the temporary file; the old file stays as it was.
  void Discard();

 private:
  std::string path_;
  std::string target_;     // where the bytes land: the path, or the file a link there names
  std::string temporary_;  // empty while closed, and for a path written directly
  std::FILE* file_ = nullptr;
};

}  // namespace platform
