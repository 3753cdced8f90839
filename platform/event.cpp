/*
 * Clamps the standard library's hardware thread count into 1 to 64.
 */
#include "platform/event.h"

#include <thread>

namespace candora {

int processorCount() {
  unsigned n = std::thread::hardware_concurrency();
  if (n == 0) n = 1;
  if (n > 64) n = 64;
  return static_cast<int>(n);
}

}  // namespace candora
