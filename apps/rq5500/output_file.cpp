/*
 * Passes each step to one PartialFile: Open comes before Write, and only a fully successful Write
 * commits.
 */
#include "output_file.h"

#include <cerrno>

#include "commands.h"

namespace cli {

OutputFile::OutputFile(std::string path) : file_(std::move(path)) {
  file_.SetEndNotice(ErrorLine("interrupted; " + file_.Path() + " left as it was"));
}

bool OutputFile::Open(uint64_t mostBytes) { return file_.Open(mostBytes); }

bool OutputFile::Write(const std::function<bool(std::FILE*)>& write) {
  // Cleared so that an earlier call's errno cannot pass for this write's reason.
  errno = 0;
  if (file_.Get() == nullptr || !write(file_.Get())) {
    // Noted before Discard, whose own calls may change errno.
    file_.NoteWriteFailure();
    file_.Discard();
    return false;
  }
  return file_.Commit();
}

std::string OutputFile::FailureMessage() const {
  const std::string& reason = file_.Failure();
  return "cannot write " + file_.Path() + (reason.empty() ? "" : ": " + reason);
}

}  // namespace cli
