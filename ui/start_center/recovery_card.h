#pragma once

#include "domain/project_summary.h"
#include "ui_system/components/cards.h"

class QLabel;
class QVBoxLayout;

namespace zorvek {
class ProjectService;
class ProjectSummaryService;
}  // namespace zorvek

namespace zorvek::start_center {

// Offers the unsaved work of an interrupted project for restoring or discarding.
class RecoveryCard : public zorvek::RecoveryCard {
  Q_OBJECT

 public:
  explicit RecoveryCard(QWidget* parent = nullptr);

  // `timestamp`: the snapshot file's modification time in seconds since the epoch.
  void update_recovery(const ProjectSummary& summary, qint64 timestamp);
  // Shows the snapshot the project service keeps; hidden when there is none or it cannot
  // be read, since a broken snapshot offers nothing to restore.
  void show_snapshot_of(const ProjectService& project_service, ProjectSummaryService& summary_service);
  void set_compact(bool compact);

  QLabel* project_name() const { return name_; }
  QLabel* time_line() const { return time_; }

 signals:
  void restoreRequested();
  void discardRequested();

 private:
  QVBoxLayout* layout_;
  QLabel* name_;
  QLabel* time_;
};

}  // namespace zorvek::start_center
