#pragma once

#include "exporting/contracts.h"
#include "exporting/snapshots.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zorvek {

// One placed lesson of an output, every name resolved and its physical span worked out.
struct TimetableLessonRow {
  QString placement_id{};
  QString card_id{};
  QString profile_id{};  // of the placement's day
  QString profile_name{};
  QString branch_id{};  // of the primary class
  QString branch_name{};
  QString site_id{};  // of the primary class
  QString site_name{};
  QString day_id{};
  int weekday_key = 0;
  QString day_name{};
  QString slot_id{};  // the starting slot
  int lesson_number = 0;  // of the starting slot, 0 when it has none
  QString slot_label{};
  QString start_time{};
  QString end_time{};  // of the last occupied slot; of the starting slot without a span
  QStringList occupied_slot_ids{};  // in time order; empty without a span
  int stack_order = 0;
  QString week_mode{};
  int duration_units = 1;
  int weekly_weight_half_units = 0;
  QString teacher_id{};    // the primary teacher
  QString teacher_name{};  // every teacher found, in the card's order, joined by " + "
  QString subject_id{};
  QString subject_name{};
  QString class_id{};
  QString class_name{};
  std::optional<QString> group_id{};
  QString group_name{};
  QStringList group_source_class_ids{};  // the card's classes, then the group's, each once
  std::optional<QString> room_id{};
  QString room_name{};  // a KRÉTA plan names a room by its KRÉTA name
  QString title{};
  QString notes{};
  QStringList teacher_ids{};
  QStringList room_ids{};
  bool invalid_span = false;
  bool counts_towards_class_daily_max = true;

  // The group's name when there is one, else the class's.
  QString target_name() const { return group_name.isEmpty() ? class_name : group_name; }
  // The weekly weight in lessons as Hungarian text: 0,5 · 1 · 1,5 …
  QString weekly_weight_text() const;

  bool operator==(const TimetableLessonRow& other) const = default;
};

// The ids that the plan's scope admits: its chosen entities, else the active entities of the
// scope's kind in snapshot order; nothing under the current view.
QStringList selected_scope_entity_ids(const ExportSnapshot& snapshot, const ExportPlan& plan);

// The active entities of the plan's scope that it admits, in the order a person reads them;
// none under the current view. Each gets a timetable of its own in a per-entity output.
std::vector<SnapshotEntity> scope_entities_in_order(const ExportSnapshot& snapshot, const ExportPlan& plan);

// Whether the row is part of the entity's own timetable: a class's also holds the group
// lessons its students attend, a teacher's and a room's every lesson they share.
bool row_belongs_to_entity(TimetableScope scope, const TimetableLessonRow& row, const QString& entity_id);

// Whether the card passes the plan's branch, site, profile and entity filters (not its weeks).
bool card_is_in_scope(const ExportSnapshot& snapshot, const ExportPlan& plan, const SnapshotCard& card);

// The snapshot's cards in the plan's scope, placed or not, of any week mode, in snapshot order.
std::vector<SnapshotCard> scoped_cards(const ExportSnapshot& snapshot, const ExportPlan& plan);

// One row per placement of the plan's scope, weeks and profiles, sorted by profile name,
// weekday, start time, lesson number, stack order, teacher, subject and card.
std::vector<TimetableLessonRow> build_timetable_rows(const ExportSnapshot& snapshot, const ExportPlan& plan);

}  // namespace zorvek
