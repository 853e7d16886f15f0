#pragma once

#include "domain/rule_records.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace zorvek {

// The rule wizard's own type: a weekly room minimum, stored as a room preference rule whose
// configuration holds `minimums_by_room`.
inline constexpr QStringView ROOM_WEEKLY_MINIMUM_EDITOR_TYPE = u"room_weekly_minimum";

struct WizardTypeLabel {
  QString rule_type;
  QString label;
};

// The catalogue's rule types with that own type appended last; every list of types follows it.
const std::vector<WizardTypeLabel>& wizard_rule_type_labels();
QString wizard_type_label(const QString& wizard_type);

struct WizardCategory {
  QString key;
  QString label;
  QStringList types;  // in wizard type order
};
const std::vector<WizardCategory>& wizard_categories();
// The category under which a stored rule of this wizard type opens: the first one other
// than "special" that holds it, else "special".
QString wizard_category_of(const QString& wizard_type);

// The target kinds (RuleTargets field names, in field order) whose selectors the wizard shows.
inline const QStringList TARGET_KINDS = {QStringLiteral("teachers"), QStringLiteral("classes"),
                                         QStringLiteral("groups"),   QStringLiteral("subjects"),
                                         QStringLiteral("rooms"),    QStringLiteral("schedule_profiles")};
QStringList wizard_target_kinds(const QString& wizard_type);

// "mandatory" or "recommended": the level a new rule of the type starts with.
QString wizard_default_level(const QString& wizard_type);
QString wizard_example_text(const QString& wizard_type);

// The typed fields of the settings step.
enum class WizardField {
  Primary, Weekday, Start, End, BlockSize, WeekMode, Measurement, Period, Break, Structure,
  FirstCard, SecondCard, IncludeEmpty, GroupMode, Weekdays, GroupPeriods, Buffer, RoomTable
};
std::set<WizardField> wizard_fields(const QString& wizard_type);

struct PrimaryValueCopy {
  QString title;
  QString help;
  QString suffix;  // empty: none
};
PrimaryValueCopy wizard_primary_value_copy(const QString& wizard_type);
// The largest primary value the type's key accepts: 168 for weekly counts, 240 minutes for a
// lunch break, 120 otherwise.
int wizard_primary_maximum(const QString& wizard_type);

struct MeasurementOption {
  QString text;
  QString value;
};
std::vector<MeasurementOption> wizard_measurement_options(const QString& wizard_type);

// The precedence label of a slider value 0 to 1000 (stored priority = 1000 − value).
QString priority_label(int slider_value);

// Level entries: "mandatory", "recommended_very", "recommended", "recommended_mild"; only
// mandatory and recommended are stored, so a recommended rule reopens by its priority.
QString wizard_level_entry(const TimetableRule& rule);

// Every value the settings step can hold; hidden fields keep theirs.
struct RuleWizardValues {
  int primary = 7;
  int weekday = 1;
  QString start = QStringLiteral("08:00");
  QString end = QStringLiteral("16:00");
  int block_size = 2;
  QString week_mode = QStringLiteral("every");
  QString measurement{};
  std::optional<QString> period_id{};
  std::optional<QString> break_id{};
  std::optional<QString> structure_id{};
  std::optional<QString> first_card_id{};
  std::optional<QString> second_card_id{};
  bool include_empty = false;
  QString group_mode = QStringLiteral("allowed_periods");
  std::set<int> weekdays{1, 2, 3, 4, 5};
  std::set<QString> group_period_ids{};
  int buffer = 0;
  // Ticked rooms of the weekly room minimum table with their minimums (0 allowed).
  std::map<QString, int> room_minimums{};

  bool operator==(const RuleWizardValues&) const = default;
};

// The wizard type under which a stored rule opens; empty for a plain room preference rule,
// which its own editor maintains.
QString wizard_type_of(const TimetableRule& rule);
// The stored rule type of a wizard type.
QString stored_rule_type(const QString& wizard_type);

// The configuration the wizard writes for the type, merged over `stored` (the configuration
// of the rule being edited when it keeps its type): keys the wizard does not show survive.
QJsonObject wizard_config(const QString& wizard_type, const RuleWizardValues& values,
                          const QJsonObject& stored = {});
// The settings-step values that a stored rule's configuration (and target rooms) give.
RuleWizardValues wizard_values_of(const TimetableRule& rule);

}  // namespace zorvek
