#pragma once

#include "application/planning/services/feasibility_result.h"
#include "application/planning/services/planning_mode_records.h"
#include "application/timetable/grid_cell.h"
#include "ui/planning/planning_results_parts.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <utility>

namespace zorvek {

class PlanningResultsApply;

// What the result view shows in its table and its right panel: the rows, metrics, summary
// and advice of a placement result, the comparison of a change set with the current
// timetable, and the cards of the scope and protection previews. It fills the widgets and
// switches the preview and apply buttons by what it shows; it keeps nothing of its own.
class PlanningResultsOutcomes : public QObject {
  Q_OBJECT

 public:
  // apply says which change set was seen in the timetable preview, the step before its apply.
  PlanningResultsOutcomes(SessionCommands& commands, PlanningResultsReading reading, PlanningResultsWidgets widgets,
                          const PlanningResultsApply& apply);

  // Shows the stored result of the current mode, or its empty state.
  void refresh_result_view();
  void show_placement_result();
  // The change-set view of an optimisation or regeneration result; null shows the empty state.
  void show_change_set_outcome(const OptimizationResult* result);
  void show_change_set_outcome(const RegenerationResult* result);
  void show_scope_preview();
  void show_protection_preview();
  // Shows the detail of the selected row in the advisor.
  void result_row_selection_changed();

 signals:
  // A status text for the page's header.
  void statusChanged(const QString& text);

 private:
  // Appends one result row; every cell carries the card id, and the detail and target when given.
  void add_row(const QString& card_id, const QString& profile_id, const std::optional<GridCell>& target,
               const QString& week_mode, const QString& status, const QString& sixth, const QString& note,
               const QString& detail = {}, const std::optional<std::pair<QString, QString>>& row_target = {});
  void show_school_remaining(const FeasibilityResult& result);
  // Empties the result table for the mode's columns and the advisor for its entries.
  void reset_result_table(const QStringList& heads, const std::array<int, 6>& widths);
  template <typename Result>
  void show_change_set_result(const Result* result);
  void show_card_preview(const QStringList& card_ids, const std::function<QString(const QString&)>& status_of,
                         const QString& note, const QString& title);

  SessionCommands& commands_;
  PlanningResultsReading reading_;
  PlanningResultsWidgets widgets_;
  const PlanningResultsApply& apply_;
};

}  // namespace zorvek
