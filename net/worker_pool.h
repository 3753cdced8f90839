// The download worker pool: a fixed set of slots, each with its own HTTP
// client and a manual-reset event, run by a hand-out loop on the calling
// thread. One thread is started per job and joined when its slot is reused,
// so at most one job per slot runs at a time and a slot's client is never
// shared.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

#include "platform/event.h"

namespace candora {

struct HttpClient;
struct HttpTimeouts;
class Progress;

constexpr int kMaxWorkerSlots = 16;

// Milliseconds of a steady clock; called from the hand-out loop and from
// every worker, so it must be safe to call from several threads.
using ClockMs = std::function<int64_t()>;
int64_t steadyClockMs();

// Runs one job on a worker thread with its slot's client.
using WorkFn = void (*)(void* job, HttpClient* client);

struct WorkerPool;

struct WorkerSlot {
  std::thread thread;  // joinable while active
  Event done;          // reset at hand-out, set when the job has returned
  double startSecond = 0;  // clock at hand-out in whole seconds: picks the oldest job
  bool active = false;
  void* job = nullptr;
  HttpClient* client = nullptr;
  // Read by the hand-out loop while workers add to them.
  std::atomic<int64_t> busyMs{0};
  std::atomic<int32_t> finished{0};
  WorkerPool* pool = nullptr;
  int index = 0;
};

struct WorkerPool {
  WorkerSlot slots[kMaxWorkerSlots];
  int slotCount = 0;
  int active = 0;
  WorkFn work = nullptr;
  ClockMs clock;
  int64_t startMs = 0;  // noted when the pool was opened
};

// Valid thread counts are 1, 2, 4, 8 and 16; anything else becomes the
// nearest lower one (at least 1).
int validThreadCount(int threads);

// Opens one client per slot ("namiinet<slot>"). False when a client cannot be
// had; the pool is then closed again.
bool openWorkerPool(WorkerPool* pool, int threads, WorkFn work, const HttpTimeouts* timeouts,
                    ClockMs clock);

// A free slot (one whose job has returned counts), or the oldest job's slot
// once that job has ended. While
// waiting, progress is pumped and its cancel flag polled about every 50 ms;
// nullptr when a cancel was seen (the running jobs are left running).
WorkerSlot* acquireSlot(WorkerPool* pool, Progress* progress);

// Starts job on slot (acquired above) on a new thread.
bool startJob(WorkerPool* pool, WorkerSlot* slot, void* job);

// Waits for every running job, pumping progress meanwhile.
void drainPool(WorkerPool* pool, Progress* progress);

// Drains without pumping and closes the clients.
void closeWorkerPool(WorkerPool* pool);

struct PoolTotals {
  int64_t busyMs = 0;
  int32_t finished = 0;
};
PoolTotals poolTotals(const WorkerPool* pool);

}  // namespace candora
