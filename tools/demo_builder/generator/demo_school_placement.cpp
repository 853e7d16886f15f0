/*
 * Finds a day, a slot and rooms for the drafted units and writes cards and placements into the
 * project. place_lessons numbers all resources, translates the drafts through placement_units and
 * runs the placer in rounds until one round places everything. thin_out then takes some placements
 * back to meet the planned ratio, and write_placements turns numbers into ids again. Units and
 * placements are parallel lists matched by position, so neither may be reordered alone. The lesson
 * cards, groups and units must be in school_ before this starts.
 */
#include "tools/demo_builder/generator/demo_school_placement.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>
#include <tuple>

namespace zorvek::demo {
namespace {

// Enough for every shipped school; a school that needs more is described too tightly.
constexpr int MAX_PLACEMENT_ROUNDS = 60;

// Any text other than A or B counts as every week.
int weeks_of(const QString& week_mode) {
  if (week_mode == u"A") return WEEK_A;
  if (week_mode == u"B") return WEEK_B;
  return EVERY_WEEK;
}

// A set, because the cards of a split unit name the same classes again and again.
std::set<int> unit_classes(const PlacementUnit& unit) {
  std::set<int> classes;
  for (const UnitCard& card : unit.cards) classes.insert(card.classes.begin(), card.classes.end());
  return classes;
}

}  // namespace

// The strictest class decides: if two joined classes may stay until lessons 6 and 7, the result is
// 6. Grades count from 1, so grade 5 reads entry 4 of its profile, and a grade outside the list
// falls back to the profile's value for unknown grades. The starting 99 acts as no limit.
int DemoPlacementWriter::latest_lesson(const QStringList& class_ids) const {
  int latest = 99;
  for (const QString& class_id : class_ids) {
    const QString& branch = school_.project.class_branch_assignments.at(class_id);
    const ScheduleProfile& profile =
        school_.project.schedule_profiles.at(school_.project.education_branches.at(branch).schedule_profile_id);
    const int grade = school_.class_plans.at(class_id)->grade;
    const bool known = grade >= 1 && grade <= static_cast<int>(profile.latest_periods_by_grade.size());
    latest = std::min(latest, known ? profile.latest_periods_by_grade[static_cast<std::size_t>(grade - 1)]
                                    : profile.latest_period_unknown);
  }
  return latest;
}

// Translates ids into the resource numbers of place_lessons, keeping the order of school_.units so
// that index i means the same unit in both lists. Profile and duration come from the first card
// alone, so the cards of a unit must agree on them. Each unit needs at least one card.
std::vector<PlacementUnit> DemoPlacementWriter::placement_units(
    const std::map<QString, int>& resources) const {
  std::map<QString, int> subjects;
  for (const auto& [subject_id, subject] : school_.project.subjects) {
    subjects.emplace(subject_id, static_cast<int>(subjects.size()));
  }
  std::vector<PlacementUnit> units;
  for (const DemoDraftUnit& draft : school_.units) {
    const LessonCard& first = school_.cards[draft.cards.front()].card;
    const QString& branch = school_.project.class_branch_assignments.at(first.class_id);
    PlacementUnit unit;
    unit.profile = school_.profile_index.at(school_.project.education_branches.at(branch).schedule_profile_id);
    unit.duration = first.duration_units;
    unit.earliest_lesson = draft.earliest_lesson;
    unit.terminal = draft.terminal;
    unit.late = draft.late;
    QStringList all_classes;
    for (std::size_t index : draft.cards) {
      const DemoDraftCard& draft_card = school_.cards[index];
      const LessonCard& card = draft_card.card;
      UnitCard entry;
      entry.card_id = card.id;
      entry.weeks = weeks_of(card.week_mode);
      entry.subject = subjects.at(card.subject_id);
      for (const QString& teacher : card.all_teacher_ids()) entry.teachers.push_back(resources.at(teacher));
      for (const QString& class_id : card.all_class_ids()) {
        entry.classes.push_back(resources.at(class_id));
        all_classes.append(class_id);
      }
      // A whole-class card addresses just its classes, while a card of a split also names its
      // group.
      entry.audiences = entry.classes;
      if (card.group_id) entry.audiences.push_back(resources.at(*card.group_id));
      for (const QString& room : draft_card.room_choices) entry.room_choices.push_back(resources.at(room));
      unit.cards.push_back(std::move(entry));
    }
    // Terminal units follow the regular lessons, so the limit of the grade does not apply to them.
    unit.latest_lesson = draft.terminal ? 99 : latest_lesson(all_classes);
    units.push_back(std::move(unit));
  }
  return units;
}

void DemoPlacementWriter::place_lessons() {
  std::map<QString, int> resources;
  std::vector<QString> resource_ids;
  std::vector<int> room_sites;
  // The number of a resource is its position in resource_ids and room_sites, so the three
  // containers must grow together. Only rooms have a site here; teachers, classes and groups get
  // -1.
  const auto add = [&](const QString& resource_id, int site) {
    resources.emplace(resource_id, static_cast<int>(resource_ids.size()));
    resource_ids.push_back(resource_id);
    room_sites.push_back(site);
  };
  for (const auto& [room_id, room] : school_.project.rooms) add(room_id, school_.site_index.at(room.site_id));
  for (const auto& [teacher_id, teacher] : school_.project.teachers) add(teacher_id, -1);
  for (const auto& [class_id, school_class] : school_.project.classes) add(class_id, -1);
  for (const auto& [group_id, group] : school_.project.groups) add(group_id, -1);

  const std::vector<PlacementUnit> drafted = placement_units(resources);
  // Harder units first; within one rank a seeded shuffle mixes classes and subjects. A unit
  // that found no start moves ahead in the next round, until one round places every unit:
  // the shipped school then has a complete timetable, and what the thinning leaves unplaced
  // always fits back. After-lessons activities stay last, behind the lessons they follow.
  std::vector<int> misses(school_.units.size(), 0);
  std::vector<std::size_t> chosen_order;
  std::vector<UnitPlacement> placements;
  for (int round = 0;; ++round) {
    std::vector<std::tuple<bool, int, int, std::uint64_t, std::size_t>> order;
    for (std::size_t i = 0; i < school_.units.size(); ++i) {
      // The tuple sorts from left to right. Non-terminal units come first, then those with more
      // misses, as -2 sorts before 0, then the lower rank, and the random number settles ties. The
      // index comes last and leads back to the unit.
      order.emplace_back(school_.units[i].terminal, -misses[i], school_.units[i].rank, school_.random.next(), i);
    }
    std::sort(order.begin(), order.end());
    chosen_order.clear();
    std::vector<PlacementUnit> units;
    for (const auto& entry : order) {
      chosen_order.push_back(std::get<4>(entry));
      units.push_back(drafted[std::get<4>(entry)]);
    }
    TimetablePlacer placer(school_.grids, room_sites, school_.travel);
    placements = placer.place(units);
    bool complete = true;
    for (std::size_t k = 0; k < placements.size(); ++k) {
      if (placements[k].placed) continue;
      complete = false;
      // Position k belongs to this round's order, so chosen_order is needed to credit the miss to
      // the right unit. Misses add up over the rounds.
      ++misses[chosen_order[k]];
    }
    if (complete) break;
    // round counts from 0, so the limit is reached after exactly MAX_PLACEMENT_ROUNDS failed
    // rounds.
    if (round + 1 == MAX_PLACEMENT_ROUNDS) {
      throw std::logic_error("the demo school has no complete timetable after " +
                             std::to_string(MAX_PLACEMENT_ROUNDS) + " rounds");
    }
  }
  std::vector<PlacementUnit> units;
  std::vector<DemoDraftUnit> drafts;
  for (std::size_t index : chosen_order) {
    // Brings units and drafts into the order of the successful round, because placements is in
    // that order. From here on one index fits all three.
    units.push_back(drafted[index]);
    drafts.push_back(school_.units[index]);
  }
  school_.units = std::move(drafts);
  thin_out(units, placements);
  write_placements(units, placements, resource_ids);
}

// Clears the placed flag of some units until about placement_ratio of the cards remain placed.
// Counts are in cards, not units. With 205 cards and ratios of 0.9, 0.95 and 0.98, the lower bound
// is 185, the target 195 and the upper bound 200; the outer two round inwards to stay within the
// range.
void DemoPlacementWriter::thin_out(const std::vector<PlacementUnit>& units,
                                 std::vector<UnitPlacement>& placements) {
  const double total = static_cast<double>(school_.cards.size());
  const auto lowest = static_cast<std::size_t>(std::ceil(school_.plan.placement_ratio_min * total));
  const auto target = static_cast<std::size_t>(std::lround(school_.plan.placement_ratio * total));
  std::size_t placed = 0;
  // An after-lessons activity can only follow a complete day of its class (the checks report
  // every placed activity of a class with an unplaced lesson), so the classes with one keep
  // all their lessons.
  std::set<int> activity_classes;
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (!placements[i].placed) continue;
    placed += units[i].cards.size();
    if (!units[i].terminal) continue;
    const std::set<int> classes = unit_classes(units[i]);
    activity_classes.insert(classes.begin(), classes.end());
  }
  if (placed < lowest) {
    throw std::logic_error("the placer placed only " + std::to_string(placed) + " of " +
                           std::to_string(school_.cards.size()) + " cards");
  }
  // The lessons left on the shelf: a seeded choice among the placed ones, single cards first.
  std::vector<std::size_t> candidates;
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (!placements[i].placed || units[i].terminal) continue;
    const std::set<int> classes = unit_classes(units[i]);
    const bool keeps = std::any_of(classes.begin(), classes.end(),
                                   [&](int resource) { return activity_classes.count(resource) > 0; });
    if (!keeps) candidates.push_back(i);
  }
  school_.random.shuffle(candidates);
  // The partition is stable, so the shuffled order survives within both parts. Units of several
  // cards, such as parallel splits, lose their place only when the single cards were not enough.
  std::stable_partition(candidates.begin(), candidates.end(),
                        [&](std::size_t i) { return units[i].cards.size() == 1; });
  for (std::size_t i : candidates) {
    if (placed <= target) break;
    const PlacementUnit& unit = units[i];
    // A unit is taken back whole, so a large one could jump below the lower bound; it is skipped
    // and the next candidate is tried.
    if (placed - unit.cards.size() < lowest) continue;
    placements[i].placed = false;
    placed -= unit.cards.size();
  }
  const auto highest = static_cast<std::size_t>(std::floor(school_.plan.placement_ratio_max * total));
  // Reached when too few candidates were free to go, for example because most classes have an
  // after-lessons activity.
  if (placed > highest) throw std::logic_error("could not leave enough cards unplaced");
}

// Gives each card its final room, then makes one placement record per card of a placed unit, all
// with the same day and slot. Cards without room choices keep having no room but are still placed.
void DemoPlacementWriter::write_placements(const std::vector<PlacementUnit>& units,
                                         const std::vector<UnitPlacement>& placements,
                                         const std::vector<QString>& resource_ids) {
  std::map<QString, std::size_t> card_positions;
  for (std::size_t i = 0; i < school_.cards.size(); ++i) card_positions.emplace(school_.cards[i].card.id, i);
  std::map<std::pair<QString, QString>, int> stack;  // (day, slot) → next stack order
  std::vector<Placement> written;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const PlacementUnit& unit = units[i];
    const UnitPlacement& placement = placements[i];
    const DemoProfileGrid& grid = school_.grids[static_cast<std::size_t>(unit.profile)];
    std::vector<QString> chosen;
    for (std::size_t k = 0; k < unit.cards.size(); ++k) {
      DemoDraftCard& draft = school_.cards[card_positions.at(unit.cards[k].card_id)];
      if (draft.room_choices.empty()) continue;
      QString room;
      // thin_out clears only the placed flag, so a unit taken back still has the rooms the placer
      // found. Its cards keep those rooms although they get no placement.
      if (placement.placed || placement.rooms.size() == unit.cards.size()) {
        room = resource_ids[static_cast<std::size_t>(placement.rooms[k])];
      } else {
        // A lesson the placer found no time for keeps a room that its unit partners don't.
        const auto free = std::find_if(draft.room_choices.begin(), draft.room_choices.end(),
                                       [&](const QString& r) {
                                         return std::find(chosen.begin(), chosen.end(), r) ==
                                                chosen.end();
                                       });
        room = free == draft.room_choices.end() ? draft.room_choices.front() : *free;
      }
      chosen.push_back(room);
      draft.card.set_rooms({room});
    }
    if (!placement.placed) continue;
    const QString& day_id = grid.day_ids[static_cast<std::size_t>(placement.day)];
    const QString& slot_id = grid.lessons[static_cast<std::size_t>(placement.slot)].bell_period_id;
    for (const UnitCard& card : unit.cards) {
      Placement record;
      record.id = school_.id("placement", card.card_id);
      record.lesson_card_id = card.card_id;
      record.teaching_day_id = day_id;
      record.bell_period_id = slot_id;
      // Counts the cards that start in the same slot of the same day across the whole school; a
      // new key starts at 0.
      record.stack_order = stack[{day_id, slot_id}]++;
      record.created_at = record.updated_at = school_.stamp;
      written.push_back(record);
    }
  }
  // The cards are stored only now, after their rooms are set, since the project receives copies.
  // Placements are keyed by card id, so a card can have one at most.
  for (const DemoDraftCard& draft : school_.cards) school_.project.lesson_cards.insert_or_assign(draft.card.id, draft.card);
  for (const Placement& record : written) school_.project.placements.insert_or_assign(record.lesson_card_id, record);
}

}  // namespace zorvek::demo
