#pragma once

// The frozen plans of lesson card edits. A planner checks the request and validates the
// changed state on a copy of the project without writing; the session keeps the plan and hands
// its after and before sides to an apply operation on redo and undo, which checks that the
// project still holds the side it replaces before it publishes.

#include "domain/project_aggregate.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace zorvek {

// The edit of one card; `after` equals `before` when the edit changes nothing.
struct LessonCardEditPlan {
  LessonCard before{};
  LessonCard after{};
  std::optional<Placement> expected_placement{};

  bool changed() const { return before != after; }
  bool operator==(const LessonCardEditPlan&) const = default;
};

// The creation ("create"), copy ("duplicate") or deletion ("delete") of one card; only a
// deletion carries the card's placement.
struct LessonCardLifecyclePlan {
  QString operation{};
  LessonCard card{};
  std::optional<Placement> placement{};

  bool operator==(const LessonCardLifecyclePlan&) const = default;
};

// A new order of the cards that start in one cell: the stack's placements in their old order,
// and the same placements renumbered in their new order.
struct StackOrderPlan {
  QString lesson_card_id{};
  std::vector<Placement> before{};
  std::vector<Placement> after{};

  bool changed() const { return before != after; }
  bool operator==(const StackOrderPlan&) const = default;
};

// The request of a bulk edit: only the switched-on changes apply.
struct BulkLessonCardChanges {
  bool set_room = false;
  std::optional<QString> room_id{};  // none removes the room
  bool set_notes = false;
  QString notes{};
  bool set_planning_enabled = false;
  bool planning_enabled = true;
  bool set_locked = false;
  bool is_locked = false;
  bool set_counts_towards_class_daily_max = false;
  bool counts_towards_class_daily_max = true;

  bool has_changes() const {
    return set_room || set_notes || set_planning_enabled || set_locked || set_counts_towards_class_daily_max;
  }
};

// The edit of several cards, by card id; a card that the edit leaves alone stands unchanged in
// `after`. A bulk edit never touches placements, so one list serves undo and redo.
struct BulkLessonCardEditPlan {
  std::vector<LessonCard> before{};
  std::vector<LessonCard> after{};
  std::vector<std::optional<Placement>> expected_placements{};  // aligned with `before`

  bool changed() const { return before != after; }
  bool operator==(const BulkLessonCardEditPlan&) const = default;
};

// A new card described by the names of its records, or, with use_entity_ids, by their ids
// (a shown name may carry a marker or be shared by two records). A given room_id replaces the
// room name.
struct LessonCardCreation {
  QString subject{};
  QString class_name{};
  QString room{};
  QString teacher{};
  int duration_units = 1;
  QString week_mode = QStringLiteral("every");
  QString group_name{};
  QString colour_key{};
  QString notes{};
  QString period_scope_kind = QStringLiteral("all_periods");
  std::optional<QString> teaching_period_id{};
  bool counts_towards_class_daily_max = true;
  std::optional<QString> room_id{};
  bool use_entity_ids = false;
  QString teacher_id{};
  QString subject_id{};
  QString class_id{};
  std::optional<QString> group_id{};
};

// The edit of one card from the card editor, by names or, with use_entity_ids, by ids. An
// absent value keeps the card's; a teaching period counts only together with a scope.
struct LessonCardEdit {
  QString subject{};
  QString class_name{};
  QString room{};
  QString teacher{};
  std::optional<int> duration_units{};
  std::optional<QString> week_mode{};
  QString group_name{};
  std::optional<QString> colour_key{};
  std::optional<QString> notes{};
  std::optional<QString> period_scope_kind{};
  std::optional<QString> teaching_period_id{};
  std::optional<bool> counts_towards_class_daily_max{};
  std::optional<QString> room_id{};
  bool use_entity_ids = false;
  QStringList teacher_ids{};
  std::optional<QString> subject_id{};
  QStringList class_ids{};
  std::optional<QString> group_id{};
};

// Card id and room id of one proposed room assignment.
using CardRoomPair = std::pair<QString, QString>;

}  // namespace zorvek
