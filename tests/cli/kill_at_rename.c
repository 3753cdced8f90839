/* Preloaded into a process under test: kills it with SIGKILL just before its
   Nth rename (CANDORA_KILL_AT_RENAME=N, counting from 1), the way a crash or
   a power cut would stop it, so that tests can stop a real save between any
   two of its renames. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdlib.h>

static int g_renames = 0;

int rename(const char* from, const char* to) {
  static int (*real)(const char*, const char*) = 0;
  if (!real) real = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
  const char* at = getenv("CANDORA_KILL_AT_RENAME");
  if (at && ++g_renames == atoi(at)) raise(SIGKILL);
  return real(from, to);
}
