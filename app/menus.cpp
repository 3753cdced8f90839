/*
 * Describes both menu bars as one flat table and builds Qt menus from it. Each entry's depth
 * places it under the most recent entry one level up, its id selects separator (-1), submenu (0)
 * or command, and chartOnly entries appear only in the chart child's menus. buildMenus walks the
 * table once, keeping the latest menu opened at each depth, and reports the favourites and window
 * menus through its out-parameters.
 */
#include "app/menus.h"

#include "app/command_ids.h"

namespace candora::app {

const std::vector<MenuEntry>& menuTable() {
  static const std::vector<MenuEntry> table = {
      {0, 0, "ファイル(&F)", false},
      {1, 201, "読み込み(&O)\tCtrl+O", false},
      {1, 204, "全銘柄保存(&S)\tCtrl+S", false},
      {1, 0, "エクスポート(&E)...", false},
      {2, 206, "全銘柄保存(&S)", false},
      {2, 220, "開始日指定全銘柄保存(&D)", false},
      {2, 207, "表示銘柄保存(&1)", false},
      {2, 217, "全銘柄を銘柄別にファイルへ保存(&A)", false},
      {2, 814, "メタファイル出力(&M)", true},
      {1, 0, "保存形式(&T)", false},
      {2, 218, "バイナリ形式(&B", false},
      {2, 222, "CSV形式(&C)", false},
      {1, 210, "一時ファイルの削除(&C)", false},
      {1, 215, "印刷(&P)...", true},
      {1, -1, "", false},
      {1, 208, "終了(&Q)", false},
      {0, 0, "編集(&E)", false},
      {1, 250, "コピー(&C)\tCtrl+C", false},
      {1, 251, "すべて選択(&A)\tCtrl+A", false},
      {0, 0, "表示(&V)", false},
      {1, 300, "株価コード(&C)...", false},
      {1, 301, "株名称(&N)...", false},
      {1, 302, "表示日の変更(&D)...", false},
      {1, -1, "", false},
      {1, 326, "連結決算(&1)", false},
      {1, 327, "連結決算詳細(&2)", false},
      {1, 324, "株価分割併合情報(&S)", false},
      {1, -1, "", false},
      {1, 305, "全銘柄一覧表示(&L)", false},
      {1, 303, "チャート表示(&R)", false},
      {1, 306, "時系列(&Z)", false},
      {1, 0, "チャート表示詳細(&O)", true},
      {2, 311, "出来高(&V)", true},
      {2, 312, "指標1(&1)", true},
      {2, 313, "指標2(&2)", true},
      {2, 323, "凡例(&E)", true},
      {2, 0, "分割比率(&P)", true},
      {3, 315, "1:1:1:1(&1)", true},
      {3, 316, "3:2:1:1(&3)", true},
      {3, 317, "2:1:1:1(&2)", true},
      {2, 314, "詳細設定(&O)...", true},
      {1, 0, "YAHOO!(&Y)", false},
      {2, 320, "詳細情報(&S)", false},
      {2, 321, "企業情報(&K)", false},
      {2, 322, "多機能チャート(&T)", false},
      {1, -1, "", false},
      {1, 325, "全シミュレーション抽出結果表示(&A)", false},
      {0, 0, "お気に入り(&A)", false},
      {1, 400, "お気に入りに追加(&A)", false},
      {1, 401, "お気に入りの整理(&O)...", false},
      {1, -1, "", false},
      {0, 0, "ツール(&T)", false},
      {1, 500, "絞り込み条件(&C)...", false},
      {1, 501, "絞り込み実行(&E)", false},
      {1, -1, "", false},
      {1, 502, "シミュレート条件設定(&S)...", false},
      {1, 503, "選択銘柄シミュレート実行(&T)", false},
      {1, 506, "全銘柄シミュレート実行(&A)", false},
      {1, -1, "", false},
      {1, 221, "拡張指標選択(&1)", false},
      {0, 0, "ウィンドウ(&W)", false},
      {1, 600, "重ねて表示(&C)", false},
      {1, 601, "並べて表示(&T)", false},
      {1, 603, "アイコンの整列(&A)", false},
      {0, 0, "作図(&D)", true},
      {1, 800, "線分(&L)", true},
      {1, 801, "長方形(&G)", true},
      {1, 802, "円(&C)", true},
      {1, 803, "文字(&X)", true},
      {1, -1, "", true},
      {1, 810, "再描画(&R)", true},
      {1, 811, "削除(&D)", true},
      {1, 813, "作図銘柄一覧(&1)", true},
      {0, 0, "ヘルプ(&H)", false},
      {1, 700, "ヘルプ(&H)", false},
      {1, 702, "オンライン情報(&W)", false},
      {1, 701, "バージョン情報(&A)", false},
  };
  return table;
}

// Only these keys are listed here; the text after a tab in a menu entry is just the shortcut shown
// beside it. Ctrl+N has no menu entry.
const std::vector<Accelerator>& acceleratorTable() {
  static const std::vector<Accelerator> table = {
      {"Ctrl+N", kCmdClear}, {"Ctrl+O", kCmdLoad},      {"Ctrl+S", kCmdSave},
      {"Ctrl+C", kCmdCopy},  {"Ctrl+A", kCmdSelectAll},
  };
  return table;
}

const std::vector<int>& dataCommands() {
  // Holds only command ids, never -1 or 0. Load (201) and exit (208) are not in it.
  static const std::vector<int> ids = {204, 206, 220, 207, 217, 250, 251, 300, 301, 302, 326, 327,
                                       324, 305, 306, 320, 321, 322, 325, 400, 401, 500, 501, 502,
                                       503, 506, 814, 800, 801, 802, 803, 810, 811, 813};
  return ids;
}

QList<QMenu*> buildMenus(bool chartMenu, QWidget* parent, QMenu** favorites, QMenu** windows) {
  QList<QMenu*> tops;
  QMenu* levels[4] = {nullptr, nullptr, nullptr, nullptr};
  for (const MenuEntry& e : menuTable()) {
    // Skipping is safe for chart-only submenus such as the chart detail one, because every entry
    // beneath them is chart-only too.
    if (e.chartOnly && !chartMenu) continue;
    const QString text = QString::fromUtf8(e.text);
    if (e.depth == 0) {
      levels[0] = new QMenu(text, parent);
      levels[0]->setObjectName(text);
      tops.push_back(levels[0]);
      // Matched by text, so renaming either menu's entry in the table leaves the out-parameter
      // unset. Neither is chart-only, so both builds set them.
      if (text == QStringLiteral("お気に入り(&A)")) *favorites = levels[0];
      if (text == QStringLiteral("ウィンドウ(&W)")) *windows = levels[0];
      continue;
    }
    // levels[depth - 1] is whichever menu was opened most recently one level up; an entry deeper
    // than any open menu would find null here.
    QMenu* owner = levels[e.depth - 1];
    if (e.id == -1) {
      owner->addSeparator();
    } else if (e.id == 0) {
      levels[e.depth] = owner->addMenu(text);
    } else {
      QAction* a = owner->addAction(text);
      // The command id rides on the action's data, which is how a triggered action is tied back to
      // its command.
      a->setData(e.id);
    }
  }
  return tops;
}

}  // namespace candora::app
