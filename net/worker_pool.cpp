#include "net/worker_pool.h"

#include <chrono>

#include "net/http_client.h"
#include "platform/ui.h"

namespace candora {
namespace {

constexpr std::chrono::milliseconds kPollInterval{50};

void runSlot(WorkerSlot* slot) {
  WorkerPool* pool = slot->pool;
  const int64_t t0 = pool->clock();
  pool->work(slot->job, slot->client);
  slot->busyMs.fetch_add(pool->clock() - t0, std::memory_order_relaxed);
  slot->finished.fetch_add(1, std::memory_order_relaxed);
  slot->done.set();
}

// Frees the slot of a job that has returned.
void reap(WorkerSlot* slot) {
  if (slot->thread.joinable()) slot->thread.join();
  slot->active = false;
  slot->pool->active--;
}

// Blocks until slot's job has ended; the event is polled with a timeout only
// so that the window system keeps running.
void waitSlot(WorkerSlot* slot, Progress* progress) {
  while (!slot->done.waitFor(kPollInterval))
    if (progress) progress->pump();
  reap(slot);
}

}  // namespace

int64_t steadyClockMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int validThreadCount(int threads) {
  int n = 1;
  while (n * 2 <= threads && n * 2 <= kMaxWorkerSlots) n *= 2;
  return n;
}

bool openWorkerPool(WorkerPool* pool, int threads, WorkFn work, const HttpTimeouts* timeouts,
                    ClockMs clock) {
  pool->slotCount = validThreadCount(threads);
  pool->active = 0;
  pool->work = work;
  pool->clock = clock ? std::move(clock) : ClockMs(steadyClockMs);
  for (int i = 0; i < pool->slotCount; ++i) {
    WorkerSlot& s = pool->slots[i];
    s.pool = pool;
    s.index = i;
    s.active = false;
    s.busyMs = 0;
    s.finished = 0;
    s.client = openWorkerClient(i, timeouts);
    if (!s.client) {
      closeWorkerPool(pool);
      return false;
    }
  }
  pool->startMs = pool->clock();
  return true;
}

WorkerSlot* acquireSlot(WorkerPool* pool, Progress* progress) {
  for (;;) {
    // A slot whose job has returned is free: start times are whole seconds,
    // so waiting only on the oldest (first on ties) would leave finished
    // slots idle for up to a second while one slot cycles.
    for (int i = 0; i < pool->slotCount; ++i) {
      WorkerSlot* s = &pool->slots[i];
      if (s->active && s->done.isSet()) reap(s);
    }
    for (int i = 0; i < pool->slotCount; ++i)
      if (!pool->slots[i].active) return &pool->slots[i];
    // All busy: block on the oldest job, looking up between polls.
    WorkerSlot* oldest = &pool->slots[0];
    for (int i = 1; i < pool->slotCount; ++i)
      if (pool->slots[i].startSecond < oldest->startSecond) oldest = &pool->slots[i];
    if (oldest->done.waitFor(kPollInterval)) {
      reap(oldest);
      return oldest;
    }
    if (progress) {
      progress->pump();
      if (progress->cancelled()) return nullptr;
    }
  }
}

bool startJob(WorkerPool* pool, WorkerSlot* slot, void* job) {
  slot->job = job;
  slot->startSecond = static_cast<double>(pool->clock() / 1000);
  slot->done.reset();
  slot->active = true;
  pool->active++;
  try {
    slot->thread = std::thread(runSlot, slot);
  } catch (...) {
    // No thread to be had: the job still runs, on this thread.
    runSlot(slot);
    return false;
  }
  return true;
}

void drainPool(WorkerPool* pool, Progress* progress) {
  for (int i = 0; i < pool->slotCount; ++i)
    if (pool->slots[i].active) waitSlot(&pool->slots[i], progress);
}

void closeWorkerPool(WorkerPool* pool) {
  drainPool(pool, nullptr);
  for (int i = 0; i < pool->slotCount; ++i) {
    closeHttpClient(pool->slots[i].client);
    pool->slots[i].client = nullptr;
  }
}

PoolTotals poolTotals(const WorkerPool* pool) {
  PoolTotals t;
  for (int i = 0; i < pool->slotCount; ++i) {
    t.busyMs += pool->slots[i].busyMs.load(std::memory_order_relaxed);
    t.finished += pool->slots[i].finished.load(std::memory_order_relaxed);
  }
  return t;
}

}  // namespace candora
