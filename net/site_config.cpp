/*
 * Resolves the three base URLs for price, ranking and profile pages. loadSiteHosts reads up to
 * three lines of the site file in the data folder, in that order, trimming each. override then
 * lets an environment variable replace each one and falls back to the default host for any that
 * are still empty.
 */
#include "net/site_config.h"

#include <cstdio>
#include <cstdlib>

#include "platform/data_folder.h"

namespace candora {
namespace {

std::string trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ' ||
                        s.back() == '\t' || s.back() == '/'))
    s.pop_back();
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  return s.substr(i);
}

void override(std::string* host, const char* variable) {
  const char* v = std::getenv(variable);
  // An unset or empty variable keeps the file's value. A value that trims to nothing, like an
  // empty line, ends up as the default.
  if (v && *v) *host = trimmed(v);
  if (host->empty()) *host = kDefaultSiteHost;
}

}  // namespace

SiteHosts loadSiteHosts(const std::string& dataFolder) {
  SiteHosts h;
  std::string* lines[3] = {&h.price, &h.ranking, &h.profile};
  if (!dataFolder.empty()) {
    if (FILE* f = std::fopen(joinPath(dataFolder, kSiteFileName).c_str(), "r")) {
      char buf[512];
      // An overlong line is cut at the buffer; its tail is skipped, not read
      // as the next host.
      for (int i = 0; i < 3 && std::fgets(buf, sizeof buf, f);) {
        std::string line = buf;
        bool whole = !line.empty() && line.back() == '\n';
        // Reads and discards continuation chunks until a newline or end of file, so the next loop
        // turn starts on a fresh line.
        while (!whole && std::fgets(buf, sizeof buf, f)) {
          std::string tail = buf;
          whole = !tail.empty() && tail.back() == '\n';
        }
        *lines[i++] = trimmed(line);
      }
      std::fclose(f);
    }
  }
  override(&h.price, "CANDORA_PRICE_HOST");
  override(&h.ranking, "CANDORA_RANKING_HOST");
  override(&h.profile, "CANDORA_PROFILE_HOST");
  return h;
}

}  // namespace candora
