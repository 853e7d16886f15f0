/*
 * Plans and applies changes to a single lesson card: its week mode, creation, deletion and full
 * edit. The plan methods are const and return the card together with the placement they saw. The
 * apply methods then check the live project again, as far as each needs, before they publish. The
 * is_current methods let a caller ask beforehand whether a plan still matches the project. The
 * short methods at the end run plan and apply in one call.
 */
#include "application/editing/timetable_service.h"

#include "domain/errors.h"
#include "domain/ids.h"
#include "domain/time_text.h"

#include <algorithm>

namespace zorvek {
namespace {

using namespace Qt::StringLiterals;

}  // namespace

// Returns a copy so that a plan keeps the placement it saw even after the project changes; an
// unplaced card gives an empty value.
std::optional<Placement> TimetableService::placement_copy(const QString& lesson_id) const {
  const Placement* placement = project().placements.find(lesson_id);
  return placement ? std::optional<Placement>(*placement) : std::nullopt;
}

void TimetableService::check_chosen_room(const QString& room_id) const {
  const Room* room = project().rooms.find(room_id);
  if (room == nullptr || !room->active) throw ValidationError(u"Csak aktív, létező terem választható."_s);
}

// A longer duration can make a placed card run past what its day allows. The day supplies the
// schedule profile and the placement the starting period for that check; an unplaced card has
// neither, so its duration passes here.
void TimetableService::check_placed_span(const QString& lesson_id, int duration_units) const {
  const Placement* placement = project().placements.find(lesson_id);
  if (placement == nullptr) return;
  const TeachingDay* day = project().teaching_days.find(placement->teaching_day_id);
  if (day == nullptr) throw ValidationError(u"Az elhelyezett órakártya tanítási napja hiányzik."_s);
  validate_card_span(lesson_id, day->schedule_profile_id, placement->bell_period_id, duration_units);
}

LessonCardEditPlan TimetableService::plan_lesson_week_mode(const QString& lesson_id, const QString& week_mode) const {
  const LessonCard& card = existing_card(project(), lesson_id);
  // The mode is checked before the weight is computed from it.
  if (std::find(WEEK_MODES.begin(), WEEK_MODES.end(), week_mode) == WEEK_MODES.end()) {
    throw ValidationError(u"Érvénytelen órakártya-hétmód."_s);
  }
  const std::optional<Placement> placement = placement_copy(lesson_id);
  if (week_mode == u"pending" && placement) {
    throw ValidationError(u"Elhelyezett órakártya nem állítható függő hétre."_s);
  }
  const int weight = lesson_card_weekly_weight(card.duration_units, week_mode);
  LessonCardEditPlan plan{.before = card, .after = card, .expected_placement = placement};
  // Both values are compared, so a card that already has the right mode but a different stored
  // weight is still corrected. On this return before and after are equal.
  if (card.week_mode == week_mode && card.weekly_weight_half_units == weight) return plan;
  plan.after.week_mode = week_mode;
  plan.after.weekly_weight_half_units = weight;
  plan.after.updated_at = utc_now();
  // The change is tried on a copy, so a validation failure leaves the project as it was and
  // reaches the caller while planning.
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
  // With the room name blank, the lookup by names does not deal with the room; both callers check
  // the chosen id and put it into the request afterwards.
  return cards.request_from_names({.teacher_name = form.teacher,
                                   .subject_name = form.subject,
                                   .class_name = form.class_name,
                                   .group_name = form.group_name,
                                   .room_name = form.room_id ? QString() : form.room});
}

}  // namespace

// Builds the new card through preview_create and returns it in a plan without a placement. The
// records come either from ids, which are checked here, or from the names in the form.
LessonCardLifecyclePlan TimetableService::plan_lesson_creation(const LessonCardCreation& creation) const {
  ManualLessonCardRequest request;
  if (creation.use_entity_ids) {
    check_chosen(project().teachers, creation.teacher_id, u"Csak aktív, létező tanár választható."_s);
    check_chosen(project().subjects, creation.subject_id, u"Csak aktív, létező tantárgy választható."_s);
    check_chosen(project().classes, creation.class_id, u"Csak aktív, létező osztály választható."_s);
    // Group and room are optional, so they are checked only when given; teacher, subject and class
    // are required on this path.
    if (creation.group_id) check_chosen(project().groups, *creation.group_id, u"Csak aktív, létező csoport választható."_s);
    if (creation.room_id) check_chosen_room(*creation.room_id);
    request = ManualLessonCardRequest{.teacher_id = creation.teacher_id,
                                      .subject_id = creation.subject_id,
                                      .class_id = creation.class_id,
                                      .group_id = creation.group_id,
                                      .room_id = creation.room_id};
  } else {
    request = request_from_form_names(manual_cards_, creation);
    if (creation.room_id) {
      check_chosen_room(*creation.room_id);
      request.room_id = creation.room_id;
    }
  }
  // These fields are filled in after the branches because each branch replaces the whole request.
  request.duration_units = creation.duration_units;
  request.week_mode = creation.week_mode;
  request.colour_key = creation.colour_key;
  request.notes = creation.notes;
  request.period_scope_kind = creation.period_scope_kind;
  request.teaching_period_id = creation.teaching_period_id;
  request.counts_towards_class_daily_max = creation.counts_towards_class_daily_max;
  return {.operation = u"create"_s, .card = manual_cards_.preview_create(request)};
}

// An empty result means that the card is already gone, which delete_lesson treats as nothing to
// do. The placement is stored with the card so that both can be compared, and put back, later.
std::optional<LessonCardLifecyclePlan> TimetableService::plan_lesson_deletion(const QString& lesson_id) const {
  const LessonCard* card = project().lesson_cards.find(lesson_id);
  if (card == nullptr) return std::nullopt;
  return LessonCardLifecyclePlan{.operation = u"delete"_s, .card = *card, .placement = placement_copy(lesson_id)};
}

// The meaning depends on the operation. A deletion is current while card and placement are
// unchanged; for other operations the id must still be free among both cards and placements.
bool TimetableService::lifecycle_plan_is_current(const LessonCardLifecyclePlan& plan) const {
  const QString& id = plan.card.id;
  if (plan.operation == u"delete") {
    const LessonCard* card = project().lesson_cards.find(id);
    return card != nullptr && *card == plan.card && placement_copy(id) == plan.placement;
  }
  return !project().lesson_cards.contains(id) && !project().placements.contains(id);
}

// Publishes the plan's card with its placement, if it has one. A delete plan is accepted as well:
// it carries the card and placement as they were before removal, so applying it here restores
// them.
LessonCard TimetableService::apply_lesson_card_addition(const LessonCardLifecyclePlan& plan) {
  writer();
  if (plan.operation != u"create" && plan.operation != u"delete" && plan.operation != u"duplicate") {
    throw ValidationError(u"Érvénytelen órakártya-életciklus művelet."_s);
  }
  const QString& id = plan.card.id;
  // A placement left under this id would attach itself to the new card, so both collections must
  // be free of it.
  if (project().lesson_cards.contains(id) || project().placements.contains(id)) {
    throw ValidationError(u"Az órakártya közben már létrejött. Frissítsd a nézetet."_s);
  }
  manual_cards_.publish_addition(plan.card, plan.placement);
  return project().lesson_cards.at(id);
}

// Removes the card if it and its placement still equal the plan's. The operation name is not
// looked at, so what counts is the card and the placement. It returns true or throws; there is no
// false result.
bool TimetableService::apply_lesson_card_removal(const LessonCardLifecyclePlan& plan) {
  ProjectWriter& owner = writer();
  const QString& id = plan.card.id;
  const LessonCard* card = project().lesson_cards.find(id);
  if (card == nullptr || !(*card == plan.card) || placement_copy(id) != plan.placement) {
    throw ValidationError(u"Az órakártya vagy az elhelyezése közben megváltozott."_s);
  }
  ProjectAggregate candidate = project();
  // Card and placement leave in the same candidate, so no published state has a placement whose
  // card is missing.
  candidate.placements.erase(id);
  candidate.lesson_cards.erase(id);
  owner.publish_candidate(std::move(candidate));
  return true;
}

// Combines the edit with the stored card and lets preview_update produce the result. Duration,
// week mode, colour, notes and the daily-maximum flag fall back to the card's values when the edit
// leaves them out.
LessonCardEditPlan TimetableService::plan_lesson_edit(const QString& lesson_id, const LessonCardEdit& edit) const {
  const LessonCard& card = existing_card(project(), lesson_id);
  const std::optional<Placement> placement = placement_copy(lesson_id);
  const int duration = edit.duration_units.value_or(card.duration_units);
  const QString week_mode = edit.week_mode.value_or(card.week_mode);
  const QString scope = edit.period_scope_kind.value_or(card.period_scope_kind);
  // The teaching period goes with the scope. If the edit sets a scope, its period is taken even
  // when empty, which clears the old one; without a scope the card's own period stays.
  const std::optional<QString> teaching_period = edit.period_scope_kind ? edit.teaching_period_id
                                                                        : card.teaching_period_id;
  // The check uses the combined week mode, so it also covers an edit that does not mention the
  // mode.
  if (week_mode == u"pending" && placement) {
    throw ValidationError(u"Elhelyezett órakártya nem állítható függő hétre."_s);
  }
  check_placed_span(lesson_id, duration);
  ManualLessonCardRequest request;
  if (edit.use_entity_ids) {
    // Repeats are removed before counting, so t1 given twice is one teacher and teacher_ids stays
    // empty. With t1 and t2, the first goes into teacher_id and the list holds both.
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
  // The planning flag is carried over from the card, so this edit cannot switch it.
  request.planning_enabled = card.planning_enabled;
  // Runs for both paths: the id path has set the room without checking it, and the name path has
  // left it out.
  if (edit.room_id) {
    check_chosen_room(*edit.room_id);
    request.room_id = edit.room_id;
  }
  const std::optional<LessonCard> edited = manual_cards_.preview_update(lesson_id, request);
  // Without a result from the preview, after is the stored card, so the plan shows no change.
  return {.before = card, .after = edited ? *edited : card, .expected_placement = placement};
}

bool TimetableService::edit_plan_is_current(const LessonCardEditPlan& plan) const {
  const LessonCard* card = project().lesson_cards.find(plan.before.id);
  return card != nullptr && *card == plan.before && placement_copy(plan.before.id) == plan.expected_placement;
}

bool TimetableService::apply_lesson_card_snapshot(const LessonCard& snapshot) {
  writer();
  // The span is checked again because the card may have been placed or moved since the snapshot
  // was made. A card not in the project skips this check.
  if (project().lesson_cards.contains(snapshot.id)) check_placed_span(snapshot.id, snapshot.duration_units);
  return manual_cards_.apply_snapshot(snapshot);
}

bool TimetableService::set_lesson_week_mode(const QString& lesson_id, const QString& week_mode) {
  const LessonCardEditPlan plan = plan_lesson_week_mode(lesson_id, week_mode);
  // An unchanged plan returns false before the apply method is reached, so nothing is published.
  return plan.changed() && apply_lesson_card_snapshot(plan.after);
}

LessonCard TimetableService::create_lesson(const LessonCardCreation& creation) {
  return apply_lesson_card_addition(plan_lesson_creation(creation));
}

// Deleting an unknown card does nothing and raises no error.
void TimetableService::delete_lesson(const QString& lesson_id) {
  const std::optional<LessonCardLifecyclePlan> plan = plan_lesson_deletion(lesson_id);
  if (plan) apply_lesson_card_removal(*plan);
}

bool TimetableService::edit_lesson(const QString& lesson_id, const LessonCardEdit& edit) {
  const LessonCardEditPlan plan = plan_lesson_edit(lesson_id, edit);
  return plan.changed() && apply_lesson_card_snapshot(plan.after);
}

}  // namespace zorvek
