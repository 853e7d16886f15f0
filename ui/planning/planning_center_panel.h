#pragma once

#include "ui_system/components/cards.h"

#include <QString>
#include <QStringList>

class QLabel;
class QProgressBar;

namespace zorvek {

class ComboField;
class MetricCard;
class PlanningResultTable;
class SearchField;

// The planning page's centre panel: what the mode does, the three counts of its result, the
// search and status filter over the result list, the busy display of a run and the list itself.
class PlanningCenterPanel : public SectionCard {
  Q_OBJECT

 public:
  explicit PlanningCenterPanel(QWidget* parent = nullptr);

  // Hides the result rows that fail the search text or the result filter.
  void filter_rows();
  // Offers these filter entries, keeping the chosen one where it is still offered.
  void set_result_filter_options(const QStringList& options);
  // The progress of a run on the busy bar: its counts when the run reports them, else a
  // working bar without an end.
  void show_run_progress(const QString& stage, int done, int total);
  // The busy hint under the bar, read out as its description too.
  void show_busy_hint(const QString& hint);

  QLabel* mode_explanation = nullptr;
  MetricCard* metric_primary = nullptr;
  MetricCard* metric_secondary = nullptr;
  MetricCard* metric_tertiary = nullptr;
  QLabel* results_title = nullptr;
  SearchField* search = nullptr;
  ComboField* result_filter = nullptr;
  QLabel* phase_label = nullptr;
  QProgressBar* progress = nullptr;
  QLabel* busy_hint = nullptr;
  PlanningResultTable* table_stack = nullptr;
};

}  // namespace zorvek
