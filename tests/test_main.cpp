// Entry point of every test program: runs the GoogleTest cases with stdout unbuffered.
//
// Under Wine a test's stdout is a pipe, which the C run time buffers in full: a test that crashed
// would lose everything it printed, and a run that printed nothing could not be told from one that
// never reached this function. Unbuffered, the first line appears before any case runs.
#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
