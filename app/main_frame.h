// "namigui": the MDI frame. It owns the session, builds both menus, routes
// every command through one table keyed by id (forwarding the rest to the
// active child), and runs the load, clear, save and close sequences with
// their dialogs.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>

#include "session/session.h"

class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace candora::app {

class BusyDialog;
class ChildWindow;
class ScreeningCommands;
class ShutdownDialog;

struct FrameSetup {
  std::string programFolder;
  std::string dataFolder;
  time_t now = 0;     // the clock the default last date is taken from
  int switches = 0;   // the command line's
  Messages* messages = nullptr;  // tests answer here; null: message boxes (or stderr, unattended)
};

class MainFrame final : public QMainWindow {
  Q_OBJECT
 public:
  explicit MainFrame(const FrameSetup& setup);
  ~MainFrame() override;

  // Runs command id as the menus and accelerators do; ignored while a long
  // command runs.
  void command(int id);
  // Every action carrying id (one per menu that has it).
  QList<QAction*> actions(int id) const;
  Session& session() { return session_; }
  BusyDialog* busyDialog() const { return busy_; }
  bool isBusy() const { return busyDepth_ > 0; }
  QMdiArea* mdiArea() const { return mdi_; }
  ScreeningCommands* screening() const { return screening_; }
  // Save (204) enabled exactly while the loaded store is unsaved.
  void updateSaveEnabled();
  // The unattended run's outcome: -1 while undecided, else the exit status.
  int unattendedStatus() const { return unattendedStatus_; }

 Q_SIGNALS:
  void unattendedFinished(int status);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void buildMenus();
  void buildCommandTable();
  void showMenuFor(QMdiSubWindow* active);
  void rebuildFavorites();
  void rebuildWindowMenu();
  void setLoadedState(bool loaded);
  void setChecked(int id, bool on);
  void notifyChildren();
  ChildWindow* activeChild() const;
  QMdiSubWindow* addChild(ChildWindow* child);
  void openChildrenSideBySide();
  void placeChildrenSideBySide();
  void setCurrentStock(int index);

  void load();
  void clear();
  // meanwhile runs on this thread while the files are written.
  int save(const std::function<void()>& meanwhile = {});
  void exportStore(int flags, bool pickDate);
  void deleteStore();
  void findCode();
  void findName();
  void pickDisplayDate();
  void addFavorite();
  void organizeFavorites();
  void openFavorite(int id);
  void openWebPage(int id);
  void openHelp();
  void openMakerPage();
  void showVersion();
  void splitList();
  void runUnattended();
  void finishUnattended(int status);

  Session session_;
  FrameSetup setup_;
  Messages* messages_;
  std::unique_ptr<Messages> ownMessages_;
  BusyDialog* busy_ = nullptr;
  ScreeningCommands* screening_ = nullptr;
  QPointer<ShutdownDialog> shutdown_;
  QMdiArea* mdi_ = nullptr;
  QList<QMenu*> frameMenus_, chartMenus_;
  QMenu* favoriteMenus_[2] = {nullptr, nullptr};
  QMenu* windowMenus_[2] = {nullptr, nullptr};
  std::multimap<int, QAction*> actions_;
  std::map<int, std::function<void()>> commands_;
  int busyDepth_ = 0;
  bool closing_ = false;
  bool placed_ = false;
  int unattendedStatus_ = -1;
  std::string importFolder_;  // the folder of the last load from another folder
};

}  // namespace candora::app
