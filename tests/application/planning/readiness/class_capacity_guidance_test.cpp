// A class whose lessons do not fit its week is told what to do: link its groups on the groups
// page, or give its days more lessons in its timetable profile.
#include "application/planning/readiness/planning_preflight.h"

#include "tests/application/checks/check_fixture.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using testing::CheckProject;

// The guidance of the first capacity issue of class k1 (5 days of 6 lessons: 30 slots).
QString capacity_guidance(const ProjectAggregate& project) {
  const PlanningPreflightReport report = run_planning_preflight(project);
  for (const PlanningPreflightIssue& issue : report.issues) {
    if (issue.code == u"class_weekly_capacity_insufficient") return issue.guidance_hu;
  }
  return {};
}

TEST(ClassCapacityGuidance, SaysWhichGroupsNeedLinksAndWhenTheDayHasTooFewLessons) {
  // Two halves of k1 with 16 lessons each and no link: 32 slots asked, 16 enough once linked.
  CheckProject halves;
  halves.add_group("g", "Angol A");
  halves.add_group("h", "Angol B");
  for (int index = 0; index < 16; ++index) {
    halves.add_card(QStringLiteral("g%1").arg(index), {.teacher = "t1", .group = "g"});
    halves.add_card(QStringLiteral("h%1").arg(index), {.teacher = "t2", .group = "h"});
  }
  EXPECT_EQ(capacity_guidance(halves.project),
            QStringLiteral("32 csoportórája egyetlen párhuzamos kapcsolatban sincs, ezért mindegyik külön idősávot kér: "
                           "a Csoportok oldalon jelöld be az egy időben tartható csoportokat, és kapcsold össze őket "
                           "(Összekapcsolás). A profil hetente 30 idősávot (5 nap, napi 6 óra) ad; ha az órák a "
                           "kapcsolatokkal sem férnek el, adj a naphoz további órákat az Adatok oldal Órarendi profilok "
                           "lapján."));

  // 31 whole-class lessons fit no linking: the day needs more lessons, and where to add them.
  CheckProject whole;
  for (int index = 0; index < 31; ++index) {
    whole.add_card(QStringLiteral("c%1").arg(index), {.teacher = index % 2 ? "t1" : "t2"});
  }
  EXPECT_EQ(capacity_guidance(whole.project),
            QStringLiteral("Párhuzamos kapcsolatokkal is legalább 31 idősáv kell, de a profil csak hetente 30 idősávot "
                           "(5 nap, napi 6 óra) ad: adj a naphoz további órákat az Adatok oldal Órarendi profilok "
                           "lapján."));
}

}  // namespace
}  // namespace zorvek
