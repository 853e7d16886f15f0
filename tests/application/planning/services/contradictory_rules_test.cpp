// Two mandatory rules that together leave too few slots make a project that no timetable
// fits. The run says so before it searches, and names both rules, at every depth.

#include "application/planning/services/feasibility_service.h"
#include "application/planning/services/planning_snapshot.h"
#include "tests/application/planning/batch_fixture.h"

#include <gtest/gtest.h>

#include <ostream>

namespace zorvek {
namespace {

using testing::BatchSchool;

// Class k1 has six mathematics lessons of teacher t1 and five drawing lessons of teacher t2.
// One rule keeps mathematics, the other drawing in the first two lessons of a day: each fits
// its ten slots a week alone, but the class cannot take eleven lessons in ten slots.
BatchSchool two_contradictory_rules() {
  BatchSchool school;
  for (int index = 0; index < 6; ++index) school.add_card(QStringLiteral("m%1").arg(index), {.teacher = "t1"});
  for (int index = 0; index < 5; ++index) {
    school.add_card(QStringLiteral("a%1").arg(index), {.teacher = "t2", .subject = "art"});
  }
  for (const char* subject : {"math", "art"}) {
    school.add_rule(QString("morning_") + subject, "subject_time_window", {.classes = {"k1"}, .subjects = {subject}},
                    "mandatory", {{"earliest_time", "08:00"}, {"latest_time", "09:40"}});
  }
  return school;
}

FeasibilityResult plan(const BatchSchool& school, const SearchBudget& budget) {
  const ProjectAggregate live = school.valid_project();
  return FeasibilityService().run(build_planning_snapshot(live, {.whole_project = true}, {.profile_id = "p"}),
                                  {.budget = budget});
}

// The budget of one depth. A type of this file alone, so that its printer is the one every
// print of it uses.
struct DepthBudget {
  SearchBudget budget;
};

void PrintTo(const DepthBudget& depth, std::ostream* out) { *out << depth.budget.name.toStdString(); }

class ContradictoryRules : public ::testing::TestWithParam<DepthBudget> {};

TEST_P(ContradictoryRules, TheRunReportsTheProjectInfeasibleBeforeItSearchesAndNamesBothRules) {
  const FeasibilityResult result = plan(two_contradictory_rules(), GetParam().budget);
  EXPECT_EQ(result.status, FeasibilityStatus::Infeasible);
  EXPECT_EQ(result.message_hu,
            "A kötelező feltételek mellett nincs megfelelő időpont: a „Szabály morning_art” és „Szabály morning_math” "
            "szabály együtt nem teljesíthető.");
  EXPECT_EQ(result.explored_states, 0) << "no search was needed";
  EXPECT_FALSE(result.witness_plan.has_value());
  ASSERT_EQ(result.evidence.size(), 1U);
  EXPECT_EQ(result.evidence[0].severity, "error");
  EXPECT_EQ(result.evidence[0].target_kind, "rule");
  EXPECT_EQ(result.evidence[0].affected_card_ids.size(), 11);
  ASSERT_FALSE(result.advisor.empty());
  EXPECT_TRUE(result.advisor[0].explanation_hu.contains(u"morning_math")) << result.advisor[0].explanation_hu.toStdString();
}

TEST_P(ContradictoryRules, LessonsThatJustFitAreAllPlaced) {
  BatchSchool school = two_contradictory_rules();
  school.project.lesson_cards.erase("a4");
  const FeasibilityResult result = plan(school, GetParam().budget);
  EXPECT_EQ(result.status, FeasibilityStatus::Feasible) << result.message_hu.toStdString();
  ASSERT_TRUE(result.witness_plan.has_value());
  EXPECT_EQ(result.witness_plan->items.size(), 10U);
}

INSTANTIATE_TEST_SUITE_P(QuickAndNormal, ContradictoryRules,
                         ::testing::Values(DepthBudget{SearchBudget::quick()}, DepthBudget{SearchBudget::normal()}),
                         [](const ::testing::TestParamInfo<DepthBudget>& depth) {
                           return depth.param.budget.strategy.toStdString();
                         });

}  // namespace
}  // namespace zorvek
