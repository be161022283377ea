/*
 * Checks that threads run their bodies, that Join waits for them, and that a thread object can be
 * reused only after Join.
 */
#include "platform/thread.h"

#include <gtest/gtest.h>

#include "platform/mutex.h"

namespace platform {
namespace {

TEST(Thread, RunsBodyAndJoins) {
  int counter = 0;
  Mutex mutex;
  Thread threads[4];
  for (Thread& thread : threads) {
    ASSERT_TRUE(thread.Start([&] {
      for (int i = 0; i < 1000; ++i) {
        MutexLock lock(mutex);
        ++counter;
      }
    }));
  }
  for (Thread& thread : threads) thread.Join();
  // Four threads adding 1000 each; an unguarded increment could lose some.
  EXPECT_EQ(counter, 4000);
  EXPECT_FALSE(threads[0].Joinable());
}

TEST(Thread, RefusesASecondStartWhileRunning) {
  Thread thread;
  ASSERT_TRUE(thread.Start([] {}));
  // Refused even if the empty body has already finished, because Join has not been called.
  EXPECT_FALSE(thread.Start([] {}));
  thread.Join();
  EXPECT_TRUE(thread.Start([] {})) << "a joined thread object can start again";
}

}  // namespace
}  // namespace platform
