#include "output_file.h"

namespace cli {

OutputFile::~OutputFile() {
  if (file_ == nullptr) return;
  std::fclose(file_);
  std::remove(path_.c_str());
}

bool OutputFile::Open() {
  file_ = std::fopen(path_.c_str(), "wb");
  return file_ != nullptr;
}

bool OutputFile::Finish(bool written) {
  if (file_ == nullptr) return false;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (closed && written) return true;
  std::remove(path_.c_str());
  return false;
}

}  // namespace cli
