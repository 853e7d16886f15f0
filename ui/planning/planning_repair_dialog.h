#pragma once

#include "application/planning/readiness/planning_repairs.h"
#include "domain/project_aggregate.h"

#include <QDialog>
#include <QHash>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;
class QSplitter;
class QTextBrowser;

namespace zorvek {

// The repairs proposed before a planning run: one row per action, a tick box for each
// applicable one, the reason and the check of the current row with the cards, rules and
// classes it concerns. It changes nothing; the planning page reads the ticked actions
// after the dialog was accepted and applies them as one undoable edit.
class PlanningRepairDialog : public QDialog {
  Q_OBJECT

 public:
  // The project, when given, names the cards, rules and classes of the detail; it must
  // outlive the dialog.
  explicit PlanningRepairDialog(PlanningRepairReport report, QWidget* parent = nullptr,
                                const ProjectAggregate* project = nullptr);

  // The ids of the ticked rows, in list order; review rows never count.
  QStringList selected_action_ids() const;
  const PlanningRepairReport& report() const { return report_; }

  QLabel* const title;
  QLabel* const summary;
  QSplitter* const body;
  QListWidget* const actions;
  QLabel* const detail_title;
  QTextBrowser* const detail;
  QLabel* const note;
  QPushButton* const navigation_button;
  QPushButton* const close_button;
  QPushButton* const apply_button;  // none without applicable actions

 signals:
  // ("rule", first rule id) or ("class", first class id) of the current action, emitted
  // after the dialog has closed as rejected.
  void navigationRequested(const QString& kind, const QString& id);

 private:
  const PlanningRepairAction* current_action() const;
  void show_current_action();
  void update_apply_button();
  void navigate();
  QString affected_detail(const PlanningRepairAction& action) const;

  const PlanningRepairReport report_;
  const ProjectAggregate* const project_;
  QHash<QString, PlanningRepairAction> actions_by_id_{};
};

}  // namespace zorvek
