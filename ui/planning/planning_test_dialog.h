#pragma once

#include "application/planning/readiness/planning_test_report.h"

#include <QDialog>
#include <QString>

#include <optional>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTextBrowser;

namespace zorvek {

class PrimaryButton;
class SecondaryButton;

// Which buttons the test dialog offers; the planning page decides by the occasion.
struct PlanningTestDialogOptions {
  bool allow_continue = false;  // the page is about to start a run: cancel or continue
  // Continuing needs the override box ticked; only with allow_continue.
  bool require_override_confirmation = false;
  int repair_action_count = 0;  // a repairs button when above 0
};

// The read-only window of a readiness report: the level as a coloured badge, one tab per
// category with a table of findings and the explanation of the selected one. It changes no
// data; the caller reads the result (accepted only by the continue button), whether the
// repairs were asked for, and receives the navigation to a finding's target.
class PlanningTestDialog : public QDialog {
  Q_OBJECT

 public:
  explicit PlanningTestDialog(PlanningTestReport report, QWidget* parent = nullptr,
                              PlanningTestDialogOptions options = {});

  const PlanningTestReport& report() const { return report_; }
  bool repairs_requested() const { return repairs_requested_; }
  // The finding of the current row of the current tab; none on a placeholder row.
  const PlanningTestFinding* current_finding() const;
  // The table of each category, in the order of the tabs.
  const std::vector<QTableWidget*>& category_tables() const { return tables_; }

  QLabel* const title;
  QLabel* const status_badge;
  QLabel* const summary;
  QTabWidget* const tabs;
  QLabel* const detail_title;
  QTextBrowser* const detail;
  QLabel* const note;
  QLabel* const override_note;        // none without the override block
  QCheckBox* const override_checkbox;  // none without the override block
  QPushButton* const open_button;
  SecondaryButton* const repair_button;  // none without repair actions
  QPushButton* const close_button;
  PrimaryButton* const continue_button;  // none unless continuing is allowed

 signals:
  // The selected finding's target, emitted after the dialog has closed as rejected.
  void navigationRequested(const QString& kind, const QString& id);

 private:
  QWidget* category_page(const QString& category);
  void append_finding(QTableWidget& table, const PlanningTestFinding& finding, int position);
  void apply_style();
  void select_first_finding();
  void selection_changed(const QTableWidget* table);
  void tab_changed();
  void show_current_finding();
  void fit_detail_height(qreal text_height);
  void open_current();
  void request_repairs();

  const PlanningTestReport report_;
  bool repairs_requested_ = false;
  std::vector<QTableWidget*> tables_{};
};

}  // namespace zorvek
