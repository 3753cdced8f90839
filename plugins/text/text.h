// The text plug-in: a free text per stock from a CSV file of the user's
// choice, shown as a list column and screened by a list condition; its chart
// line repeats the day-on-day change of ma5 in indicator pane 2.
#pragma once

#include <string>
#include <vector>

#include "plugin/base/day_value_plugin.h"
#include "plugins/text/str_list.h"
#include "plugins/text/text_pool.h"

namespace candora {

constexpr int kSourcePathChars = 260;

class STR_INDEX final : public DayValuePlugin {
 public:
  explicit STR_INDEX(int32_t sets);

  // Both read the text source into the stock texts.
  int32_t read_data(const char16_t* dataFolder, StockRecord* stocks, int32_t stockCount,
                    int32_t fullMarket, int32_t* out) override;
  int32_t on_condition_begin(int32_t set, StockRecord* stocks, int32_t stockCount, int32_t day) override;
  // One null text per stock.
  bool alloc_results(int32_t stockCount, int32_t daysPerStock, int32_t sets) override;
  void free_results() override;
  int32_t fill_row(const StockRecord* stocks, NamiListView* list, int32_t item, int32_t first,
                   int32_t stockIndex, int32_t day) override;
  int32_t edit_condition(const StockRecord* stock, NamiDialogHost* owner, int32_t set,
                         int32_t line) override;
  void fill_condition_row(NamiListView* list, int32_t item, int32_t set, int32_t line) override;
  int32_t condition_enabled(int32_t set, int32_t line) override;
  int32_t test_condition(const StockRecord* stock, int32_t set, int32_t stockIndex, int32_t day,
                         int32_t line) override;
  const char16_t* option_text() override { return sourcePath_.c_str(); }
  void edit_options(NamiDialogHost* owner) override;

  bool dayValue(const StockRecord* stock, int32_t day, int32_t line, double* value) const override;

  // The settings files: cond.csv and lvw.csv in the plug-in's own formats,
  // chat_opt.csv as every plug-in writes it.
  int32_t readOptions(const char16_t* dataFolder);
  void writeOptions(const char16_t* dataFolder);

  // Reads the source into the texts of stocks[0 .. stockCount).
  void readSource(const StockRecord* stocks, int32_t stockCount);
  const std::u16string* stockText(int32_t stockIndex) const;
  StrListRecord* listCondition(int32_t set);
  const TextPool& pool() const { return pool_; }
  const std::u16string& sourcePath() const { return sourcePath_; }
  void setSourcePath(const std::u16string& path) { sourcePath_ = path.substr(0, kSourcePathChars); }

 private:
  TextPool pool_;
  std::vector<int32_t> stockTexts_;   // pool index per stock, -1 = none
  std::vector<StrListRecord> lists_;  // one per set
  std::u16string sourcePath_;
};

}  // namespace candora
