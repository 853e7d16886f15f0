#pragma once

#include "application/editing/entity_constraint_planner.h"
#include "domain/project_aggregate.h"
#include "editing_session/availability_cells.h"
#include "ui/rules/availability_matrix.h"
#include "ui/rules/availability_profiles.h"

#include <QList>
#include <QString>

#include <map>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QTabWidget;
class QWidget;

namespace zorvek {

class SessionCommands;

extern const AvailabilityTerminology TARGET_AVAILABILITY_TERMINOLOGY;

// What the class and group scheduling editors hand to the session: the settings record that
// set_class_constraints and set_group_scheduling_constraints take.
using TargetSchedulingPayload = TargetConstraintSettings;

// The load limits, day shape and blocked times of one class or group, per schedule profile.
// It is no dialog: it adds its two tab pages to the host's tab widget and writes nothing; the
// host reads payload() when it saves. Only the rules this editor made are shown as values;
// shared rules naming the target stay untouched (locked cells, a notice). Nothing stored is
// dropped because the editor cannot show it: a stored value outside a combo's items becomes
// an extra item, and owned rules of profiles or weekdays that are not shown pass through.
class TargetSchedulingEditor {
 public:
  // kind is "class" or "group"; the target must exist in the open project.
  TargetSchedulingEditor(SessionCommands& session, const QString& target_kind, const QString& target_id);

  // Appends "Terhelés és napi rend" and "Részletes tiltások"; called once, before payload.
  void add_pages(QTabWidget* tabs);
  TargetSchedulingPayload payload();

  void show_load_profile();
  void show_availability_profile();

  bool is_class() const { return kind_ == u"class"; }

  AvailabilityMatrix* matrix = nullptr;
  QComboBox* daily_max = nullptr;  // classes only
  QComboBox* daily_max_level = nullptr;
  QComboBox* quality_level = nullptr;
  QComboBox* latest = nullptr;
  QComboBox* late_start_period = nullptr;
  QComboBox* late_start_days = nullptr;
  QComboBox* afternoon = nullptr;
  QComboBox* balance = nullptr;
  QComboBox* isolated = nullptr;
  QComboBox* availability_profile = nullptr;
  QComboBox* quality_profile = nullptr;
  QCheckBox* include_terminal_activities = nullptr;
  QLabel* shared_notice = nullptr;

 private:
  struct LoadState {
    std::optional<QString> latest;
    std::optional<QString> late_start_period;
    std::optional<int> late_start_days;
    std::optional<int> afternoon;
    std::optional<int> isolated;
  };

  void collect_profiles(const ProjectAggregate& project);
  void load_rule_state(const ProjectAggregate& project);
  QWidget* build_load_page();
  QWidget* build_availability_page();
  void store_shown_load();
  void fill_period_combo(QComboBox* combo, const QString& empty_text, const AvailabilityProfile& view,
                         const std::optional<QString>& stored);

  SessionCommands& session_;
  QString kind_;
  QString target_id_;
  QString target_name_;
  std::vector<AvailabilityProfile> profiles_;
  // The load settings of each shown profile.
  std::map<QString, LoadState> loads_;
  QList<TimetableRule> owned_rules_;
  QList<TimetableRule> shared_rules_;
  std::optional<int> daily_max_value_;
  QString daily_max_level_value_ = QStringLiteral("mandatory");
  std::optional<int> balance_value_;
  QString quality_level_value_ = QStringLiteral("recommended");
  bool terminal_activities_ = false;
  // Owned settings of profiles or weekdays the editor does not show, passed back unchanged.
  UnavailableIntervals hidden_blocks_;
  std::map<QString, LoadState> hidden_loads_;
  QString shown_load_profile_;
};

}  // namespace zorvek
