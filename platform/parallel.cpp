/*
 * Splits item ranges over threads and runs one function per share, joining them all before
 * returning.
 */
#include "platform/parallel.h"

#include <system_error>
#include <thread>
#include <vector>

namespace candora {

void passRange(int count, int n, int t, int* first, int* last) {
  if (n < 1 || t < 0 || t >= n || count <= 0) {
    *first = 0;
    *last = -1;
    return;
  }
  // With count 10 and n 3, per is 3, giving ranges 0-2, 3-5 and 6-9.
  const int per = count / n;
  *first = t * per;
  *last = t == n - 1 ? count - 1 : *first + per - 1;
}

void runOnThreads(int n, const std::function<void(int)>& fn) {
  std::vector<std::thread> threads;
  std::vector<int> unstarted;
  for (int t = 1; t < n; ++t) {
    try {
      threads.emplace_back(fn, t);
    } catch (const std::system_error&) {
      unstarted.push_back(t);
    }
  }
  // Share 0 runs while the started threads work, then any unstarted shares run one after another.
  if (n >= 1) fn(0);
  for (int t : unstarted) fn(t);
  for (std::thread& th : threads) th.join();
}

}  // namespace candora
