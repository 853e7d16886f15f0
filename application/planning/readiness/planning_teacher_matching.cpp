// The matching test of the readiness test: a teacher's unit-length lessons of one week, each
// linked unit counted once, must all get different slots that their mandatory time rules and
// the fixed lessons leave open. A maximum matching that leaves an item unmatched proves that
// they cannot, and the alternating search names the smallest part that shows why (Hall's
// condition fails on it).
#include "application/planning/readiness/capacity_weeks.h"
#include "application/planning/readiness/planning_test_checks.h"
#include "domain/sorted_texts.h"
#include "domain/text_rules.h"

#include <QSet>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

// Caps only the names listed in the guidance text; the matching itself takes in every blocking
// lesson.
constexpr int NAMED_LOCKS_LIMIT = 5;

// One thing to place in the week: a ready linked unit, or a single card with a null unit. The key
// is the unit's identifier or the card's id. An empty domain is allowed and means that the item
// can never be matched.
struct MatchingItem {
  QString key{};
  QStringList member_ids{};
  std::vector<PlanningSlotKey> domain{};  // ascending
  const CompoundPlanningComponent* unit = nullptr;
};

// The items compete for fewer slots than there are items, so items.size() is greater than
// slot_count.
struct HallSet {
  std::vector<std::size_t> items{};  // indexes of the deficient items
  std::size_t slot_count = 0;        // slots they can reach
};

// A maximum matching of the items to their slots, then the deficient items and the slots
// they reach by alternating paths from the unmatched items; none when every item is matched.
std::optional<HallSet> deficient_set(const std::vector<MatchingItem>& items) {
  // Holds an entry for every slot of every domain before the search starts, so owner.at() cannot
  // throw and references into the map stay valid during the recursion.
  std::map<PlanningSlotKey, std::optional<std::size_t>> owner;
  for (const MatchingItem& item : items) {
    for (const PlanningSlotKey& slot : item.domain) owner.try_emplace(slot);
  }
  std::vector<std::optional<PlanningSlotKey>> matched(items.size());

  std::vector<std::size_t> order(items.size());
  for (std::size_t index = 0; index < items.size(); ++index) order[index] = index;
  // Items with the fewest slots choose first, and the key settles ties. The order affects how much
  // reshuffling is needed, not how many items end up matched.
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (items[a].domain.size() != items[b].domain.size()) return items[a].domain.size() < items[b].domain.size();
    return code_point_less(items[a].key, items[b].key);
  });

  std::set<PlanningSlotKey> seen;
  // Gives the item a free slot, or takes one whose holder can move elsewhere. Example: A and B
  // both have slots 1 and 2, and A holds 1. B tries 1, A is asked to move, skips 1 as seen and
  // takes 2, and B then gets 1. Entries change only on the way back from a success, so a failed
  // search leaves the matching as it was.
  const std::function<bool(std::size_t)> augment = [&](std::size_t item) {
    for (const PlanningSlotKey& slot : items[item].domain) {
      // Each slot is tried once per search; without this, two items could keep asking each other
      // to move without end.
      if (!seen.insert(slot).second) continue;
      std::optional<std::size_t>& holder = owner.at(slot);
      if (!holder || augment(*holder)) {
        holder = item;
        matched[item] = slot;
        return true;
      }
    }
    return false;
  };
  for (const std::size_t item : order) {
    // A slot that led nowhere for one item may still serve the next, so each search starts afresh.
    seen.clear();
    augment(item);
  }

  std::vector<bool> item_visited(items.size(), false);
  std::set<PlanningSlotKey> slots_visited;
  std::deque<std::size_t> queue;
  for (std::size_t index = 0; index < items.size(); ++index) {
    if (!matched[index]) {
      item_visited[index] = true;
      queue.push_back(index);
    }
  }
  if (queue.empty()) return std::nullopt;
  while (!queue.empty()) {
    const std::size_t item = queue.front();
    queue.pop_front();
    for (const PlanningSlotKey& slot : items[item].domain) {
      // Paths leave an item by a slot it does not hold and go on to that slot's holder. Example:
      // three items share slots 1 and 2, so one stays unmatched. It reaches both slots and through
      // them both holders, giving 3 items against 2 slots. As the matching is maximum, a reached
      // slot has a holder; a free one would have let the unmatched item in.
      if (matched[item] == slot || !slots_visited.insert(slot).second) continue;
      const std::optional<std::size_t> holder = owner.at(slot);
      if (holder && !item_visited[*holder]) {
        item_visited[*holder] = true;
        queue.push_back(*holder);
      }
    }
  }
  HallSet hall{.slot_count = slots_visited.size()};
  for (std::size_t index = 0; index < items.size(); ++index) {
    if (item_visited[index]) hall.items.push_back(index);
  }
  return hall;
}

QString rule_names(const ProjectAggregate& project, const QStringList& rule_ids) {
  QStringList names;
  for (const QString& id : rule_ids) {
    if (const TimetableRule* rule = project.timetable_rules.find(id)) names.push_back(rule->name);
  }
  return names.join(u", "_s);
}

QString lock_label(const ProjectAggregate& project, const QString& card_id) {
  const LessonCard& card = project.lesson_cards.at(card_id);
  const NamedEntity* subject = project.subjects.find(card.subject_id);
  return subject ? subject->name : card_id;
}

}  // namespace

// An empty result does not prove that the lessons fit: it is also returned when there is nothing
// to place or when the matching cannot judge the lessons. The caller then falls back on the plain
// count of slots.
std::optional<PlanningTestFinding> teacher_matching_finding(PlanningTestTerms& terms, const QString& teacher_id,
                                                            const QString& week,
                                                            const QStringList& unavailable_rule_ids) {
  const ProjectAggregate& project = terms.project();
  std::vector<MatchingItem> items;
  QSet<QString> taken;
  for (const QString& id : terms.selection()) {
    const LessonCard* card = project.lesson_cards.find(id);
    // A locked card already has its place, so it is not an item to match; fixed lessons count
    // below by the slots they block.
    if (!card || card->is_locked || !card->all_teacher_ids().contains(teacher_id) ||
        !PlanningTestTerms::counts_in_week(*card, week)) {
      continue;
    }
    const CompoundPlanningComponent* unit = terms.ready_unit(id);
    const QString key = unit ? unit->identifier : id;
    if (taken.contains(key)) continue;
    taken.insert(key);
    MatchingItem item{.key = key, .unit = unit};
    // Includes members that other teachers teach, because the slot must suit the whole unit and
    // not just this teacher's part.
    for (const QString& member_id : unit ? unit->card_ids : QStringList{id}) {
      const LessonCard* member = project.lesson_cards.find(member_id);
      if (member && PlanningTestTerms::counts_in_week(*member, week)) item.member_ids.push_back(member_id);
    }
    items.push_back(std::move(item));
  }
  if (items.empty()) return std::nullopt;
  for (const MatchingItem& item : items) {
    // Longer lessons need runs of slots, which a matching of single slots cannot judge.
    if (item.member_ids.isEmpty()) return std::nullopt;
    for (const QString& member_id : item.member_ids) {
      if (project.lesson_cards.at(member_id).duration_units > 1) return std::nullopt;
    }
  }

  QSet<QString> blocking_locks;
  for (MatchingItem& item : items) {
    const std::vector<const PlanningFixedStart*> fixed = terms.fixed_starts_sharing_people(item.member_ids);
    for (const PlanningSlotKey& slot : terms.common_allowed_slot_keys(item.member_ids)) {
      bool blocked = false;
      // The loop goes on after the first hit, so that every locked card blocking the slot is
      // collected for the guidance.
      for (const PlanningFixedStart* start : fixed) {
        if (start->weekday != slot.weekday || !PlanningTestTerms::week_overlaps(start->card->week_mode, week) ||
            !PlanningTestTerms::overlaps(start->start_minute, start->end_minute, slot.start_minute, slot.end_minute)) {
          continue;
        }
        blocked = true;
        if (start->card->is_locked) blocking_locks.insert(start->card->id);
      }
      if (!blocked) item.domain.push_back(slot);
    }
  }

  const std::optional<HallSet> hall = deficient_set(items);
  if (!hall) return std::nullopt;
  // Seven items that reach five slots lack two.
  const int shortage = std::max(1, static_cast<int>(hall->items.size()) - static_cast<int>(hall->slot_count));

  QStringList suggestions;
  if (!unavailable_rule_ids.isEmpty()) {
    suggestions.push_back(u"legalább %1 további tanári időpont engedélyezése (%2)"_s
        .arg(QString::number(shortage), rule_names(project, unavailable_rule_ids)));
  }
  if (!blocking_locks.isEmpty()) {
    // A QSet has no fixed order, so the ids are sorted before the first few are named. Otherwise
    // the guidance could differ between equal runs, and the capacity check compares that text to
    // spot repeats.
    const QStringList locks = sorted_distinct(QStringList(blocking_locks.begin(), blocking_locks.end()));
    QStringList labels;
    for (const QString& id : locks.mid(0, NAMED_LOCKS_LIMIT)) labels.push_back(lock_label(project, id));
    suggestions.push_back(u"legalább %1 érintett zárolt óra áthelyezése: %2"_s
        .arg(QString::number(shortage), labels.join(u", "_s)));
  }
  const QString guidance =
      suggestions.isEmpty()
          ? u"Bővítsd az érintett órák valamelyikének engedélyezett időpontjait."_s
          : u"A teljes órarendhez legalább az alábbi feltételek egyikét kell enyhíteni: "_s + suggestions.join(u"; vagy "_s) +
                u"."_s;

  QStringList card_ids;
  QStringList rule_ids = unavailable_rule_ids;
  for (const std::size_t index : hall->items) {
    card_ids += items[index].member_ids;
    if (items[index].unit) rule_ids += items[index].unit->rule_ids;
  }
  const Teacher* teacher = project.teachers.find(teacher_id);
  return PlanningTestFinding{
      .category = u"Tanárok"_s,
      .level = PlanningTestLevel::Red,
      .title_hu = u"A konkrét órák nem párosíthatók a rendelkezésre álló időpontokkal"_s,
      .detail_hu = u"%1: %2 érintett órarendi egységhez csak %3 egymással összeillő időpont használható%4. A hiány "
                   u"legalább %5 időpont."_s.arg(teacher ? teacher->name : teacher_id,
                                                   QString::number(hall->items.size()),
                                                   QString::number(hall->slot_count), capacity_week_note(project, week),
                                                   QString::number(shortage)),
      .guidance_hu = guidance,
      .card_ids = sorted_distinct(card_ids),
      .rule_ids = sorted_distinct(rule_ids),
      .target_kind = u"teacher"_s,
      .target_id = teacher_id};
}

}  // namespace zorvek
