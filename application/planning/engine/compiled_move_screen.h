#pragma once

#include "application/planning/engine/compactness_tally.h"
#include "application/planning/engine/compiled_occupancy.h"
#include "application/timetable/profile_grid.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace zorvek {

class IncrementalPlacementPlanner;

// Moves of single cards judged on the compiled problem before a whole-plan check judges
// them: the compiled form knows the starts the card-local rules and the principles allow,
// the clashes of every teacher, room and class, the limits of teachers' and classes' days
// and the measures of the plan's quality, all by bit operations. A move it refuses would
// break one of those or leave the plan no better; one it admits stays on the screen, so that
// the next one is judged beside it. The whole-plan check stays the judge of what it admits.
class CompiledMoveScreen {
 public:
  enum class Verdict { Admitted, Refused, Unknown };

  // The screen of the frontier's problem on the planner's workspace now; null when the
  // problem cannot be compiled. It reads the planner's compiled problem, so it lives only
  // while nothing else asks the planner for one.
  static std::unique_ptr<CompiledMoveScreen> of(IncrementalPlacementPlanner& planner, const QStringList& frontier_ids);

  CompiledMoveScreen(const CompiledPlanningProblem& problem, const CompactnessModel& model);

  // The two cards trade their cells. Unknown when either is not a single card the problem
  // moves (the check alone can judge it).
  Verdict trade(const QString& first, const QString& second);
  // The card moves to the cell of its profile's grid.
  Verdict move(const QString& card, const GridCell& cell);

 private:
  struct Step {
    int unit;
    int from;
    int to;
  };

  int unit_of(const QString& card) const;
  int start_at(int unit, const GridCell& cell) const;
  const CompiledStart& start_record(int unit, int start) const {
    return problem_.units[static_cast<std::size_t>(unit)].starts[static_cast<std::size_t>(start)];
  }
  // Places the steps' units at their new starts when nothing holds them there; false, and
  // the occupancy as it was, otherwise.
  bool place_steps(const std::vector<Step>& steps);
  void take_back_steps(const std::vector<Step>& steps);
  void contribute(int unit, int start, int sign);
  // Whether the placed steps leave no mandatory measure of a day worse and the measures,
  // in the order the plan's quality ranks them, better.
  bool improves(const std::vector<Step>& steps);

  const CompiledPlanningProblem& problem_;
  const CompactnessModel& model_;
  CompiledOccupancy occupancy_;
  CompactnessTally tally_;
  QHash<QString, int> single_units_;  // card → the unit it alone makes up
  std::vector<char> pinned_;          // per unit: clashed where it stood, so it stays
};

}  // namespace zorvek
