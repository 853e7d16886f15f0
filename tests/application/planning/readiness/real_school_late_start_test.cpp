// The late-start room check on the real schools beside the repository (never copied into
// it), every unlocked placement cleared. Tg-Mures with its early-beginning limits switched on,
// as the school's own file has them, leaves its classes too few mornings, and both the
// readiness test and a quick run say so; on the files of which a complete plan exists the
// check names nothing. Skipped with a message where ../shared/real-schools/ is not there.

#include "application/planning/readiness/planning_test_analysis.h"
#include "application/planning/services/feasibility_service.h"
#include "application/planning/services/planning_snapshot.h"
#include "bench/unlocked_placements.h"
#include "persistence/sqlite_project_repository.h"

#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace zorvek {
namespace {

const QString TITLE = QStringLiteral("A késői kezdések korlátja miatt nem fér el minden óra");

// The project under ../shared/real-schools/, its unlocked placements cleared; none when the
// folder is not there.
std::optional<ProjectAggregate> real_school(const QString& path) {
  const QString file =
      QStringLiteral("%1/../shared/real-schools/%2").arg(QStringLiteral(ZORVEK_REPOSITORY_ROOT), path);
  if (!QFileInfo::exists(file)) return std::nullopt;
  ProjectAggregate project = SQLiteProjectRepository().load(file);
  remove_unlocked_placements(project);
  return project;
}

// Tg-Mures with the school's own limits on late starts, which the file keeps switched off.
std::optional<ProjectAggregate> tg_mures_with_its_late_start_limits() {
  std::optional<ProjectAggregate> project = real_school(QStringLiteral("tg-mures/planning/like-for-like.zorvek"));
  if (!project) return std::nullopt;
  QStringList switched_on;
  for (const auto& [id, rule] : project->timetable_rules) {
    if (rule.rule_type == u"late_start_days_max") switched_on.push_back(id);
  }
  for (const QString& id : switched_on) project->timetable_rules.mutable_at(id).active = true;
  return project;
}

std::vector<PlanningTestFinding> late_start_findings(const ProjectAggregate& project) {
  std::vector<PlanningTestFinding> found;
  for (const PlanningTestFinding& finding : analyze_planning_test(project).findings) {
    if (finding.title_hu == TITLE) found.push_back(finding);
  }
  return found;
}

TEST(RealSchoolLateStart, TgMuresWithItsLateStartLimitsIsNamedByTheReadinessTest) {
  const std::optional<ProjectAggregate> project = tg_mures_with_its_late_start_limits();
  if (!project) GTEST_SKIP() << "../shared/real-schools/tg-mures/planning/like-for-like.zorvek is not there";
  const std::vector<PlanningTestFinding> found = late_start_findings(*project);
  ASSERT_FALSE(found.empty());
  for (const PlanningTestFinding& finding : found) {
    EXPECT_EQ(finding.level, PlanningTestLevel::Red);
    EXPECT_EQ(finding.target_kind, "class");
    const bool names_its_limit = std::any_of(finding.rule_ids.begin(), finding.rule_ids.end(), [&](const QString& id) {
      return project->timetable_rules.at(id).rule_type == u"late_start_days_max";
    });
    EXPECT_TRUE(names_its_limit) << finding.detail_hu.toStdString();
  }
}

TEST(RealSchoolLateStart, AQuickRunOnTgMuresWithItsLateStartLimitsNamesThemInsteadOfRunningOutOfTime) {
  const std::optional<ProjectAggregate> project = tg_mures_with_its_late_start_limits();
  if (!project) GTEST_SKIP() << "../shared/real-schools/tg-mures/planning/like-for-like.zorvek is not there";
  const PlanningSnapshot snapshot =
      build_planning_snapshot(*project, make_planning_scope({.whole_project = true}),
                              PlanningViewContext{.profile_id = project->selected_schedule_profile_id});
  const FeasibilityResult result = FeasibilityService().run(snapshot, {.budget = SearchBudget::quick()});
  EXPECT_EQ(result.status, FeasibilityStatus::Infeasible) << result.message_hu.toStdString();
  EXPECT_TRUE(result.message_hu.contains(u"késői kezdés szabály nem hagy elég időpontot"))
      << result.message_hu.toStdString();
}

struct RealSchoolFile {
  const char* path;  // under ../shared/real-schools/
  const char* name;
};

void PrintTo(const RealSchoolFile& file, std::ostream* out) { *out << file.path; }

class RealSchoolWithAPlan : public ::testing::TestWithParam<RealSchoolFile> {};

TEST_P(RealSchoolWithAPlan, NoLateStartLimitIsNamed) {
  const std::optional<ProjectAggregate> project = real_school(QString::fromUtf8(GetParam().path));
  if (!project) GTEST_SKIP() << "../shared/real-schools/" << GetParam().path << " is not there";
  const std::vector<PlanningTestFinding> found = late_start_findings(*project);
  EXPECT_TRUE(found.empty()) << found.front().detail_hu.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    EverySolvableFile, RealSchoolWithAPlan,
    ::testing::Values(RealSchoolFile{"tg-mures/planning/like-for-like.zorvek", "tg_mures"},
                      RealSchoolFile{"oradea/planning/like-for-like.zorvek", "oradea"},
                      RealSchoolFile{"dgs-pro/planning/like-for-like.zorvek", "dgs_pro"},
                      RealSchoolFile{"brazil-1/planning/like-for-like.zorvek", "brazil_1"},
                      RealSchoolFile{"eeblj/planning/like-for-like.zorvek", "eeblj"},
                      RealSchoolFile{"spain-1/planning/like-for-like.zorvek", "spain_1"},
                      RealSchoolFile{"le-qui-don/planning/like-for-like.zorvek", "le_qui_don"},
                      RealSchoolFile{"vmg/planning/free-nodays.zorvek", "vmg_free_nodays"},
                      RealSchoolFile{"vmg/planning/free.zorvek", "vmg_free"},
                      RealSchoolFile{"vmg/planning/like-for-like.zorvek", "vmg_like_for_like"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace zorvek
