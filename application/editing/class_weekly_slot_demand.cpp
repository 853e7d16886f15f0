/*
 * Adds up the slot units that a chosen list of cards takes from each class in week A and in week
 * B. Cards are first mapped to the ready linked unit that holds them and then gathered under the
 * classes they touch. Each class and week is then summed: a card outside such a unit adds its
 * whole duration, while cards of one unit add only the distinct offsets they cover. The weekly
 * total per class is built on top of those entries.
 */
#include "application/editing/class_weekly_slot_demand.h"

#include "application/timetable/timetable_view_state.h"
#include "domain/text_rules.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <utility>

namespace zorvek {
namespace {

using namespace Qt::StringLiterals;

struct UnitMember {
  qsizetype unit = 0;
  int start_offset = 0;
};

// Cards of components that are not ready are left out, so the caller counts them one by one at
// full duration. If a card were listed in two ready components, the later one would win, because
// insert replaces the entry.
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
  // A class can be both the card's own and a source class of its group. The set keeps it once, so
  // the card is listed once under that class.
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

std::vector<ClassWeekDemand> class_week_demands(const ProjectAggregate& project, const QStringList& card_ids,
                                                const CompoundPlanningGraph* graph) {
  const QHash<QString, UnitMember> members =
      graph ? ready_unit_members(*graph) : ready_unit_members(compile_compound_planning_graph(project));

  // Class → its chosen cards, in the order given.
  QHash<QString, QStringList> cards_by_class;
  // A card id given twice would otherwise add its duration twice and appear twice in the demand.
  QSet<QString> seen;
  for (const QString& card_id : card_ids) {
    if (seen.contains(card_id)) continue;
    seen.insert(card_id);
    const LessonCard* card = project.lesson_cards.find(card_id);
    if (!card) continue;
    for (const QString& class_id : touched_classes(project, *card)) cards_by_class[class_id].push_back(card_id);
  }
  QStringList classes = cards_by_class.keys();
  // QHash hands out its keys in no fixed order; sorting makes the result repeatable.
  std::sort(classes.begin(), classes.end(), code_point_less);

  std::vector<ClassWeekDemand> demands;
  const std::array<QString, 2> weeks{u"A"_s, u"B"_s};
  for (const QString& class_id : classes) {
    for (const QString& week : weeks) {
      ClassWeekDemand demand{.class_id = class_id, .week = week};
      // Unit → the slot offsets that its chosen cards of this class and week occupy.
      std::map<qsizetype, QSet<int>> unit_slots;
      for (const QString& card_id : cards_by_class.value(class_id)) {
        const LessonCard& card = project.lesson_cards.at(card_id);
        if (!runs_in_week(card.week_mode, week)) continue;
        demand.card_ids.push_back(card_id);
        const QString profile = card_profile_id(project, card);
        if (!profile.isEmpty() && !demand.profile_ids.contains(profile)) demand.profile_ids.push_back(profile);
        const auto member = members.constFind(card_id);
        if (member == members.constEnd()) {
          demand.required += card.duration_units;
          continue;
        }
        // Two cards at offset 0 with 2 units each both fill {0, 1}, so the unit needs 2 and not 4.
        // A third card at offset 2 with 1 unit raises that to 3.
        QSet<int>& occupied = unit_slots[member->unit];
        for (int slot = 0; slot < card.duration_units; ++slot) occupied.insert(member->start_offset + slot);
      }
      for (const auto& [unit, occupied] : unit_slots) demand.required += static_cast<int>(occupied.size());
      demands.push_back(std::move(demand));
    }
  }
  return demands;
}

std::map<QString, int> class_weekly_slot_demand(const ProjectAggregate& project, const QStringList& card_ids,
                                                const CompoundPlanningGraph* graph) {
  std::map<QString, int> demand;
  for (const ClassWeekDemand& week : class_week_demands(project, card_ids, graph)) {
    demand[week.class_id] += week.required;
  }
  return demand;
}

}  // namespace zorvek
