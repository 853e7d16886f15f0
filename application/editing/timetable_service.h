#pragma once

#include "application/checks/timetable_read_service.h"
#include "application/editing/lesson_card_plans.h"
#include "application/editing/manual_lesson_card_service.h"

#include <QString>

#include <optional>

namespace zorvek {

// The service through which a lesson card's place on the weekly grid is tested, previewed,
// stored and removed. The tests and previews are those of TimetableReadService; this class
// adds the operations that change placements and publish them through the owner. The bulk
// card edits live in lesson_card_bulk_plans.h, the stack order and whole placement sets in
// placement_snapshots.h.
class TimetableService : public TimetableReadService {
 public:
  // Over a read-only owner: the writing operations raise std::logic_error.
  explicit TimetableService(const ProjectReader& projects) : TimetableReadService(projects), manual_cards_(projects) {}
  explicit TimetableService(ProjectWriter& projects)
      : TimetableReadService(projects), manual_cards_(projects), writer_(&projects) {}

  // The gate of cards made or edited by hand, over the same owner.
  ManualLessonCardService& manual_cards() noexcept { return manual_cards_; }
  const ManualLessonCardService& manual_cards() const noexcept { return manual_cards_; }

  // Stores the card's placement at the cell, or removes it for the shelf, and publishes one
  // placement batch. False, with nothing published, for a missing card, the shelf for an
  // unplaced card, and the cell where the card already starts in the resolved period.
  bool move_lesson(const QString& lesson_id, GridTarget target,
                   const std::optional<QString>& profile_id = std::nullopt,
                   const std::optional<QString>& teaching_period_id = std::nullopt);

  // Puts back one card's placement record exactly (its id, times, period and stack order), or
  // removes it, after a check that the card still holds `expected`; the undo and redo of a
  // move use it, so that undoing every step gives back the very project. ValidationError when
  // the card's placement changed meanwhile.
  void replace_placement_record(const QString& lesson_id, const std::optional<Placement>& expected,
                                const std::optional<Placement>& desired);

  // Gives a pending card the week "A" or "B" and places it, in one published change. A
  // repeated call passes the placement that the previous one returned, so that a redo keeps
  // its id and creation time.
  Placement resolve_pending_and_place(const QString& lesson_id, GridCell target, const QString& week_mode,
                                      const std::optional<QString>& profile_id = std::nullopt,
                                      const std::optional<QString>& teaching_period_id = std::nullopt,
                                      const std::optional<Placement>& previous_placement = std::nullopt);
  // Takes such a card back to pending and unplaced, in one published change.
  void restore_pending_and_unplace(const QString& lesson_id);

  // Card edits as frozen plans. Planners write nothing; apply operations check that the
  // project still holds the state they replace, then publish a validated copy.
  LessonCardEditPlan plan_lesson_week_mode(const QString& lesson_id, const QString& week_mode) const;
  LessonCardLifecyclePlan plan_lesson_creation(const LessonCardCreation& creation) const;
  // No plan for a missing card.
  std::optional<LessonCardLifecyclePlan> plan_lesson_deletion(const QString& lesson_id) const;
  bool lifecycle_plan_is_current(const LessonCardLifecyclePlan& plan) const;
  // Adds the plan's card (and, undoing a deletion, its placement as it was).
  LessonCard apply_lesson_card_addition(const LessonCardLifecyclePlan& plan);
  // Removes the plan's card and its placement, provided both are as the plan has them.
  bool apply_lesson_card_removal(const LessonCardLifecyclePlan& plan);
  LessonCardEditPlan plan_lesson_edit(const QString& lesson_id, const LessonCardEdit& edit) const;
  bool edit_plan_is_current(const LessonCardEditPlan& plan) const;
  // The cards in id order; a planning-flag change takes in every card of the linked units of
  // the chosen cards.
  BulkLessonCardEditPlan plan_bulk_lesson_card_edit(const QStringList& lesson_ids,
                                                    const BulkLessonCardChanges& changes) const;
  // One room per card; for a card named twice the last pair counts.
  BulkLessonCardEditPlan plan_bulk_room_assignments(const std::vector<CardRoomPair>& assignments) const;
  bool bulk_edit_plan_is_current(const BulkLessonCardEditPlan& plan) const;
  // Replaces the expected cards by the desired ones; false when they are equal.
  bool apply_bulk_lesson_card_snapshots(const std::vector<LessonCard>& expected, const std::vector<LessonCard>& desired,
                                        const std::vector<std::optional<Placement>>& expected_placements);
  // Publishes one edited card, whose span must still fit from its start slot; false when it
  // equals the stored card.
  bool apply_lesson_card_snapshot(const LessonCard& snapshot);

  // The immediate forms, without an undo stack.
  bool set_lesson_week_mode(const QString& lesson_id, const QString& week_mode);
  LessonCard create_lesson(const LessonCardCreation& creation);
  void delete_lesson(const QString& lesson_id);
  bool edit_lesson(const QString& lesson_id, const LessonCardEdit& edit);

  // An unplaced manual copy of the card with the id "user-" and 12 hexadecimal digits.
  LessonCardLifecyclePlan plan_lesson_duplication(const QString& lesson_id) const;
  LessonCard duplicate_lesson(const QString& lesson_id);
  // Moves the card to the position (clamped) of its stack and renumbers the stack from 0.
  StackOrderPlan plan_stack_order(const QString& lesson_id, int new_order) const;
  bool change_stack_order(const QString& lesson_id, int new_order);
  // Writes the desired placements of one stack over the expected ones, published as a
  // placement batch.
  void apply_stack_order_snapshot(const std::vector<Placement>& expected, const std::vector<Placement>& desired);
  // Replaces the whole placement set, provided the live one is the expected set; false when the
  // desired set is the live one.
  bool apply_placement_snapshot(const std::vector<Placement>& expected, const std::vector<Placement>& desired);

 private:
  ProjectWriter& writer() const;
  // Publishes a change made in place; when publishing fails, the owner puts the card and
  // its placement back and tells its listeners before the failure propagates.
  void publish_in_place(const PlacementDiff& change);
  // The span check of a placed card with the given duration from its placement's start slot.
  void check_placed_span(const QString& lesson_id, int duration_units) const;

  ManualLessonCardService manual_cards_;
  ProjectWriter* writer_ = nullptr;
};

}  // namespace zorvek
