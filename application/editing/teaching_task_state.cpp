/*
 * Guards and performs the swap of one task state for another. Both entry points gather the ids
 * named by either state, key the expected records and compare them with the project, so a record
 * changed, removed or added in the meantime is noticed. The test answers with a bool, while the
 * apply throws, then rebuilds the named records on a copy of the project and hands that copy to
 * the owner for publication.
 */
#include "application/editing/teaching_task_state.h"

#include "domain/errors.h"

#include <QHash>
#include <QSet>

namespace zorvek::teaching_tasks {
namespace {

using namespace Qt::StringLiterals;

// Keys copies of the records by id for quick lookup; with a repeated id the last record wins.
template <class Record>
QHash<QString, Record> by_id(const QList<Record>& records) {
  QHash<QString, Record> keyed;
  for (const Record& record : records) keyed.insert(record.id, record);
  return keyed;
}

// Placements are keyed by their card, as in the project, so a card has at most one.
QHash<QString, Placement> by_card(const QList<Placement>& placements) {
  QHash<QString, Placement> keyed;
  for (const Placement& placement : placements) keyed.insert(placement.lesson_card_id, placement);
  return keyed;
}

// The stored record under the id equals the expected one; a missing record matches only a
// missing one.
template <class Record>
bool holds(const OrderedMap<QString, Record>& stored, const QString& id, const QHash<QString, Record>& expected) {
  const Record* found = stored.find(id);
  const auto wanted = expected.constFind(id);
  // An id that only the new state names has no expected record, so the project must not hold it
  // either. For a created card X this catches an X that already exists; on undo, the same branch
  // catches a removed card that has come back.
  if (wanted == expected.constEnd()) return found == nullptr;
  return found && *found == *wanted;
}

// The union matters: ids from the first state alone would miss records about to be added, and ids
// from the second alone would miss those about to be removed.
template <class Record>
QSet<QString> ids_of(const QList<Record>& first, const QList<Record>& second) {
  QSet<QString> ids;
  for (const Record& record : first) ids.insert(record.id);
  for (const Record& record : second) ids.insert(record.id);
  return ids;
}

// The records of a state keyed for comparison with the project.
struct KeyedState {
  explicit KeyedState(const TeachingTaskState& state)
      : cards(by_id(state.cards)),
        placements(by_card(state.placements)),
        structures(by_id(state.structures)),
        occurrences(by_id(state.occurrences)),
        rules(by_id(state.rules)) {}

  QHash<QString, LessonCard> cards;
  QHash<QString, Placement> placements;
  QHash<QString, LessonStructure> structures;
  QHash<QString, LessonStructureOccurrence> occurrences;
  QHash<QString, TimetableRule> rules;
};

}  // namespace

bool task_plan_is_current(const ProjectAggregate& live, const TeachingTaskEditPlan& plan) {
  const KeyedState expected(plan.before);
  for (const QString& id : ids_of(plan.before.cards, plan.after.cards)) {
    // Placements are looked up by card id, so a card that was unplaced when the plan was made and
    // has been placed since makes the plan stale.
    if (!holds(live.lesson_cards, id, expected.cards) || !holds(live.placements, id, expected.placements)) return false;
  }
  for (const QString& id : ids_of(plan.before.structures, plan.after.structures)) {
    if (!holds(live.lesson_structures, id, expected.structures)) return false;
  }
  for (const QString& id : ids_of(plan.before.occurrences, plan.after.occurrences)) {
    if (!holds(live.lesson_structure_occurrences, id, expected.occurrences)) return false;
  }
  for (const QString& id : ids_of(plan.before.rules, plan.after.rules)) {
    if (!holds(live.timetable_rules, id, expected.rules)) return false;
  }
  return true;
}

bool apply_task_state(ProjectWriter& projects, const TeachingTaskState& expected, const TeachingTaskState& desired) {
  const ProjectAggregate& live = projects.project();
  const QSet<QString> card_ids = ids_of(expected.cards, desired.cards);
  // A change has to name at least one card; states holding nothing but structures, occurrences or
  // rules are refused here.
  if (card_ids.isEmpty()) throw ValidationError(u"Érvénytelen tanítási feladat-módosítás."_s);
  const KeyedState keyed(expected);
  for (const QString& id : card_ids) {
    if (!holds(live.lesson_cards, id, keyed.cards) || !holds(live.placements, id, keyed.placements)) {
      throw ValidationError(u"A tanítási feladat egyik órakártyája vagy elhelyezése közben megváltozott."_s);
    }
  }
  const QSet<QString> structure_ids = ids_of(expected.structures, desired.structures);
  for (const QString& id : structure_ids) {
    if (!holds(live.lesson_structures, id, keyed.structures)) {
      throw ValidationError(u"Az órastruktúra közben megváltozott."_s);
    }
  }
  const QSet<QString> occurrence_ids = ids_of(expected.occurrences, desired.occurrences);
  for (const QString& id : occurrence_ids) {
    if (!holds(live.lesson_structure_occurrences, id, keyed.occurrences)) {
      throw ValidationError(u"Az órastruktúra egyik alkalma közben megváltozott."_s);
    }
  }
  const QSet<QString> rule_ids = ids_of(expected.rules, desired.rules);
  for (const QString& id : rule_ids) {
    if (!holds(live.timetable_rules, id, keyed.rules)) {
      throw ValidationError(u"A párhuzamos szabálykapcsolat közben megváltozott."_s);
    }
  }
  // Comes after the checks, so a stale project is refused even when nothing would change. The
  // lists are compared in order: the same records in another order count as a change and are
  // published.
  if (expected == desired) return false;

  // From here on the work is done on a copy; the checks above have finished, and live is not
  // written directly.
  ProjectAggregate candidate = live;
  QStringList dangling;
  // Finds every occurrence that points at a touched card, including those neither state lists,
  // since they would refer to a card being replaced. An occurrence that is to survive must
  // therefore be in desired. The ids are collected first so that the map is not changed while it
  // is being walked.
  for (const auto& [id, occurrence] : candidate.lesson_structure_occurrences) {
    if (card_ids.contains(occurrence.lesson_card_id)) dangling.push_back(id);
  }
  for (const QString& id : dangling) candidate.lesson_structure_occurrences.erase(id);
  // Erasing all touched ids before inserting makes records absent from desired disappear. With
  // expected cards {A, B} and desired {A}, both go and A returns, leaving B and its placement
  // removed.
  for (const QString& id : card_ids) {
    candidate.lesson_cards.erase(id);
    candidate.placements.erase(id);
  }
  for (const LessonCard& card : desired.cards) candidate.lesson_cards.insert_or_assign(card.id, card);
  for (const Placement& placement : desired.placements) candidate.placements.insert_or_assign(placement.lesson_card_id, placement);
  // Structures, occurrences and rules follow the same pattern of erasing the union, then inserting
  // the desired records.
  for (const QString& id : structure_ids) candidate.lesson_structures.erase(id);
  for (const QString& id : occurrence_ids) candidate.lesson_structure_occurrences.erase(id);
  for (const LessonStructure& structure : desired.structures) candidate.lesson_structures.insert_or_assign(structure.id, structure);
  for (const LessonStructureOccurrence& occurrence : desired.occurrences) {
    candidate.lesson_structure_occurrences.insert_or_assign(occurrence.id, occurrence);
  }
  for (const QString& id : rule_ids) candidate.timetable_rules.erase(id);
  for (const TimetableRule& rule : desired.rules) candidate.timetable_rules.insert_or_assign(rule.id, rule);
  projects.publish_candidate(std::move(candidate));
  return true;
}

}  // namespace zorvek::teaching_tasks
