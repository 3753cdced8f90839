// The frame's two menus ("IDM_MENU" and, while a chart is active,
// "IDM_CHAT_MENU") as one table, and the accelerator table "namigui".
#pragma once

#include <QList>
#include <QMenu>
#include <QString>
#include <vector>

namespace candora::app {

struct MenuEntry {
  int depth;          // 0 top-level menu, 1 its item or submenu, 2 and 3 deeper
  int id;             // 0 for a (sub)menu title; -1 for a separator
  const char* text;   // UTF-8; "\t" separates the accelerator label
  bool chartOnly;     // only in "IDM_CHAT_MENU"
};

// Both menus, in order.
const std::vector<MenuEntry>& menuTable();

struct Accelerator {
  const char* keys;  // QKeySequence text
  int id;
};
const std::vector<Accelerator>& acceleratorTable();

// The commands the nothing-loaded state disables (in both menus).
const std::vector<int>& dataCommands();

// Builds the top-level menus of one variant under parent; every item's
// QAction carries its id as data(). The favorites and window menus are
// returned through the pointers.
QList<QMenu*> buildMenus(bool chartMenu, QWidget* parent, QMenu** favorites, QMenu** windows);

}  // namespace candora::app
