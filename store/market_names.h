// The market-name pool: one owned string per distinct market name, alive for
// the whole process so that StockRecord::market pointers stay valid across
// loads. Interning is safe from several download workers at once.
#pragma once

#include <string_view>

namespace candora {

inline constexpr char16_t kEtfReit[] = u"ETF & REIT";

// The pooled copy of name; an empty name interns as "ETF & REIT". Never null.
const char16_t* internMarketName(std::u16string_view name);
int marketNameCount();
// The pooled name at position k in pool order (first interned first), or
// null past the end.
const char16_t* marketNameAt(int k);

}  // namespace candora
