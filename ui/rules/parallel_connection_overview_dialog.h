#pragma once

#include "application/checks/compound_planning_graph.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <map>

class QLabel;
class QListWidget;
class QPushButton;
class QTextBrowser;

namespace zorvek {

class EditingSession;
class SessionCommands;
class SessionGrid;

// What the overview reads of the editing session: the project, and the cards of the viewed
// grid for their labels.
struct ParallelOverviewSession {
  ParallelOverviewSession(const EditingSession& session);

  const SessionCommands& commands;
  const SessionGrid& grid;
};

// The read-only overview of the lesson units that mandatory parallel rules and alternating
// A/B pairs make: each unit's state, cards, rules and problems, compiled once when opened.
// The edit button closes the dialog and asks to show the unit's first rule.
class ParallelConnectionOverviewDialog : public QDialog {
  Q_OBJECT

 public:
  explicit ParallelConnectionOverviewDialog(ParallelOverviewSession session, QWidget* parent = nullptr);

  const QList<CompoundPlanningComponent>& units() const { return units_; }
  void open_rule();

  QLabel* summary = nullptr;
  QListWidget* list = nullptr;
  QTextBrowser* detail = nullptr;
  QPushButton* edit_button = nullptr;
  QPushButton* close_button = nullptr;

 signals:
  void navigationRequested(const QString& kind, const QString& id);

 private:
  QString card_label(const QString& card_id) const;
  QString detail_text(const CompoundPlanningComponent& unit) const;
  void selection_changed();
  const CompoundPlanningComponent* current_unit() const;

  const ParallelOverviewSession session_;
  QList<CompoundPlanningComponent> units_;
  std::map<QString, int> unit_index_;
};

}  // namespace zorvek
