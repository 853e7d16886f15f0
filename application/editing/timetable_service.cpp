/*
 * Changes lesson cards and their places on the weekly grid in two ways. Moving a card, putting a
 * placement back and resolving a pending card write straight into the live project and then report
 * one PlacementDiff that carries the old records. Creating, editing, copying and deleting a card
 * take two stages: a planner reads the project and returns a plan, and a later call stores what
 * the plan holds. Bulk edits and stack orders are handed on with the same project or writer. The
 * checks made here come before the first write.
 */
#include "application/editing/timetable_service.h"

#include "application/editing/lesson_card_bulk_plans.h"
#include "application/editing/lesson_card_plan_checks.h"
#include "application/editing/placement_snapshots.h"
#include "domain/errors.h"
#include "domain/ids.h"
#include "domain/text_rules.h"
#include "domain/time_text.h"

#include <algorithm>
#include <stdexcept>

namespace zorvek {

using namespace Qt::StringLiterals;

// Decides whether this service may write: writer_ is null when it was built over a ProjectReader.
// The error is a logic_error and not a ValidationError, since the mistake then lies in the calling
// code and not in the user's data.
ProjectWriter& TimetableService::writer() const {
  if (writer_ == nullptr) throw std::logic_error("TimetableService: a read-only owner cannot be written");
  return *writer_;
}

// Callers change the live maps first and call this last, so the diff describes a state the project
// already holds and its old records must have been copied beforehand.
void TimetableService::publish_in_place(const PlacementDiff& change) { writer().mark_placements_changed({change}); }

bool TimetableService::move_lesson(const QString& lesson_id, GridTarget target,
                                   const std::optional<QString>& profile_id,
                                   const std::optional<QString>& teaching_period_id) {
  ProjectAggregate& live = writer().live_project();
  const LessonCard* card = live.lesson_cards.find(lesson_id);
  if (card == nullptr) return false;
  // The lock is tested before the target, so a locked card can neither be moved nor taken off the
  // grid.
  if (card->is_locked) {
    throw ValidationError(QStringLiteral("A zárolt órakártya csak feloldás után mozgatható."));
  }
  const Placement* current = live.placements.find(lesson_id);
  // A copy, since the erase and the insert below change the record the pointer leads to while the
  // diff still needs its old content.
  std::optional<Placement> previous = current ? std::optional<Placement>(*current) : std::nullopt;
  // The shelf is handled before the week check, so taking a card off needs no A or B week, profile
  // or period.
  if (!target) {
    if (!previous) return false;
    live.placements.erase(lesson_id);
    publish_in_place(PlacementDiff{.lesson_card_id = lesson_id, .old_placement = previous});
    return true;
  }
  if (card->week_mode == u"pending") {
    throw ValidationError(
        QStringLiteral("A függő órakártya elhelyezéséhez előbb válaszd ki az A vagy B hetet."));
  }
  const QString profile = profile_or_selected(profile_id);
  const TeachingDay day = day_in_profile(target->column, profile);
  const BellPeriod period = period_in_profile(target->row, profile);
  const std::optional<QString> resolved = resolved_placement_period(lesson_id, teaching_period_id, profile);
  // Day, start period and teaching period must all agree to count as no move. A drop on the same
  // cell for another teaching period goes on and is stored.
  if (previous && previous->teaching_day_id == day.id && previous->bell_period_id == period.id &&
      previous->teaching_period_id == resolved) {
    return false;
  }
  // The record to take over from: the existing placement on a move, or a blank one with a fresh id
  // and creation time on a first placement.
  const Placement replaced = previous ? *previous : Placement{.id = new_id(), .created_at = utc_now()};
  Placement placement = placement_for_target(lesson_id, *target, profile, teaching_period_id, replaced);
  live.placements.insert_or_assign(lesson_id, placement);
  publish_in_place(PlacementDiff{.lesson_card_id = lesson_id, .old_placement = previous,
                                 .new_placement = std::move(placement)});
  return true;
}

// Works as a compare and swap. An empty optional stands for an unplaced card on both sides, so the
// one call can add, replace or remove a record.
void TimetableService::replace_placement_record(const QString& lesson_id, const std::optional<Placement>& expected,
                                                const std::optional<Placement>& desired) {
  ProjectAggregate& live = writer().live_project();
  const Placement* current = live.placements.find(lesson_id);
  const std::optional<Placement> previous = current ? std::optional<Placement>(*current) : std::nullopt;
  // Comes before the test for equal records: with nothing expected, P stored and P desired, the
  // call throws instead of returning quietly. A card deleted meanwhile fails here as well.
  if (previous != expected || !live.lesson_cards.contains(lesson_id)) {
    throw ValidationError(QStringLiteral("Az órakártya elhelyezése közben megváltozott."));
  }
  if (previous == desired) return;
  if (desired) {
    live.placements.insert_or_assign(lesson_id, *desired);
  } else {
    live.placements.erase(lesson_id);
  }
  publish_in_place(PlacementDiff{.lesson_card_id = lesson_id, .old_placement = previous, .new_placement = desired});
}

// Checks the card, the absence of a placement and the chosen week, then builds both new records,
// and only then writes them. An exception on the way thus leaves neither a card with a week but no
// place nor a placed card that is still pending.
Placement TimetableService::resolve_pending_and_place(const QString& lesson_id, GridCell target,
                                                      const QString& week_mode,
                                                      const std::optional<QString>& profile_id,
                                                      const std::optional<QString>& teaching_period_id,
                                                      const std::optional<Placement>& previous_placement) {
  ProjectAggregate& live = writer().live_project();
  const LessonCard& card = existing_card(live, lesson_id);
  if (card.week_mode != u"pending") {
    throw ValidationError(QStringLiteral("Csak függő órakártya hete választható ki elhelyezéskor."));
  }
  if (live.placements.contains(lesson_id)) {
    throw ValidationError(QStringLiteral("A függő órakártya nem lehet már elhelyezve."));
  }
  if (week_mode != u"A" && week_mode != u"B") {
    throw ValidationError(QStringLiteral("Elhelyezéshez az A vagy B hetet kell kiválasztani."));
  }
  const Placement replaced =
      previous_placement ? *previous_placement : Placement{.id = new_id(), .created_at = utc_now()};
  Placement placement =
      placement_for_target(lesson_id, target, profile_or_selected(profile_id), teaching_period_id, replaced);
  // Both copies are taken before the insert, which overwrites the stored card under the same id.
  const LessonCard before = card;
  LessonCard after = card;
  after.week_mode = week_mode;
  // The weight depends on the duration and the week mode, so a change of mode has to work it out
  // again.
  after.weekly_weight_half_units = lesson_card_weekly_weight(after.duration_units, week_mode);
  after.updated_at = utc_now();
  live.lesson_cards.insert_or_assign(lesson_id, after);
  live.placements.insert_or_assign(lesson_id, placement);
  // No old placement is named, because the check above has shown that there was none.
  publish_in_place(PlacementDiff{.lesson_card_id = lesson_id, .new_placement = placement,
                                 .old_card = before, .new_card = std::move(after)});
  return placement;
}

// Derives the pending card from the live one instead of taking an old card back, so edits made to
// its other fields in the meantime are kept and updated_at gets the current time.
void TimetableService::restore_pending_and_unplace(const QString& lesson_id) {
  ProjectAggregate& live = writer().live_project();
  const LessonCard* card = live.lesson_cards.find(lesson_id);
  const Placement* placement = live.placements.find(lesson_id);
  if (card == nullptr || placement == nullptr) {
    throw ValidationError(QStringLiteral("A függő órakártya elhelyezése nem vonható vissza."));
  }
  const LessonCard before = *card;
  const Placement removed = *placement;
  LessonCard after = before;
  after.week_mode = QStringLiteral("pending");
  after.weekly_weight_half_units = lesson_card_weekly_weight(after.duration_units, after.week_mode);
  after.updated_at = utc_now();
  live.lesson_cards.insert_or_assign(lesson_id, after);
  live.placements.erase(lesson_id);
  publish_in_place(PlacementDiff{.lesson_card_id = lesson_id, .old_placement = removed, .old_card = before,
                                 .new_card = std::move(after)});
}

// An unplaced card passes at once, as it has no start slot to measure from. A placed card that
// grows from 1 to 2 units is tested with length 2 from its present start period.
void TimetableService::check_placed_span(const QString& lesson_id, int duration_units) const {
  const Placement* placement = project().placements.find(lesson_id);
  if (placement == nullptr) return;
  // The profile for the span check is read from the placement's day, so without that day there is
  // nothing to test against.
  const TeachingDay* day = project().teaching_days.find(placement->teaching_day_id);
  if (day == nullptr) throw ValidationError(u"Az elhelyezett órakártya tanítási napja hiányzik."_s);
  validate_card_span(lesson_id, day->schedule_profile_id, placement->bell_period_id, duration_units);
}

LessonCardEditPlan TimetableService::plan_lesson_week_mode(const QString& lesson_id, const QString& week_mode) const {
  const LessonCard& card = existing_card(project(), lesson_id);
  if (std::find(WEEK_MODES.begin(), WEEK_MODES.end(), week_mode) == WEEK_MODES.end()) {
    throw ValidationError(u"Érvénytelen órakártya-hétmód."_s);
  }
  const std::optional<Placement> placement = lesson_card_plans::placement_copy(project(), lesson_id);
  // Keeps the rule that a pending card has no place on the grid; a placed card has to be taken off
  // first.
  if (week_mode == u"pending" && placement) {
    throw ValidationError(u"Elhelyezett órakártya nem állítható függő hétre."_s);
  }
  const int weight = lesson_card_weekly_weight(card.duration_units, week_mode);
  LessonCardEditPlan plan{.before = card, .after = card, .expected_placement = placement};
  // Returns before updated_at is set, so that before and after stay equal. A card with the same
  // mode but a missing or different stored weight goes on and gets the computed weight.
  if (card.week_mode == week_mode && card.weekly_weight_half_units == weight) return plan;
  plan.after.week_mode = week_mode;
  plan.after.weekly_weight_half_units = weight;
  plan.after.updated_at = utc_now();
  // The new card is validated inside a full copy of the project, which is then dropped; an
  // exception from it means that no plan is returned.
  ProjectAggregate candidate = project();
  candidate.lesson_cards.insert_or_assign(lesson_id, plan.after);
  candidate.validate();
  return plan;
}

namespace {

// The record of a new card chosen by id must exist and be active.
template <typename Record>
void check_chosen(const OrderedMap<QString, Record>& records, const QString& id, const QString& message) {
  const Record* record = records.find(id);
  if (record == nullptr || !record->active) throw ValidationError(message);
}

// The request of the records a card form names (a creation or an edit); a room chosen by id
// leaves the room name out.
template <typename Form>
ManualLessonCardRequest request_from_form_names(const ManualLessonCardService& cards, const Form& form) {
  return cards.request_from_names({.teacher_name = form.teacher,
                                   .subject_name = form.subject,
                                   .class_name = form.class_name,
                                   .group_name = form.group_name,
                                   .room_name = form.room_id ? QString() : form.room});
}

}  // namespace

// Accepts teacher, subject, class and group as ids or as names and brings both forms into one
// request, after which the remaining fields are copied alike. The plan has no placement, so a new
// card starts off the grid.
LessonCardLifecyclePlan TimetableService::plan_lesson_creation(const LessonCardCreation& creation) const {
  ManualLessonCardRequest request;
  if (creation.use_entity_ids) {
    check_chosen(project().teachers, creation.teacher_id, u"Csak aktív, létező tanár választható."_s);
    check_chosen(project().subjects, creation.subject_id, u"Csak aktív, létező tantárgy választható."_s);
    check_chosen(project().classes, creation.class_id, u"Csak aktív, létező osztály választható."_s);
    if (creation.group_id) check_chosen(project().groups, *creation.group_id, u"Csak aktív, létező csoport választható."_s);
    if (creation.room_id) lesson_card_plans::check_chosen_room(project(), *creation.room_id);
    request = ManualLessonCardRequest{.teacher_id = creation.teacher_id,
                                      .subject_id = creation.subject_id,
                                      .class_id = creation.class_id,
                                      .group_id = creation.group_id,
                                      .room_id = creation.room_id};
  } else {
    request = request_from_form_names(manual_cards_, creation);
    // Even a form filled in by names may give its room as an id, which then has to pass the same
    // test as in the other branch.
    if (creation.room_id) {
      lesson_card_plans::check_chosen_room(project(), *creation.room_id);
      request.room_id = creation.room_id;
    }
  }
  request.duration_units = creation.duration_units;
  request.week_mode = creation.week_mode;
  request.colour_key = creation.colour_key;
  request.notes = creation.notes;
  request.period_scope_kind = creation.period_scope_kind;
  request.teaching_period_id = creation.teaching_period_id;
  request.counts_towards_class_daily_max = creation.counts_towards_class_daily_max;
  return {.operation = u"create"_s, .card = manual_cards_.preview_create(request)};
}

// The copies of the card and its placement serve twice: the removal compares them with the
// project, and an undo can pass the same plan to apply_lesson_card_addition to bring both back.
std::optional<LessonCardLifecyclePlan> TimetableService::plan_lesson_deletion(const QString& lesson_id) const {
  const LessonCard* card = project().lesson_cards.find(lesson_id);
  if (card == nullptr) return std::nullopt;
  return LessonCardLifecyclePlan{.operation = u"delete"_s, .card = *card, .placement = lesson_card_plans::placement_copy(project(), lesson_id)};
}

// A deletion is current while card and placement are still as copied, any other operation while
// its id is free. A creation plan therefore stops being current once it has been applied.
bool TimetableService::lifecycle_plan_is_current(const LessonCardLifecyclePlan& plan) const {
  const QString& id = plan.card.id;
  if (plan.operation == u"delete") {
    const LessonCard* card = project().lesson_cards.find(id);
    return card != nullptr && *card == plan.card && lesson_card_plans::placement_copy(project(), id) == plan.placement;
  }
  return !project().lesson_cards.contains(id) && !project().placements.contains(id);
}

LessonCard TimetableService::apply_lesson_card_addition(const LessonCardLifecyclePlan& plan) {
  // Called for its exception alone, so that a read-only owner is refused before the plan is looked
  // at.
  writer();
  // A "delete" plan is accepted because undoing a deletion means adding the removed card.
  if (plan.operation != u"create" && plan.operation != u"delete" && plan.operation != u"duplicate") {
    throw ValidationError(u"Érvénytelen órakártya-életciklus művelet."_s);
  }
  const QString& id = plan.card.id;
  if (project().lesson_cards.contains(id) || project().placements.contains(id)) {
    throw ValidationError(u"Az órakártya közben már létrejött. Frissítsd a nézetet."_s);
  }
  manual_cards_.publish_addition(plan.card, plan.placement);
  return project().lesson_cards.at(id);
}

bool TimetableService::apply_lesson_card_removal(const LessonCardLifecyclePlan& plan) {
  ProjectWriter& owner = writer();
  const QString& id = plan.card.id;
  const LessonCard* card = project().lesson_cards.find(id);
  // A card that was only moved no longer matches either, so it is not deleted together with a
  // place the plan does not know.
  if (card == nullptr || !(*card == plan.card) || lesson_card_plans::placement_copy(project(), id) != plan.placement) {
    throw ValidationError(u"Az órakártya vagy az elhelyezése közben megváltozott."_s);
  }
  // Both records are erased in a copy that is published once, so the live project does not hold
  // the placement without its card in between.
  ProjectAggregate candidate = project();
  candidate.placements.erase(id);
  candidate.lesson_cards.erase(id);
  owner.publish_candidate(std::move(candidate));
  return true;
}

// Optional settings such as duration, colour or notes fall back to the card's own values, while
// teacher, subject, class, group and room are taken from the edit.
LessonCardEditPlan TimetableService::plan_lesson_edit(const QString& lesson_id, const LessonCardEdit& edit) const {
  const LessonCard& card = existing_card(project(), lesson_id);
  const std::optional<Placement> placement = lesson_card_plans::placement_copy(project(), lesson_id);
  const int duration = edit.duration_units.value_or(card.duration_units);
  const QString week_mode = edit.week_mode.value_or(card.week_mode);
  const QString scope = edit.period_scope_kind.value_or(card.period_scope_kind);
  // The teaching period goes with the scope: an edit that sets a scope also sets the period, even
  // to none, so an old period does not stay behind under a new scope.
  const std::optional<QString> teaching_period = edit.period_scope_kind ? edit.teaching_period_id
                                                                        : card.teaching_period_id;
  if (week_mode == u"pending" && placement) {
    throw ValidationError(u"Elhelyezett órakártya nem állítható függő hétre."_s);
  }
  check_placed_span(lesson_id, duration);
  ManualLessonCardRequest request;
  if (edit.use_entity_ids) {
    // Repeats go before the sizes are read. Teachers T1, T1, T2 give teacher_id T1 and teacher_ids
    // T1, T2, while T1, T1 gives teacher_id T1 and an empty list, since a list is sent only for
    // two or more.
    const QStringList teachers = without_repeats(edit.teacher_ids);
    const QStringList classes = without_repeats(edit.class_ids);
    if (teachers.isEmpty() || classes.isEmpty() || !edit.subject_id) {
      throw ValidationError(u"Az órakártya tanár-, tantárgy- és osztályválasztása kötelező."_s);
    }
    request = ManualLessonCardRequest{.teacher_id = teachers.first(),
                                      .subject_id = *edit.subject_id,
                                      .class_id = classes.first(),
                                      .group_id = edit.group_id,
                                      .room_id = edit.room_id,
                                      .teacher_ids = teachers.size() > 1 ? teachers : QStringList{},
                                      .class_ids = classes.size() > 1 ? classes : QStringList{}};
  } else {
    request = request_from_form_names(manual_cards_, edit);
  }
  request.duration_units = duration;
  request.week_mode = week_mode;
  request.colour_key = edit.colour_key.value_or(card.colour_key);
  request.notes = edit.notes.value_or(card.notes);
  request.period_scope_kind = scope;
  request.teaching_period_id = teaching_period;
  request.counts_towards_class_daily_max =
      edit.counts_towards_class_daily_max.value_or(card.counts_towards_class_daily_max);
  // The edit does not touch the planning flag, so the card's own value is carried over into the
  // new request.
  request.planning_enabled = card.planning_enabled;
  if (edit.room_id) {
    lesson_card_plans::check_chosen_room(project(), *edit.room_id);
    request.room_id = edit.room_id;
  }
  const std::optional<LessonCard> edited = manual_cards_.preview_update(lesson_id, request);
  // An empty preview result leaves after equal to before.
  return {.before = card, .after = edited ? *edited : card, .expected_placement = placement};
}

// A move alone makes the plan stale, as the duration was tested against the old start slot.
bool TimetableService::edit_plan_is_current(const LessonCardEditPlan& plan) const {
  const LessonCard* card = project().lesson_cards.find(plan.before.id);
  return card != nullptr && *card == plan.before && lesson_card_plans::placement_copy(project(), plan.before.id) == plan.expected_placement;
}

bool TimetableService::apply_lesson_card_snapshot(const LessonCard& snapshot) {
  writer();
  // The planner has made this test too, but the card may have been moved since. A card that is not
  // stored skips it and is left to apply_snapshot.
  if (project().lesson_cards.contains(snapshot.id)) check_placed_span(snapshot.id, snapshot.duration_units);
  return manual_cards_.apply_snapshot(snapshot);
}

bool TimetableService::set_lesson_week_mode(const QString& lesson_id, const QString& week_mode) {
  const LessonCardEditPlan plan = plan_lesson_week_mode(lesson_id, week_mode);
  // An unchanged plan ends at the first operand, so nothing is published and the result is false.
  return plan.changed() && apply_lesson_card_snapshot(plan.after);
}

LessonCard TimetableService::create_lesson(const LessonCardCreation& creation) {
  return apply_lesson_card_addition(plan_lesson_creation(creation));
}

void TimetableService::delete_lesson(const QString& lesson_id) {
  const std::optional<LessonCardLifecyclePlan> plan = plan_lesson_deletion(lesson_id);
  if (plan) apply_lesson_card_removal(*plan);
}

bool TimetableService::edit_lesson(const QString& lesson_id, const LessonCardEdit& edit) {
  const LessonCardEditPlan plan = plan_lesson_edit(lesson_id, edit);
  return plan.changed() && apply_lesson_card_snapshot(plan.after);
}

LessonCardLifecyclePlan TimetableService::plan_lesson_duplication(const QString& lesson_id) const {
  const LessonCard& source = existing_card(project(), lesson_id);
  // The dashes go first and 12 digits are kept: a new id beginning 1a2b3c4d-5e6f gives
  // user-1a2b3c4d5e6f. The shortened id can repeat more easily than a full one, hence the check
  // that follows.
  const QString id = u"user-"_s + new_id().remove(u'-').left(12);
  if (project().lesson_cards.contains(id)) throw ValidationError(u"Az órakártya-azonosító már használatban van."_s);
  LessonCard copy = source.manual_duplicate(id);
  const QString now = utc_now();
  copy.created_at = now;
  copy.updated_at = now;
  // Run for its checks alone, as the result is not used; an exception here means no plan.
  manual_cards_.preview_addition(copy);
  return {.operation = u"duplicate"_s, .card = std::move(copy)};
}

LessonCard TimetableService::duplicate_lesson(const QString& lesson_id) {
  return apply_lesson_card_addition(plan_lesson_duplication(lesson_id));
}

BulkLessonCardEditPlan TimetableService::plan_bulk_lesson_card_edit(const QStringList& lesson_ids,
                                                                    const BulkLessonCardChanges& changes) const {
  return lesson_card_bulk::plan_bulk_edit(project(), lesson_ids, changes);
}

BulkLessonCardEditPlan TimetableService::plan_bulk_room_assignments(const std::vector<CardRoomPair>& assignments) const {
  return lesson_card_bulk::plan_room_assignments(project(), assignments);
}

bool TimetableService::bulk_edit_plan_is_current(const BulkLessonCardEditPlan& plan) const {
  return lesson_card_bulk::bulk_plan_is_current(project(), plan);
}

bool TimetableService::apply_bulk_lesson_card_snapshots(const std::vector<LessonCard>& expected,
                                                        const std::vector<LessonCard>& desired,
                                                        const std::vector<std::optional<Placement>>& expected_placements) {
  return lesson_card_bulk::apply_bulk_snapshots(writer(), expected, desired, expected_placements);
}

StackOrderPlan TimetableService::plan_stack_order(const QString& lesson_id, int new_order) const {
  return placement_snapshots::plan_stack_order(project(), lesson_id, new_order);
}

bool TimetableService::change_stack_order(const QString& lesson_id, int new_order) {
  const StackOrderPlan plan = plan_stack_order(lesson_id, new_order);
  if (!plan.changed()) return false;
  // The plan's before list is the expected state, so the write rests on the same placements the
  // new order was worked out from.
  apply_stack_order_snapshot(plan.before, plan.after);
  return true;
}

void TimetableService::apply_stack_order_snapshot(const std::vector<Placement>& expected,
                                                  const std::vector<Placement>& desired) {
  placement_snapshots::apply_stack_order(writer(), expected, desired);
}

bool TimetableService::apply_placement_snapshot(const std::vector<Placement>& expected,
                                                const std::vector<Placement>& desired) {
  return placement_snapshots::apply_placement_set(writer(), expected, desired);
}

}  // namespace zorvek
