#include "application/editing/timetable_service.h"

#include "domain/errors.h"
#include "domain/ids.h"
#include "domain/text_rules.h"
#include "domain/time_text.h"

#include <stdexcept>

namespace zorvek {

ProjectWriter& TimetableService::writer() const {
  if (writer_ == nullptr) throw std::logic_error("TimetableService: a read-only owner cannot be written");
  return *writer_;
}

void TimetableService::publish_in_place(const PlacementDiff& change) { writer().mark_placements_changed({change}); }

bool TimetableService::move_lesson(const QString& lesson_id, GridTarget target,
                                   const std::optional<QString>& profile_id,
                                   const std::optional<QString>& teaching_period_id) {
  ProjectAggregate& live = writer().live_project();
  const LessonCard* card = live.lesson_cards.find(lesson_id);
  if (card == nullptr) return false;
  if (card->is_locked) {
    throw ValidationError(QStringLiteral("A zárolt órakártya csak feloldás után mozgatható."));
  }
  const Placement* current = live.placements.find(lesson_id);
  std::optional<Placement> previous = current ? std::optional<Placement>(*current) : std::nullopt;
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
  if (previous && previous->teaching_day_id == day.id && previous->bell_period_id == period.id &&
      previous->teaching_period_id == resolved) {
    return false;
  }
  const Placement replaced = previous ? *previous : Placement{.id = new_id(), .created_at = utc_now()};
  Placement placement = placement_for_target(lesson_id, *target, profile, teaching_period_id, replaced);
  live.placements.insert_or_assign(lesson_id, placement);
  publish_in_place(PlacementDiff{.lesson_card_id = lesson_id, .old_placement = previous,
                                 .new_placement = std::move(placement)});
  return true;
}

void TimetableService::replace_placement_record(const QString& lesson_id, const std::optional<Placement>& expected,
                                                const std::optional<Placement>& desired) {
  ProjectAggregate& live = writer().live_project();
  const Placement* current = live.placements.find(lesson_id);
  const std::optional<Placement> previous = current ? std::optional<Placement>(*current) : std::nullopt;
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
  const LessonCard before = card;
  LessonCard after = card;
  after.week_mode = week_mode;
  after.weekly_weight_half_units = lesson_card_weekly_weight(after.duration_units, week_mode);
  after.updated_at = utc_now();
  live.lesson_cards.insert_or_assign(lesson_id, after);
  live.placements.insert_or_assign(lesson_id, placement);
  publish_in_place(PlacementDiff{.lesson_card_id = lesson_id, .new_placement = placement,
                                 .old_card = before, .new_card = std::move(after)});
  return placement;
}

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

}  // namespace zorvek
