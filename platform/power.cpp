/*
 * Powers off or suspends by spawning systemctl with the verb and waiting for it to exit.
 */
#include "platform/power.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

extern char** environ;

namespace candora {

int requestPower(PowerRequest what) {
  const char* verb = what == PowerRequest::kPowerOff ? "poweroff" : "suspend";
  if (std::getenv("CANDORA_POWER_DRY_RUN")) {
    std::fprintf(stderr, "power: %s\n", verb);
    std::fflush(stderr);
    return 0;
  }
  char arg0[] = "systemctl";
  char* argv[] = {arg0, const_cast<char*>(verb), nullptr};
  pid_t pid;
  // posix_spawnp searches PATH and passes this process's environment.
  if (posix_spawnp(&pid, "systemctl", nullptr, nullptr, argv, environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) < 0) return -1;
  // Only a normal exit with status 0 counts as success.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : -1;
}

}  // namespace candora
