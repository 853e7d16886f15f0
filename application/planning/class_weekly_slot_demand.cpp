/*
 * Adds up how many slots each class needs for the selected cards, with weeks A and B counted
 * separately and summed. A card outside every ready compound unit adds its full duration at once.
 * Members of a ready unit first mark the slots they occupy, so lessons that run side by side count
 * once for the class; those marks join the totals only after the last card has been read.
 */
#include "application/planning/class_weekly_slot_demand.h"

#include <QHash>
#include <QSet>

#include <array>
#include <tuple>
#include <utility>

namespace zorvek {
namespace {

using namespace Qt::StringLiterals;

struct UnitMember {
  qsizetype unit = 0;
  int start_offset = 0;
};

// Units that are not ready are left out, so their cards are later counted like independent ones. A
// member without a start offset in the list gets 0.
QHash<QString, UnitMember> ready_unit_members(const CompoundPlanningGraph& graph) {
  QHash<QString, UnitMember> members;
  for (qsizetype unit = 0; unit < graph.components.size(); ++unit) {
    const CompoundPlanningComponent& component = graph.components.at(unit);
    if (!component.ready()) continue;
    for (qsizetype index = 0; index < component.card_ids.size(); ++index) {
      members.insert(component.card_ids.at(index), {unit, component.start_offsets.value(index)});
    }
  }
  return members;
}

// The card's own classes and its group's source classes that the project holds.
QSet<QString> touched_classes(const ProjectAggregate& project, const LessonCard& card) {
  QStringList candidates = card.all_class_ids();
  if (card.group_id) {
    if (const Group* group = project.groups.find(*card.group_id)) candidates += group->class_ids();
  }
  QSet<QString> classes;
  for (const QString& class_id : candidates) {
    if (project.classes.contains(class_id)) classes.insert(class_id);
  }
  return classes;
}

bool runs_in_week(const QString& week_mode, const QString& week) {
  return week_mode == u"every"_s || week_mode == week;
}

}  // namespace

std::map<QString, int> class_weekly_slot_demand(const ProjectAggregate& project, const QStringList& card_ids,
                                                const CompoundPlanningGraph* graph) {
  const QHash<QString, UnitMember> members =
      graph ? ready_unit_members(*graph) : ready_unit_members(compile_compound_planning_graph(project));

  std::map<QString, int> demand;
  // (class, week, unit) → the slot offsets that the unit's selected cards occupy.
  std::map<std::tuple<QString, QString, qsizetype>, QSet<int>> unit_slots;
  const std::array<QString, 2> weeks{u"A"_s, u"B"_s};
  QSet<QString> seen;
  for (const QString& card_id : card_ids) {
    if (seen.contains(card_id)) continue;
    seen.insert(card_id);
    const LessonCard* card = project.lesson_cards.find(card_id);
    if (!card) continue;
    const auto member = members.constFind(card_id);
    for (const QString& class_id : touched_classes(project, *card)) {
      // Creates the entry before the week test, so a touched class is reported with 0 even when
      // the card runs in neither week.
      int& total = demand[class_id];
      for (const QString& week : weeks) {
        if (!runs_in_week(card->week_mode, week)) continue;
        if (member == members.constEnd()) {
          total += card->duration_units;
          continue;
        }
        QSet<int>& occupied = unit_slots[{class_id, week, member->unit}];
        // Two members of 2 slots at offsets 0 and 1 mark {0, 1, 2}: the class needs 3 slots in
        // that week, not 4.
        for (int slot = 0; slot < card->duration_units; ++slot) occupied.insert(member->start_offset + slot);
      }
    }
  }
  for (const auto& [key, occupied] : unit_slots) demand[std::get<0>(key)] += static_cast<int>(occupied.size());
  return demand;
}

}  // namespace zorvek
