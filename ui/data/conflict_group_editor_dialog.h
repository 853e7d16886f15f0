#pragma once

#include "application/editing/conflict_group_service.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTextEdit;

namespace zorvek {

class ProjectService;

// The explanation of student conflict groups, shown by the editor and the list page.
extern const QString CONFLICT_GROUP_HELP_TEXT;

// What the conflict group editor currently holds.
struct ConflictGroupDraft {
  QString name;
  QStringList group_ids;  // sorted
  QString notes;
  bool active = true;
};

// The three-step editor of one student conflict group: basics, member groups, summary. It
// writes nothing: accepted, it holds the plan that its caller applies. The final-member
// actions (deactivate, delete the whole group) appear when an edited group is left with fewer
// than two members; deleting asks first, and a refused plan is shown in the error line.
class ConflictGroupEditorDialog : public QDialog {
  Q_OBJECT

 public:
  ConflictGroupEditorDialog(ConflictGroupService& service, const ProjectService& projects, QWidget* parent = nullptr,
                            const std::optional<TimetableRule>& rule = std::nullopt);

  QStringList selected_group_ids() const;
  ConflictGroupDraft draft() const;
  void next();
  void back();
  void deactivate_from_final_member();
  void delete_from_final_member();
  // The first problem of the current state, empty when there is none.
  QString validation_error();
  QString summary_text() const;
  int current_step() const;

  // Asks before the whole group is deleted; tests answer in place.
  std::function<bool()> delete_confirmation;

  std::optional<ConflictGroupPlan> plan;
  QStackedWidget* pages = nullptr;
  QList<QLabel*> step_labels;
  QLineEdit* name = nullptr;
  QTextEdit* notes = nullptr;
  QCheckBox* active = nullptr;
  QLineEdit* search = nullptr;
  QCheckBox* only_active = nullptr;
  QListWidget* members = nullptr;
  QLabel* member_count = nullptr;
  QLabel* summary = nullptr;
  QLabel* error_label = nullptr;
  QPushButton* cancel_button = nullptr;
  QPushButton* deactivate_button = nullptr;
  QPushButton* delete_button = nullptr;
  QPushButton* back_button = nullptr;
  QPushButton* next_button = nullptr;

 private:
  const ProjectAggregate& project() const;
  void load();
  void filter_members();
  void members_changed();
  void sync_page();
  void show_error(const QString& message);
  // Builds the plan of the current state; false (with the message shown) when refused.
  bool build_plan(ConflictGroupPlan& built);

  ConflictGroupService& service_;
  const ProjectService& projects_;
  std::optional<TimetableRule> rule_;
  QStringList stored_members_;
};

}  // namespace zorvek
