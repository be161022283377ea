#pragma once
// The file a command writes its picture to. It is opened before the camera is touched, so an
// unwritable path fails at once, and it only stays on disk when the command finished writing it.

#include <cstdio>
#include <string>

namespace cli {

class OutputFile {
 public:
  explicit OutputFile(std::string path) : path_(std::move(path)) {}
  ~OutputFile();  // removes a file that was not finished
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  bool Open();
  std::FILE* Get() const { return file_; }
  const std::string& Path() const { return path_; }
  // Closes the file; true when written and the close succeeded, else the file is removed.
  bool Finish(bool written);

 private:
  std::string path_;
  std::FILE* file_ = nullptr;
};

}  // namespace cli
