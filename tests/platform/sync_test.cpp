// The lock and the event of the platform layer, with threads of the layer.
#include "platform/sync.h"

#include <gtest/gtest.h>

#include "platform/thread.h"

namespace launcher::platform {
namespace {

struct Shared {
  Mutex mutex;
  Event started;
  Event go;
  long counter = 0;
};

int addUnderLock(void* raw) {
  auto* shared = static_cast<Shared*>(raw);
  shared->started.set();
  shared->go.wait();
  for (int i = 0; i < 100000; ++i) {
    const ScopedLock lock(shared->mutex);
    shared->counter += 1;
  }
  return 7;
}

TEST(Sync, AnEventReleasesEveryWaiterAndTheLockKeepsCountsWhole) {
  Shared shared;
  Thread first;
  Thread second;
  ASSERT_TRUE(first.start(addUnderLock, &shared, 0));
  ASSERT_TRUE(second.start(addUnderLock, &shared, 0));
  shared.started.wait();
  // Neither thread may count before the event is set.
  EXPECT_FALSE(shared.go.waitFor(50));
  {
    const ScopedLock lock(shared.mutex);
    EXPECT_EQ(shared.counter, 0);
  }
  shared.go.set();
  EXPECT_EQ(first.join(), 7);
  EXPECT_EQ(second.join(), 7);
  EXPECT_EQ(shared.counter, 200000);
  // A set event stays set.
  EXPECT_TRUE(shared.go.waitFor(0));
  shared.go.wait();
}

}  // namespace
}  // namespace launcher::platform
