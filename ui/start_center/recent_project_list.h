#pragma once

#include "ui/start_center/recent_presentation.h"

#include <QListWidget>
#include <QWidget>

class QLabel;
class QMenu;
class QToolButton;

namespace zorvek::start_center {

// The list of recent projects; Enter and Return ask to open the selected one, Delete to
// remove it from the list.
class RecentProjectList : public QListWidget {
  Q_OBJECT

 public:
  explicit RecentProjectList(QWidget* parent = nullptr);

 signals:
  void openRequested();
  void removeRequested();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// One recent project: its names, last use and status, and buttons to open it, open its
// folder, or reach the other actions. Every signal carries the entry's path; the row itself
// never touches the file.
class RecentProjectRow : public QWidget {
  Q_OBJECT

 public:
  explicit RecentProjectRow(RecentPresentation presentation, QWidget* parent = nullptr);

  const RecentPresentation& presentation() const { return presentation_; }
  const QString& path() const { return presentation_.entry.path; }
  QString title() const;
  QString institution() const;
  QString school_year() const;
  // The entry's last use, or else the file's modification time, as shown.
  QString last_used_text() const;
  QMenu* actions_menu() const { return menu_; }

  void set_compact(bool compact);
  void set_selected(bool selected);

 signals:
  void selectedRequested(const QString& path);
  void openRequested(const QString& path);
  void folderRequested(const QString& path);
  void removeRequested(const QString& path);
  void copyRequested(const QString& path);
  void refreshRequested(const QString& path);
  void relinkRequested(const QString& path);

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QToolButton* add_tool_button(const QString& icon, const QString& colour, const QString& tooltip,
                               const QString& accessible_name);

  RecentPresentation presentation_;
  QWidget* time_block_;
  QLabel* status_;
  QMenu* menu_;
};

}  // namespace zorvek::start_center
