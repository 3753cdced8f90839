/*
 * Interns market names into a process-wide list guarded by one mutex, so each distinct name has a
 * single string whose pointer lookups in any thread can share. Lookup walks the list linearly and
 * the names are never freed.
 */
#include "store/market_names.h"

#include <cstring>
#include <mutex>
#include <string>

#include "store/ptr_list.h"

namespace candora {
namespace {

std::mutex g_poolMutex;
PtrList g_pool = {};  // of std::u16string*, never freed

}  // namespace

const char16_t* internMarketName(std::u16string_view name) {
  // An empty name maps to the shared ETF & REIT literal.
  if (name.empty()) name = kEtfReit;
  std::lock_guard<std::mutex> lock(g_poolMutex);
  for (PtrNode* n = g_pool.head; n; n = n->next) {
    auto* s = static_cast<std::u16string*>(n->data);
    if (*s == name) return s->c_str();
  }
  auto* owned = new std::u16string(name);
  // If the append fails, the literal is returned instead, so the result is still never null.
  if (!ptrListAppend(&g_pool, owned)) {
    delete owned;
    return kEtfReit;
  }
  return owned->c_str();
}

int marketNameCount() {
  std::lock_guard<std::mutex> lock(g_poolMutex);
  return g_pool.count;
}

const char16_t* marketNameAt(int k) {
  std::lock_guard<std::mutex> lock(g_poolMutex);
  int i = 0;
  for (PtrNode* n = g_pool.head; n; n = n->next, ++i)
    if (i == k) return static_cast<std::u16string*>(n->data)->c_str();
  return nullptr;
}

}  // namespace candora
