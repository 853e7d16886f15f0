#pragma once

#include "domain/project_aggregate.h"
#include "importing/services/master_data_review_session.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <variant>

class QCheckBox;
class QLabel;
class QStackedWidget;
class QTableWidget;
class QVBoxLayout;

namespace zorvek {

class GroupDecisionEditor;
class GroupReviewCounts;
class PrimaryButton;
class SearchField;
class SecondaryButton;
class SectionCard;
class SegmentedControl;
class SuccessBanner;

// The class review of a groups workbook: first the unambiguous class suggestions drawn from
// the group names, gathered into cards that are approved in one go; then the remaining groups
// one by one or several at once. It records decisions in the review session only; the project
// changes at the commit.
class GroupClassReview : public QWidget {
  Q_OBJECT

 public:
  // `project` is the open project whose classes the review offers; both outlive the widget.
  GroupClassReview(ImportReviewSession& session, const ProjectAggregate& project, QWidget* parent = nullptr);

  // Whether every row is settled.
  bool can_continue() const;
  // Reloads the counts, the suggestion cards, the list and the editor from the session.
  void refresh();

  // "automatic" or "manual"; any other value shows the automatic phase.
  void set_phase(const QString& phase);
  const QString& phase() const { return phase_; }
  void set_bulk_mode(bool enabled);
  void approve_selected_suggestions();
  void bulk_apply_classes();
  void save_current_group();
  void skip_current_group();
  // The source rows listed in the table, in list order.
  QStringList listed_row_ids() const;
  QString current_row_id() const;

  GroupReviewCounts* summary = nullptr;
  SuccessBanner* phase_success = nullptr;
  SegmentedControl* phase_tabs = nullptr;
  QStackedWidget* phase_stack = nullptr;
  SectionCard* suggestion_card = nullptr;
  QLabel* selection_count = nullptr;
  PrimaryButton* accept_selected = nullptr;
  PrimaryButton* to_manual = nullptr;
  QLabel* list_count = nullptr;
  SearchField* search = nullptr;
  SecondaryButton* bulk_mode = nullptr;
  QLabel* bulk_hint = nullptr;
  QTableWidget* table = nullptr;
  QLabel* empty_label = nullptr;
  QLabel* selected_name = nullptr;
  QLabel* selected_context = nullptr;
  GroupDecisionEditor* editor = nullptr;
  QWidget* editor_actions = nullptr;
  QLabel* manual_progress = nullptr;
  SecondaryButton* skip_button = nullptr;
  PrimaryButton* save_button = nullptr;
  // The suggestion cards' check boxes by card id.
  QHash<QString, QCheckBox*> suggestion_checkboxes;

 signals:
  void reviewChanged();
  void requestFailed(const QString& message);

 private:
  QWidget* build_automatic_page();
  QWidget* build_manual_page();
  void refresh_phase_counts();
  void refresh_manual_progress();
  void refresh_suggestions();
  void refresh_accept_button();
  void refresh_list(const QString& keep_row_id = {});
  void refresh_empty_state();
  void refresh_bulk_actions();
  void load_current_row();
  // Builds the reviewer's decision for a row from the editor; a message when it is incomplete.
  std::variant<MasterDataMappingDecision, QString> editor_decision(const QString& source_row_id) const;
  void record_current_group();
  void open_details(const QString& class_summary, const QString& evidence, const QStringList& group_names);
  QStringList selected_row_ids() const;
  // Runs a session request; a refusal is reported and leaves the review as it was.
  template <typename Request>
  bool request(Request&& body);
  void after_group_decision(int previous_position);

  ImportReviewSession& session_;
  const ProjectAggregate& project_;
  QString phase_ = QStringLiteral("automatic");
  int manual_initial_total_ = 0;
  QHash<QString, QStringList> suggestion_bucket_ids_;
  QHash<QString, QStringList> suggestion_row_ids_;
  QVBoxLayout* suggestion_layout_ = nullptr;
};

}  // namespace zorvek
