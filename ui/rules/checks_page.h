#pragma once

#include "domain/rule_records.h"
#include "ui/rules/issues_model.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace zorvek {

class CheckService;
class ComboField;
class InlineNotice;
class PrimaryButton;
class SearchField;
class TextField;
class ZorvekDataTable;
class ZorvekDetailsDrawer;
class ZorvekDetailsPanel;
class ZorvekRowOverflowMenu;
class ZorvekTableFooter;

// The longest suppression reason the page hands on: a reason is one line for people to read.
inline constexpr int SUPPRESSION_REASON_LIMIT = 1000;

// The modal question for the reason of a suppression: "Alkalmazás" accepts only a reason that
// holds more than white space and stays within SUPPRESSION_REASON_LIMIT characters.
class SuppressionReasonDialog : public QDialog {
  Q_OBJECT

 public:
  explicit SuppressionReasonDialog(QWidget* parent = nullptr);

  TextField* const reason;
  QPushButton* apply_button = nullptr;
  QPushButton* cancel_button = nullptr;

  // Accepts when the reason is usable, else marks the field and stays open.
  void try_accept();

 protected:
  bool event(QEvent* event) override;

 private:
  void apply_button_texts();
};

// The problem centre of the open project: it runs the full check on demand, lists the
// findings with four counters, three filters, a search and a details panel, and suppresses or
// restores warnings and suggestions with a reason. It writes nothing but suppressions, through
// the check service; every navigation it offers is a signal for the main window.
//
// The list mirrors the service's last run: when another project takes the open one's place
// the service forgets its findings, and the next refresh empties the list, so no finding of
// project A (nor a suppression keyed by its fingerprint) reaches project B.
class ChecksPage : public QWidget {
  Q_OBJECT

 public:
  // Asks for the reason of a suppression; no value: cancelled.
  using ReasonProvider = std::function<std::optional<QString>(const CheckIssue&)>;
  // Runs above this many milliseconds show the busy overlay on the next run.
  static constexpr int BUSY_THRESHOLD_MS = 300;

  explicit ChecksPage(CheckService& service, QWidget* parent = nullptr);

  std::optional<CheckIssue> selected_issue() const;
  void rerun();
  // Takes the service's last findings when they changed, then recomputes counters, footer,
  // selection and the results state; it never runs the checks.
  void refresh();
  // Says on the notice line whether the listed findings still describe the project: after an
  // edit they may not, and the page asks for a rerun instead of passing them off as current.
  void show_currency();
  void apply_width_mode(int width);

  // With prompts off no modal box opens: failures go to last_error and the notice line.
  void set_interactive_prompts(bool enabled) { interactive_prompts_ = enabled; }
  bool interactive_prompts() const { return interactive_prompts_; }
  // Replaces the reason dialog (tests, guided flows).
  void set_reason_provider(ReasonProvider provider) { reason_provider_ = std::move(provider); }
  const QString& last_error() const { return last_error_; }
  // Runs the action of a details key ("rerun", "jump", "travel", "teacher", "similar", "suppress").
  void run_action(const QString& key);
  // The entries the row menu would offer for the selected finding (empty without one).
  QList<QString> row_menu_keys() const;

  SearchField* const search;
  ComboField* const severity_filter;
  ComboField* const category_filter;
  ComboField* const status_filter;
  PrimaryButton* const run_button;
  IssuesModel* const model;
  IssuesProxy* const proxy;
  ZorvekDataTable* const table;
  QStackedWidget* const results;
  QWidget* const empty_state;
  QLabel* empty_title = nullptr;
  QLabel* empty_message = nullptr;
  PrimaryButton* empty_button = nullptr;
  ZorvekTableFooter* const footer;
  ZorvekDetailsPanel* const details;
  ZorvekDetailsDrawer* const drawer;
  InlineNotice* const notice;
  QHash<QString, QLabel*> summary_values;

 signals:
  void jumpRequested(const zorvek::CheckIssue& issue);
  void travelSettingsRequested();
  void teacherTimetableRequested(const zorvek::CheckIssue& issue);
  // An affected entry of the details was activated: its id as the finding names it, the
  // "class:" or "group:" prefix dropped.
  void entityRequested(const QString& entity_id);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void build_empty_state();
  void apply_filters();
  void sync_results_state();
  void show_footer_count();
  void show_selection();
  void show_row_menu(const QModelIndex& index, const QPoint& global_position);
  void show_row_info(const QModelIndex& index);
  void toggle_suppression(const CheckIssue& issue);
  std::optional<QString> ask_reason(const CheckIssue& issue);
  void report_failure(const QString& title, std::exception_ptr error);
  bool panel_in_drawer() const;

  CheckService& service_;
  QHBoxLayout* body_row_ = nullptr;
  QPointer<ZorvekRowOverflowMenu> row_menu_;
  ReasonProvider reason_provider_;
  bool interactive_prompts_ = true;
  bool compact_ = false;
  QString last_error_;
  qint64 last_run_ms_ = 0;
  // The project revision the listed findings were found at; none for a stored result.
  std::optional<int> run_revision_;
};

}  // namespace zorvek
