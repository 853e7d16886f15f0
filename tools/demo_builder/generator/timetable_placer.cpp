/*
 * Places units one by one in the given order and never moves one once placed. place tries every
 * day and slot of the unit's profile: fits refuses impossible starts and picks the rooms, score
 * rates the rest, lower being better, and occupy books the winner. The bookings in busy_ are the
 * shared state: occupy writes them, the checks and the score read them, so each unit sees just
 * those placed before it. A terminal unit must therefore come after the lessons it is to follow.
 */
#include "tools/demo_builder/generator/timetable_placer.h"

#include <algorithm>
#include <limits>
#include <set>

namespace zorvek::demo {
namespace {

constexpr int WEEK_BITS[] = {WEEK_A, WEEK_B};

std::set<int> distinct_classes(const PlacementUnit& unit) {
  std::set<int> classes;
  for (const UnitCard& card : unit.cards) classes.insert(card.classes.begin(), card.classes.end());
  return classes;
}

}  // namespace

// room_sites needs an entry for every resource, teachers and classes included, because its length
// sizes busy_. The ten lists per resource hold two weeks of five days, so a day index may not
// exceed 4.
TimetablePlacer::TimetablePlacer(std::vector<DemoProfileGrid> grids, std::vector<int> room_sites,
                                 std::vector<std::vector<int>> travel)
    : grids_(std::move(grids)),
      room_sites_(std::move(room_sites)),
      travel_(std::move(travel)),
      busy_(room_sites_.size(), std::vector<std::vector<Busy>>(10)) {}

const std::vector<TimetablePlacer::Busy>& TimetablePlacer::busy(int resource, int day,
                                                                int week) const {
  return busy_[static_cast<std::size_t>(resource)][static_cast<std::size_t>(day * 2 + week)];
}

bool TimetablePlacer::resource_free(int resource, Kind kind, int day, int weeks, int start,
                                    int end, int site) const {
  for (int week = 0; week < 2; ++week) {
    if (!(weeks & WEEK_BITS[week])) continue;
    for (const Busy& other : busy(resource, day, week)) {
      // The spans are half-open: a lesson ending at 600 and one starting at 600 do not clash.
      if (other.start < end && start < other.end) return false;
      // Nothing of a class may follow its after-lessons activity.
      if (kind == Kind::Audience && other.terminal && end > other.start) return false;
      // A negative site means that no place is known, so no travel time is asked for.
      if (kind == Kind::Room || site < 0 || other.site < 0 || other.site == site) continue;
      const bool before = other.end <= start;
      const int from = before ? other.site : site;
      const int to = before ? site : other.site;
      const int minutes = travel_[static_cast<std::size_t>(from)][static_cast<std::size_t>(to)];
      const int gap = before ? start - other.end : other.start - end;
      // With 20 minutes of travel, a lesson ending at 600 lets the next one start at 620 but not
      // at 615.
      if (minutes < 0 || gap < minutes) return false;
    }
  }
  return true;
}

// In each week the unit runs, every class needs a booking that is over by start and none that ends
// later, so a class with an empty day refuses the unit.
bool TimetablePlacer::terminal_allowed(const PlacementUnit& unit, int day, int start) const {
  int weeks = 0;
  for (const UnitCard& card : unit.cards) weeks |= card.weeks;
  for (int resource : distinct_classes(unit)) {
    for (int week = 0; week < 2; ++week) {
      if (!(weeks & WEEK_BITS[week])) continue;
      const auto& lessons = busy(resource, day, week);
      const bool earlier = std::any_of(lessons.begin(), lessons.end(),
                                       [&](const Busy& b) { return b.end <= start; });
      const bool later = std::any_of(lessons.begin(), lessons.end(),
                                     [&](const Busy& b) { return b.end > start; });
      if (!earlier || later) return false;
    }
  }
  return true;
}

// On success rooms holds one entry per card, -1 for a card without room choices; after a refusal
// its content must not be used.
bool TimetablePlacer::fits(const PlacementUnit& unit, int day, int slot,
                           std::vector<int>& rooms) const {
  const DemoProfileGrid& grid = grids_[static_cast<std::size_t>(unit.profile)];
  const auto last_index = static_cast<std::size_t>(slot + unit.duration - 1);
  if (last_index >= grid.lessons.size()) return false;
  const LessonSlot& first = grid.lessons[static_cast<std::size_t>(slot)];
  const LessonSlot& last = grid.lessons[last_index];
  if (first.lesson_number < unit.earliest_lesson || last.lesson_number > unit.latest_lesson) {
    return false;
  }
  // The last lesson's own joins_next does not matter: a double at slot 2 needs the flag on slot 2
  // only.
  for (auto i = static_cast<std::size_t>(slot); i < last_index; ++i) {
    if (!grid.lessons[i].joins_next) return false;
  }
  const int start = first.start_minute;
  const int end = last.end_minute;
  if (unit.terminal && !terminal_allowed(unit, day, start)) return false;

  rooms.assign(unit.cards.size(), -1);
  for (std::size_t k = 0; k < unit.cards.size(); ++k) {
    const UnitCard& card = unit.cards[k];
    // The unit's own cards are not in busy_ yet, so a teacher shared by two of them in a common
    // week is caught here, and a shared room below. Cards in opposite weeks may share both.
    for (std::size_t j = 0; j < k; ++j) {
      if (!(unit.cards[j].weeks & card.weeks)) continue;
      for (int teacher : card.teachers) {
        const auto& others = unit.cards[j].teachers;
        if (std::find(others.begin(), others.end(), teacher) != others.end()) return false;
      }
    }
    for (int room : card.room_choices) {
      bool taken = false;
      for (std::size_t j = 0; j < k; ++j) {
        taken = taken || (rooms[j] == room && (unit.cards[j].weeks & card.weeks));
      }
      if (!taken && resource_free(room, Kind::Room, day, card.weeks, start, end, -1)) {
        rooms[k] = room;
        break;
      }
    }
    if (!card.room_choices.empty() && rooms[k] < 0) return false;
    // The room is settled first because its site decides the travel checks of the teachers and
    // audiences.
    const int site = rooms[k] < 0 ? -1 : room_sites_[static_cast<std::size_t>(rooms[k])];
    for (int teacher : card.teachers) {
      if (!resource_free(teacher, Kind::Teacher, day, card.weeks, start, end, site)) return false;
    }
    for (int audience : card.audiences) {
      if (!resource_free(audience, Kind::Audience, day, card.weeks, start, end, site)) return false;
    }
  }
  return true;
}

int TimetablePlacer::score(const PlacementUnit& unit, int day, int slot) const {
  std::set<int> subjects;
  for (const UnitCard& card : unit.cards) subjects.insert(card.subject);
  const int lesson_count = static_cast<int>(grids_[static_cast<std::size_t>(unit.profile)].lessons.size());
  int total = slot;
  for (int resource : distinct_classes(unit)) {
    std::set<int> occupied;
    int same_subject = 0;
    for (int week = 0; week < 2; ++week) {
      for (const Busy& other : busy(resource, day, week)) {
        for (int s = other.first_slot; s <= other.last_slot; ++s) occupied.insert(s);
        // Counted per week: an every-week lesson of the same subject adds 2, which costs an
        // ordinary unit 50, a one-week lesson 25.
        same_subject += subjects.count(other.subject) ? 1 : 0;
      }
    }
    if (unit.late) {
      // For one class, 8 lessons and no repeated subject, slot 7 totals 7 + 4 = 11 and slot 0
      // totals 32, so later starts win.
      total += 20 * same_subject + 4 * (lesson_count - slot);
      continue;
    }
    total += 25 * same_subject + 3 * static_cast<int>(occupied.size());
    if (occupied.empty()) {
      total += 4 * slot;
      continue;
    }
    const int low = *occupied.begin();
    const int high = *occupied.rbegin();
    const int last = slot + unit.duration - 1;
    // Free slots between the unit and the class's day: with slots 2 to 4 taken, a single lesson at
    // 6 leaves one and costs 10. A start between low and high counts as no gap.
    const int gap = last < low ? low - last - 1 : (slot > high ? slot - high - 1 : 0);
    total += 10 * gap;
  }
  return total;
}

void TimetablePlacer::occupy(const PlacementUnit& unit, int day, int slot,
                             const std::vector<int>& rooms) {
  const DemoProfileGrid& grid = grids_[static_cast<std::size_t>(unit.profile)];
  const int last = slot + unit.duration - 1;
  const int start = grid.lessons[static_cast<std::size_t>(slot)].start_minute;
  const int end = grid.lessons[static_cast<std::size_t>(last)].end_minute;
  for (std::size_t k = 0; k < unit.cards.size(); ++k) {
    const UnitCard& card = unit.cards[k];
    const int site = rooms[k] < 0 ? -1 : room_sites_[static_cast<std::size_t>(rooms[k])];
    const Busy entry{start, end, site, card.subject, slot, last, unit.terminal};
    std::vector<int> resources = card.teachers;
    // Classes are booked through audiences alone; one missing there would stay unseen by score and
    // terminal_allowed, which look up card.classes.
    resources.insert(resources.end(), card.audiences.begin(), card.audiences.end());
    if (rooms[k] >= 0) resources.push_back(rooms[k]);
    for (int week = 0; week < 2; ++week) {
      if (!(card.weeks & WEEK_BITS[week])) continue;
      for (int resource : resources) {
        busy_[static_cast<std::size_t>(resource)][static_cast<std::size_t>(day * 2 + week)]
            .push_back(entry);
      }
    }
  }
}

std::vector<UnitPlacement> TimetablePlacer::place(const std::vector<PlacementUnit>& units) {
  std::vector<UnitPlacement> result(units.size());
  std::vector<int> rooms;
  for (std::size_t index = 0; index < units.size(); ++index) {
    const PlacementUnit& unit = units[index];
    const DemoProfileGrid& grid = grids_[static_cast<std::size_t>(unit.profile)];
    const int days = static_cast<int>(grid.day_ids.size());
    const int slot_count = static_cast<int>(grid.lessons.size());
    int best = std::numeric_limits<int>::max();
    UnitPlacement& chosen = result[index];
    // Each unit starts its search on another day, so that ties do not crowd Monday.
    for (int offset = 0; offset < days; ++offset) {
      // With 5 days, the unit at index 3 tries days 3, 4, 0, 1, 2. With no days the loop body, and
      // so the modulo by zero, never runs.
      const int day = static_cast<int>((index + static_cast<std::size_t>(offset)) % static_cast<std::size_t>(days));
      for (int slot = 0; slot < slot_count; ++slot) {
        if (!fits(unit, day, slot, rooms)) continue;
        const int value = score(unit, day, slot);
        // Strictly less, so the first start found keeps a tie.
        if (value < best) {
          best = value;
          chosen = UnitPlacement{true, day, slot, rooms};
        }
      }
    }
    if (chosen.placed) occupy(unit, chosen.day, chosen.slot, chosen.rooms);
  }
  return result;
}

}  // namespace zorvek::demo
