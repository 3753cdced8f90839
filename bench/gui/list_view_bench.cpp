// The all-stocks list window's model and view on a full market (5,500 rows,
// 18 built-in and 7 plug-in columns) against a bare QTableView over the same
// number of plain string cells: filling (model reset, layout and the first
// painting of the visible rows) and sorting by a price, a name and a plug-in
// column (the bare view sorts through a QSortFilterProxyModel).
#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QPixmap>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <thread>
#include <vector>

#include "app/list_model.h"
#include "bench/list_market.h"
#include "bench/ratio_reporter.h"
#include "lists/list_rows.h"
#include "lists/list_sort.h"

namespace candora::bench {
namespace {

// What a view shows on screen: layout plus the painting of the visible rows.
void show(QTableView* view) {
  QPixmap target(view->size());
  view->render(&target);
}

QTableView* newView(QAbstractItemModel* model) {
  auto* view = new QTableView;
  view->setModel(model);
  view->resize(1200, 700);
  view->setSortingEnabled(false);
  return view;
}

// Plain strings, already made: the least a table model can do.
class StringModel final : public QAbstractTableModel {
 public:
  int rowCount(const QModelIndex& = {}) const override { return static_cast<int>(cells_.size()); }
  int columnCount(const QModelIndex& = {}) const override { return columns_; }
  QVariant data(const QModelIndex& i, int role) const override {
    if (role != Qt::DisplayRole) return {};
    return cells_[static_cast<size_t>(i.row())][static_cast<size_t>(i.column())];
  }
  void reset(std::vector<std::vector<QString>> cells, int columns) {
    beginResetModel();
    cells_ = std::move(cells);
    columns_ = columns;
    endResetModel();
  }

 private:
  std::vector<std::vector<QString>> cells_;
  int columns_ = 0;
};

std::vector<std::vector<QString>> plainCells(const ListTable& t) {
  std::vector<std::vector<QString>> cells(static_cast<size_t>(t.rowCount()));
  for (int r = 0; r < t.rowCount(); ++r)
    for (int c = 0; c < t.columnCount(); ++c) cells[static_cast<size_t>(r)].push_back(app::toQString16(t.cell(r, c)));
  return cells;
}

void BM_BareFill(benchmark::State& state) {
  ListTable t;
  fill(&t, market());
  const std::vector<std::vector<QString>> cells = plainCells(t);
  StringModel model;
  QTableView* view = newView(&model);
  for (auto _ : state) {
    model.reset(cells, t.columnCount());  // the copy is the bare model's fill
    show(view);
  }
  delete view;
}

void BM_ListFill(benchmark::State& state) {
  const ListMarket& m = market();
  ListTable t;
  app::ListModel model(&t);
  QTableView* view = newView(&model);
  for (auto _ : state) {
    model.refill([&] { fill(&t, m); });
    show(view);
  }
  state.counters["rows"] = t.rowCount();
  state.counters["columns"] = t.columnCount();
  delete view;
}

template <int Column>
void BM_BareSort(benchmark::State& state) {
  ListTable t;
  fill(&t, market());
  StringModel model;
  model.reset(plainCells(t), t.columnCount());
  QSortFilterProxyModel proxy;
  proxy.setSourceModel(&model);
  QTableView* view = newView(&proxy);
  bool up = true;
  for (auto _ : state) {
    proxy.sort(Column, up ? Qt::AscendingOrder : Qt::DescendingOrder);
    up = !up;
    show(view);
  }
  delete view;
}

template <int Column>
void BM_ListSort(benchmark::State& state) {
  ListMarket& m = market();
  ListTable t;
  app::ListModel model(&t);
  model.refill([&] { fill(&t, m); });
  QTableView* view = newView(&model);
  SortState sort;
  resetSortState(&sort, t);
  for (auto _ : state) {
    // Each click flips the direction, so every sort reorders every row.
    model.reorder([&] { sortByColumn(&t, kListAll, Column, &sort, &m.plugins.host); });
    show(view);
  }
  delete view;
}

BENCHMARK(BM_BareFill)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ListFill)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareSort<3>)->Name("BM_BareSortPrice")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ListSort<3>)->Name("BM_ListSortPrice")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareSort<1>)->Name("BM_BareSortName")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ListSort<1>)->Name("BM_ListSortName")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareSort<18>)->Name("BM_BareSortPlugin")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ListSort<18>)->Name("BM_ListSortPlugin")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace candora::bench

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  candora::bench::RatioReporter reporter({
      {"BM_ListFill/real_time", "BM_BareFill/real_time"},
      {"BM_ListSortPrice/real_time", "BM_BareSortPrice/real_time"},
      {"BM_ListSortName/real_time", "BM_BareSortName/real_time"},
      {"BM_ListSortPlugin/real_time", "BM_BareSortPlugin/real_time"},
  });
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
