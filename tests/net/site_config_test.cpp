/*
 * Checks loadSiteHosts, which reads the price, ranking and profile hosts from successive lines of
 * the site file. Any empty line or missing file falls back to kDefaultSiteHost, and the
 * CANDORA_*_HOST environment variables override single hosts. SetUp makes the folder under
 * XDG_DATA_HOME and clears those variables, so each test starts from the defaults.
 */
#include "net/site_config.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/data_folder.h"

namespace candora {
namespace {

class SiteConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = joinPath(std::getenv("XDG_DATA_HOME"), "site-config");
    ASSERT_TRUE(makeFolders(folder_));
    // Otherwise a variable set outside the test would override what the file says.
    for (const char* v : {"CANDORA_PRICE_HOST", "CANDORA_RANKING_HOST", "CANDORA_PROFILE_HOST"})
      unsetenv(v);
  }
  // Overwrites the site file with the text exactly as given, so tests control CRLF endings and
  // blank lines.
  void write(const std::string& text) {
    FILE* f = std::fopen(joinPath(folder_, kSiteFileName).c_str(), "w");
    ASSERT_TRUE(f);
    std::fputs(text.c_str(), f);
    std::fclose(f);
  }
  std::string folder_;
};

TEST_F(SiteConfigTest, DefaultsFileAndEnvironment) {
  SiteHosts h = loadSiteHosts(folder_);
  EXPECT_EQ(h.price, kDefaultSiteHost);
  EXPECT_EQ(h.profile, kDefaultSiteHost);

  // The trailing slash on the first host is dropped and CRLF endings are accepted. The blank
  // second line leaves ranking at its default.
  write("http://127.0.0.1:9001/\r\n\r\nhttp://127.0.0.1:9003\r\n");
  h = loadSiteHosts(folder_);
  EXPECT_EQ(h.price, "http://127.0.0.1:9001");
  EXPECT_EQ(h.ranking, kDefaultSiteHost);  // empty line
  EXPECT_EQ(h.profile, "http://127.0.0.1:9003");

  // The variable replaces only the ranking host; the price host from the file stays.
  setenv("CANDORA_RANKING_HOST", "http://127.0.0.1:9102", 1);
  h = loadSiteHosts(folder_);
  EXPECT_EQ(h.ranking, "http://127.0.0.1:9102");
  EXPECT_EQ(h.price, "http://127.0.0.1:9001");
  unsetenv("CANDORA_RANKING_HOST");
}

// The 2000-character first line is consumed whole, so the second line is still read as the ranking
// host.
TEST_F(SiteConfigTest, OverlongLineDoesNotSpillIntoTheNextHost) {
  write(std::string(2000, 'h') + "\nhttp://127.0.0.1:9002\n");
  const SiteHosts h = loadSiteHosts(folder_);
  EXPECT_EQ(h.ranking, "http://127.0.0.1:9002");
}

}  // namespace
}  // namespace candora
