/*
 * Checks the table that presents a card import plan: its columns, number and week texts, state
 * look and row order. Data runs from a workbook written by the fixture through a review session to
 * a card plan, which show_plan hands to the model. To see how existing cards are shown, a test
 * commits a first session, reviews again against the changed project and selects the earlier batch
 * before it builds the next plan.
 */
#include "domain/records/lesson_card.h"
#include "editing_session/teaching_assignment_card_plan_model.h"

#include "tests/editing_session/model_tester.h"
#include "tests/editing_session/teaching_assignment_review_fixture.h"
#include "tests/importing/assignment_project_fixture.h"

#include <QDate>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using test::ReviewRow;
using test::ReviewTarget;

// A fixed time keeps the plans repeatable; the fixture's commit() builds its plan with the same
// moment.
const QDateTime CREATED = QDateTime(QDate(2025, 10, 1), QTime(9, 0), QTimeZone::utc());
const std::vector<ReviewTarget> TARGETS{{"9.a", ""}, {"9.b", ""}};
// Weekly counts pair with TARGETS by position and use a decimal comma: 2,5 lessons for 9.a here,
// and 1 lesson for 9.b in DRAWING.
const ReviewRow MATHS{"Kiss Anna", "Matematika", {"2,5", ""}};
const ReviewRow DRAWING{"Nagy Béla", "Rajz", {"", "1"}};

class TeachingAssignmentCardPlanModelTest : public ::testing::Test {
 protected:
  // The painter records what it was asked to draw, so that the state icons can be checked.
  TeachingAssignmentCardPlanModel model_{[](const QString& kind, const QColor& colour) {
    // Gives a text such as "check #078B80" in place of an icon, so that a test can compare it.
    // Only the colour is put in upper case, as QColor::name writes lower-case hex digits.
    return QVariant(kind + QLatin1Char(' ') + colour.name(QColor::HexRgb).toUpper());
  }};

  void show_plan(const TeachingAssignmentReviewSession& session) {
    // Project and plan come from the same session, so that they match.
    model_.set_plan(session.planning_project(), session.build_card_plan(CREATED));
  }
  // The row of a subject, as texts.
  QStringList row_of(const QString& subject) const {
    // Stops at the first row with this subject, so a test should use a subject once. A missing
    // subject gives an empty list, which then fails the comparison.
    for (int row = 0; row < model_.rowCount(); ++row) {
      if (model_.data(model_.index(row, 1)).toString() != subject) continue;
      QStringList values;
      for (int column = 0; column < model_.columnCount(); ++column) values.append(model_.data(model_.index(row, column)).toString());
      return values;
    }
    return {};
  }
  // Joins the painter's record and the text colour of the state cell, as in "check #078B80 /
  // #078B80".
  QString state_look(const QString& subject) const {
    for (int row = 0; row < model_.rowCount(); ++row) {
      if (model_.data(model_.index(row, 1)).toString() != subject) continue;
      const QModelIndex state = model_.index(row, TeachingAssignmentCardPlanModel::STATE_COLUMN);
      return model_.data(state, Qt::DecorationRole).toString() + QStringLiteral(" / ") +
             model_.data(state, Qt::ForegroundRole).value<QColor>().name(QColor::HexRgb).toUpper();
    }
    return {};
  }

  test::TeachingAssignmentReviewFixture fixture_;
};

TEST_F(TeachingAssignmentCardPlanModelTest, HasTwelveColumnsAndWritesHalfLessons) {
  EXPECT_EQ(model_.columnCount(), 12);
  QStringList headers;
  for (int column = 0; column < model_.columnCount(); ++column) headers.append(model_.headerData(column, Qt::Horizontal).toString());
  EXPECT_EQ(headers.join(u'|'), QStringLiteral("Tanár|Tantárgy|Osztály / csoport|Profil|Heti érték|Hétminta|Forrástételek|Meglévő|"
                                               "Új|Megőrzött|Módosítás|Állapot"));
  // Columns run from 0 to 11, so 12 is the first one without a header.
  EXPECT_FALSE(model_.headerData(12, Qt::Horizontal).isValid());
  // The count is in half lessons: 7 gives "3,5", and an even count such as 8 gives "4" without a
  // fraction.
  const std::vector<std::pair<qint64, QString>> hours{{0, "0"}, {1, "0,5"}, {7, "3,5"}, {8, "4"}};
  for (const auto& [half_units, text] : hours) EXPECT_EQ(half_lesson_hours_text(half_units), text) << half_units;
  EXPECT_EQ(TeachingAssignmentCardPlanModel::week_pattern_label(QStringLiteral("pending")), QStringLiteral("függő A/B"));
  // A pattern without a label of its own comes back unchanged.
  EXPECT_EQ(TeachingAssignmentCardPlanModel::week_pattern_label(QStringLiteral("C")), QStringLiteral("C"));
}

TEST_F(TeachingAssignmentCardPlanModelTest, ShowsNewCardsThenUnchangedOnesAfterTheCommit) {
  const QString path = fixture_.write_matrix(QStringLiteral("ttf.xlsx"), TARGETS, {MATHS, DRAWING});
  const TeachingAssignmentReviewSession first = fixture_.review(path);
  // Attached before the first plan goes in, so that it is in place for both set_plan calls.
  testing::CheckedModel checked(&model_);
  show_plan(first);
  ASSERT_EQ(model_.rowCount(), 2);
  const QString profile = fixture_.project().schedule_profiles.nth(0).second.name;
  // 2,5 lessons: two cards every week and one whose week is still open.
  EXPECT_EQ(row_of("Matematika").join(u'|'), QStringList({"Kiss Anna", "Matematika", "9.a", profile, "2,5", "minden hét, függő A/B", "1", "0", "3",
                                                          "0", "0", "Importálásra kész"})
                                                 .join(u'|'));
  EXPECT_EQ(state_look("Matematika"), QStringLiteral("check #078B80 / #078B80"));
  fixture_.commit(first);

  TeachingAssignmentReviewSession again = fixture_.review(path);
  // Needs the commit above: front() relies on at least one earlier batch for the same scope.
  // Selecting it makes the new plan compare with the cards of that import.
  again.select_reimport_batch(again.batch().existing_scope_batch_hmacs().front());
  show_plan(again);
  // mid(4) skips teacher, subject, class and profile. The one source item now finds its 3 cards: 3
  // existing, 0 new, 3 kept, 0 changed.
  EXPECT_EQ(row_of("Matematika").mid(4).join(u'|'), QStringLiteral("2,5|minden hét, függő A/B|1|3|0|3|0|Változatlan"));
  EXPECT_EQ(row_of("Rajz").mid(4).join(u'|'), QStringLiteral("1|minden hét|1|1|0|1|0|Változatlan"));
}

TEST_F(TeachingAssignmentCardPlanModelTest, ListsTheRowsByTeacherThenSubjectInHungarianOrder) {
  // "Cz" before "Cs" (cs is a letter of its own), accents by the alphabet, not by code point.
  const QString path = fixture_.write_matrix(QStringLiteral("ttf.xlsx"), TARGETS,
                                             {{"Nagy Béla", "Rajz", {"1", ""}},
                                              {"Kiss Anna", "Matematika", {"2", ""}},
                                              {"Csonka Éva", "Ének", {"1", ""}},
                                              {"Kiss Anna", "Ábrázoló geometria", {"", "1"}},
                                              {"Czakó Ede", "Dráma", {"", "1"}}});
  show_plan(fixture_.review(path));
  QStringList shown;
  for (int row = 0; row < model_.rowCount(); ++row) {
    shown.append(model_.data(model_.index(row, 0)).toString() + QStringLiteral(" · ") +
                 model_.data(model_.index(row, 1)).toString());
  }
  // Kiss Anna's two rows test the second sort key. By code point "Á" would come after "M" and put
  // Matematika first.
  EXPECT_EQ(shown, QStringList({"Czakó Ede · Dráma", "Csonka Éva · Ének", "Kiss Anna · Ábrázoló geometria",
                                "Kiss Anna · Matematika", "Nagy Béla · Rajz"}));
}

TEST_F(TeachingAssignmentCardPlanModelTest, KeepsAPlacedCardWhoseAssignmentLeftTheSource) {
  fixture_.commit(fixture_.review(fixture_.write_matrix(QStringLiteral("ttf.xlsx"), TARGETS, {MATHS, DRAWING})));
  // The cards are placed in a copy while the loop reads the open project; the review sees the
  // placement only after publish().
  ProjectAggregate placed = fixture_.project();
  for (const auto& [id, card] : fixture_.project().lesson_cards) {
    if (placed.subjects.at(card.subject_id).name == QStringLiteral("Rajz")) test::place_card(placed, id);
  }
  fixture_.publish(placed);

  TeachingAssignmentReviewSession later = fixture_.review(fixture_.write_matrix(QStringLiteral("later.xlsx"), TARGETS, {MATHS}));
  later.select_reimport_batch(later.batch().existing_scope_batch_hmacs().front());
  show_plan(later);
  ASSERT_EQ(model_.rowCount(), 2);
  // The source has 0 items for this row, yet its 1 existing card counts as kept, because it is
  // placed in the timetable.
  EXPECT_EQ(row_of("Rajz").join(u'|'), QStringList({"Nagy Béla", "Rajz", "9.b", fixture_.project().schedule_profiles.nth(0).second.name, "1",
                                                    "minden hét", "0", "1", "0", "1", "0", "Elhelyezett – megtartva"})
                                           .join(u'|'));
  // Icon and text have different colours in this state, unlike the ready state, where both are
  // #078B80.
  EXPECT_EQ(state_look("Rajz"), QStringLiteral("warning #D97900 / #B76200"));
}

}  // namespace
}  // namespace zorvek
