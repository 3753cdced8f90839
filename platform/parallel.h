// Static partitions over worker threads: the indicator pass, the preparation
// step and the store's allocation share work out this way. Each item belongs
// to exactly one thread, so the work needs no lock.
#pragma once

#include <functional>

namespace candora {

// Range t of n over count items as [first, last]: count / n items each in
// order, the remainder on the last; empty (first > last) when there is nothing.
void passRange(int count, int n, int t, int* first, int* last);

// Runs fn(0) ... fn(n - 1), fn(0) on the calling thread and the others on
// threads of their own; a share whose thread cannot be started runs on the
// calling thread. Returns when every share has finished.
void runOnThreads(int n, const std::function<void(int)>& fn);

}  // namespace candora
