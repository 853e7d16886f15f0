#pragma once

#include "domain/project_aggregate.h"
#include "ui/data/master_page_base.h"

#include <QString>

#include <functional>
#include <optional>

class QDialog;
class QStackedWidget;
class QLabel;

namespace zorvek {

class EditingSession;
class MasterDataDetailsPanel;
class MasterDataEmptyState;
class MasterDataSearchBar;
class MasterDataTable;
class PrimaryButton;
class SecondaryButton;
class TeacherEditDialog;
class TeacherFilterProxyModel;
class TeacherTableModel;
class ZorvekTableFooter;

// The "Tanárok" list of the data center: teachers with their weekly load, search, details and
// every teacher operation. Teacher records change through the master data service, room pools
// through the rule service, availability and load limits through the session's undoable
// constraint edit; the page reloads from the project after each write.
class TeachersPage : public MasterPageBase {
  Q_OBJECT

 public:
  TeachersPage(MasterDataService* service, EditingSession* session = nullptr, bool interactive_prompts = true,
               QWidget* parent = nullptr);

  void refresh(const std::optional<QString>& preserve_id = std::nullopt);
  bool select_teacher(const QString& teacher_id);
  std::optional<QString> selected_teacher_id() const;
  std::optional<Teacher> selected_teacher() const;
  bool create_teacher();
  bool edit_selected();
  bool copy_selected();
  bool toggle_active_selected();
  bool safe_delete_selected();
  bool delete_selected();
  bool open_availability();
  void apply_width_mode(int width);

  // Runs a modal dialog (editor or availability); true when accepted. Tests answer in place.
  std::function<bool(QDialog&)> dialog_runner;

  EditingSession* const session;
  MasterDataSearchBar* search = nullptr;
  PrimaryButton* new_button = nullptr;
  SecondaryButton* action_toggle = nullptr;
  MasterDataTable* table = nullptr;
  TeacherTableModel* model = nullptr;
  TeacherFilterProxyModel* proxy = nullptr;
  QStackedWidget* table_stack = nullptr;
  MasterDataEmptyState* empty_state = nullptr;
  ZorvekTableFooter* footer = nullptr;
  QLabel* count_label = nullptr;
  QLabel* footer_note = nullptr;
  MasterDataDetailsPanel* details_panel = nullptr;

 signals:
  void teacherChanged();

 protected:
  void show_row_menu(const QModelIndex& index, const QPoint& global_position) override;
  void row_action(const QString& key) override;

 private:
  void build();
  void filter_changed();
  void update_count();
  void select_first();
  void refresh_details();
  QString room_pool_text(const QString& teacher_id) const;
  std::optional<TimetableRule> room_pool_rule(const QString& teacher_id) const;
  // Stores the editor's room pool for the teacher (an empty choice removes it).
  void store_room_pool(const QString& teacher_id, const TeacherEditDialog& editor);
  bool run_dialog(QDialog& dialog);
  bool add_from_editor(TeacherEditDialog& editor, const QString& failure_title);
};

}  // namespace zorvek
