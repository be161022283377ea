#include "output_file.h"

namespace cli {

bool OutputFile::Finish(bool written) {
  if (written) return file_.Commit();
  file_.Discard();
  return false;
}

}  // namespace cli
