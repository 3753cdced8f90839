// Where the finance site's three page kinds are fetched from: base URLs
// ("http://host:port") from site.csv in the data folder, one per line
// (price history, ranking, company profile), each overridden by its
// environment variable. A missing file or empty line means the simulator's
// default address.
#pragma once

#include <string>

namespace candora {

inline constexpr char kDefaultSiteHost[] = "http://127.0.0.1:8780";
inline constexpr char kSiteFileName[] = "site.csv";

struct SiteHosts {
  std::string price;
  std::string ranking;
  std::string profile;
};

// Never fails; trailing "/" and blanks are trimmed so paths can be appended.
SiteHosts loadSiteHosts(const std::string& dataFolder);

}  // namespace candora
