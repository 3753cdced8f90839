/*
 * Checks how the host merges condition lines from several active plug-ins: whether a set is in
 * use, whether a stock passes, the begin notice and the table columns. The fixture registers two
 * fakes with two lines and one line over a store of two blank stocks.
 */
#include "plugin/host/plugin_conditions.h"

#include <gtest/gtest.h>

#include "common/fake_plugin.h"
#include "plugin/plugin_fixture.h"

namespace candora {
namespace {

using testing::FakeConditionPlugin;

class PluginConditions : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::addActivePlugin(&host, &first);
    testing::addActivePlugin(&host, &second);
    store.stocks = stocks;
    store.stockCount = 2;
  }
  void TearDown() override { testing::dropPlugins(&host); }

  FakeConditionPlugin first{2}, second{1};
  PluginHost host;
  StockRecord stocks[2] = {};
  PriceStore store{};
};

TEST_F(PluginConditions, AnyEnabledLineMakesTheSetUseThem) {
  EXPECT_FALSE(pluginSetEnabled(&host, 3));
  second.set(3, 0, 1, 1);
  EXPECT_TRUE(pluginSetEnabled(&host, 3));
  EXPECT_FALSE(pluginSetEnabled(&host, 4));
  EXPECT_FALSE(pluginSetEnabled(nullptr, 3));
}

TEST_F(PluginConditions, EveryActiveLineMustPassAndTheFirstFailureStops) {
  // With every line off the stock passes, yet all three lines are still asked.
  EXPECT_EQ(pluginConditionsPass(&host, &store, 1, 0, 7), 1);  // all off: pass
  EXPECT_EQ(first.tests.load() + second.tests.load(), 3);
  first.set(0, 1, 1, 0);
  second.set(0, 0, 1, 1);
  second.tests = 0;
  // first fails here, so the pass returns 0 before second, registered later, is consulted.
  EXPECT_EQ(pluginConditionsPass(&host, &store, 1, 0, 7), 0);
  EXPECT_EQ(second.tests.load(), 0);  // not asked after the failure
  EXPECT_EQ(first.lastDay, 7);
  EXPECT_EQ(pluginConditionsPass(&host, &store, 2, 0, 7), 0);  // no such stock
  PluginHost none;
  EXPECT_EQ(pluginConditionsPass(&none, &store, 1, 0, 7), 1);
  pluginConditionBegin(&host, &store, 0, 0);
  EXPECT_EQ(first.begins.load(), 1);
  EXPECT_EQ(second.begins.load(), 1);
}

TEST_F(PluginConditions, RowsOfThePluginsBecomeColumnsOfTheTable) {
  first.set(2, 1, 1, 1);
  testing::RecordingList table;
  // Starting at column 18 for set 2, first's two lines fill columns 18 and 19 and second's one
  // line fills 20; column 21 stays untouched.
  fillPluginConditionColumns(&host, &table, 18, 2);
  EXPECT_EQ(table.cell(0, 18), u"無効");
  EXPECT_EQ(table.cell(0, 19), u"有効");
  EXPECT_EQ(table.cell(3, 19), u"2.00");
  EXPECT_EQ(table.cell(0, 20), u"無効");
  EXPECT_EQ(table.cell(1, 20), u"");  // left empty by the plug-in
  EXPECT_EQ(table.cell(0, 21), u"<unset>");
}

}  // namespace
}  // namespace candora
