// The global model must accept every timetable that the checks and the principles accept:
// a constraint or a domain cut that excludes such a timetable makes the model report
// "infeasible" for a school that has a solution. The demonstration schools come with a
// valid partial timetable; with those cards taken off the grid, their old cells must still
// be among their candidates and, chosen together, satisfy every constraint of the exact
// model. When they do not, the failure names the atoms that cannot be chosen together.

#include "application/checks/timetable_principles_evaluator.h"
#include "application/planning/cpsat/cp_solver.h"
#include "application/planning/exact/global_placement_model.h"
#include "application/planning/units/global_candidate_domains.h"
#include "application/planning/units/linked_planning_units.h"
#include "application/timetable/profile_grid.h"
#include "application/timetable/timetable_view_state.h"
#include "tools/demo_builder/generator/demo_projects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>

namespace zorvek {
namespace {

// The demonstration school with the placements of its unlocked, planned, decided-week cards
// taken off the grid and returned. A placement that the principles reject in the whole
// timetable (the demonstration placer knows nothing of them; a second physical-education
// lesson on one day, for example) is no witness: its card, and the rest of its linked unit,
// stay unplaced and outside the frontier.
struct ClearedSchool {
  ProjectAggregate project;
  std::map<QString, Placement> witness;
};

ClearedSchool cleared_school(const QString& key) {
  ClearedSchool school{.project = demo::build_catalogue_demo(key), .witness = {}};
  ProjectAggregate& project = school.project;
  const TimetablePrinciplesEvaluator principles(project);
  std::map<QString, ProfileGrid> grids;
  QSet<QString> rejected;
  QStringList ids;
  for (const auto& [id, placement] : project.placements) {
    const LessonCard& card = project.lesson_cards.at(id);
    if (card.is_locked || !card.planning_enabled || card.week_mode == u"pending") continue;
    ids.push_back(id);
    const QString profile = card_profile_id(project, card);
    auto grid = grids.find(profile);
    if (grid == grids.end()) grid = grids.emplace(profile, ProfileGrid(project, profile)).first;
    const std::optional<int> row = grid->second.row_of_period(placement.bell_period_id);
    const std::optional<int> column = grid->second.column_of_day(placement.teaching_day_id);
    if (!row || !column || !principles.classify_candidate(id, {*row, *column}, profile).allowed) rejected.insert(id);
  }
  const QList<TimetableRule> active = PlanningWorkspace(project).active_rules();
  for (const LinkedPlanningUnit& unit : linked_planning_units(project, active, ids, std::nullopt).first) {
    if (std::any_of(unit.lesson_ids.begin(), unit.lesson_ids.end(), [&](const QString& id) { return rejected.contains(id); })) {
      for (const QString& id : unit.lesson_ids) rejected.insert(id);
    }
  }
  for (const QString& id : ids) {
    if (!rejected.contains(id)) school.witness.emplace(id, project.placements.at(id));
    project.placements.erase(id);
  }
  return school;
}

// The index of the candidate that puts every card of the atom back where it was.
std::optional<int> witness_candidate(const PlanningWorkspace& session, const GlobalLessonAtom& atom,
                                     const std::map<QString, Placement>& witness) {
  for (std::size_t index = 0; index < atom.candidates.size(); ++index) {
    const GlobalCandidate& candidate = atom.candidates[index];
    const bool same = std::all_of(candidate.members.begin(), candidate.members.end(), [&](const GlobalMemberAssignment& member) {
      const Placement& placement = witness.at(member.lesson_id);
      const ProfileGrid& grid = session.grid(member.profile_id);
      return grid.row_of_period(placement.bell_period_id) == member.target.row &&
             grid.column_of_day(placement.teaching_day_id) == member.target.column &&
             placement.teaching_period_id == member.teaching_period_id;
    });
    if (same) return static_cast<int>(index);
  }
  return std::nullopt;
}

class GlobalPlacementWitness : public ::testing::TestWithParam<const char*> {};

TEST_P(GlobalPlacementWitness, TheValidTimetableOfADemonstrationSchoolIsASolutionOfTheExactModel) {
  const ClearedSchool school = cleared_school(QString::fromLatin1(GetParam()));
  ASSERT_GT(school.witness.size(), 300u);
  PlanningWorkspace session(school.project);
  const TimetablePrinciplesEvaluator principles(session.project());
  QStringList frontier;
  for (const auto& [id, placement] : school.witness) frontier.push_back(id);
  const GlobalCandidateDomains domains =
      global_candidate_domains(session, frontier, GLOBAL_DEFAULT_CANDIDATE_LIMIT, {}, {}, &principles);
  EXPECT_TRUE(domains.domainless_lesson_ids.isEmpty()) << domains.domainless_lesson_ids.join(u' ').toStdString();

  GlobalPlacementModel model(session, principles, {.allow_partial = false});
  const std::optional<GlobalPlacementModel::BuildFailure> failure =
      model.build(domains.atoms, domains.domainless_lesson_ids, frontier, {}, {}, {});
  ASSERT_FALSE(failure.has_value()) << failure->diagnostic.toStdString() << " "
                                    << failure->domainless_lesson_ids.join(u' ').toStdString();

  CpModel assumed = model.model();
  std::map<int, QString> atom_of_literal;
  for (const GlobalLessonAtom& atom : domains.atoms) {
    const std::optional<int> index = witness_candidate(session, atom, school.witness);
    ASSERT_TRUE(index.has_value()) << "the old cells of " << atom.key.toStdString() << " are no candidate";
    const std::optional<CpBoolVar> variable = model.candidate_variable({atom.key, *index});
    ASSERT_TRUE(variable.has_value()) << "the old cells of " << atom.key.toStdString() << " were dropped";
    assumed.add_assumption(*variable);
    atom_of_literal.emplace(variable->reference(), atom.key);
  }
  CpSolverParameters parameters;
  parameters.num_workers = 1;
  parameters.random_seed = 0;
  parameters.max_time_in_seconds = 120.0;
  const CpSolverResult result = CpSolver().solve(assumed, parameters);
  QStringList clashing;
  for (const CpBoolVar literal : result.sufficient_assumptions_for_infeasibility) {
    clashing.push_back(atom_of_literal[literal.reference()]);
  }
  EXPECT_TRUE(result.has_solution()) << cp_solver_status_name(result.status).toStdString()
                                     << "; cannot be chosen together: " << clashing.join(u' ').toStdString();
}

// Three schools: one site and one profile; two A/B-week profiles with conflict groups;
// three sites with travel times, two bell schedules and elective bands.
INSTANTIATE_TEST_SUITE_P(DemonstrationSchools, GlobalPlacementWitness,
                         ::testing::Values("basic_primary", "combined_school", "expert_multisite"));

}  // namespace
}  // namespace zorvek
