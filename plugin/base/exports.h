// The five exports every plug-in library makes, around one object held in a
// static slot. Include once, in the plug-in's exports file, after defining
// its class. A build with NAMI_NO_VERSION_CHK leaves the check out (the
// "proxyline" library is built that way to prove the host refuses it).
#pragma once

#include <new>

#include "plugin/base/nami_base.h"

#define NAMI_EXPORT extern "C" __attribute__((visibility("default")))

#ifndef NAMI_NO_VERSION_CHK
#define NAMI_VERSION_CHK_EXPORT                                                  \
  NAMI_EXPORT int32_t nami_index_version_chk(const int32_t* record) {           \
    return candora::compatFits(record) ? 1 : 0;                                 \
  }
#else
#define NAMI_VERSION_CHK_EXPORT
#endif

// TYPE is the plug-in's NamiBase-derived class, constructible from the set count.
#define NAMI_DEFINE_EXPORTS(TYPE, V0, V1, V2, V3)                                \
  namespace {                                                                   \
  candora::NAMI_INDEX* g_slot = nullptr;                                        \
  }                                                                             \
  NAMI_EXPORT const unsigned nami_index_file_version[4] = {V0, V1, V2, V3};     \
  NAMI_VERSION_CHK_EXPORT                                                       \
  NAMI_EXPORT candora::NAMI_INDEX** nami_index_alloc(int32_t* count, const char16_t*, \
                                                     int32_t sets) {           \
    if (!g_slot) {                                                              \
      /* Out of memory leaves the slot null; the host must not call it. */     \
      try {                                                                     \
        g_slot = new TYPE(sets);                                                \
      } catch (...) {                                                           \
        g_slot = nullptr;                                                       \
      }                                                                         \
    }                                                                           \
    if (count) *count = 1;                                                      \
    return &g_slot;                                                             \
  }                                                                             \
  NAMI_EXPORT int32_t nami_index_opt_read(const char16_t* dataFolder, int32_t) { \
    return g_slot ? static_cast<TYPE*>(g_slot)->readOptions(dataFolder) : 0;    \
  }                                                                             \
  NAMI_EXPORT void nami_index_opt_write(const char16_t* dataFolder, int32_t) {  \
    if (g_slot) static_cast<TYPE*>(g_slot)->writeOptions(dataFolder);           \
  }                                                                             \
  NAMI_EXPORT void nami_index_free(const char16_t*) {                           \
    delete g_slot;                                                              \
    g_slot = nullptr;                                                           \
  }
