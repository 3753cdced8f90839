// The chart drawings across the session's commands: a save writes them to
// draw.csv, clearing forgets them, and the next load from the data folder
// brings them back onto the same stocks.
#include <gtest/gtest.h>

#include <cstdlib>

#include "chart/drawing_file.h"
#include "chart/drawing_objects.h"
#include "common/recording_ui.h"
#include "net/sitesim_fixture.h"
#include "platform/data_folder.h"
#include "session/session.h"

namespace candora {
namespace {

std::vector<std::u16string> describeAll(const StockRecord* s) {
  std::vector<std::u16string> out;
  for (const PtrNode* n = s->drawings.head; n; n = n->next) out.push_back(static_cast<const DOT*>(n->data)->describe());
  return out;
}

TEST(SessionDrawingsTest, SaveThenReloadKeepsTheFigures) {
  testing::SiteSim sim;
  ASSERT_TRUE(sim.start({"--stocks", "3000", "--seed", "5"}));
  for (const char* v : {"CANDORA_PRICE_HOST", "CANDORA_RANKING_HOST", "CANDORA_PROFILE_HOST"})
    setenv(v, sim.url().c_str(), 1);
  testing::TempFolder data;
  testing::RecordingMessages messages;
  testing::RecordingProgress progress;
  SessionUi ui{&messages, &progress};
  // Codes close together, so that several of them are on the site.
  std::string codes;
  for (int c = 1301; c <= 1310; ++c) codes += std::to_string(c) + "\r\n";
  testing::writeFileBytes(data.file("codes.csv"), codes);
  Session s;
  openSession(&s, "/nonexistent", data.path(), 1781524800, &messages);
  LoadOptions o = s.options;
  o.source = SourceChoice::kInternet;
  o.stocks = StockChoice::kCodeFile;
  o.codeFile = data.file("codes.csv");
  o.first = makeStoreTime(2026, 6, 1);
  o.last = makeStoreTime(2026, 6, 30);
  o.statements = false;
  ASSERT_GE(runLoad(&s, o, ui), 2);

  StockRecord* a = &s.store.stocks[0];
  StockRecord* b = &s.store.stocks[1];
  const int32_t codeA = a->code, codeB = b->code;
  addDrawing(&s.store, b, new STR(2, 500, 0, 20, u"上値,抵抗"));
  addDrawing(&s.store, a, new LINE(1, 400, 0, 9, 450));
  addDrawing(&s.store, a, new CIRCLE(3, 100, 1, 6, 300));
  const std::vector<std::u16string> figuresA = describeAll(a), figuresB = describeAll(b);
  ASSERT_EQ(saveSession(&s, ui), 0);
  EXPECT_TRUE(fileExists(data.file(kDrawFile)));

  // Clearing the store takes the figures and the list of their stocks along.
  clearSession(&s, messages, false);
  EXPECT_EQ(drawn_stocks.count, 0);

  prepareLoadOptions(&s, true, messages);
  LoadOptions again = s.options;
  ASSERT_EQ(again.source, SourceChoice::kDataFolder);
  again.last = s.storedRange.last;  // nothing fetched
  again.stocks = StockChoice::kStored;
  again.statements = false;
  ASSERT_GE(runLoad(&s, again, ui), 2);
  const int ia = findStockByCode(&s.store, codeA), ib = findStockByCode(&s.store, codeB);
  ASSERT_GE(ia, 0);
  ASSERT_GE(ib, 0);
  EXPECT_EQ(describeAll(&s.store.stocks[ia]), figuresA);
  EXPECT_EQ(describeAll(&s.store.stocks[ib]), figuresB);
  // The file's order: the stock table's, not the order the figures were made in.
  ASSERT_EQ(drawn_stocks.count, 2);
  EXPECT_EQ(drawn_stocks.head->data, &s.store.stocks[std::min(ia, ib)]);
  EXPECT_EQ(s.store.unsaved, 0);  // read back, nothing to save

  clearSession(&s, messages, false);
  EXPECT_EQ(drawn_stocks.count, 0);
  shutdownPlugins(&s.plugins);
}

}  // namespace
}  // namespace candora
