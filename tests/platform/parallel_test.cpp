/*
 * Checks that runOnThreads runs each share exactly once, with share 0 on the calling thread, and
 * that passRange splits a count into contiguous, ordered shares with no gaps or overlaps.
 */
#include "platform/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace candora {
namespace {

TEST(RunOnThreads, EveryShareRunsOnceAndShareZeroOnTheCaller) {
  for (int n : {1, 2, 5}) {
    // Atomic counters, because other shares may run at the same time on other threads.
    std::vector<std::atomic<int>> runs(static_cast<size_t>(n));
    // A default id matches no thread, so the check below fails if share 0 never ran.
    std::thread::id zero;
    runOnThreads(n, [&](int t) {
      ++runs[static_cast<size_t>(t)];
      if (t == 0) zero = std::this_thread::get_id();
    });
    for (int t = 0; t < n; ++t) EXPECT_EQ(runs[static_cast<size_t>(t)].load(), 1) << n << " " << t;
    EXPECT_EQ(zero, std::this_thread::get_id());
  }
}

TEST(PassRangeCover, SharesTileTheItemsInOrder) {
  for (int count : {0, 1, 7, 100, 5500})
    for (int n : {1, 2, 3, 8, 64}) {
      int next = 0;
      for (int t = 0; t < n; ++t) {
        int first, last;
        passRange(count, n, t, &first, &last);
        // A share can be empty, for example when count is 0 or smaller than n.
        if (first > last) continue;
        EXPECT_EQ(first, next) << count << "/" << n;
        next = last + 1;
      }
      // After the last share, next must reach count exactly.
      EXPECT_EQ(next, count) << count << "/" << n;
    }
}

}  // namespace
}  // namespace candora
