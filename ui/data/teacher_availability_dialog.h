#pragma once

#include "application/editing/entity_constraint_planner.h"
#include "domain/project_aggregate.h"
#include "editing_session/availability_cells.h"
#include "ui_system/components/dialog_screen_fit.h"
#include "ui/rules/availability_profiles.h"

#include <functional>
#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <set>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace zorvek {

class AvailabilityMatrix;
class SessionCommands;

// What the teacher availability dialog hands back: the teachers to update (the edited one and
// the copy targets, ascending), the eight limits by payload key, and the blocked times of
// every profile.
struct TeacherAvailabilityPayload {
  QStringList teacher_ids;
  std::map<QString, std::optional<int>> limits;
  UnavailableIntervals blocked_times;

  // The settings record that the session's set_teacher_constraints takes.
  TeacherConstraintSettings settings() const;
};

// The modal editor of one teacher's own blocked times (per schedule profile) and load and
// travel limits, optionally applied to further teachers. It writes nothing: the caller reads
// constraint_payload after acceptance and stores it through the session. Shared rules that
// name the teacher are shown (locked cells, a notice) and never changed. Nothing the editor
// cannot show is dropped on save: a stored limit outside a combo's range becomes an extra
// item, disabled site-change limits keep their values, and own blocks of inactive profiles or
// weekdays are passed back as they were.
class TeacherAvailabilityDialog : public ScreenFittedDialog {
  Q_OBJECT

 public:
  // The ids and titles of the eight limit combos, in the dialog's order.
  struct LimitSpec {
    const char* field;
    const char* payload_key;
    const char* rule_type;
    const char* config_key;
    int minimum;
    int maximum;
    bool largest;  // the loaded value is the largest stored one (else the smallest)
  };

  TeacherAvailabilityDialog(SessionCommands& session, const QString& teacher_id, QWidget* parent = nullptr);

  TeacherAvailabilityPayload constraint_payload() const;
  void choose_copy_targets();
  // The acceptance check of the save button.
  void apply();
  void show_profile();

  // The copy-target choice; tests replace it to answer without a modal dialog (no value:
  // cancelled).
  std::function<std::optional<std::set<QString>>(const QList<Teacher>& candidates, const std::set<QString>& selected)>
      copy_target_chooser;

  QComboBox* limit_combo(const QString& field) const { return combos_.at(field); }

  QLabel* title = nullptr;
  QComboBox* profile_combo = nullptr;
  QLabel* shared_notice = nullptr;
  QTabWidget* tabs = nullptr;
  AvailabilityMatrix* matrix = nullptr;
  QPushButton* allow_day_button = nullptr;
  QPushButton* block_day_button = nullptr;
  QPushButton* clear_button = nullptr;
  QPushButton* copy_button = nullptr;
  QLabel* copy_summary = nullptr;
  QLabel* error_label = nullptr;
  QPushButton* cancel_button = nullptr;
  QPushButton* save_button = nullptr;

 private:
  void load_rule_state(const ProjectAggregate& project);
  void build_layout(const ProjectAggregate& project);
  QWidget* build_limit_card(const QString& title, const QString& description,
                            const QList<std::pair<QString, QString>>& rows);

  SessionCommands& session_;
  QString teacher_id_;
  Teacher teacher_;
  std::set<QString> copy_targets_;
  QList<Teacher> active_teachers_;
  std::vector<AvailabilityProfile> profiles_;
  QList<TimetableRule> owned_rules_;
  QList<TimetableRule> shared_rules_;
  std::map<QString, std::optional<int>> loaded_limits_;
  // Own blocks the grid cannot show (inactive profile or weekday), passed back unchanged.
  UnavailableIntervals hidden_blocks_;
  bool several_sites_ = false;
  std::map<QString, QComboBox*> combos_;
};

// The checkable, searchable list of further teachers that receive the same settings.
class TeacherCopyTargetsDialog : public QDialog {
  Q_OBJECT

 public:
  TeacherCopyTargetsDialog(const QList<Teacher>& teachers, const std::set<QString>& selected_ids,
                           QWidget* parent = nullptr);

  std::set<QString> selected_ids() const;
  void filter(const QString& text);

  QLineEdit* search = nullptr;
  QListWidget* list = nullptr;
  QPushButton* cancel_button = nullptr;
  QPushButton* done_button = nullptr;
};

}  // namespace zorvek
