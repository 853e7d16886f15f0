/*
 * Translates a grid cell into a teaching day and a bell period of a profile, tests that the card's
 * whole length fits there, settles its teaching period and builds the placement that a move would
 * give. Nothing is stored in the project. The tests report failure by throwing ValidationError;
 * can_place_lesson runs the same tests and turns that into false. Stacking over other cards is a
 * separate last step, backed by an index of cells that const calls fill and that lasts for one
 * placements generation.
 */
#include "application/checks/timetable_read_service.h"

#include "application/timetable/timetable_view_state.h"
#include "domain/errors.h"
#include "domain/ids.h"
#include "domain/text_rules.h"
#include "domain/time_text.h"
#include "domain/timetable_spans.h"

#include <algorithm>

namespace zorvek {
namespace {

const QString CARD_NOT_FOUND = QStringLiteral("Az órakártya nem található.");
const QString PERIOD_OF_OTHER_PROFILE =
    QStringLiteral("A tanítási időszak nem a kiválasztott órarendi profilhoz tartozik.");

}  // namespace

// The reference points into the given project, so it must not be kept across a change of its
// cards.
const LessonCard& TimetableReadService::existing_card(const ProjectAggregate& project,
                                                     const QString& lesson_id) {
  const LessonCard* card = project.lesson_cards.find(lesson_id);
  if (card == nullptr) throw ValidationError(CARD_NOT_FOUND);
  return *card;
}

// The order of the tests matters, as the values are read only once both are known to be present.
// The relation does not carry over: a placement without a period overlaps two placements whose
// different periods do not overlap each other.
bool placement_periods_overlap(const Placement& first, const Placement& second) {
  return !first.teaching_period_id || !second.teaching_period_id ||
         *first.teaching_period_id == *second.teaching_period_id;
}

// An empty id counts as not given.
QString TimetableReadService::profile_or_selected(const std::optional<QString>& profile_id) const {
  return profile_id && !profile_id->isEmpty() ? *profile_id : project().selected_schedule_profile_id;
}

// The column is a zero-based index into the profile's days: with five days, 0 to 4 pass and 5
// throws. The negative test must come before the cast, which would turn -1 into a huge index.
TeachingDay TimetableReadService::day_in_profile(int column, const QString& profile_id) const {
  const std::vector<TeachingDay>& days = shape(profile_id).days;
  if (column < 0 || column >= static_cast<int>(days.size())) {
    throw ValidationError(QStringLiteral("A céloszlophoz nem tartozik aktív tanítási nap."));
  }
  return days[static_cast<std::size_t>(column)];
}

BellPeriod TimetableReadService::period_in_profile(int row, const QString& profile_id) const {
  // A profile whose clock texts cannot be read has no usable slots, so every cell of it is
  // refused.
  const std::optional<std::vector<TimetableRow>>& rows = shape(profile_id).rows;
  if (rows && row >= 0 && row < static_cast<int>(rows->size())) {
    const TimetableRow& found = (*rows)[static_cast<std::size_t>(row)];
    // The period id is read without a test of its own, so accepts_lessons() must hold only for
    // rows that have one. A row whose period is no longer in the project falls through to the same
    // error as a break.
    if (found.accepts_lessons()) {
      if (const BellPeriod* period = project().bell_periods.find(*found.period_id)) return *period;
    }
  }
  throw ValidationError(QStringLiteral("A kiválasztott sor szünet vagy nem érvényes tanítási óra."));
}

std::vector<BellPeriod> TimetableReadService::validate_card_span(const QString& lesson_id,
                                                             const QString& profile_id,
                                                             const QString& start_period_id,
                                                             std::optional<int> duration) const {
  // The card is looked up only when no duration is given, so a caller that passes one gets no
  // error here for an unknown card.
  const int span = duration ? *duration : existing_card(project(), lesson_id).duration_units;
  const std::optional<std::vector<BellPeriod>>& lessons = shape(profile_id).lesson_periods;
  std::vector<BellPeriod> occupied =
      lessons ? occupied_from_ordered_lessons(*lessons, start_period_id, span) : std::vector<BellPeriod>{};
  // A list shorter than the span means the lessons ran out: a card of 3 units with 2 slots left is
  // refused. The test for empty also refuses a span of 0, which the size comparison alone would
  // accept, and covers a profile without a readable layout.
  if (occupied.empty() || static_cast<int>(occupied.size()) != span) {
    throw ValidationError(
        QStringLiteral("Az órakártya teljes hossza nem fér el a kiválasztott kezdő idősávtól."));
  }
  return occupied;
}

// Settles which teaching period the placement will carry, where no value means all periods. The
// selected period comes first, then the card's own or a sole candidate, and the result must agree
// with both the profile and the card's scope. An empty profile id skips the profile tests.
std::optional<QString> TimetableReadService::resolved_placement_period(
    const QString& lesson_id, const std::optional<QString>& selected_period_id,
    const QString& profile_id) const {
  const ProjectAggregate& current = project();
  const LessonCard& card = existing_card(current, lesson_id);
  const bool profile_given = !profile_id.isEmpty();
  std::optional<QString> chosen = selected_period_id && !selected_period_id->isEmpty()
                                      ? selected_period_id
                                      : std::nullopt;
  // A selection is tested before the scope is looked at, so an unknown period is refused even for
  // a card that would ignore it.
  if (chosen) {
    const TeachingPeriod* period = current.teaching_periods.find(*chosen);
    if (period == nullptr) {
      throw ValidationError(QStringLiteral("A kiválasztott tanítási időszak nem található."));
    }
    if (profile_given && teaching_period_profile_id(current, *period) != profile_id) {
      throw ValidationError(PERIOD_OF_OTHER_PROFILE);
    }
  }
  if (card.period_scope_kind == u"all_periods") return std::nullopt;
  if (!chosen) {
    if (card.period_scope_kind == u"specific_period") {
      chosen = card.teaching_period_id;
    } else {
      // A period is filled in only when there is no choice to make. With no candidate or with two,
      // nothing is chosen and the user is asked to select one.
      const QStringList candidates = ordered_teaching_period_ids(
          current, profile_given ? std::optional<QString>(profile_id) : std::nullopt);
      if (candidates.size() == 1) chosen = candidates.first();
    }
    if (!chosen || chosen->isEmpty()) {
      throw ValidationError(QStringLiteral("Az órakártya elhelyezéséhez válassz tanítási időszakot."));
    }
  }
  // The earlier profile test saw only a selected period. This one also covers a period taken from
  // the card, which may be missing or belong to another profile.
  if (profile_given) {
    const TeachingPeriod* period = current.teaching_periods.find(*chosen);
    if (period == nullptr || teaching_period_profile_id(current, *period) != profile_id) {
      throw ValidationError(PERIOD_OF_OTHER_PROFILE);
    }
  }
  if (card.period_scope_kind == u"specific_period") {
    // The chosen id cannot be empty at this point, so a card without a period of its own never
    // matches and is refused.
    if (*chosen != card.teaching_period_id.value_or(QString())) {
      throw ValidationError(
          QStringLiteral("Az órakártya csak a hozzá rendelt tanítási időszakban helyezhető el."));
    }
    return card.teaching_period_id;
  }
  if (card.period_scope_kind == u"any_period") return chosen;
  // An unknown scope ends here even when the selected period itself is valid.
  throw ValidationError(QStringLiteral("Érvénytelen tanítási időszak-hatókör."));
}

// The tests run in the order day, row, span, teaching period, and the first to fail supplies the
// message. From the previous placement only the id and the creation time are kept.
Placement TimetableReadService::unstacked_placement_for_target(const QString& lesson_id, GridCell target,
                                                           const QString& profile_id,
                                                           const std::optional<QString>& teaching_period_id,
                                                           const Placement& previous) const {
  const TeachingDay day = day_in_profile(target.column, profile_id);
  const BellPeriod period = period_in_profile(target.row, profile_id);
  // Called for its exception alone; the placement stores just the starting slot.
  validate_card_span(lesson_id, profile_id, period.id);
  return Placement{.id = previous.id,
                   .lesson_card_id = lesson_id,
                   .teaching_day_id = day.id,
                   .bell_period_id = period.id,
                   .stack_order = 0,
                   .teaching_period_id = resolved_placement_period(lesson_id, teaching_period_id, profile_id),
                   .created_at = previous.created_at,
                   .updated_at = utc_now()};
}

Placement TimetableReadService::placement_for_target(const QString& lesson_id, GridCell target,
                                                 const QString& profile_id,
                                                 const std::optional<QString>& teaching_period_id,
                                                 const Placement& previous) const {
  Placement candidate = unstacked_placement_for_target(lesson_id, target, profile_id, teaching_period_id, previous);
  // The card goes on top of the cards that start in the same cell and can be taught with it.
  candidate.stack_order = highest_stack_below(lesson_id, candidate) + 1;
  return candidate;
}

// Starting from -1 lets the caller add 1 in every case: an empty cell gives order 0, and cards at
// 0 and 2 give 3, so gaps are not filled. In a counted generation the first call scans all
// placements, the second builds the index, and later ones read a single cell.
int TimetableReadService::highest_stack_below(const QString& lesson_id, const Placement& candidate) const {
  int highest = -1;
  const auto consider = [&](const QString& card_id, const Placement& other) {
    // The card itself is skipped, so a move within its own cell does not stack it over its old
    // position.
    if (card_id != lesson_id && placement_periods_overlap(other, candidate)) {
      highest = std::max(highest, other.stack_order);
    }
  };
  const std::optional<std::uint64_t> generation = projects_.placements_generation();
  // A changed generation drops both the index and the asked mark. An owner without a generation
  // gets here on every call, since nothing would show that a kept index is out of date.
  if (!generation || stacks_.generation != generation) {
    stacks_ = CellStacks{.generation = generation};
  } else if (!stacks_.cells && stacks_.asked_once) {
    // The index holds copies of the placements and does not filter them by teaching period,
    // because that depends on the candidate and is tested on each reading.
    auto& cells = stacks_.cells.emplace();
    for (const auto& [card_id, other] : project().placements) {
      cells[{other.teaching_day_id, other.bell_period_id}].emplace_back(card_id, other);
    }
  }
  if (stacks_.cells) {
    const auto found = stacks_.cells->constFind({candidate.teaching_day_id, candidate.bell_period_id});
    if (found != stacks_.cells->constEnd()) {
      for (const auto& [card_id, other] : *found) consider(card_id, other);
    }
    return highest;
  }
  // The mark makes the next call at this generation build the index. Without a generation it stays
  // false.
  stacks_.asked_once = generation.has_value();
  for (const auto& [card_id, other] : project().placements) {
    if (other.teaching_day_id == candidate.teaching_day_id && other.bell_period_id == candidate.bell_period_id) {
      consider(card_id, other);
    }
  }
  return highest;
}

// An unknown card is answered before any test runs. The results of the tests are dropped, as only
// their exceptions count, and the stack order is not worked out because it cannot make a target
// unfit.
bool TimetableReadService::can_place_lesson(const QString& lesson_id, GridCell target,
                                        const std::optional<QString>& profile_id,
                                        const std::optional<QString>& teaching_period_id) const {
  if (!project().lesson_cards.contains(lesson_id)) return false;
  const QString profile = profile_or_selected(profile_id);
  try {
    const BellPeriod period = period_in_profile(target.row, profile);
    day_in_profile(target.column, profile);
    validate_card_span(lesson_id, profile, period.id);
    resolved_placement_period(lesson_id, teaching_period_id, profile);
  } catch (const ValidationError&) {
    return false;
  }
  return true;
}

namespace {

// What a preview keeps of the card's placement: a placed card its own, an unplaced one a
// preview id and creation time.
Placement previewed_placement_origin(const ProjectAggregate& project, const QString& lesson_id) {
  // The copy of a placed card still holds its old cell and stack order, but the placement builder
  // replaces them.
  const Placement* current = project.placements.find(lesson_id);
  return current ? *current
                 : Placement{.id = QStringLiteral("preview-") + lesson_id, .lesson_card_id = lesson_id,
                             .created_at = QStringLiteral("preview"), .updated_at = QStringLiteral("preview")};
}

}  // namespace

Placement TimetableReadService::preview_placement(const QString& lesson_id, GridCell target,
                                              const std::optional<QString>& profile_id,
                                              const std::optional<QString>& teaching_period_id) const {
  // Called first for its exception, so an unknown card is reported as such and not as an
  // unsuitable cell.
  existing_card(project(), lesson_id);
  return placement_for_target(lesson_id, target, profile_or_selected(profile_id), teaching_period_id,
                              previewed_placement_origin(project(), lesson_id));
}

// Takes the same path as preview_placement up to the stacking, so both throw the same errors for
// the same target, but no other card's placement is read.
Placement TimetableReadService::unstacked_preview_placement(const QString& lesson_id, GridCell target,
                                                        const std::optional<QString>& profile_id,
                                                        const std::optional<QString>& teaching_period_id) const {
  existing_card(project(), lesson_id);
  return unstacked_placement_for_target(lesson_id, target, profile_or_selected(profile_id), teaching_period_id,
                                        previewed_placement_origin(project(), lesson_id));
}

TeachingDay TimetableReadService::day_for_column(int column, const std::optional<QString>& profile_id) const {
  return day_in_profile(column, profile_or_selected(profile_id));
}

BellPeriod TimetableReadService::period_for_row(int row, const std::optional<QString>& profile_id) const {
  return period_in_profile(row, profile_or_selected(profile_id));
}

}  // namespace zorvek
