// The proven-contradiction test run beside the search gives the verdict the test gives on its
// own, from its own copy of the project.

#include "application/planning/services/background_contradiction_proof.h"
#include "tests/application/planning/batch_fixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zorvek {
namespace {

using testing::BatchSchool;

// Class k1 has six mathematics and `art_lessons` drawing lessons, each subject kept to the
// first two lessons of a day by a mandatory rule: ten slots a week for both together.
BatchSchool morning_subjects(int art_lessons) {
  BatchSchool school;
  for (int index = 0; index < 6; ++index) school.add_card(QStringLiteral("m%1").arg(index), {.teacher = "t1"});
  for (int index = 0; index < art_lessons; ++index) {
    school.add_card(QStringLiteral("a%1").arg(index), {.teacher = "t2", .subject = "art"});
  }
  for (const char* subject : {"math", "art"}) {
    school.add_rule(QString("morning_") + subject, "subject_time_window", {.classes = {"k1"}, .subjects = {subject}},
                    "mandatory", {{"earliest_time", "08:00"}, {"latest_time", "09:40"}});
  }
  return school;
}

QStringList all_cards(const ProjectAggregate& project) {
  QStringList ids;
  for (const auto& [id, card] : project.lesson_cards) ids << id;
  ids.sort();
  return ids;
}

TEST(BackgroundContradictionProofTest, GivesTheVerdictOfTheTestOnItsOwn) {
  struct Case {
    std::string name;
    int art_lessons;
    bool contradiction;
  };
  for (const Case& test : std::vector<Case>{{"eleven lessons in ten slots", 5, true}, {"ten in ten", 4, false}}) {
    ProjectAggregate project = morning_subjects(test.art_lessons).valid_project();
    const CompoundPlanningGraph graph = compile_compound_planning_graph(project);
    const QStringList cards = all_cards(project);
    const std::optional<ProvenContradiction> alone = proven_resource_contradiction(project, cards, graph, {});
    ASSERT_EQ(alone.has_value(), test.contradiction) << test.name;

    BackgroundContradictionProof proof(project, cards, graph, CancellationEvent());
    // The search goes on changing its own project meanwhile; the proof reads its copy.
    project.lesson_cards.clear();
    const std::optional<ProvenContradiction> beside = proof.verdict();
    ASSERT_EQ(beside.has_value(), test.contradiction) << test.name;
    EXPECT_EQ(proof.proven(), test.contradiction) << test.name;
    // A caller that never gives up waits for the test's end and gets the same verdict.
    BackgroundContradictionProof patient(morning_subjects(test.art_lessons).valid_project(), cards, graph,
                                         CancellationEvent());
    EXPECT_EQ(patient.verdict([] { return false; }).has_value(), test.contradiction) << test.name;
    EXPECT_TRUE(patient.finished()) << test.name;
    if (beside) {
      EXPECT_EQ(beside->message_hu, alone->message_hu) << test.name;
      EXPECT_EQ(beside->evidence.affected_card_ids, alone->evidence.affected_card_ids) << test.name;
    }
  }
}

}  // namespace
}  // namespace zorvek
