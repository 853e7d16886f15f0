/*
 * Lays out the middle of the planning page: an explanation, three metric cards, the search and
 * filter fields, the run's progress widgets and the result table. Typing in the search field or
 * changing the filter leads to filter_rows, which hands both values to the table. The progress and
 * hint methods change only content, so showing and hiding those widgets is left to the caller.
 */
#include "ui/planning/planning_center_panel.h"

#include "ui/planning/planning_metrics.h"
#include "ui/planning/planning_result_table.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/named_label.h"
#include "ui_system/components/text_fields.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace zorvek {

PlanningCenterPanel::PlanningCenterPanel(QWidget* parent) : SectionCard(parent) {
  setObjectName(QStringLiteral("PlanningCenterPanel"));
  setMinimumWidth(420);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 10, 12, 12);
  layout->setSpacing(8);

  mode_explanation = named_label(QString(), "PlanningModeExplanation", this);
  mode_explanation->setWordWrap(true);
  layout->addWidget(mode_explanation);

  auto* metrics = new QHBoxLayout;
  metrics->setSpacing(8);
  metric_primary = new MetricCard(QStringLiteral("Tervben"), QStringLiteral("0"), this);
  metric_secondary = new MetricCard(QStringLiteral("Beállítást igényel"), QStringLiteral("0"), this);
  metric_tertiary = new MetricCard(QStringLiteral("Kimaradt"), QStringLiteral("0"), this);
  for (MetricCard* card : {metric_primary, metric_secondary, metric_tertiary}) metrics->addWidget(card, 1);
  layout->addLayout(metrics);

  results_title = named_label(QStringLiteral("Érintett órák"), "PlanningResultsTitle", this);
  layout->addWidget(results_title);

  auto* filters = new QHBoxLayout;
  search = new SearchField(QStringLiteral("Keresés az eredmények között…"), this, true);
  result_filter = new ComboField(this, true);
  result_filter->addItems({QStringLiteral("Minden"), QStringLiteral("Tervbe kerül"),
                           QStringLiteral("Beállítás szükséges"), QStringLiteral("Beállítás kell"),
                           QStringLiteral("Függőségre vár"), QStringLiteral("Több idő szükséges"),
                           QStringLiteral("Nem talált helyet"), QStringLiteral("Zárolt")});
  filters->addWidget(search, 1);
  filters->addWidget(result_filter);
  layout->addLayout(filters);

  phase_label = named_label(QStringLiteral("1/4 · Előkészítés"), "PlanningPhaseLabel", this);
  phase_label->setAccessibleName(QStringLiteral("A tervezés aktuális fázisa"));
  phase_label->hide();
  progress = new QProgressBar(this);
  progress->setObjectName(QStringLiteral("PlanningProgress"));
  progress->setAccessibleName(QStringLiteral("Automatikus tervezés előrehaladása"));
  progress->setTextVisible(true);
  progress->hide();
  busy_hint = named_label(QString(), "PlanningBusyHint", this);
  busy_hint->setAccessibleName(QStringLiteral("Az automatikus tervezés állapota"));
  busy_hint->setWordWrap(true);
  busy_hint->hide();
  layout->addWidget(phase_label);
  layout->addWidget(progress);
  layout->addWidget(busy_hint);

  table_stack = new PlanningResultTable(this);
  layout->addWidget(table_stack, 1);

  // Connected last, since filter_rows uses the table and filling the filter above already changes
  // its current text.
  connect(search, &QLineEdit::textChanged, this,
          [this] { run_guarded("PlanningResultsView::search", [this] { filter_rows(); }); });
  connect(result_filter, &QComboBox::currentTextChanged, this,
          [this] { run_guarded("PlanningResultsView::result_filter", [this] { filter_rows(); }); });
}

// Both fields are read each time, so a change in one keeps the other in force. The filter is
// passed on as its visible text, so the table depends on the wording of the options.
void PlanningCenterPanel::filter_rows() { table_stack->filter(search->text(), result_filter->currentText()); }

void PlanningCenterPanel::set_result_filter_options(const QStringList& options) {
  QStringList current;
  for (int index = 0; index < result_filter->count(); ++index) current.push_back(result_filter->itemText(index));
  // An unchanged list is left alone, which spares the user's choice and a needless rebuild.
  if (current == options) return;
  const QString previous = result_filter->currentText();
  // Clearing and refilling would otherwise send currentTextChanged for passing states and filter
  // the table by them. The rows are therefore not filtered by this call.
  const QSignalBlocker blocker(result_filter);
  result_filter->clear();
  result_filter->addItems(options);
  // The choice is restored by text, as its position may have moved: "Zárolt" chosen before and
  // options "Minden", "Zárolt" give index 1. If the text is gone, the first option is taken.
  const int index = result_filter->findText(previous);
  result_filter->setCurrentIndex(index >= 0 ? index : 0);
}

void PlanningCenterPanel::show_run_progress(const QString& stage, int done, int total) {
  if (done > 0 && total > 0) {
    // The range is set before the value because QProgressBar ignores a value outside its range.
    progress->setRange(0, total);
    progress->setValue(done);
    // Only %1 is filled here; the bar replaces %v and %m itself. Stage "X" with 30 of 120 reads "X
    // · 30 / 120 órakártya".
    progress->setFormat(QStringLiteral("%1 · %v / %m órakártya").arg(stage));
  } else {
    // A range of 0 to 0 makes the bar a busy indicator. This also applies while the total is known
    // but nothing is done yet.
    progress->setRange(0, 0);
  }
}

void PlanningCenterPanel::show_busy_hint(const QString& hint) {
  busy_hint->setText(hint);
  busy_hint->setAccessibleDescription(hint);
}

}  // namespace zorvek
