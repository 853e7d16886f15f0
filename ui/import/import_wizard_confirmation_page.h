#pragma once

#include "importing/services/master_data_commit.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <utility>
#include <vector>

class QCheckBox;
class QGridLayout;
class QLabel;
class QModelIndex;
class QVBoxLayout;

namespace zorvek {

class ElidedLabel;
class ImportWizardMetricCard;
class PrimaryButton;
class SecondaryButton;
class SectionCard;
class SuccessBanner;
class TeachingAssignmentCardPlanModel;
struct LessonCardImportPlan;
struct ProjectAggregate;
class ZorvekDataTable;

// The summary step of the import wizard: what the reviewed plan will do, before anything is
// written. The teaching-assignment kind adds the scope line, the choice to remove cards whose
// source disappeared, the lesson-card plan table and its own action bar. The wizard fills it.
class ImportWizardConfirmationPage : public QWidget {
  Q_OBJECT

 public:
  static constexpr int METRIC_COUNT = 4;

  ImportWizardConfirmationPage(bool teaching_assignments, QWidget* parent = nullptr);

  // Exactly four (caption, count) pairs, in card order; any other number is a programming fault.
  void set_metrics(const std::vector<std::pair<QString, qint64>>& items);
  // The banner's tone ("success", "warning", "danger") and text.
  void set_banner(const QString& state, const QString& text);
  // Margins, card sizes and the table's height for a window below 650 px (compact) or not.
  void apply_height_mode(bool compact);
  bool compact() const { return compact_; }
  // Teaching-assignment kind: the plan's rows over the review's planning copy of the project,
  // the first one selected.
  void show_plan(const ProjectAggregate& planning_project, const LessonCardImportPlan& plan);
  // Master-data kind: the plan's counts and narrative, and whether the commit's checks
  // (`problems`) let it go ahead.
  void show_master_plan(const ImportPlan& plan, const std::vector<ImportCommitProblem>& problems, qint64 warnings);
  // Teaching-assignment kind: the plan with its counts, its banner (which says which class
  // spellings of the file were joined to one class, `joined_spellings`, and names the rows
  // whose total no longer adds up to their cells, `row_warnings`), the removal choice, and the
  // import button, held while a commit runs.
  void show_card_plan(const ProjectAggregate& planning_project, const LessonCardImportPlan& plan,
                      bool commit_in_progress, const QString& joined_spellings, const QStringList& row_warnings);
  // Teaching-assignment kind: sizes the plan table's shown columns to their rows in the
  // table's width, each on one line where they all fit; where they do not, the long names
  // (teacher, subject, class or group, state) break between words onto two lines, and what is
  // left goes to the subject. The table fits itself as it is resized; the wizard calls this
  // after it shows or hides columns.
  void fit_plan_columns();

  const bool teaching_assignments;
  QVBoxLayout* layout = nullptr;
  QLabel* title = nullptr;
  QLabel* subtitle = nullptr;
  SuccessBanner* banner = nullptr;
  // Runs a refused commit again; shown only while the last attempt failed.
  SecondaryButton* retry_button = nullptr;
  std::array<ImportWizardMetricCard*, METRIC_COUNT> metric_cards{};
  QLabel* narrative = nullptr;

  // Teaching-assignment kind only; null otherwise.
  SectionCard* inline_summary = nullptr;
  QGridLayout* inline_summary_grid = nullptr;
  QLabel* inline_scope = nullptr;
  QLabel* inline_project = nullptr;
  QCheckBox* remove_missing = nullptr;
  TeachingAssignmentCardPlanModel* plan_model = nullptr;
  ZorvekDataTable* plan_table = nullptr;
  ElidedLabel* plan_detail = nullptr;
  SecondaryButton* cancel_button = nullptr;
  SecondaryButton* back_button = nullptr;
  PrimaryButton* import_button = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build_metrics();
  void build_teaching_assignment_parts();
  void refresh_plan_detail(const QModelIndex& current);

  bool compact_ = false;
  bool fitting_columns_ = false;
};

}  // namespace zorvek
