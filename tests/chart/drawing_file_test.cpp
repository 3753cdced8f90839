// draw.csv: a round trip of every kind, texts with commas and quotes, the
// shift of x when a stock's first bar moved, and lines that cannot be read.
#include "chart/drawing_file.h"

#include <gtest/gtest.h>

#include "chart/chart_fixture.h"
#include "chart/drawing_objects.h"
#include "common/recording_ui.h"

namespace candora {
namespace {

using testing::TempFolder;

std::vector<std::u16string> describeAll(const StockRecord* s) {
  std::vector<std::u16string> out;
  for (const PtrNode* n = s->drawings.head; n; n = n->next) out.push_back(static_cast<const DOT*>(n->data)->describe());
  return out;
}

std::vector<int> panes(const StockRecord* s) {
  std::vector<int> out;
  for (const PtrNode* n = s->drawings.head; n; n = n->next) out.push_back(static_cast<const DOT*>(n->data)->pane);
  return out;
}

// Two stocks trading from 2005/1/4, the second with no figures.
struct Market {
  Market() : market({2005, 1, 3}, {2005, 2, 28}) {
    a = market.add(1301, 1, {}, {2005, 1, 4});
    b = market.add(7203, 2, {}, {2005, 1, 4});
    market.finish();
  }
  testing::ChartMarket market;
  StockRecord* a;
  StockRecord* b;
};

TEST(DrawingFile, RoundTripKeepsEveryFigureInOrder) {
  TempFolder dir;
  Market m;
  ASSERT_TRUE(m.market.ok());
  PriceStore* st = &m.market.store;
  addDrawing(st, m.b, new LINE(3, 1200, 0, 9, 1300));
  addDrawing(st, m.b, new BOX(1, 2, 1, 3, 4));
  addDrawing(st, m.b, new CIRCLE(5, 6, 2, 7, 8));
  addDrawing(st, m.b, new STR(4, 1250, 3, 20, u"高値,安値"));
  addDrawing(st, m.b, new DOT(2, 1100, 0));
  const std::vector<std::u16string> before = describeAll(m.b);
  std::u16string why;
  ASSERT_TRUE(writeDrawFile(st, dir.path(), &why));
  // The header: code, count and the first bar's date; CR LF line ends.
  const std::string bytes = testing::readFileBytes(dir.file(kDrawFile));
  EXPECT_EQ(bytes.substr(0, bytes.find('\n') + 1), "7203,5,2005/1/4\r\n");
  EXPECT_NE(bytes.find("S,4,1250,20,\""), std::string::npos);

  clearDrawings(st);
  ASSERT_EQ(m.b->drawings.count, 0);
  const DrawReadResult r = readDrawFile(st, dir.path());
  EXPECT_TRUE(r.opened);
  EXPECT_EQ(r.objects, 5);
  EXPECT_EQ(r.skipped, 0);
  EXPECT_EQ(describeAll(m.b), before);
  EXPECT_EQ(panes(m.b), (std::vector<int>{0, 1, 2, 3, 0}));
  EXPECT_EQ(m.a->drawings.count, 0);
  ASSERT_EQ(drawn_stocks.count, 1);
  EXPECT_EQ(drawn_stocks.head->data, m.b);
  // Written again, the file is the same.
  EXPECT_EQ(drawFileText(st), bytes);
}

TEST(DrawingFile, TextIsCutAtADoubleQuote) {
  TempFolder dir;
  Market m;
  ASSERT_TRUE(m.market.ok());
  addDrawing(&m.market.store, m.a, new STR(1, 2, 0, 20, u"買い\"時"));
  ASSERT_TRUE(writeDrawFile(&m.market.store, dir.path(), nullptr));
  clearDrawings(&m.market.store);
  readDrawFile(&m.market.store, dir.path());
  ASSERT_EQ(m.a->drawings.count, 1);
  const auto* s = static_cast<const STR*>(m.a->drawings.head->data);
  EXPECT_EQ(s->text(), u"買い");
  EXPECT_EQ(s->pane, 0);  // the fields after the text are still read
}

TEST(DrawingFile, SplitterKeepsQuotedCommasAndEscapedQuotes) {
  EXPECT_EQ(splitDrawFields(u"S,1,\"a,b\",2"), (std::vector<std::u16string>{u"S", u"1", u"a,b", u"2"}));
  EXPECT_EQ(splitDrawFields(u"S,\"a\\\"b\",3"), (std::vector<std::u16string>{u"S", u"a\"b", u"3"}));
  EXPECT_EQ(splitDrawFields(u"x,,"), (std::vector<std::u16string>{u"x", u"", u""}));
  EXPECT_EQ(splitDrawFields(u"1,2,3,4,5,6,7,8,9,10,11,12").size(), static_cast<size_t>(kDrawFields));
}

TEST(DrawingFile, XMovesWithTheStocksFirstBar) {
  TempFolder dir;
  // Saved when the stock began on 2005/1/4; it now begins on 2005/1/11.
  testing::writeFileBytes(dir.file(kDrawFile),
                          "1301,2,2005/1/4\r\nL,0,100,5,200,0\r\nS,3,150,20,\"t\",0\r\n");
  testing::ChartMarket market({2005, 1, 3}, {2005, 2, 28});
  ASSERT_TRUE(market.ok());
  StockRecord* s = market.add(1301, 1, {}, {2005, 1, 11});
  market.finish();
  const DrawReadResult r = readDrawFile(&market.store, dir.path());
  EXPECT_EQ(r.objects, 2);
  EXPECT_EQ(describeAll(s), (std::vector<std::u16string>{u"line 7,100,12,200", u"STR 10,150,20,t"}));
}

TEST(DrawingFile, UnreadableLinesAreSkippedNotGuessed) {
  TempFolder dir;
  const std::string longText(400, 'x');
  testing::writeFileBytes(dir.file(kDrawFile),
                          "9999,1,2005/1/4\r\n"              // not in the table: its lines are ignored
                          "L,1,2,3,4,0\r\n"
                          "1301,9,2005/13/40\r\n"            // no such date: ignored too
                          "L,1,2,3,4,0\r\n"
                          "1301,9,2005/1/4\r\n"
                          "L,1,2,3,4,0\r\n"                  // taken
                          "L,1,x,3,4,0\r\n"                  // not a number
                          "B,1,2,3,4,7\r\n"                  // no such pane
                          "C,1,2,3\r\n"                      // fields missing
                          "L,2147483647,2,3,4,0\r\n"         // fine here, but see the shift below
                          "S,1,2,20,\"" + longText + "\",0\r\n"  // cut at 255 bytes: no pane left
                          "Q,1,2,3,4,0\r\n"                  // unknown kind: ignored
                          "\r\n"
                          "B,5,6,7,8,1\r\n");                // taken
  testing::ChartMarket market({2005, 1, 3}, {2005, 2, 28});
  ASSERT_TRUE(market.ok());
  StockRecord* s = market.add(1301, 1, {}, {2005, 1, 4});
  market.finish();
  const DrawReadResult r = readDrawFile(&market.store, dir.path());
  EXPECT_EQ(r.objects, 3);
  EXPECT_EQ(r.skipped, 4);
  EXPECT_EQ(describeAll(s), (std::vector<std::u16string>{u"line 1,2,3,4", u"line 2147483647,2,3,4", u"box 5,6,7,8"}));

  // A shift that would leave the int range skips the line.
  clearDrawings(&market.store);
  testing::writeFileBytes(dir.file(kDrawFile), "1301,1,2004/12/28\r\nL,2147483647,2,3,4,0\r\nL,1,2,3,4,0\r\n");
  const DrawReadResult shifted = readDrawFile(&market.store, dir.path());
  EXPECT_EQ(shifted.skipped, 1);
  EXPECT_EQ(describeAll(s), (std::vector<std::u16string>{u"line 8,2,10,4"}));
}

TEST(DrawingFile, NoFileMeansNoFigures) {
  TempFolder dir;
  Market m;
  ASSERT_TRUE(m.market.ok());
  const DrawReadResult r = readDrawFile(&m.market.store, dir.path() + "/absent");
  EXPECT_FALSE(r.opened);
  EXPECT_EQ(drawn_stocks.count, 0);
  // A store without figures still writes the file, so deletions are kept.
  std::u16string why;
  ASSERT_TRUE(writeDrawFile(&m.market.store, dir.path(), &why));
  EXPECT_EQ(testing::readFileBytes(dir.file(kDrawFile)), "");
  EXPECT_FALSE(writeDrawFile(&m.market.store, dir.path() + "/absent", &why));
  EXPECT_FALSE(why.empty());
}

}  // namespace
}  // namespace candora
