// Automatic planning on the real schools beside the repository (never copied into it), each
// file's every unlocked placement cleared: a complete plan exists for each of them, and quick
// finds it (normal, for the one school whose quick run a busy test machine cuts short).
// Skipped with a message where ../shared/real-schools/ is not there.

#include "application/planning/services/feasibility_service.h"
#include "application/planning/services/planning_snapshot.h"
#include "bench/unlocked_placements.h"
#include "persistence/sqlite_project_repository.h"

#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace zorvek {
namespace {

struct RealSchoolFile {
  const char* path;  // under ../shared/real-schools/
  const char* name;
};

void PrintTo(const RealSchoolFile& file, std::ostream* out) { *out << file.path; }

class RealSchoolQuickPlanningTest : public ::testing::TestWithParam<RealSchoolFile> {};

// Plans the real school's file with its unlocked placements cleared: every card is placed.
void expect_every_card_placed(const char* path, const SearchBudget& budget) {
  const QString file =
      QStringLiteral("%1/../shared/real-schools/%2").arg(QStringLiteral(ZORVEK_REPOSITORY_ROOT), path);
  if (!QFileInfo::exists(file)) GTEST_SKIP() << "../shared/real-schools/" << path << " is not there";
  ProjectAggregate project = SQLiteProjectRepository().load(file);
  remove_unlocked_placements(project);
  const PlanningSnapshot snapshot =
      build_planning_snapshot(project, make_planning_scope({.whole_project = true}),
                              PlanningViewContext{.profile_id = project.selected_schedule_profile_id});
  const FeasibilityResult result = FeasibilityService().run(snapshot, {.budget = budget});
  EXPECT_EQ(result.status, FeasibilityStatus::Feasible) << result.message_hu.toStdString();
  EXPECT_EQ(result.breakdown.planned_now, result.breakdown.eligible_total);
  EXPECT_GT(result.breakdown.eligible_total, 0);
}

TEST_P(RealSchoolQuickPlanningTest, QuickPlacesEveryCard) {
  expect_every_card_placed(GetParam().path, SearchBudget::quick());
}

// A mandatory spread of one subject's lessons over distinct days, alone on two cards and over a
// whole class's week. (The whole schools are measured by bench_real_school_planning: a quick
// run is bounded by the clock, and a test machine busy with the other tests may cut it short.)
INSTANTIATE_TEST_SUITE_P(WeeklyDistribution, RealSchoolQuickPlanningTest,
                         ::testing::Values(RealSchoolFile{"brazil-1/planning/two-cards.zorvek", "two_cards"},
                                           RealSchoolFile{"brazil-1/planning/one-class.zorvek", "one_class"}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// The Hungarian school's three files of which a complete plan exists.
INSTANTIATE_TEST_SUITE_P(HungarianSchool, RealSchoolQuickPlanningTest,
                         ::testing::Values(RealSchoolFile{"vmg/planning/free-nodays.zorvek", "free_nodays"},
                                           RealSchoolFile{"vmg/planning/free.zorvek", "free"},
                                           RealSchoolFile{"vmg/planning/like-for-like.zorvek", "like_for_like"}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// Schools under a teacher's weekly gap limit (at most one empty lesson a week for every
// teacher), which the construction and its repairs keep over her whole week.
INSTANTIATE_TEST_SUITE_P(TeacherWeeklyGaps, RealSchoolQuickPlanningTest,
                         ::testing::Values(RealSchoolFile{"tg-mures/planning/like-for-like.zorvek", "tg_mures"},
                                           RealSchoolFile{"oradea/planning/like-for-like.zorvek", "oradea"}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// A school of tight teachers' days (every teacher at least two lessons a day, at most a few
// empty lessons a week), where the exact model races the construction for the first plan.
INSTANTIATE_TEST_SUITE_P(TeacherDailyMinimum, RealSchoolQuickPlanningTest,
                         ::testing::Values(RealSchoolFile{"dgs-pro/planning/like-for-like.zorvek", "dgs_pro"}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// A school where teachers' days a week, daily minimum and gap limits meet in every week, which
// only a placement that keeps them all at every step completes. Quick completes it in about 3 s
// with four free cores (bench_real_school_planning), but a test machine busy with the other tests
// leaves quick's clock too short for it; normal has the rounds to finish under load.
TEST(RealSchoolNormalPlanningTest, NormalPlacesEveryCardOfTheSchoolWhoseTeachersWeeksMeetEveryLimit) {
  expect_every_card_placed("le-qui-don/planning/like-for-like.zorvek", SearchBudget::normal());
}

}  // namespace
}  // namespace zorvek
