/*
 * Judges whether teachers can get from one lesson to the next in time. Each placement is turned
 * into occurrences, one per teacher and week, carrying its minutes, its teaching period ranges and
 * the site resolved from its card. These are sorted, grouped by teacher, weekday and week, and
 * each neighbouring pair is compared with the directed travel time held by the resolver. Problems
 * with sites or travel records are not raised as errors but travel along as statuses, so a pair
 * that cannot be judged still shows up in the result.
 */
#include "application/timetable/site_travel.h"

#include "domain/text_rules.h"
#include "domain/timetable_spans.h"

#include <algorithm>
#include <cstddef>
#include <numeric>

namespace zorvek {
namespace {

// Stand for an open start or end. Ranges are compared as text, so these bounds have the same
// year-month-day form, which sorts in date order.
const QString NO_DATE_FROM = QStringLiteral("0001-01-01");
const QString NO_DATE_TO = QStringLiteral("9999-12-31");

// Combines candidate sites: an empty candidate leaves the site unknown, a candidate that
// is no active site of the project makes it invalid, and distinct sites make it ambiguous.
SiteResolution combined_sites(const ProjectAggregate& project,
                              const std::vector<std::optional<QString>>& candidates) {
  // Keeps the order of first appearance: candidates a, b, a end as a, b and count as two sites.
  QStringList distinct;
  for (const std::optional<QString>& candidate : candidates) {
    // The first candidate that fails decides the outcome, so an empty one ahead of an inactive one
    // gives Unknown, not Invalid.
    if (!candidate || candidate->isEmpty()) return {.status = SiteResolutionStatus::Unknown};
    const Site* site = project.sites.find(*candidate);
    if (site == nullptr || !site->active) {
      return {.status = SiteResolutionStatus::Invalid, .site_ids = {*candidate}};
    }
    if (!distinct.contains(*candidate)) distinct << *candidate;
  }
  if (distinct.isEmpty()) return {.status = SiteResolutionStatus::Unknown};
  if (distinct.size() > 1) return {.status = SiteResolutionStatus::Ambiguous, .site_ids = distinct};
  return {.status = SiteResolutionStatus::Resolved, .site_ids = distinct};
}

// Every room must exist and be active before sites are compared; one bad room makes the whole
// lesson Invalid, with all its room ids as related ids.
SiteResolution site_of_rooms(const ProjectAggregate& project, const QStringList& room_ids) {
  const QString source = QStringLiteral("rooms");
  std::vector<std::optional<QString>> sites;
  for (const QString& room_id : room_ids) {
    const Room* room = project.rooms.find(room_id);
    if (room == nullptr || !room->active) {
      return {.status = SiteResolutionStatus::Invalid, .source = source, .related_ids = room_ids,
              .reason = QStringLiteral("missing_or_inactive_room"),
              .display_message = QStringLiteral("Az óra kötelező terme hiányzik vagy inaktív.")};
    }
    sites.push_back(project.room_site_id(room_id));
  }
  // combined_sites fills in only the status and site ids; source, related ids and texts depend on
  // where the candidates came from and are added here.
  SiteResolution resolution = combined_sites(project, sites);
  resolution.source = source;
  resolution.related_ids = room_ids;
  switch (resolution.status) {
    // The site ids stay in the result, so the conflicting sites can still be listed.
    case SiteResolutionStatus::Ambiguous:
      // Required rooms on different sites cannot all be used by one lesson.
      resolution.status = SiteResolutionStatus::Invalid;
      resolution.reason = QStringLiteral("required_rooms_on_multiple_sites");
      resolution.display_message =
          QStringLiteral("Az órához több, eltérő helyszínen lévő kötelező terem tartozik.");
      break;
    case SiteResolutionStatus::Resolved:
      resolution.reason = QStringLiteral("rooms_resolved");
      resolution.display_message = QStringLiteral("A helyszínt a kötelező terem határozza meg.");
      break;
    case SiteResolutionStatus::Unknown:
    case SiteResolutionStatus::Invalid:
      resolution.reason = QStringLiteral("room_site_unresolved");
      resolution.display_message = QStringLiteral("A kötelező terem helyszíne nem állapítható meg.");
      break;
  }
  return resolution;
}

// Works like site_of_rooms, but classes on different sites stay Ambiguous instead of becoming
// Invalid. An empty class list has no candidates and ends as Unknown with the reason
// class_site_unresolved.
SiteResolution site_of_classes(const ProjectAggregate& project, const QStringList& class_ids,
                               const QString& source) {
  std::vector<std::optional<QString>> sites;
  for (const QString& class_id : class_ids) {
    const NamedEntity* school_class = project.classes.find(class_id);
    if (school_class == nullptr || !school_class->active) {
      return {.status = SiteResolutionStatus::Invalid, .source = source, .related_ids = class_ids,
              .reason = QStringLiteral("missing_or_inactive_class")};
    }
    sites.push_back(school_class->site_id);
  }
  SiteResolution resolution = combined_sites(project, sites);
  resolution.source = source;
  resolution.related_ids = class_ids;
  switch (resolution.status) {
    case SiteResolutionStatus::Resolved:
      resolution.reason = QStringLiteral("class_site_resolved");
      resolution.display_message =
          QStringLiteral("A helyszínt az osztály elsődleges helyszíne határozza meg.");
      break;
    case SiteResolutionStatus::Ambiguous:
      resolution.reason = QStringLiteral("source_classes_on_multiple_sites");
      resolution.display_message =
          QStringLiteral("A csoport forrásosztályai több helyszínhez tartoznak.");
      break;
    case SiteResolutionStatus::Unknown:
      resolution.reason = QStringLiteral("class_site_unresolved");
      break;
    case SiteResolutionStatus::Invalid:
      resolution.reason = QStringLiteral("class_site_invalid");
      break;
  }
  return resolution;
}

void append_once(QStringList& list, const QString& id) {
  if (!list.contains(id)) list << id;
}

// Gives the date ranges in which a placement applies. A placement that names a teaching period
// gets that period's range alone; one that names none gets the ranges of all periods of its day's
// profile. An empty result overlaps nothing, so evaluate_adjacent_travel leaves out pairs with
// such a placement.
std::vector<DateRange> period_ranges(const ProjectAggregate& project, const Placement& placement) {
  const auto range_of = [](const TeachingPeriod& period) {
    return DateRange{period.start_date.value_or(NO_DATE_FROM), period.end_date.value_or(NO_DATE_TO)};
  };
  if (placement.teaching_period_id && !placement.teaching_period_id->isEmpty()) {
    // A named period that is not found gives no range; it does not fall back to the profile's
    // periods.
    const TeachingPeriod* period = project.teaching_periods.find(*placement.teaching_period_id);
    return period ? std::vector<DateRange>{range_of(*period)} : std::vector<DateRange>{};
  }
  const TeachingDay* day = project.teaching_days.find(placement.teaching_day_id);
  if (day == nullptr) return {};
  std::vector<DateRange> ranges;
  for (const auto& [id, period] : project.teaching_periods) {
    if (period.schedule_profile_id == day->schedule_profile_id) ranges.push_back(range_of(period));
  }
  return ranges;
}

// Orders texts by code point, as every stored id order does.
int compare_text(const QString& a, const QString& b) {
  // Returns zero only when neither text is less, so callers can test the result directly and go on
  // to the next sort key on zero.
  if (code_point_less(a, b)) return -1;
  return code_point_less(b, a) ? 1 : 0;
}

}  // namespace

// An Ambiguous or Invalid resolution may carry site ids too, so the status is tested before the
// first id is given out.
std::optional<QString> SiteResolution::site_id() const {
  if (status != SiteResolutionStatus::Resolved || site_ids.isEmpty()) return std::nullopt;
  return site_ids.first();
}

// Asks the most specific source first: rooms, then the group, then the card's classes. The first
// source present decides alone, so a card with rooms never falls back to its classes, even when
// the rooms' site is unresolved.
SiteResolution resolve_lesson_card_site(const ProjectAggregate& project, const LessonCard& card) {
  const QStringList rooms = card.all_room_ids();
  if (!rooms.isEmpty()) return site_of_rooms(project, rooms);

  if (card.group_id && !card.group_id->isEmpty()) {
    const QString source = QStringLiteral("group");
    const Group* group = project.groups.find(*card.group_id);
    if (group == nullptr || !group->active) {
      return {.status = SiteResolutionStatus::Invalid, .source = source,
              .related_ids = {*card.group_id}, .reason = QStringLiteral("missing_or_inactive_group")};
    }
    QStringList classes;
    // The card's own classes and the group's are pooled without duplicates. Card class x with
    // group sources x and y gives x, y, which resolves only if both belong to one active site.
    for (const QString& id : card.all_class_ids()) append_once(classes, id);
    if (!group->source_class_ids.isEmpty()) {
      for (const QString& id : group->source_class_ids) append_once(classes, id);
    } else if (!group->class_id.isEmpty()) {
      append_once(classes, group->class_id);
    }
    if (classes.isEmpty()) {
      return {.status = SiteResolutionStatus::Unknown, .source = source,
              .related_ids = {*card.group_id}, .reason = QStringLiteral("group_has_no_source_class")};
    }
    return site_of_classes(project, classes, QStringLiteral("group_classes"));
  }
  return site_of_classes(project, card.all_class_ids(), QStringLiteral("class"));
}

// Copies what it needs from the project, so later edits to the project do not reach an existing
// resolver. An entry without minutes marks a direction that has a record but no usable time, which
// resolve reports as Invalid, unlike a direction with no entry, which is Unknown.
DirectionalSiteTravelResolver::DirectionalSiteTravelResolver(const ProjectAggregate& project) {
  for (const auto& [id, site] : project.sites) {
    known_site_ids_.insert(id);
    if (site.active) active_site_ids_.insert(id);
  }
  for (const auto& [id, travel] : project.site_travel_times) {
    const std::pair<QString, QString> direction{travel.from_site_id, travel.to_site_id};
    // A negative time is stored as no minutes, so it also contradicts a valid record of the same
    // direction.
    const std::optional<int> minutes =
        travel.travel_minutes >= 0 ? std::optional<int>(travel.travel_minutes) : std::nullopt;
    const auto existing = minutes_.constFind(direction);
    if (existing == minutes_.constEnd()) {
      minutes_.insert(direction, minutes);
    } else if (*existing != minutes) {
      minutes_.insert(direction, std::nullopt);  // contradicting records: unusable
    }
  }
}

// Looks up one direction only: a record from a to b says nothing about the way from b to a.
TravelLookup DirectionalSiteTravelResolver::resolve(const QString& from_site_id,
                                                    const QString& to_site_id) const {
  for (const QString* site : {&from_site_id, &to_site_id}) {
    if (!known_site_ids_.contains(*site) || !active_site_ids_.contains(*site)) {
      return {.status = TravelLookupStatus::Invalid};
    }
  }
  // Staying on one site takes 0 minutes without any record, but only after the checks above, so an
  // inactive site is Invalid even against itself.
  if (from_site_id == to_site_id) return {.status = TravelLookupStatus::Resolved, .travel_minutes = 0};
  const auto entry = minutes_.constFind({from_site_id, to_site_id});
  if (entry == minutes_.constEnd()) return {.status = TravelLookupStatus::Unknown};
  if (!entry->has_value()) return {.status = TravelLookupStatus::Invalid};
  return {.status = TravelLookupStatus::Resolved, .travel_minutes = *entry};
}

// A mode that is none of the three gives no weeks, and build_daily_teacher_occurrences then skips
// the placement.
QStringList effective_weeks(const QString& week_mode) {
  if (week_mode == u"every") return {QStringLiteral("A"), QStringLiteral("B")};
  if (week_mode == u"A" || week_mode == u"B") return {week_mode};
  return {};
}

bool period_ranges_overlap(const std::vector<DateRange>& first, const std::vector<DateRange>& second) {
  for (const DateRange& a : first) {
    for (const DateRange& b : second) {
      // Both ends belong to the range, so one range ending on the day another starts counts as an
      // overlap.
      if (a.first <= b.second && b.first <= a.second) return true;
    }
  }
  return false;
}

// Without a placement list the project's own placements are used; a given list replaces them
// entirely, so an empty one yields no occurrences. Placements whose card, day, slots or week mode
// cannot be used are skipped without a report.
std::vector<TeacherOccurrence> build_daily_teacher_occurrences(
    const ProjectAggregate& project, const std::optional<std::vector<Placement>>& placements) {
  std::vector<Placement> all_placements;
  if (!placements) {
    for (const auto& [card_id, placement] : project.placements) all_placements.push_back(placement);
  }
  // Binds to whichever list applies, so a given list is not copied.
  const std::vector<Placement>& walked = placements ? *placements : all_placements;

  std::vector<TeacherOccurrence> occurrences;
  // Each profile's lesson slots are ordered once, not once per placement.
  QHash<QString, std::vector<BellPeriod>> lessons_by_profile;
  for (const Placement& placement : walked) {
    const LessonCard* card = project.lesson_cards.find(placement.lesson_card_id);
    const TeachingDay* day = project.teaching_days.find(placement.teaching_day_id);
    if (card == nullptr || day == nullptr) continue;
    auto lessons = lessons_by_profile.find(day->schedule_profile_id);
    if (lessons == lessons_by_profile.end()) {
      // A profile whose lesson times cannot be read has no slot to time a placement by.
      lessons = lessons_by_profile.insert(
          day->schedule_profile_id,
          ordered_profile_periods(project, day->schedule_profile_id, true).value_or(std::vector<BellPeriod>{}));
    }
    const std::vector<BellPeriod> occupied =
        occupied_from_ordered_lessons(*lessons, placement.bell_period_id, card->duration_units);
    // The lesson needs a slot for each unit: with duration_units 2 and one slot found, it is
    // skipped. The test for empty also covers a duration of 0 and keeps front() and back() below
    // valid.
    if (occupied.empty() || static_cast<int>(occupied.size()) != card->duration_units) continue;
    const QStringList weeks = effective_weeks(card->week_mode);
    if (weeks.isEmpty()) continue;

    QStringList period_ids;
    for (const BellPeriod& period : occupied) period_ids << period.id;
    const SiteResolution site = resolve_lesson_card_site(project, *card);
    const std::vector<DateRange> ranges = period_ranges(project, placement);
    // The ordering of the profile has read these times already.
    const int start = clock_minute(occupied.front().start_time).value();
    // Start and end span the whole lesson, breaks between its slots included: slots 480–525 and
    // 535–580 give 480–580.
    const int end = clock_minute(occupied.back().end_time).value();
    for (const QString& teacher_id : card->all_teacher_ids()) {
      // Two teachers and the mode "every" make four occurrences of one placement, since each
      // teacher's A and B weeks are judged apart.
      for (const QString& week : weeks) {
        occurrences.push_back({teacher_id, card->id, placement.id, day->weekday_key, week, start,
                               end, period_ids, ranges, site});
      }
    }
  }
  // The positions are sorted, not the occurrences: an occurrence is large, and a merge sort
  // moves each element many times. The stable order of the positions is the occurrences' own.
  std::vector<std::size_t> order(occurrences.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&occurrences](std::size_t left, std::size_t right) {
    const TeacherOccurrence& a = occurrences[left];
    const TeacherOccurrence& b = occurrences[right];
    if (const int by_teacher = compare_text(a.teacher_id, b.teacher_id)) return by_teacher < 0;
    if (a.weekday != b.weekday) return a.weekday < b.weekday;
    if (const int by_week = compare_text(a.effective_week, b.effective_week)) return by_week < 0;
    if (a.start_minute != b.start_minute) return a.start_minute < b.start_minute;
    if (a.end_minute != b.end_minute) return a.end_minute < b.end_minute;
    return compare_text(a.card_id, b.card_id) < 0;
  });
  std::vector<TeacherOccurrence> sorted;
  sorted.reserve(occurrences.size());
  // Each position appears once in the order, so no occurrence is moved from twice; the comparator
  // reads them, so moving has to wait until the sort is done.
  for (const std::size_t position : order) sorted.push_back(std::move(occurrences[position]));
  return sorted;
}

// Makes one evaluation for each neighbouring pair whose teaching periods overlap. The input need
// not be sorted, since each group is sorted here, but its order sets the order of the groups. The
// groups point into the input, which must stay in place during the call.
std::vector<AdjacentTravelEvaluation> evaluate_adjacent_travel(
    const std::vector<TeacherOccurrence>& occurrences, const DirectionalSiteTravelResolver& resolver) {
  // Groups of one teacher, day and week, in order of first appearance.
  std::vector<std::vector<const TeacherOccurrence*>> groups;
  // Holds positions rather than pointers, because groups may reallocate as it grows.
  QHash<QString, std::size_t> group_of;
  for (const TeacherOccurrence& occurrence : occurrences) {
    // The separators keep the parts apart: without them teacher t1 on weekday 2 and teacher t on
    // weekday 12 would share a key.
    const QString key = occurrence.teacher_id + u'\0' + QString::number(occurrence.weekday) + u'\0' +
                        occurrence.effective_week;
    auto found = group_of.constFind(key);
    if (found == group_of.constEnd()) {
      found = group_of.insert(key, groups.size());
      groups.emplace_back();
    }
    groups[*found].push_back(&occurrence);
  }

  std::vector<AdjacentTravelEvaluation> evaluations;
  for (std::vector<const TeacherOccurrence*>& group : groups) {
    // Uses the same last three keys as build_daily_teacher_occurrences, with the stable sort
    // leaving full ties in input order.
    std::stable_sort(group.begin(), group.end(), [](const TeacherOccurrence* a, const TeacherOccurrence* b) {
      if (a->start_minute != b->start_minute) return a->start_minute < b->start_minute;
      if (a->end_minute != b->end_minute) return a->end_minute < b->end_minute;
      return compare_text(a->card_id, b->card_id) < 0;
    });
    // Starts at the second lesson, so a group of one makes no evaluation.
    for (std::size_t i = 1; i < group.size(); ++i) {
      const TeacherOccurrence& previous = *group[i - 1];
      const TeacherOccurrence& following = *group[i];
      if (!period_ranges_overlap(previous.teaching_period_ranges, following.teaching_period_ranges)) continue;
      // The gap is negative when lessons overlap: an end at 580 and a start at 570 give -10, which
      // is Insufficient even on one site, where 0 minutes are required.
      AdjacentTravelEvaluation evaluation{.previous = previous, .following = following,
                                          .available_minutes = following.start_minute - previous.end_minute};
      const auto either = [&](SiteResolutionStatus status) {
        return previous.site.status == status || following.site.status == status;
      };
      // The order ranks the problems: if one lesson's site is Invalid and the other's Unknown, the
      // pair is Invalid. The resolver is asked only when neither side has a problem.
      if (either(SiteResolutionStatus::Invalid)) {
        evaluation.status = AdjacentTravelStatus::Invalid;
      } else if (either(SiteResolutionStatus::Ambiguous)) {
        evaluation.status = AdjacentTravelStatus::Ambiguous;
      } else if (either(SiteResolutionStatus::Unknown)) {
        evaluation.status = AdjacentTravelStatus::Unknown;
      } else {
        // Both sites are Resolved here, and combined_sites gives that status only together with
        // one site id, so site_id() has a value.
        const TravelLookup lookup = resolver.resolve(*previous.site.site_id(), *following.site.site_id());
        evaluation.required_minutes = lookup.travel_minutes;
        if (lookup.status == TravelLookupStatus::Invalid) {
          evaluation.status = AdjacentTravelStatus::Invalid;
        } else if (lookup.status == TravelLookupStatus::Unknown) {
          evaluation.status = AdjacentTravelStatus::Unknown;
        } else {
          // An exact fit is enough: 10 minutes available for a 10-minute trip is Sufficient.
          evaluation.status = evaluation.available_minutes >= *lookup.travel_minutes
                                  ? AdjacentTravelStatus::Sufficient
                                  : AdjacentTravelStatus::Insufficient;
        }
      }
      evaluations.push_back(std::move(evaluation));
    }
  }
  return evaluations;
}

}  // namespace zorvek
