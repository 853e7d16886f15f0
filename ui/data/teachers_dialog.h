#pragma once

#include <QDialog>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zorvek {

class InlineNotice;
class MasterDataService;
class TeacherEditDialog;

// The compact modal list of all teachers, opened from the window's "Tanárok" command: search,
// add, edit, status change and delete, each written straight through the master data
// service. A permanent delete asks first through the safe-delete dialog; every refused write
// leaves the project and the list as they were and says why.
class TeachersDialog : public QDialog {
  Q_OBJECT

 public:
  // Runs an editor; true when it was accepted.
  using EditorRunner = std::function<bool(TeacherEditDialog&)>;
  // Asks before a permanent delete; true when confirmed.
  using DeleteConfirmation = std::function<bool(const QString& teacher_name)>;

  explicit TeachersDialog(QWidget* parent, MasterDataService& service);

  void refresh();
  std::optional<QString> selected_teacher_id() const;
  // Selects the row of a teacher; false when it is not listed.
  bool select_teacher(const QString& teacher_id);

  void add_teacher();
  void edit_selected();
  void toggle_selected_status();
  void delete_selected();

  // With prompts off no box opens: a delete counts as confirmed and failures go only to the
  // notice line and last_error.
  void set_interactive_prompts(bool enabled) { interactive_prompts_ = enabled; }
  void set_editor_runner(EditorRunner runner) { editor_runner_ = std::move(runner); }
  void set_delete_confirmation(DeleteConfirmation confirmation) { delete_confirmation_ = std::move(confirmation); }
  const QString& last_error() const { return last_error_; }

  MasterDataService& service;
  QLineEdit* const search;
  QTableWidget* const table;
  InlineNotice* const notice;
  QPushButton* add_button = nullptr;
  QPushButton* edit_button = nullptr;
  QPushButton* status_button = nullptr;
  QPushButton* delete_button = nullptr;
  QPushButton* close_button = nullptr;

 private:
  void apply_search();
  void sync_buttons();
  bool run_editor(TeacherEditDialog& editor);
  void report(const QString& title, std::exception_ptr error, bool information = false);

  bool confirm_delete(const QString& teacher_name);

  EditorRunner editor_runner_;
  DeleteConfirmation delete_confirmation_;
  bool interactive_prompts_ = true;
  QString last_error_;
};

}  // namespace zorvek
