/*
 * Checks the read side of editing: whether a card may go into a cell, what the placement would
 * look like, and in which order rules are listed. The project is held by a reader without write
 * access, so previews are computed and returned while the school stays as the test set it up. The
 * same target goes through can_place_lesson, the full preview and the unstacked preview, which
 * must agree. Tests edit the school directly and then ask the service again.
 */
#include "application/editing/rule_service.h"
#include "application/editing/timetable_service.h"
#include "domain/errors.h"
#include "tests/application/checks/check_fixture.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using testing::CheckProject;
using testing::put;

// The smallest owner the services accept. It keeps a reference, so the project must outlive it,
// and later edits to that project are visible through it although the revision stays 0.
class HeldProject final : public ProjectReader {
 public:
  explicit HeldProject(const ProjectAggregate& project) : project_(project) {}
  const ProjectAggregate& project() const override { return project_; }
  int domain_revision() const override { return 0; }

 private:
  const ProjectAggregate& project_;
};

class TimetableServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A break with a record of its own between the first two lessons. It takes grid row 1 and
    // pushes l2..l6 down to rows 2..6.
    put(school.project.bell_periods, BellPeriod{.id = "br", .schedule_profile_id = "p", .slot_type = "break",
                                                .start_time = "08:45", .end_time = "08:55"});
    put(school.project.teaching_periods, TeachingPeriod{.id = "autumn", .schedule_profile_id = "p"});
    put(school.project.teaching_periods, TeachingPeriod{.id = "spring", .schedule_profile_id = "p", .sort_order = 1});
    // Belongs to another profile, so it exists but cannot be chosen for cards placed in "p".
    put(school.project.teaching_periods, TeachingPeriod{.id = "elsewhere", .schedule_profile_id = "q"});
    school.add_card("c", {});
    school.add_card("double", {.duration = 2});
    // The two scoped cards differ in who picks the teaching period: for "any" the caller has to
    // pass one, while "specific" brings spring with it.
    school.add_card("any", {}).period_scope_kind = "any_period";
    LessonCard& specific = school.add_card("specific", {});
    specific.period_scope_kind = "specific_period";
    specific.teaching_period_id = "spring";
  }
  // The order matters: owner refers to school.project and service to owner. SetUp runs after all
  // three are built and still takes effect, because the project is held by reference.
  CheckProject school;
  HeldProject owner{school.project};
  TimetableService service{owner};
};

// Row 0 is l1, row 1 the break, rows 2..6 the lessons l2..l6; columns 0..4 Monday to Friday.
TEST_F(TimetableServiceTest, EveryRefusedTargetHasItsOwnMessage) {
  struct Case {
    const char* card;
    GridCell cell;
    std::optional<QString> period;
    const char* message;
  };
  // Columns are tried just outside both ends of 0..4, and rows on the break and just past the last
  // row, 6. The period cases run from none given, through one of another profile and one that does
  // not exist, to one that contradicts the card's own.
  const std::vector<Case> cases{
      {"nope", {0, 0}, std::nullopt, "Az órakártya nem található."},
      {"c", {0, 5}, std::nullopt, "A céloszlophoz nem tartozik aktív tanítási nap."},
      {"c", {0, -1}, std::nullopt, "A céloszlophoz nem tartozik aktív tanítási nap."},
      {"c", {1, 0}, std::nullopt, "A kiválasztott sor szünet vagy nem érvényes tanítási óra."},
      {"c", {7, 0}, std::nullopt, "A kiválasztott sor szünet vagy nem érvényes tanítási óra."},
      {"double", {6, 0}, std::nullopt, "Az órakártya teljes hossza nem fér el a kiválasztott kezdő idősávtól."},
      {"any", {0, 0}, std::nullopt, "Az órakártya elhelyezéséhez válassz tanítási időszakot."},
      {"any", {0, 0}, QString("elsewhere"), "A tanítási időszak nem a kiválasztott órarendi profilhoz tartozik."},
      {"any", {0, 0}, QString("never"), "A kiválasztott tanítási időszak nem található."},
      {"specific", {0, 0}, QString("autumn"), "Az órakártya csak a hozzá rendelt tanítási időszakban helyezhető el."},
  };
  for (const Case& test : cases) {
    EXPECT_FALSE(service.can_place_lesson(test.card, test.cell, std::nullopt, test.period)) << test.message;
    try {
      service.preview_placement(test.card, test.cell, std::nullopt, test.period);
      ADD_FAILURE() << "accepted: " << test.message;
    } catch (const ValidationError& error) {
      EXPECT_EQ(error.message(), test.message);
    }
    // A separate try block, because the exception expected from the first preview would otherwise
    // skip this call.
    try {
      service.unstacked_preview_placement(test.card, test.cell, std::nullopt, test.period);
      ADD_FAILURE() << "accepted before stacking: " << test.message;
    } catch (const ValidationError& error) {
      EXPECT_EQ(error.message(), test.message);
    }
  }
}

TEST_F(TimetableServiceTest, APreviewKeepsAPlacedCardsIdentityAndStacksOnTop) {
  school.place("c", "d1", "l1");
  // An order of 4 on a lone card shows that the next one is counted from the highest order
  // present, 4 + 1 = 5, and not from the number of cards.
  school.project.placements.mutable_at("c").stack_order = 4;
  school.project.placements.mutable_at("c").teaching_period_id = "spring";
  ASSERT_TRUE(service.can_place_lesson("double", {0, 0}));
  const Placement fresh = service.preview_placement("double", {0, 0});
  EXPECT_EQ(fresh.id, "preview-double");
  EXPECT_EQ(fresh.created_at, "preview");
  EXPECT_EQ(fresh.teaching_day_id, "d1");
  EXPECT_EQ(fresh.bell_period_id, "l1");
  EXPECT_EQ(fresh.stack_order, 5);
  EXPECT_FALSE(fresh.teaching_period_id.has_value());

  // Row 2 is l2 and column 4 is Friday. The cell is empty, so the stack restarts at 0 while id and
  // creation time stay those of the stored placement.
  const Placement moved = service.preview_placement("c", {2, 4});
  EXPECT_EQ(moved.id, "p-c");
  EXPECT_EQ(moved.created_at, school.project.placements.at("c").created_at);
  EXPECT_EQ(moved.teaching_day_id, "d5");
  EXPECT_EQ(moved.bell_period_id, "l2");
  EXPECT_EQ(moved.stack_order, 0);

  // No period is passed, so spring comes from the card itself.
  EXPECT_EQ(service.preview_placement("specific", {0, 0}).teaching_period_id, "spring");
  // Cards of two different teaching periods never share a stack.
  EXPECT_EQ(service.preview_placement("any", {0, 0}, std::nullopt, QString("autumn")).stack_order, 0);
  EXPECT_EQ(service.preview_placement("any", {0, 0}, std::nullopt, QString("spring")).stack_order, 5);
}

TEST_F(TimetableServiceTest, AnUnstackedPreviewIsThePreviewBeforeItIsStacked) {
  school.place("c", "d1", "l1");
  school.project.placements.mutable_at("c").stack_order = 4;
  school.project.placements.mutable_at("c").teaching_period_id = "spring";
  struct Case {
    const char* card;
    GridCell cell;
    std::optional<QString> period;
    int stacked;  // the stack order of the full preview
  };
  // In the third case c is previewed on its own cell and gets 0, not 5: a card does not count
  // itself when its stack is measured.
  const std::vector<Case> cases{
      {"double", {0, 0}, std::nullopt, 5}, {"c", {2, 4}, std::nullopt, 0},      {"c", {0, 0}, std::nullopt, 0},
      {"specific", {0, 0}, std::nullopt, 5}, {"any", {0, 0}, QString("autumn"), 0}, {"any", {0, 0}, QString("spring"), 5},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.card);
    Placement full = service.preview_placement(test.card, test.cell, std::nullopt, test.period);
    Placement unstacked = service.unstacked_preview_placement(test.card, test.cell, std::nullopt, test.period);
    EXPECT_EQ(full.stack_order, test.stacked);
    EXPECT_EQ(unstacked.stack_order, 0);
    // With the stack order levelled and the clock aside, the two previews must match in every
    // other field.
    full.stack_order = 0;
    unstacked.updated_at = full.updated_at;  // the clock may have moved between the two
    EXPECT_EQ(unstacked, full);
  }
}

TEST_F(TimetableServiceTest, AnUnreadableClockTextRefusesTheCellInsteadOfFailing) {
  // The bad text is on l4 while the target is l1: one unreadable time in the profile is enough to
  // refuse the cell, and the answer is false, not an exception.
  school.project.bell_periods.mutable_at("l4").end_time = "később";
  EXPECT_FALSE(service.can_place_lesson("c", {0, 0}));
}

TEST(RuleServiceTest, RulesAreListedByPriorityFoldedNameAndId) {
  CheckProject school;
  // Priority puts z first despite its id. The names of a and b differ only in the case of their
  // first letter, so folding makes them equal and the id decides, although b was added earlier.
  school.add_rule("z", "teacher_daily_max", {}).priority = 5;
  school.add_rule("b", "teacher_daily_max", {}).name = "éjszaka";
  school.add_rule("a", "teacher_daily_max", {}).name = "Éjszaka";
  school.add_rule("off", "teacher_daily_max", {}).active = false;
  const HeldProject owner(school.project);
  const RuleService rules(owner);
  QStringList ids;
  for (const TimetableRule& rule : rules.rules()) ids << rule.id;
  EXPECT_EQ(ids, (QStringList{"z", "off", "a", "b"}));
  // Passing false leaves out inactive rules; by default they are listed.
  ids.clear();
  for (const TimetableRule& rule : rules.rules(false)) ids << rule.id;
  EXPECT_EQ(ids, (QStringList{"z", "a", "b"}));
}

}  // namespace
}  // namespace zorvek
