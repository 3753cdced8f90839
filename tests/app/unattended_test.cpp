// The program run unattended ("/rs") as a scheduler runs it: offscreen, no
// person to answer, power actions only printed.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "common/recording_ui.h"
#include "net/sitesim_fixture.h"
#include "platform/data_folder.h"

namespace candora {
namespace {

struct ProgramRun {
  int status = -1;
  std::string err;
};

// Runs candora with one switch word and XDG_DATA_HOME at home; standard error
// is kept.
ProgramRun runProgram(const std::string& home, const std::string& site, const char* switches) {
  const std::string bin = testing::SiteSim::binary();
  const std::string program = bin.substr(0, bin.rfind('/')) + "/candora";
  const std::string cmd = "XDG_DATA_HOME='" + home + "' QT_QPA_PLATFORM=offscreen CANDORA_POWER_DRY_RUN=1 " +
                          "CANDORA_PRICE_HOST=" + site + " CANDORA_RANKING_HOST=" + site +
                          " CANDORA_PROFILE_HOST=" + site + " timeout 300 '" + program + "' " + switches +
                          " 2>&1 >/dev/null";
  ProgramRun r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) r.err += buf;
  const int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

TEST(UnattendedRun, LoadsSavesAndOnlyThenPowersOff) {
  testing::SiteSim sim;
  ASSERT_TRUE(sim.start({"--stocks", "60", "--seed", "5"}));
  testing::TempFolder home;
  const ProgramRun ok = runProgram(home.path(), sim.url(), "/rs");
  EXPECT_EQ(ok.status, 0) << ok.err;
  EXPECT_NE(ok.err.find("power: poweroff\n"), std::string::npos) << ok.err;
  const std::string folder = home.path() + "/velvasoft/candora/RC14";
  EXPECT_TRUE(fileExists(folder + "/len.csv"));
  EXPECT_TRUE(fileExists(folder + "/value.bin"));

  // A site that answers nothing: the message on standard error, status 1,
  // no power line and no store.
  sim.stop();
  testing::TempFolder fresh;
  const ProgramRun failed = runProgram(fresh.path(), "http://127.0.0.1:9", "/rs");
  EXPECT_EQ(failed.status, 1);
  EXPECT_NE(failed.err.find("読み込めませんでした"), std::string::npos) << failed.err;
  EXPECT_EQ(failed.err.find("power:"), std::string::npos) << failed.err;
  EXPECT_FALSE(fileExists(fresh.path() + "/velvasoft/candora/RC14/len.csv"));

  // Text without the leading slash sets no switch: the program would wait for
  // a person, so only the parse is checked (see the session's switch tests).
}

}  // namespace
}  // namespace candora
