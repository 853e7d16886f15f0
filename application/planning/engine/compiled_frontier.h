#pragma once

#include "application/planning/engine/compiled_indexes.h"
#include "application/planning/engine/compiled_planning_problem.h"
#include "application/planning/workspace/planning_workspace.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zorvek {

class CompilationInputs;

// Where a card stands, as far as the judgement of another card's starts reads it.
struct StandingPlacement {
  QString card_id{};
  QString teaching_day_id{};
  QString bell_period_id{};
  std::optional<QString> teaching_period_id{};

  bool operator==(const StandingPlacement&) const = default;
};

// Where every placed card but the given ones stands, in the project's order.
std::vector<StandingPlacement> standing_placements(const ProjectAggregate& project, const QSet<QString>& except);

// The costly half of a compilation: the frontier's units with every start they may take,
// which the placements of their own cards never change. The starts are judged beside the
// placements of every other card (the principles' subject runs), kept here, so that a later
// compilation can tell whether they still hold. The resource and subject numbers go on from
// here when the fixed lessons are numbered.
struct CompiledFrontier {
  QStringList frontier_ids{};
  // The viewed week: the compilation views each unit's profile with its default teaching
  // period, so the rest of the view the workspace had never reaches the starts.
  QDate week_start{};
  WeekSegments segments;
  ResourceIndex resources{};
  SpreadIndex spreads{};
  std::vector<CompiledUnit> units{};               // every unit, none placed yet
  QSet<QString> moving{};                          // the cards the starts were judged without
  std::vector<StandingPlacement> judged_beside{};  // the other placed cards, in the workspace's order
};

// The frontier's units and their starts on the run's workspace, or none when the week
// has more clock segments than a mask holds. The workspace's placements never change; its
// view is put back.
std::optional<CompiledFrontier> compile_frontier(CompilationInputs& inputs, const QStringList& frontier_ids);

// Whether compiling the frontier on the workspace now would give the same units and starts:
// the same frontier and viewed week, and every card outside the moving ones where it stood
// then.
bool frontier_is_current(const CompiledFrontier& frontier, const PlanningWorkspace& session,
                         const QStringList& frontier_ids);

// The cheap half: the compiled units on the workspace's placements now, each at the start
// where its cards stand (a unit placed in a way the compiled form cannot reproduce stays put
// as fixed occupancy), and everything else that is placed as fixed occupancy.
CompiledPlanningProblem place_frontier(const CompiledFrontier& frontier, const PlanningWorkspace& session);

// The same on a problem that place_frontier made from this frontier before, without copying
// its units again: each unit goes to where its cards stand now and the fixed occupancy is
// counted anew. False, and the problem unchanged, when the units it holds are no longer the
// ones that move (a unit came to stand where the compiled form cannot put it, or back).
bool follow_placements(const CompiledFrontier& frontier, const PlanningWorkspace& session,
                       CompiledPlanningProblem& problem);

}  // namespace zorvek
