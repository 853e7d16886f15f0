#pragma once

#include "domain/rule_records.h"
#include "ui/data/master_page_base.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QStackedWidget;

namespace zorvek {

class CheckService;
class ConflictGroupEditorDialog;
class ConflictGroupService;
class ConflictGroupsModel;
class PrimaryButton;
class ProjectService;
class RuleEdits;
class SearchField;
class SecondaryButton;
struct ConflictGroupPlan;
class ZorvekDataTable;
class ZorvekDetailsPanel;
class ZorvekTableFooter;

// The "Konfliktuscsoportok" list of the relationships workspace: the student conflict groups
// with their members, lesson cards, classes, state, collisions and warnings, a filter, the
// details, and create, edit, copy, toggle and delete through the conflict group service. With
// a session every change is one undoable step. A refused change leaves the project as it was
// and is reported in the notice line (and, with prompts off, kept in `lastError`).
class ConflictGroupsPage : public MasterPageBase {
  Q_OBJECT

 public:
  ConflictGroupsPage(ConflictGroupService& service, const ProjectService& projects, CheckService* checks = nullptr,
                     RuleEdits* session = nullptr, bool interactive_prompts = true, QWidget* parent = nullptr);

  std::optional<TimetableRule> selected_rule() const;
  void refresh(const std::optional<QString>& selected_id = std::nullopt);
  bool create_group();
  bool edit_selected();
  // The action of a details or row-menu key on the selected group; nothing without one.
  void run_action(const QString& key);
  void apply_width_mode(int width);

  // Runs a prepared editor; true when accepted. Tests answer in place.
  std::function<bool(ConflictGroupEditorDialog&)> editor_runner;

  ConflictGroupsModel* model = nullptr;
  ZorvekDataTable* table = nullptr;
  SearchField* search = nullptr;
  QCheckBox* only_active = nullptr;
  PrimaryButton* new_button = nullptr;
  // Opens the details drawer while the page is compact.
  SecondaryButton* details_toggle = nullptr;
  QStackedWidget* results = nullptr;
  QLabel* empty_label = nullptr;
  ZorvekTableFooter* footer = nullptr;
  ZorvekDetailsPanel* details_panel = nullptr;

 signals:
  void lessonsRequested(const QStringList& card_ids);
  void checksRequested(const QString& rule_id);

 protected:
  void show_row_menu(const QModelIndex& index, const QPoint& global_position) override;

 private:
  // The actions of the row menu and the details panel on a group.
  QList<RowAction> row_actions(const TimetableRule& group);
  void build();
  void apply_filter();
  void selection_changed();
  int selected_row() const;
  void select_row(int row);
  // Applies through the session when there is one; a refusal is reported under the title
  // (false). The page refreshes with `select_id` and emits changed otherwise.
  bool apply_plan(const ConflictGroupPlan& plan, const QString& failure_title, const std::optional<QString>& select_id);
  bool run_editor(const std::optional<TimetableRule>& rule);
  // Makes a plan and applies it as apply_plan does; a plan that cannot be made is reported
  // under the title. The page then selects the planned rule, or none without `select_planned`.
  void plan_and_apply(const QString& title, const std::function<ConflictGroupPlan()>& make_plan, bool select_planned);
  void copy_selected_group();
  void toggle_selected_group();
  void delete_selected_group();
  // A reported failure also as the `lastError` property, where it can be read without prompts.
  void publish_last_error();

  ConflictGroupService& service_;
  const ProjectService& projects_;
  CheckService* checks_;
  RuleEdits* session_;
};

}  // namespace zorvek
