// The finance site's daily market rankings: the kinds and markets a user can
// pick, the page URL, and the scan that collects the stock codes of one
// ranking page in page order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace candora {

struct HttpClient;
struct PageReader;
class Messages;

struct RankingChoice {
  const char16_t* name;  // as the drop-down list shows it
  const char* query;     // the URL fragment that selects it
};

constexpr int kRankingKindCount = 21;
constexpr int kRankingMarketCount = 18;
extern const RankingChoice kRankingKinds[kRankingKindCount];
extern const RankingChoice kRankingMarkets[kRankingMarketCount];

// The market index appended to every ranking's list.
constexpr int32_t kRankingIndexCode = 998407;
// A ranking list holds at most this many codes, so that with the index code
// and the terminator it stays within the 5500 entries of a code file.
constexpr int kRankingMaxCodes = 5498;

// host + "/ranking/search?b=1&<kind>&<market>&ca=1&tm=day&". Empty when a
// choice is out of range or the URL would not fit its 256-unit buffer.
std::string rankingUrl(const std::string& host, int kind, int market);

// The code of a token: from its second '=' on, the first position whose text
// reads as a positive decimal integer; a third '=' ends the search. 0 when
// none.
int32_t rankingCodeOfToken(std::u16string_view token);

// Scans an open page, appending codes (zero-terminated afterwards). Returns
// the number collected.
int parseRanking(PageReader* reader, std::vector<int32_t>* codes);

// Fetches url on client (the program-wide one, agent "riz123"). The number
// of codes collected, or -1 when the URL cannot be opened; codes is then the
// list terminated by 0.
int fetchRanking(HttpClient* client, const char* url, std::vector<int32_t>* codes);

// What a load does with a ranking: fetch it; with no code, show
// "読み込めませんでした。インターネットに..." (エラー) and return 0; otherwise
// append 998407, terminate the list and return the expected count (codes + 1).
int rankingCodeList(HttpClient* client, const std::string& host, int kind, int market,
                    std::vector<int32_t>* codes, Messages* messages);

}  // namespace candora
