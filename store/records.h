// The fixed-size records of the price store. Plug-in libraries read these in
// place, so field order, types and the 64-bit layout are a binary interface:
// every offset and size is pinned below and checked again by the plug-in
// compatibility record.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/dates.h"

namespace candora {

struct PtrNode {
  PtrNode* next;
  PtrNode* prev;
  void* data;
};

// The program's one list container: a doubly linked list of untyped pointers.
// The list owns its nodes, never what the data pointers point to.
struct PtrList {
  PtrNode* head;
  PtrNode* tail;
  PtrNode* cursor;  // the node the next iteration step visits
  int32_t count;
};

struct CalendarDay {
  uint16_t year;
  uint8_t month;
  uint8_t day;
  int64_t time;     // StoreTime of the day
  int32_t trading;  // 1 when at least one stock has a bar on this day
};

struct DailyBar {
  CalendarDay* day;
  int32_t open;
  int32_t high;
  int32_t low;
  int32_t close;
  int32_t volume;
  int32_t adjusted;
  double change;  // % change of adjusted against the previous bar, or kNoChange
};

struct SplitEntry {
  CalendarDay* day;  // first trading day at the new share count
  double before;
  double after;
  int32_t applied;   // 1 once the indicator pass has adjusted for it
};

constexpr int kNameUnits = 64;

struct StockRecord {
  int32_t code;  // 0 marks a bad record
  char16_t name[kNameUnits];
  const char16_t* market;  // pooled string, never owned here
  DailyBar* bars;
  DailyBar* raw_bars;  // unadjusted copy, only for stocks with splits
  float* ma5;
  float* ma25;
  float* ma75;
  float* vma5;
  float* vma25;
  float* vma75;
  float* psy12;
  float* rsi14;
  DailyBar** aligned_bars;
  CalendarDay** aligned_days;
  int32_t bar_count;
  int32_t aligned_count;
  int32_t mean_body;
  PtrList splits;    // of SplitEntry*, owned through the list
  PtrList drawings;  // of chart drawing objects
};

// A day change with no previous day: the largest float, held as a double.
constexpr double kNoChange = 3.4028234663852886e38;
// A float indicator value without enough history.
constexpr float kNoValue = -1.0f;

static_assert(sizeof(void*) == 8, "candora's record layout is the 64-bit one");

static_assert(sizeof(PtrNode) == 24);
static_assert(offsetof(PtrList, head) == 0 && offsetof(PtrList, tail) == 8 &&
              offsetof(PtrList, cursor) == 16 && offsetof(PtrList, count) == 24);
static_assert(sizeof(PtrList) == 32);

static_assert(offsetof(CalendarDay, year) == 0 && offsetof(CalendarDay, month) == 2 &&
              offsetof(CalendarDay, day) == 3 && offsetof(CalendarDay, time) == 8 &&
              offsetof(CalendarDay, trading) == 16);
static_assert(sizeof(CalendarDay) == 24);

static_assert(offsetof(DailyBar, day) == 0 && offsetof(DailyBar, open) == 8 &&
              offsetof(DailyBar, high) == 12 && offsetof(DailyBar, low) == 16 &&
              offsetof(DailyBar, close) == 20 && offsetof(DailyBar, volume) == 24 &&
              offsetof(DailyBar, adjusted) == 28 && offsetof(DailyBar, change) == 32);
static_assert(sizeof(DailyBar) == 40);

static_assert(offsetof(SplitEntry, day) == 0 && offsetof(SplitEntry, before) == 8 &&
              offsetof(SplitEntry, after) == 16 && offsetof(SplitEntry, applied) == 24);
static_assert(sizeof(SplitEntry) == 32);

static_assert(offsetof(StockRecord, code) == 0 && offsetof(StockRecord, name) == 4 &&
              offsetof(StockRecord, market) == 136 && offsetof(StockRecord, bars) == 144 &&
              offsetof(StockRecord, raw_bars) == 152 && offsetof(StockRecord, ma5) == 160 &&
              offsetof(StockRecord, ma25) == 168 && offsetof(StockRecord, ma75) == 176 &&
              offsetof(StockRecord, vma5) == 184 && offsetof(StockRecord, vma25) == 192 &&
              offsetof(StockRecord, vma75) == 200 && offsetof(StockRecord, psy12) == 208 &&
              offsetof(StockRecord, rsi14) == 216 && offsetof(StockRecord, aligned_bars) == 224 &&
              offsetof(StockRecord, aligned_days) == 232 && offsetof(StockRecord, bar_count) == 240 &&
              offsetof(StockRecord, aligned_count) == 244 && offsetof(StockRecord, mean_body) == 248 &&
              offsetof(StockRecord, splits) == 256 && offsetof(StockRecord, drawings) == 288);
static_assert(sizeof(StockRecord) == 320);

}  // namespace candora
