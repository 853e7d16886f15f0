/*
 * Checks the list of teacher decisions that a workbook review leaves open. The model reads a
 * review session and shows one row for cells that share a decision, narrowed by phase, text filter
 * and the exceptions switch. A test that changes the session afterwards calls refresh() before it
 * reads the rows again.
 */
#include "editing_session/teaching_assignment_rows_model.h"

#include "tests/editing_session/model_tester.h"
#include "tests/editing_session/teaching_assignment_review_fixture.h"
#include "tests/importing/project_fixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zorvek {
namespace {

using test::ReviewRow;
using test::ReviewTarget;

// The targets fill workbook columns D, E and F and the teacher rows start at row 4, so the cells
// with a count are D4, E4, F5 and F6.
const std::vector<ReviewTarget> ROWS_TARGETS{{"9.a", "9.a angol 1"}, {"9.a", "9.a angol 2"}, {"9.b", ""}};

// Two teachers of the project are named Kiss Anna, so the workbook's three cells of that
// name (spelt two ways) share one open decision; the other teacher resolves on its own.
class TeachingAssignmentRowsModelTest : public ::testing::Test {
 protected:
  TeachingAssignmentRowsModelTest() {
    ProjectAggregate project = fixture_.project();
    test::add_teacher(project, QStringLiteral("Kiss Anna"));
    test::add_teacher(project, QStringLiteral("Kiss Anna"));
    // `project` is a copy, so the two namesakes must be published before a review can find the
    // name ambiguous.
    fixture_.publish(project);
    path_ = fixture_.write_matrix(QStringLiteral("ttf.xlsx"), ROWS_TARGETS,
                                  {{"Kiss Anna", "Angol", {"3", "3", ""}},
                                   {"kiss  ANNA", "Matematika", {"", "", "2,5"}},
                                   {"Nagy Béla", "Rajz", {"", "", "1"}}});
  }

  test::TeachingAssignmentReviewFixture fixture_;
  QString path_;
};

TEST_F(TeachingAssignmentRowsModelTest, ShowsOneRowPerSharedDecisionWithEveryCellInItsToolTip) {
  const TeachingAssignmentReviewSession session = fixture_.review(path_);
  ASSERT_EQ(session.outcome().unique_manual_decision_count(), 1);
  TeachingAssignmentRowsModel model(session);
  testing::CheckedModel checked(&model);
  ASSERT_EQ(model.rowCount(), 1);
  EXPECT_EQ(model.columnCount(), 4);
  EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("Állapot"));
  // The two spellings of the name count as two teachers, though they share one decision.
  EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("2 tanár"));
  EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("2 tantárgy"));
  // The three cells have different targets; the column shows that of the first cell, D4, whose id
  // is also the row's user data.
  EXPECT_EQ(model.data(model.index(0, 2)).toString(), QStringLiteral("9.a · 9.a angol 1"));
  EXPECT_EQ(model.data(model.index(0, 3)).toString(), QStringLiteral("Javaslat jóváhagyásra vár · 3 tétel"));
  EXPECT_EQ(model.data(model.index(0, 0), Qt::UserRole).toString(), QStringLiteral("S1!D4"));
  // After the status and the number of cards come the cells, one line each. The double space in
  // "kiss  ANNA" shrinks to one, but the letter case stays.
  EXPECT_EQ(model.data(model.index(0, 3), Qt::ToolTipRole).toString(),
            QStringList({"Javaslat jóváhagyásra vár · 3 tétel", "3 órakártyát érint", "Kiss Anna · Angol · 9.a · 9.a angol 1",
                         "Kiss Anna · Angol · 9.a · 9.a angol 2", "kiss ANNA · Matematika · 9.b"})
                .join(u'\n'));
  EXPECT_EQ(model.grouped_items(0).size(), 3u);
}

TEST_F(TeachingAssignmentRowsModelTest, KeepsTwoTargetSuggestionsInTheRequiredPhase) {
  const TeachingAssignmentReviewSession session = fixture_.review(path_);
  TeachingAssignmentRowsModel model(session);
  model.set_phase(TeachingAssignmentRowsModel::SUGGESTIONS_PHASE);
  // A name with two possible teachers still needs a choice, so it does not count as a mere
  // suggestion.
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_THROW(model.set_phase(QStringLiteral("minden")), std::logic_error);
  // The unknown phase was refused before anything changed, so the earlier phase still holds.
  EXPECT_EQ(model.phase(), TeachingAssignmentRowsModel::SUGGESTIONS_PHASE);
  model.set_phase(TeachingAssignmentRowsModel::REQUIRED_PHASE);
  EXPECT_EQ(model.rowCount(), 1);
}

TEST_F(TeachingAssignmentRowsModelTest, SearchesNamesAndStatusAndListsEveryCellWithoutTheExceptionFilter) {
  const TeachingAssignmentReviewSession session = fixture_.review(path_);
  TeachingAssignmentRowsModel model(session);
  // The decision is found through a later cell; that cell then stands for it.
  model.set_filter(QStringLiteral("MATEMATIKA"));
  ASSERT_EQ(model.rowCount(), 1);
  EXPECT_EQ(model.assignment_at(0).source_cell_id, QStringLiteral("S1!F5"));
  // This wording differs from the status shown in the row, yet the search finds the decision by
  // it.
  model.set_filter(QStringLiteral("javaslat ellenőrzése"));
  EXPECT_EQ(model.rowCount(), 1);
  model.set_filter(QStringLiteral("Rajz"));
  // The Rajz cell is resolved, so it stays hidden until the exceptions filter is off.
  EXPECT_EQ(model.rowCount(), 0);
  model.set_exceptions_only(false);
  ASSERT_EQ(model.rowCount(), 1);
  EXPECT_EQ(model.data(model.index(0, 3)).toString(), QStringLiteral("Kész"));
  model.set_filter({});
  // Without that filter each cell has its own row: three for Kiss Anna and one for Nagy Béla.
  EXPECT_EQ(model.rowCount(), 4);
}

TEST_F(TeachingAssignmentRowsModelTest, DropsASkippedCellAndTheResolvedDecisionOnRefresh) {
  TeachingAssignmentReviewSession session = fixture_.review(path_);
  TeachingAssignmentRowsModel model(session);
  session.set_skipped(QStringLiteral("S1!D4"));
  model.refresh();
  ASSERT_EQ(model.rowCount(), 1);
  // With D4 skipped, the next cell stands for the decision and the count falls from 3 to 2.
  EXPECT_EQ(model.assignment_at(0).source_cell_id, QStringLiteral("S1!E4"));
  EXPECT_EQ(model.data(model.index(0, 3)).toString(), QStringLiteral("Javaslat jóváhagyásra vár · 2 tétel"));
  QString target;
  for (const auto& [id, teacher] : session.planning_project().teachers) {
    // The last namesake found wins; either would settle the decision.
    if (teacher.name == QStringLiteral("Kiss Anna")) target = id;
  }
  // Set on E4 alone, the choice also settles F5, which shares the decision, so no row is left.
  session.set_resolution(QStringLiteral("S1!E4"), AssignmentEntityType::Teacher, target);
  model.refresh();
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_THROW(model.assignment_at(0), std::out_of_range);
}

}  // namespace
}  // namespace zorvek
