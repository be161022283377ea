#pragma once
// A file written whole or not at all: the bytes go to a temporary file beside the path and take
// the path's place only once complete, so a file already there survives every failure. While a
// PartialFile is open, a request to end the program (SIGINT, SIGTERM, SIGHUP; on Windows the
// console's Ctrl+C, Ctrl+Break and close events) removes the temporary file, ends an unfinished
// line of the standard output, writes the file's end notice on the standard error and then ends
// the program with the status that request gives anyway. On the host a file-size limit makes
// writes fail instead of ending the program. Temporaries of the same path whose writing process
// is gone (it was killed before it could remove them) go when the next PartialFile of that path
// opens.
//
// Threads: PartialFiles are opened and closed on one thread of the program. The clean-up at the
// program's end covers one open PartialFile at a time, the latest opened; the program writes one
// picture per run.

#include <cstdint>
#include <cstdio>
#include <string>

namespace platform {

class PartialFile {
 public:
  explicit PartialFile(std::string path);
  ~PartialFile();  // discards what was not committed
  PartialFile(const PartialFile&) = delete;
  PartialFile& operator=(const PartialFile&) = delete;

  // The line (without its line end) written on the standard error when an end request ends the
  // program while this file is open; none when empty. Set before Open.
  void SetEndNotice(std::string line) { endNotice_ = std::move(line); }
  // Creates the temporary file and takes reservedBytes of the disk for it at once, by writing
  // them, so that a full disk shows before anything worth keeping is made; the file position is
  // back at its start afterwards, and Commit cuts the file at the position it reached. False
  // when that fails or the file at the path is read-only. On the host a path that names a device
  // or a pipe rather than a file is written directly (nothing reserved), and a symbolic link is
  // written through to the file it names.
  bool Open(uint64_t reservedBytes = 0);
  std::FILE* Get() const { return file_; }
  const std::string& Path() const { return path_; }
  // For the writer of Get(), at once after a write or flush of it failed: keeps the system's
  // reason as Failure.
  void NoteWriteFailure();
  // Flushes the bytes to the disk and moves them into place; false, with the temporary removed
  // and the old file untouched, when any step fails.
  bool Commit();
  // Removes the temporary file; the old file stays as it was.
  void Discard();
  // The system's words for why Open, a noted write or Commit failed last ("No space left on
  // device"); empty when nothing failed or the system gave no reason.
  const std::string& Failure() const { return failure_; }

 private:
  bool DiscardAndFail();

  std::string path_;
  std::string target_;     // where the bytes land: the path, or the file a link there names
  std::string temporary_;  // empty while closed, and for a path written directly
  std::string endNotice_;
  std::string failure_;
  std::FILE* file_ = nullptr;
  uint64_t reserved_ = 0;
};

// Whether the standard output's last line is unfinished (a progress line redrawn in place): an end
// request that ends the program while a PartialFile is open first ends that line, so that the end
// notice does not run on from it.
void MarkOutputLineOpen(bool open);

}  // namespace platform
