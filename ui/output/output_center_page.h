#pragma once

#include "domain/rule_records.h"
#include "exporting/contracts.h"
#include "exporting/preflight_result.h"
#include "exporting/snapshots.h"
#include "ui/output/export_card_labels.h"
#include "ui/output/export_issue_panel.h"
#include "ui/output/export_profile_card.h"
#include "ui/output/kreta_mapping_panel.h"
#include "ui/output/output_readiness.h"
#include "ui/output/recent_output.h"
#include "ui/output/recent_outputs_card.h"
#include "ui/output/validity_period_card.h"
#include "ui_system/components/cards.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QCheckBox;
class QLabel;
class QScrollArea;
class QResizeEvent;
class QVBoxLayout;

namespace zorvek {

class PrimaryButton;
class SecondaryButton;

// The main window's answers to the page: the live project's snapshot, the KRÉTA preflight of
// a validity period and profile (empty: the snapshot's selected profile), and the check
// service's last run (none without a service).
struct OutputCenterProviders {
  std::function<ExportSnapshot()> snapshot{};
  std::function<ExportPreflightResult(const QDate& start, const QDate& end, const QString& profile_id)> preflight{};
  std::function<std::optional<ProjectCheckState>()> check_state{};
};

// What a refresh is given; whatever is missing comes from the providers. Without an explicit
// flag a project counts as open when there is a snapshot.
struct OutputCenterRefresh {
  std::optional<ExportSnapshot> snapshot{};
  std::optional<ExportPreflightResult> preflight{};
  std::optional<bool> has_active_project{};
};

// One metric tile of the readiness summary: icon, title and value, explained by its tooltip.
class ReadinessTile : public SummaryCard {
  Q_OBJECT

 public:
  ReadinessTile(const QString& title, const QString& icon_kind, const QString& foreground, const QString& background,
                const QString& explanation, QWidget* parent = nullptr);

  void set_value(const QString& value);
  QString value() const;

 private:
  QLabel* value_label_;
  QString explanation_;
};

// The "Export" page: whether the timetable of the chosen profile is ready for KRÉTA, the last
// check run's counts, the validity period written into every row, the KRÉTA class and group
// mapping of every card and the workbooks produced since the program started. It never writes
// the project or a file: the export is a request to the main window, which runs the preflight
// again before writing. An override of blockers lives only until the next readiness is shown.
class OutputCenterPage : public QWidget {
  Q_OBJECT

 public:
  explicit OutputCenterPage(OutputCenterProviders providers = {}, QWidget* parent = nullptr);
  ~OutputCenterPage() override;

  void refresh(const OutputCenterRefresh& request = {});
  // Shows one preflight result: counts, blocker tree and mapping list.
  void set_preflight(const ExportPreflightResult& result);
  void set_readiness(const OutputReadiness& readiness);
  // Puts a produced file first in the recent list and returns its record.
  RecentOutput add_recent_output(const RecentOutput& output);
  // The same for a successful result (ValidationError for any other).
  RecentOutput add_recent_output(const ExportResult& result, ExportKind kind = ExportKind::KretaTimetableXlsx,
                                 std::optional<QDate> validity_start = {}, std::optional<QDate> validity_end = {});
  const std::vector<RecentOutput>& recent_outputs() const { return recent_card->outputs(); }
  std::pair<QDate, QDate> selected_validity() const;
  QString selected_profile_id() const;
  void apply_width_mode(int width);

  // The text shown in place of the readiness while a provider fails.
  const QString& provider_failure() const { return provider_failure_; }

  QScrollArea* const scroll;
  QWidget* const body;
  QLabel* const no_project_banner;
  QLabel* const unsaved_banner;
  QLabel* const request_failure_banner;  // an export request that its receiver refused
  ExportProfileCard* const profile_card;
  QHash<QString, ReadinessTile*> tiles;  // by key: exportable, affected, blockers, errors, warnings, suggestions
  ValidityPeriodCard* const validity;
  QLabel* const state_title;
  QLabel* const state_detail;
  ExportIssuePanel* const issue_panel;
  KretaMappingPanel* const mapping_panel;
  QCheckBox* const override_box;
  SecondaryButton* const problems_button;
  PrimaryButton* const export_button;
  SecondaryButton* wizard_button = nullptr;  // its menu asks for the export wizard of a kind
  RecentOutputsCard* const recent_card;

 signals:
  void exportRequested(const QDate& start, const QDate& end, bool override_blockers, const QString& profile_id);
  void problemsRequested();
  void affectedLessonsRequested(const QStringList& card_ids, const QString& message);
  void openOutputRequested(const QString& path);
  void openOutputFolderRequested(const QString& path);
  void wizardRequested(zorvek::ExportKind kind);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QLayout* build_summary_row();
  QWidget* build_readiness_card();
  void connect_signals();

  void profile_changed();
  OutputReadiness readiness_without_preflight() const;
  void set_check_counts(OutputReadiness& readiness) const;
  std::optional<ExportPreflightResult> ask_preflight();
  void show_provider_failure(std::exception_ptr error);
  void update_export_permission();
  void show_problem_details();
  void request_export();

  OutputCenterProviders providers_;
  bool has_active_project_ = true;
  bool showing_preflight_ = false;
  bool built_ = false;
  bool preflight_blocked_ = false;
  bool override_allowed_ = false;
  std::optional<ExportSnapshot> last_snapshot_;
  std::unique_ptr<const ExportCardLabels> card_labels_;  // of the last snapshot
  QString provider_failure_;
  QVBoxLayout* body_layout_ = nullptr;
};

}  // namespace zorvek
