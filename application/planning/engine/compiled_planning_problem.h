#pragma once

#include "application/planning/workspace/planning_records.h"
#include "application/timetable/profile_grid.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace zorvek {

class PlanningWorkspace;

// The clock time a lesson covers in the week, as bits: the elementary segments between all
// bell times of all profiles, per teaching weekday, once for week A and once for week B (an
// every-week lesson sets both). Two lessons of one resource clash exactly when their masks
// share a bit.
class SlotMask {
 public:
  static constexpr int BITS = 512;

  void set(int bit) { words_[static_cast<std::size_t>(bit / 64)] |= std::uint64_t{1} << (bit % 64); }
  bool intersects(const SlotMask& other) const {
    for (std::size_t i = 0; i < words_.size(); ++i) {
      if ((words_[i] & other.words_[i]) != 0) return true;
    }
    return false;
  }
  bool empty() const {
    for (const std::uint64_t word : words_) {
      if (word != 0) return false;
    }
    return true;
  }
  SlotMask& operator|=(const SlotMask& other) {
    for (std::size_t i = 0; i < words_.size(); ++i) words_[i] |= other.words_[i];
    return *this;
  }
  // Calls visit(bit) for each bit set in both masks, lowest first.
  template <class Visit>
  void for_each_common_bit(const SlotMask& other, Visit&& visit) const {
    for (std::size_t i = 0; i < words_.size(); ++i) {
      for (std::uint64_t word = words_[i] & other.words_[i]; word != 0; word &= word - 1) {
        visit(static_cast<int>(i * 64) + std::countr_zero(word));
      }
    }
  }
  // Clears the other's bits.
  SlotMask& remove(const SlotMask& other) {
    for (std::size_t i = 0; i < words_.size(); ++i) words_[i] &= ~other.words_[i];
    return *this;
  }
  bool operator==(const SlotMask&) const = default;

 private:
  std::array<std::uint64_t, BITS / 64> words_{};
};

// One start of a unit: the cell every member starts in, and what it occupies of each of the
// unit's resources (aligned with CompiledUnit::resources).
struct CompiledStart {
  GridCell cell{};
  std::vector<SlotMask> masks{};
  int day = 0;  // the weekday's index among the teaching weekdays
  // What the principles charge the regular members' students for this start on its own (a
  // late or overlong day), as the plan's quality counts it.
  int student_penalty = 0;

  bool operator==(const CompiledStart&) const = default;
};

// Cards that are placed as one (a parallel unit starts all its members in one cell) or one
// card alone, with its dense resource indexes (teachers, rooms, classes and groups) and the
// starts that its profile, the mandatory card-local rules (unavailable times, time windows,
// latest periods), the principles and the group policies allow, computed once.
struct CompiledUnit {
  QStringList lesson_ids{};
  QString profile_id{};
  std::vector<std::optional<QString>> teaching_period_ids{};  // per member
  QString identifier{};        // the linked unit's; empty for one card
  QString connection_label{};  // the linked unit's name; empty for one card
  std::vector<int> resources{};
  // Dense (class, subject) keys of the members: a class should meet a subject once a day.
  std::vector<int> spread_keys{};
  // At most one lesson of its subjects a day for its classes (physical education): a start on
  // a day that has one is taken only by moving that lesson.
  bool once_a_day = false;
  std::vector<CompiledStart> starts{};
  int placed_start = -1;  // where the workspace has it now, an index into starts; -1: unplaced

  bool operator==(const CompiledUnit&) const = default;
};

// The planning problem of a run's movable cards in integer form: the units, and what every
// other placement (locked, outside the frontier, or of a shape the compiled form does not
// move) occupies of each resource. The inner loops of the repair work on it by bit operations;
// the check service stays the judge of what they propose.
struct CompiledPlanningProblem {
  std::vector<CompiledUnit> units{};
  std::vector<SlotMask> fixed{};  // per resource
  int day_count = 0;
  std::vector<int> fixed_spread{};  // per spread key and day: the fixed lessons of that subject
  int resource_count() const { return static_cast<int>(fixed.size()); }

  bool operator==(const CompiledPlanningProblem&) const = default;
};

// The units of a problem as a search of the run sees them: which ones it must leave where they
// are (one flag a unit) and each card's unit. Only the run's own records move, so a unit with a
// card the run has no record of (placed before it) stays, as does one with a card of
// `kept_in_place`.
struct RunUnits {
  std::vector<char> frozen{};
  QHash<QString, std::size_t> unit_of{};
};
RunUnits run_units(const CompiledPlanningProblem& problem, const std::vector<PlannedAssignment>& assignments,
                   const QSet<QString>& kept_in_place = {});

// Puts a search's answer (a start per unit, -1: off the grid) on the workspace that the
// problem was compiled from: every unit whose start changed leaves the grid first, then goes
// to its new start, so that no step lands on a lesson still to move. Returns those units.
std::vector<const CompiledUnit*> apply_compiled_starts(PlanningWorkspace& session, const CompiledPlanningProblem& problem,
                                                       const std::vector<int>& starts);

// The run's records of the changed units follow an accepted answer: each member's record
// takes its unit's new cell and teaching period, with the phase's message.
void record_compiled_starts(const CompiledPlanningProblem& problem, const std::vector<const CompiledUnit*>& changed,
                            const std::vector<int>& starts, const QString& message,
                            std::vector<PlannedAssignment>& assignments);

}  // namespace zorvek
