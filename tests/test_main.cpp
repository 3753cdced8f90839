// Every test binary runs with its own throw-away data folder and with
// power actions turned into prints.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <unistd.h>

int main(int argc, char** argv) {
  char tmpl[] = "/tmp/candora-test-XXXXXX";
  const char* dir = mkdtemp(tmpl);
  if (dir) setenv("XDG_DATA_HOME", dir, 1);
  setenv("CANDORA_POWER_DRY_RUN", "1", 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Tests find the programs and plug-ins built beside them.
  if (!std::getenv("CANDORA_BIN_DIR")) {
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
      exe[n] = '\0';
      std::string dir(exe);
      setenv("CANDORA_BIN_DIR", dir.substr(0, dir.rfind('/')).c_str(), 1);
    }
  }
  ::testing::InitGoogleTest(&argc, argv);
  int rc = RUN_ALL_TESTS();
  if (dir) {
    std::string cmd = std::string("rm -rf '") + dir + "'";
    if (std::system(cmd.c_str()) != 0) rc = rc ? rc : 0;
  }
  return rc;
}
