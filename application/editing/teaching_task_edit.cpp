#include "application/editing/teaching_task_edit.h"

#include "application/editing/teaching_task_planning.h"
#include "application/editing/teaching_task_support.h"
#include "domain/errors.h"
#include "domain/lesson_structures.h"
#include "domain/text_rules.h"
#include "domain/time_text.h"
#include "domain/timetable_spans.h"

#include <QSet>

#include <algorithm>
#include <map>

namespace zorvek::teaching_tasks {
namespace {

using namespace Qt::StringLiterals;

bool unit_index_descending(const LessonCard& a, const LessonCard& b) {
  const int left = a.import_unit_index.value_or(0);
  const int right = b.import_unit_index.value_or(0);
  if (left != right) return left > right;
  return code_point_less(b.id, a.id);
}

int card_weight(const LessonCard& card) {
  return card.weekly_weight_half_units.value_or(lesson_card_weekly_weight(card.duration_units, card.week_mode));
}

// Teachers, subject, classes, group and rooms from the request; the week mode and weight are
// set by the caller.
void take_request_target(LessonCard& card, const TeachingTaskEditRequest& request) {
  card.teacher_id = request.teacher_id;
  card.set_teachers(request.all_teacher_ids());
  card.subject_id = request.subject_id;
  card.class_id = request.class_id;
  card.set_classes(request.all_class_ids());
  card.group_id = request.group_id;
  card.set_rooms(request.all_room_ids());
}

// The request's teaching period on the card, when it names one. A placed card keeps its own:
// its placement names that period, and moving it to another would leave the placement behind.
void take_request_period(LessonCard& card, const TeachingTaskEditRequest& request, bool placed) {
  if (!request.period_scope_kind) return;
  const std::optional<QString> period =
      *request.period_scope_kind == u"specific_period"_s ? request.teaching_period_id : std::nullopt;
  if (card.period_scope_kind == *request.period_scope_kind && card.teaching_period_id == period) return;
  if (placed) refuse(u"Elhelyezett órakártya tanítási időszaka nem módosítható. Előbb helyezd vissza a panelre."_s);
  card.period_scope_kind = *request.period_scope_kind;
  card.teaching_period_id = period;
}

bool contains_card(const QList<LessonCard>& cards, const QString& id) {
  return std::any_of(cards.begin(), cards.end(), [&](const LessonCard& card) { return card.id == id; });
}

// Edits a task along its structure: the cards are exactly the structure's.
TeachingTaskEditPlan plan_lesson_structure_edit(const ProjectAggregate& live, const QList<LessonCard>& cards,
                                                const LessonStructure& structure,
                                                const QList<LessonStructureOccurrence>& occurrences,
                                                const TeachingTaskEditRequest& request) {
  validate_task_request(live, request);
  if (request.occurrence_durations.isEmpty()) refuse(u"Az órastruktúrához legalább egy alkalom szükséges."_s);
  const QString& strategy = request.week_strategy;
  const auto card_by_id = [&](const QString& id) -> const LessonCard& {
    return *std::find_if(cards.begin(), cards.end(), [&](const LessonCard& card) { return card.id == id; });
  };

  int unit_weight = strategy == u"A"_s || strategy == u"B"_s || strategy == u"pending"_s ? 1 : 2;
  std::optional<int> lessons;
  if (strategy == u"preserve"_s) {
    QSet<QString> modes;
    for (const LessonCard& card : cards) modes.insert(card.week_mode);
    if (modes.size() == 1) {
      unit_weight = *modes.begin() == u"every"_s ? 2 : 1;
    } else if (request.weekly_weight_half_units == structure.required_weekly_weight_half_units) {
      int total = 0;
      for (const LessonStructureOccurrence& occurrence : occurrences) total += occurrence.duration_units;
      lessons = total;
    }
  }
  if (!lessons) {
    if (request.weekly_weight_half_units % unit_weight != 0) refuse(u"Strukturált feladat heti óraszáma csak egész óra lehet."_s);
    lessons = request.weekly_weight_half_units / unit_weight;
  }
  validate_distribution(*lessons, request.occurrence_durations);

  // Each requested duration takes the first old occurrence of that duration not taken yet.
  std::vector<std::optional<LessonStructureOccurrence>> matched;
  QSet<QString> taken;
  for (int duration : request.occurrence_durations) {
    const auto found = std::find_if(occurrences.begin(), occurrences.end(), [&](const LessonStructureOccurrence& o) {
      return !taken.contains(o.id) && o.duration_units == duration;
    });
    if (found == occurrences.end()) {
      matched.emplace_back(std::nullopt);
    } else {
      taken.insert(found->id);
      matched.emplace_back(*found);
    }
  }
  const LessonCard& source = card_by_id(occurrences.front().lesson_card_id);
  const auto identity_of = [](const LessonCard& card) {
    return std::tuple(card.all_teacher_ids(), card.subject_id, card.all_class_ids(), card.group_id, card.all_room_ids(),
                      card.counts_towards_class_daily_max);
  };

  const QString stamp = utc_now();
  QList<LessonCard> after_cards;
  QList<LessonStructureOccurrence> after_occurrences;
  for (qsizetype index = 0; index < request.occurrence_durations.size(); ++index) {
    const int duration = request.occurrence_durations.at(index);
    LessonCard card;
    LessonStructureOccurrence occurrence;
    const std::optional<LessonStructureOccurrence>& old = matched[static_cast<std::size_t>(index)];
    if (!old) {
      card = source.manual_duplicate(prefixed_id(u"user-"_s));
      card.duration_units = duration;
      card.week_mode = u"every"_s;
      take_request_target(card, request);
      take_request_period(card, request, false);
      card.counts_towards_class_daily_max = request.counts_towards_class_daily_max;
      occurrence = {.id = prefixed_id(u"occurrence-"_s),
                    .structure_id = structure.id,
                    .lesson_card_id = card.id,
                    .created_at = stamp,
                    .updated_at = stamp};
      if (strategy == u"preserve"_s) card.week_mode = source.week_mode;
    } else {
      const LessonCard& old_card = card_by_id(old->lesson_card_id);
      card = old_card;
      if (identity_of(old_card) == identity_of(source)) {
        take_request_target(card, request);
        take_request_period(card, request, live.placements.contains(card.id));
        card.counts_towards_class_daily_max = request.counts_towards_class_daily_max;
      }
      card.updated_at = stamp;
      occurrence = *old;
      occurrence.updated_at = stamp;
    }
    card.planning_enabled = request.planning_enabled;
    card.set_rooms(request.all_room_ids());
    if (strategy == u"A"_s || strategy == u"B"_s || strategy == u"every"_s || strategy == u"pending"_s) {
      card.week_mode = strategy;
    }
    if (card.week_mode == u"pending"_s && live.placements.contains(card.id)) {
      refuse(u"Elhelyezett órakártya nem állítható függő hétre."_s);
    }
    card.weekly_weight_half_units = lesson_card_weekly_weight(card.duration_units, card.week_mode);
    occurrence.sort_order = static_cast<int>(index);
    occurrence.duration_units = card.duration_units;
    occurrence.weekly_weight_half_units = *card.weekly_weight_half_units;
    occurrence.label = occurrence_label(card.duration_units);
    after_cards.push_back(card);
    after_occurrences.push_back(occurrence);
  }
  LessonStructure edited = structure;
  edited.mode = request.structure_mode;
  edited.preset_code = request.structure_preset_code;
  edited.template_code = request.structure_template_code;
  const QString name = request.structure_display_name.trimmed();
  if (!name.isEmpty()) edited.display_name = name;
  edited.preferred_time_window = request.preferred_time_window.trimmed();
  edited.required_weekly_weight_half_units = request.weekly_weight_half_units;
  edited.updated_at = stamp;

  const QList<Placement> before_placements = placements_of(live, cards);
  QList<Placement> after_placements;
  for (const Placement& placement : before_placements) {
    if (contains_card(after_cards, placement.lesson_card_id)) after_placements.push_back(placement);
  }
  ProjectAggregate candidate = live;
  for (const LessonStructureOccurrence& occurrence : occurrences) candidate.lesson_structure_occurrences.erase(occurrence.id);
  candidate.lesson_structures.erase(structure.id);
  for (const LessonCard& card : cards) {
    candidate.lesson_cards.erase(card.id);
    candidate.placements.erase(card.id);
  }
  for (const LessonCard& card : after_cards) candidate.lesson_cards.insert_or_assign(card.id, card);
  for (const Placement& placement : after_placements) candidate.placements.insert_or_assign(placement.lesson_card_id, placement);
  candidate.lesson_structures.insert_or_assign(edited.id, edited);
  for (const LessonStructureOccurrence& occurrence : after_occurrences) {
    candidate.lesson_structure_occurrences.insert_or_assign(occurrence.id, occurrence);
  }
  candidate.validate();
  return {.before = {.cards = cards, .placements = before_placements, .structures = {structure}, .occurrences = occurrences},
          .after = {.cards = after_cards, .placements = after_placements, .structures = {edited}, .occurrences = after_occurrences},
          .placed_count = static_cast<int>(before_placements.size()),
          .import_owned = any_imported(cards)};
}

}  // namespace

std::optional<QList<LessonCard>> preferred_task_subset(const QList<LessonCard>& cards, int required) {
  if (required < 0) return std::nullopt;
  if (required == 0) return QList<LessonCard>{};
  QList<LessonCard> ordered = cards;
  std::stable_sort(ordered.begin(), ordered.end(), unit_index_descending);
  std::map<int, QList<LessonCard>> reachable{{0, {}}};
  for (const LessonCard& card : ordered) {
    const int weight = card_weight(card);
    // The totals reached before this card, highest first; a total once reached stays.
    std::vector<int> totals;
    for (const auto& entry : reachable) totals.push_back(entry.first);
    for (auto it = totals.rbegin(); it != totals.rend(); ++it) {
      const int total = *it + weight;
      if (total > required || reachable.contains(total)) continue;
      QList<LessonCard> subset = reachable.at(*it);
      subset.push_back(card);
      reachable.emplace(total, std::move(subset));
    }
    if (const auto found = reachable.find(required); found != reachable.end()) return found->second;
  }
  return std::nullopt;
}

TeachingTaskEditPlan plan_task_edit(const ProjectAggregate& live, const QStringList& lesson_ids,
                                    const TeachingTaskEditRequest& request, bool selected_only) {
  const QStringList ids = sorted_ids(lesson_ids, u"Nincs kiválasztott tanítási feladat."_s);
  const QList<LessonCard> selected = selected_task_cards(live, ids);
  const LessonCard source = selected.front();
  QList<LessonCard> task;
  if (source.is_import_owned()) {
    for (const LessonCard& card : selected) {
      if (!card.is_import_owned() || !same_assignment(card, source)) {
        refuse(u"Több különböző TTF-feladat nem szerkeszthető együtt."_s);
      }
    }
    task = selected_only ? selected : assignment_cards(live, source);
  } else {
    for (const LessonCard& card : selected) {
      if (card.is_import_owned()) refuse(u"Kézi és TTF-ből származó órakártyák nem szerkeszthetők egy feladatként."_s);
    }
    task = selected;
  }

  // The structure road: the task's cards are exactly the cards of one structure.
  QSet<QString> structure_ids;
  for (const auto& entry : live.lesson_structure_occurrences) {
    if (entry.second.active && contains_card(task, entry.second.lesson_card_id)) structure_ids.insert(entry.second.structure_id);
  }
  if (structure_ids.size() == 1) {
    const QString structure_id = *structure_ids.begin();
    QList<LessonStructureOccurrence> occurrences;
    for (const auto& entry : live.lesson_structure_occurrences) {
      if (entry.second.structure_id == structure_id && entry.second.active) occurrences.push_back(entry.second);
    }
    std::stable_sort(occurrences.begin(), occurrences.end(),
                     [](const LessonStructureOccurrence& a, const LessonStructureOccurrence& b) {
                       if (a.sort_order != b.sort_order) return a.sort_order < b.sort_order;
                       return code_point_less(a.id, b.id);
                     });
    QSet<QString> occurrence_cards;
    for (const LessonStructureOccurrence& occurrence : occurrences) occurrence_cards.insert(occurrence.lesson_card_id);
    QSet<QString> task_ids;
    for (const LessonCard& card : task) task_ids.insert(card.id);
    if (occurrence_cards == task_ids) {
      return plan_lesson_structure_edit(live, task, live.lesson_structures.at(structure_id), occurrences, request);
    }
  }

  for (const LessonCard& card : task) {
    if (!same_target(card, source) || card.duration_units != 1) {
      refuse(u"A feladat csak azonos tanárral, tantárggyal, osztállyal és csoporttal, valamint egy idősáv "
             u"hosszúságú kártyákkal szerkeszthető együtt. Az ettől eltérő kártyákat az egyedi kártyanézetben "
             u"módosítsd."_s);
    }
  }
  validate_task_request(live, request);
  const QString& strategy = request.week_strategy;
  if (strategy == u"auto"_s) refuse(u"Az automatikus felosztás csak új tanítási feladatnál használható."_s);

  QList<LessonCard> placed;
  QList<LessonCard> unplaced;
  for (const LessonCard& card : task) (live.placements.contains(card.id) ? placed : unplaced).push_back(card);

  QSet<QString> removed;
  std::optional<QString> converter;
  std::vector<QString> added_modes;
  if (strategy == u"preserve"_s) {
    int total = 0;
    for (const LessonCard& card : task) total += card_weight(card);
    const int difference = request.weekly_weight_half_units - total;
    if (difference < 0) {
      const int reduction = -difference;
      std::optional<QList<LessonCard>> subset = preferred_task_subset(unplaced, reduction);
      if (!subset) {
        QList<LessonCard> converters;
        for (const LessonCard& card : unplaced) {
          if (card.week_mode == u"every"_s) converters.push_back(card);
        }
        std::stable_sort(converters.begin(), converters.end(), unit_index_descending);
        for (const LessonCard& candidate : converters) {
          QList<LessonCard> others;
          for (const LessonCard& card : unplaced) {
            if (card.id != candidate.id) others.push_back(card);
          }
          subset = preferred_task_subset(others, reduction - 1);
          if (subset) {
            converter = candidate.id;
            break;
          }
        }
      }
      if (!subset) {
        refuse(u"A heti óraszám csökkentéséhez nincs elegendő, biztonságosan eltávolítható órakártya. Előbb helyezd "
               u"vissza a felesleges kártyákat."_s);
      }
      for (const LessonCard& card : *subset) removed.insert(card.id);
    } else {
      for (int index = 0; index < difference / 2; ++index) added_modes.push_back(u"every"_s);
      if (difference % 2 != 0) added_modes.push_back(u"pending"_s);
    }
  } else {
    if (strategy == u"pending"_s && !placed.isEmpty()) {
      refuse(u"Elhelyezett órakártyát tartalmazó feladat nem állítható függő hétre."_s);
    }
    const int unit = strategy == u"every"_s ? 2 : 1;
    if (request.weekly_weight_half_units % unit != 0) {
      refuse(u"Minden héten ismétlődő feladatnál a heti óraszám csak egész óra lehet."_s);
    }
    const int wanted = request.weekly_weight_half_units / unit;
    if (wanted < placed.size()) {
      refuse(u"A heti óraszám nem csökkenthető az elhelyezett órakártyák száma alá. Előbb helyezd vissza a "
             u"felesleges kártyákat."_s);
    }
    const qsizetype kept_unplaced = wanted - placed.size();
    for (qsizetype index = kept_unplaced; index < unplaced.size(); ++index) removed.insert(unplaced.at(index).id);
    for (qsizetype count = task.size(); count < wanted; ++count) added_modes.push_back(strategy);
  }

  const QString stamp = utc_now();
  QList<LessonCard> after_cards;
  for (const LessonCard& card : task) {
    if (removed.contains(card.id)) continue;
    LessonCard kept = card;
    take_request_target(kept, request);
    take_request_period(kept, request, live.placements.contains(card.id));
    kept.counts_towards_class_daily_max = request.counts_towards_class_daily_max;
    kept.planning_enabled = request.planning_enabled;
    if (strategy != u"preserve"_s) kept.week_mode = strategy;
    if (converter == card.id) kept.week_mode = u"pending"_s;
    kept.weekly_weight_half_units = lesson_card_weekly_weight(1, kept.week_mode);
    if (!(kept == card)) kept.updated_at = stamp;
    after_cards.push_back(kept);
  }
  int unit_counter = 0;
  for (const LessonCard& card : task) unit_counter = std::max(unit_counter, card.import_unit_index.value_or(0));
  for (const QString& mode : added_modes) {
    LessonCard card;
    if (source.is_import_owned()) {
      card = source;
      card.id = prefixed_id(u"task-"_s);
      card.import_unit_index = ++unit_counter;
      card.created_at = stamp;
      card.updated_at = stamp;
    } else {
      card = source.manual_duplicate(prefixed_id(u"user-"_s));
    }
    take_request_target(card, request);
    take_request_period(card, request, false);
    card.counts_towards_class_daily_max = request.counts_towards_class_daily_max;
    card.planning_enabled = request.planning_enabled;
    card.duration_units = 1;
    card.week_mode = mode;
    card.weekly_weight_half_units = lesson_card_weekly_weight(1, mode);
    after_cards.push_back(card);
  }
  const QList<Placement> before_placements = placements_of(live, task);
  QList<Placement> after_placements;
  for (const Placement& placement : before_placements) {
    if (!removed.contains(placement.lesson_card_id)) after_placements.push_back(placement);
  }

  ProjectAggregate candidate = live;
  for (const LessonCard& card : task) {
    candidate.lesson_cards.erase(card.id);
    if (removed.contains(card.id)) candidate.placements.erase(card.id);
  }
  for (const LessonCard& card : after_cards) candidate.lesson_cards.insert_or_assign(card.id, card);
  for (const Placement& placement : after_placements) {
    const TeachingDay* day = candidate.teaching_days.find(placement.teaching_day_id);
    if (!day) refuse(u"Az elhelyezett órakártya tanítási napja hiányzik."_s);
    if (occupied_lesson_periods(candidate, day->schedule_profile_id, placement.bell_period_id, 1).empty()) {
      refuse(u"Az órakártya teljes hossza nem fér el a kiválasztott kezdő idősávtól."_s);
    }
  }
  candidate.validate();
  return {.before = {.cards = task, .placements = before_placements},
          .after = {.cards = after_cards, .placements = after_placements},
          .placed_count = static_cast<int>(placed.size()),
          .import_owned = any_imported(task)};
}

}  // namespace zorvek::teaching_tasks
