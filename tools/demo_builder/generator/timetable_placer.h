#pragma once

#include <QString>

#include <vector>

namespace zorvek::demo {

// A deterministic greedy timetabler for the demo schools. It places units (one or more cards
// that start together) one after the other at the best free start, and never lets two lessons
// of one teacher, room, class or group meet in clock time in a common week. Teachers and
// classes that change site between two lessons get at least the directed travel time.

inline constexpr int WEEK_A = 1;
inline constexpr int WEEK_B = 2;
inline constexpr int EVERY_WEEK = WEEK_A | WEEK_B;

struct LessonSlot {
  QString bell_period_id;
  int lesson_number;
  int start_minute;
  int end_minute;
  bool joins_next;  // the next lesson follows without the long break between them
};

// The teaching days and lesson slots of one schedule profile.
struct DemoProfileGrid {
  std::vector<QString> day_ids;  // Monday first
  std::vector<LessonSlot> lessons;
};

// The resources are numbered by the caller; a room's number also names its site.
struct UnitCard {
  QString card_id;
  int weeks = EVERY_WEEK;
  int subject = 0;
  std::vector<int> teachers;
  std::vector<int> classes;    // the classes whose students take part
  std::vector<int> audiences;  // the classes and the group: they must be free
  std::vector<int> room_choices;  // interchangeable rooms in order of preference
};

struct PlacementUnit {
  std::vector<UnitCard> cards;
  int profile = 0;
  int duration = 1;
  int earliest_lesson = 1;
  int latest_lesson = 99;  // the last lesson the span may reach
  bool terminal = false;   // after every ordinary lesson of its classes that day
  bool late = false;       // extracurricular: best at the end of the day
};

struct UnitPlacement {
  bool placed = false;
  int day = 0;   // index into the profile's days
  int slot = 0;  // index into the profile's lessons
  std::vector<int> rooms;  // the chosen room of each card
};

class TimetablePlacer {
 public:
  // room_sites: the site index of every resource that is a room (-1 for other resources);
  // travel[from][to]: minutes, or -1 when the trip is not possible between two lessons.
  TimetablePlacer(std::vector<DemoProfileGrid> grids, std::vector<int> room_sites,
                  std::vector<std::vector<int>> travel);

  // Places the units in the given order; a unit without any free start stays unplaced.
  std::vector<UnitPlacement> place(const std::vector<PlacementUnit>& units);

 private:
  struct Busy {
    int start;
    int end;
    int site;
    int subject;
    int first_slot;
    int last_slot;
    bool terminal;
  };
  bool fits(const PlacementUnit& unit, int day, int slot, std::vector<int>& rooms) const;
  enum class Kind { Room, Teacher, Audience };
  bool resource_free(int resource, Kind kind, int day, int weeks, int start, int end,
                     int site) const;
  bool terminal_allowed(const PlacementUnit& unit, int day, int start) const;
  int score(const PlacementUnit& unit, int day, int slot) const;
  void occupy(const PlacementUnit& unit, int day, int slot, const std::vector<int>& rooms);
  const std::vector<Busy>& busy(int resource, int day, int week) const;

  std::vector<DemoProfileGrid> grids_;
  std::vector<int> room_sites_;
  std::vector<std::vector<int>> travel_;
  std::vector<std::vector<std::vector<Busy>>> busy_;  // [resource][day * 2 + week]
};

}  // namespace zorvek::demo
