#pragma once

#include "domain/project_aggregate.h"
#include "domain/time_text.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace zorvek {

// A site, education branch, teacher, class, group, subject or room as outputs see it.
struct SnapshotEntity {
  QString id{};
  QString name{};
  QString code{};
  bool active = true;
  int sort_order = 0;
  QString site_id{};    // classes and rooms
  QString branch_id{};  // classes
  QString profile_id{};  // education branches
  QStringList source_class_ids{};  // groups: ascending, the group's class when it has none
  QString grade_label{};           // classes
  QString color_mode = QStringLiteral("auto");      // classes and subjects
  QString color_value = QStringLiteral("#2F74C0");  // classes and subjects
  QString export_name{};  // rooms: the name in the KRÉTA workbook, from the room's notes

  bool operator==(const SnapshotEntity& other) const = default;
};

struct SnapshotProfile {
  QString id{};
  QString name{};
  QString short_name{};
  QString week_cycle_mode{};
  std::optional<QString> first_week_type{};
  bool active = true;
  int sort_order = 0;

  bool operator==(const SnapshotProfile& other) const = default;
};

struct SnapshotDay {
  QString id{};
  QString profile_id{};
  int weekday_key = 0;  // 1 = Monday … 7 = Sunday
  QString name{};
  bool active = true;
  int sort_order = 0;

  bool operator==(const SnapshotDay& other) const = default;
};

// A bell period of any type, active or not.
struct SnapshotSlot {
  QString id{};
  QString profile_id{};
  QString slot_type{};  // "lesson", "break" or "lunch"
  std::optional<int> lesson_number{};
  std::optional<int> period_index{};
  QString label{};
  QString start_time{};  // "HH:MM"
  QString end_time{};
  int sort_order = 0;

  bool operator==(const SnapshotSlot& other) const = default;
};

struct SnapshotCard {
  QString id{};
  QString subject_id{};
  QString teacher_id{};  // the primary teacher
  QString class_id{};    // the primary class
  std::optional<QString> group_id{};
  std::optional<QString> room_id{};
  int duration_units = 1;
  QString week_mode = QStringLiteral("every");
  int weekly_weight_half_units = 0;
  QString title_override{};
  QString notes{};
  QStringList teacher_ids{};  // primary first
  QStringList room_ids{};     // the room alone, or empty
  QStringList class_ids{};    // primary first
  bool counts_towards_class_daily_max = true;
  bool planning_enabled = true;

  bool operator==(const SnapshotCard& other) const = default;
};

struct SnapshotPlacement {
  QString id{};
  QString card_id{};
  QString day_id{};
  QString slot_id{};  // the starting bell period
  int stack_order = 0;

  bool operator==(const SnapshotPlacement& other) const = default;
};

struct SnapshotRule {
  QString id{};
  QString rule_type{};
  QString requirement_level{};
  bool active = true;
  int priority = 100;
  QString config_json{};  // canonical JSON: keys sorted, no blanks
  QStringList teachers{};
  QStringList classes{};
  QStringList groups{};
  QStringList subjects{};
  QStringList rooms{};
  QStringList profiles{};

  bool operator==(const SnapshotRule& other) const = default;
};

// A relation of linked lessons that a parallel rule makes in the compound planning graph, as
// the checks read the rule: the cards that must share their time ("parallel") or their cell in
// weeks A and B ("alternating").
struct SnapshotLinkedRelation {
  QString rule_id{};
  QString kind{};
  QStringList card_ids{};

  bool operator==(const SnapshotLinkedRelation& other) const = default;
};

// A frozen, self-contained projection of a project for one output: sorted, fingerprinted,
// and sharing nothing with the live project, so that a worker thread may read it.
struct ExportSnapshot {
  QString project_id{};
  QString project_name{};
  QString institution_name{};
  QString institution_short_name{};
  QString school_year{};
  QString project_revision{};  // "{updated_at}:{cards}:{placements}"
  QString selected_profile_id{};
  bool dirty = false;
  QString created_at{};
  std::vector<SnapshotProfile> profiles{};
  std::vector<SnapshotEntity> sites{};
  std::vector<SnapshotEntity> branches{};
  std::vector<SnapshotEntity> teachers{};
  std::vector<SnapshotEntity> classes{};
  std::vector<SnapshotEntity> groups{};
  std::vector<SnapshotEntity> subjects{};
  std::vector<SnapshotEntity> rooms{};
  std::vector<SnapshotDay> days{};
  std::vector<SnapshotSlot> time_slots{};  // "slots" in the fingerprint (Qt reserves the word)
  std::vector<SnapshotCard> cards{};
  std::vector<SnapshotPlacement> placements{};
  std::vector<SnapshotRule> rules{};
  QString current_view_type = QStringLiteral("class");
  QString fingerprint{};
  std::vector<std::pair<QString, QString>> parallel_card_pairs{};  // each ascending, sorted
  // Of every active parallel rule, by rule and in the graph's order. Derived from the cards,
  // rules and placements that the fingerprint already covers, so it is not fingerprinted.
  std::vector<SnapshotLinkedRelation> parallel_relations{};

  bool operator==(const ExportSnapshot& other) const = default;
};

// The line prefix in a room's notes that names the room in the KRÉTA workbook.
inline constexpr QStringView KRETA_EXPORT_NAME_NOTE_PREFIX = u"kréta-exportnév:";

// The KRÉTA name written in a room's notes: the text after the first line (trimmed, in any
// letter case) that begins with the prefix, trimmed; empty without such a line.
QString room_kreta_export_name(const QString& notes);

struct SnapshotOptions {
  QString selected_profile_id{};  // empty: the project's selected schedule profile
  bool dirty = false;
  QString current_view_type = QStringLiteral("class");
  UtcClock clock = utc_now;  // read once, for created_at
};

// Freezes the project (which is not changed) into a snapshot. Runs on the thread that owns
// the project; the result may then go to any thread.
ExportSnapshot build_export_snapshot(const ProjectAggregate& project, const SnapshotOptions& options = {});

// SHA-256 of the snapshot's canonical JSON with the fingerprint and creation time blanked and
// the dirty flag off: equal for two snapshots of one project state, saved or not.
QString snapshot_fingerprint(const ExportSnapshot& snapshot);

}  // namespace zorvek
