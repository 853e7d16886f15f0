#pragma once

#include "domain/project_aggregate.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QModelIndex;
class QVBoxLayout;

namespace zorvek {

class ErrorBanner;
class GroupClassReview;
class MasterDataDecisionEditor;
class ImportReviewSession;
class MappingRowsModel;
class SearchField;
class SectionCard;
class SuccessBanner;
class SummaryCard;
class ZorvekDataTable;
struct MasterDataReviewRow;
struct MasterDataMappingDecision;
enum class ImportAction;

// The review step of a master-data import: the counters, the searchable list of source rows
// and the decision editor of the selected row, configured by the row's review reasons. Every
// decision goes into the review session, which replans its own copy of the project; the page
// never writes the project, never commits and never closes the wizard. A refused request is
// shown in the page's error line and the page stays usable. A groups workbook is reviewed in
// the group class review that the page hosts in place of its own list and editor.
class MasterDataReviewPage : public QWidget {
  Q_OBJECT

 public:
  // `project` is the open project whose entities, branches and sites the choices offer.
  MasterDataReviewPage(ImportReviewSession& session, const ProjectAggregate& project, QWidget* parent = nullptr);

  // Whether the wizard may move on: the session is open and no row needs review.
  bool can_continue() const;
  // Reloads the choices, the list and the counters from the session.
  void refresh();
  void focus_search();

  // The handlers behind the controls, callable as the controls call them.
  void filter_mapping(const QString& text);
  void record_mapping();
  void regenerate_suggested_codes();
  void common_branch_activated(int index);
  void common_site_activated(int index);

  ErrorBanner* mapping_error = nullptr;
  QLabel* unsupported_notice = nullptr;
  // Groups workbook only; the list, editor and counters below stay empty then.
  GroupClassReview* group_review = nullptr;
  QMap<QString, QLabel*> review_numbers;
  SummaryCard* review_total = nullptr;
  SummaryCard* review_ready = nullptr;
  SummaryCard* review_required = nullptr;
  SummaryCard* review_blocked = nullptr;
  SearchField* mapping_search = nullptr;
  QCheckBox* exceptions_only = nullptr;
  SectionCard* group_suggestion_card = nullptr;
  MappingRowsModel* mapping_model = nullptr;
  ZorvekDataTable* mapping_table = nullptr;
  QLabel* mapping_empty = nullptr;
  SuccessBanner* mapping_ready_banner = nullptr;
  MasterDataDecisionEditor* mapping_editor = nullptr;
  // Why the selected row needs a look; hidden for a row that the person already decided.
  QLabel* mapping_reason = nullptr;

 signals:
  // A decision or a common default was recorded: a plan built before is out of date.
  void reviewChanged();
  // A request was refused; the message is also shown in `mapping_error`.
  void requestFailed(const QString& message);

 private:
  void build();
  void build_group_review(QVBoxLayout* layout);
  QWidget* build_counters();
  SummaryCard* counter_card(const QString& caption, qint64 value);

  // Runs a request of the user: any refusal is shown as the page's error.
  void request(const char* where, const std::function<void()>& body);
  void mapping_failure(const QString& message);

  void populate_mapping_controls();
  void populate_site_options(const std::optional<QStringList>& allowed_site_ids);
  QStringList active_site_ids_for_branch(const QString& branch_id) const;
  void set_class_structure_controls(const QString& branch_id, const QString& site_id);
  void populate_exception_choices(const QStringList& candidate_ids);
  void mapping_row_changed(const QModelIndex& current);
  void mapping_controls_changed();
  void configure_mapping_editor(const std::optional<MasterDataReviewRow>& plan,
                                const std::optional<MasterDataMappingDecision>& decision);
  void replan_common_defaults();
  void refresh_mapping_empty();
  void refresh_review_summary();
  void refilter();
  void select_row(int row);
  int current_row() const;
  std::optional<std::size_t> selected_record() const;
  std::optional<ImportAction> chosen_action() const;
  bool is_kind(const QString& entity_kind) const;

  ImportReviewSession& session_;
  ProjectAggregate project_;
  // The entities of the workbook's kind in the project, by id: the possible existing targets.
  QMap<QString, QString> target_names_;
  QStringList target_order_;
};

}  // namespace zorvek
