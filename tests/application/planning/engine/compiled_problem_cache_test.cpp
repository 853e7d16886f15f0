#include "application/planning/engine/compiled_problem_cache.h"

#include "application/planning/engine/incremental_planner.h"
#include "application/timetable/timetable_view_state.h"
#include "tests/application/planning/engine/straightforward_compactness_model.h"
#include "tests/application/planning/engine/straightforward_compiled_frontier.h"
#include "tools/tight_school/tight_school.h"

#include <gtest/gtest.h>

#include <QDate>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <tuple>

namespace zorvek {
namespace {

const tight_school::TightSchool& cached_school() {
  static const tight_school::TightSchool built =
      tight_school::build_tight_school({.key = QStringLiteral("compiled-cache-test"),
                                        .seed = 5,
                                        .lower_classes = 1,
                                        .upper_classes = 2,
                                        .card_count = 110});
  return built;
}

// Every card but each seventh and the first physical-education lesson: the starts of the
// frontier's other physical-education lessons of its classes depend on where it stands.
QStringList frontier_of(const ProjectAggregate& project, const TimetablePrinciplesEvaluator& principles) {
  QStringList ids;
  bool physical_education_left_out = false;
  int position = 0;
  for (const auto& [id, card] : project.lesson_cards) {
    const bool physical_education = principles.subject_is_physical_education(card.subject_id);
    if (physical_education && !physical_education_left_out) {
      physical_education_left_out = true;
    } else if (physical_education || position % 7 != 3) {
      ids.push_back(id);
    }
    ++position;
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

::testing::AssertionResult same_problem(const CompiledPlanningProblem& kept, const CompiledPlanningProblem& fresh) {
  if (kept.units.size() != fresh.units.size()) {
    return ::testing::AssertionFailure() << kept.units.size() << " units kept, " << fresh.units.size() << " compiled";
  }
  for (std::size_t u = 0; u < kept.units.size(); ++u) {
    if (!(kept.units[u] == fresh.units[u])) {
      return ::testing::AssertionFailure() << "unit " << qPrintable(fresh.units[u].lesson_ids.join(u','))
                                         << " differs (start " << kept.units[u].placed_start << " kept, "
                                         << fresh.units[u].placed_start << " compiled)";
    }
  }
  if (!(kept.fixed == fresh.fixed)) return ::testing::AssertionFailure() << "the fixed occupancy differs";
  if (kept.fixed_spread != fresh.fixed_spread || kept.day_count != fresh.day_count) {
    return ::testing::AssertionFailure() << "the fixed subject days differ";
  }
  return ::testing::AssertionSuccess();
}

auto bucket_fields(const QualityBucket& bucket) {
  return std::tie(bucket.kind, bucket.limit, bucket.first_regular_order, bucket.daily_cap, bucket.week, bucket.days);
}

std::vector<std::pair<int, std::uint32_t>> flat(const std::vector<QualityContribution>& contributions) {
  std::vector<std::pair<int, std::uint32_t>> pairs;
  for (const QualityContribution& contribution : contributions)
    pairs.emplace_back(contribution.bucket, contribution.orders);
  return pairs;
}

::testing::AssertionResult same_model(const CompactnessModel& kept, const CompactnessModel& fresh) {
  if (kept.buckets.size() != fresh.buckets.size()) return ::testing::AssertionFailure() << "the buckets differ in number";
  for (std::size_t b = 0; b < kept.buckets.size(); ++b) {
    if (bucket_fields(kept.buckets[b]) != bucket_fields(fresh.buckets[b])) {
      return ::testing::AssertionFailure() << "bucket " << b << " differs";
    }
  }
  // The owners' numbers are each builder's own; the buckets they group must be the same.
  for (std::size_t a = 0; a < kept.buckets.size(); ++a) {
    if ((kept.buckets[a].budget_owner < 0) != (fresh.buckets[a].budget_owner < 0))
      return ::testing::AssertionFailure() << "bucket " << a << " has an owner in one model only";
    for (std::size_t b = a + 1; b < kept.buckets.size(); ++b) {
      if (kept.buckets[a].budget_owner < 0 || kept.buckets[b].budget_owner < 0) continue;
      if ((kept.buckets[a].budget_owner == kept.buckets[b].budget_owner) !=
          (fresh.buckets[a].budget_owner == fresh.buckets[b].budget_owner)) {
        return ::testing::AssertionFailure() << "buckets " << a << " and " << b << " share an owner in one model only";
      }
    }
  }
  if (flat(kept.fixed) != flat(fresh.fixed)) return ::testing::AssertionFailure() << "the fixed contributions differ";
  if (kept.contributions.size() != fresh.contributions.size()) return ::testing::AssertionFailure() << "units differ";
  for (std::size_t u = 0; u < kept.contributions.size(); ++u) {
    if (kept.contributions[u].size() != fresh.contributions[u].size())
      return ::testing::AssertionFailure() << "unit " << u;
    for (std::size_t s = 0; s < kept.contributions[u].size(); ++s) {
      if (flat(kept.contributions[u][s]) != flat(fresh.contributions[u][s])) {
        return ::testing::AssertionFailure() << "unit " << u << " start " << s << " differs";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

struct Fixture {
  PlanningWorkspace workspace;
  IncrementalPlacementPlanner planner;
  QStringList frontier;
  CompiledProblemCache cache;

  explicit Fixture(const ProjectAggregate& project)
      : workspace(project, {.profile_id = project.selected_schedule_profile_id}),
        planner(workspace, PlannerStrategy::quick()),
        frontier(frontier_of(project, planner.principles())) {}

  // The problem of the workspace now as the straightforward compilation gives it.
  CompiledPlanningProblem fresh() {
    return place_frontier(*straightforward_compiled_frontier(planner, frontier), workspace);
  }
  const CompiledUnit& unit_with(int members) {
    const CompiledPlanningProblem& problem = *cache.problem(planner, frontier);
    for (const CompiledUnit& unit : problem.units) {
      if (unit.lesson_ids.size() == members && unit.placed_start >= 0 && unit.starts.size() > 1) return unit;
    }
    throw std::logic_error("no such unit");
  }
  void take_off(const QString& id) {
    EXPECT_TRUE(workspace.move_lesson(id, std::nullopt, card_profile(id), std::nullopt)) << qPrintable(id);
  }
  QString card_profile(const QString& id) const {
    return card_profile_id(workspace.project(), workspace.project().lesson_cards.at(id));
  }
};

// What changes between two rounds, and whether the starts must be compiled again for it.
struct Change {
  std::string name;
  std::function<void(Fixture&)> apply;
  bool compiles_again;
  bool builds_model_again;
  bool shows = true;  // the problem after it differs from the one before
};

// After every kind of change between rounds the kept problem is exactly what a fresh
// straightforward compilation of the same workspace gives and its compactness model exactly what the
// straightforward builder makes of it, and only a change to what
// the starts were judged on compiles them again.
TEST(CompiledProblemCacheTest, AKeptProblemFollowsEveryChangeExactlyAsAFreshCompilation) {
  Fixture fixture(cached_school().planted);
  const std::vector<Change> changes{
      {"nothing moved", [](Fixture&) {}, false, false, false},
      {"a single card leaves the grid", [](Fixture& f) { f.take_off(f.unit_with(1).lesson_ids.front()); }, false,
       false},
      {"a linked pair moves to another of its starts",
       [](Fixture& f) {
         const CompiledUnit& unit = f.unit_with(2);
         const GridCell other = unit.starts[static_cast<std::size_t>(unit.placed_start == 0 ? 1 : 0)].cell;
         for (qsizetype k = 0; k < unit.lesson_ids.size(); ++k) {
           EXPECT_TRUE(f.workspace.move_lesson(unit.lesson_ids[k], other, unit.profile_id,
                                               unit.teaching_period_ids[static_cast<std::size_t>(k)]));
         }
       },
       false, false},
      {"one card of a linked pair leaves it standing where no start puts it",
       [](Fixture& f) { f.take_off(f.unit_with(2).lesson_ids.back()); }, false, true},
      {"a physical-education lesson outside the frontier leaves the grid",
       [](Fixture& f) {
         QString outside;
         for (const auto& [id, placement] : f.workspace.project().placements) {
           const QString& subject = f.workspace.project().lesson_cards.at(id).subject_id;
           if (!f.frontier.contains(id) && f.planner.principles().subject_is_physical_education(subject)) outside = id;
         }
         f.take_off(outside);
       },
       true, true},
      {"the view leaves the profile and its teaching period",
       [](Fixture& f) { f.workspace.set_view({.week_start = f.workspace.view().week_start}); }, false, false, false},
      {"the view changes its week",
       [](Fixture& f) {
         PlanningView view = f.workspace.view();
         view.week_start = view.week_start.isValid() ? view.week_start.addDays(7) : QDate(2026, 9, 7);
         f.workspace.set_view(view);
       },
       true, true, false},
  };
  const CompiledPlanningProblem* first = fixture.cache.problem(fixture.planner, fixture.frontier);
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(same_problem(*first, fixture.fresh()));
  ASSERT_TRUE(
      same_model(fixture.cache.model(fixture.planner), straightforward_compactness_model(fixture.planner, *first)));
  CompiledPlanningProblem before = *first;
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    const int compilations = fixture.cache.frontier_compilations();
    const int models = fixture.cache.model_builds();
    change.apply(fixture);
    const CompiledPlanningProblem fresh = fixture.fresh();
    const CompiledPlanningProblem* kept = fixture.cache.problem(fixture.planner, fixture.frontier);
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(same_problem(*kept, fresh));
    EXPECT_EQ(fixture.cache.frontier_compilations(), compilations + (change.compiles_again ? 1 : 0));
    EXPECT_TRUE(
        same_model(fixture.cache.model(fixture.planner), straightforward_compactness_model(fixture.planner, fresh)));
    EXPECT_EQ(fixture.cache.model_builds(), models + (change.builds_model_again ? 1 : 0));
    if (change.shows) {
      EXPECT_FALSE(same_problem(before, fresh));
    }
    before = fresh;
  }
}

}  // namespace
}  // namespace zorvek
