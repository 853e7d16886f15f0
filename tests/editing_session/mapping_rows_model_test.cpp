/*
 * Checks the table that lists imported rows for review and lets the user edit their names and
 * short codes. Each test writes a small workbook, opens a review session on it and puts the model
 * on that session. The exceptions switch, the text search and the source row filter narrow the
 * list together. Edits go through the model into the session's decisions, and refusals come back
 * as a signal with a readable reason.
 */
#include "editing_session/mapping_rows_model.h"

#include "importing/services/master_data_review_session.h"
#include "tests/editing_session/model_tester.h"
#include "tests/importing/project_fixture.h"
#include "tests/importing/workbook_fixture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace zorvek {
namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

class MappingRowsModelTest : public ::testing::Test {
 protected:
  // Writes the rows to a real workbook and reads it back, so the import itself is exercised too.
  // The first entry of rows is the header in sheet row 1, so the first data row gets the id
  // "Tanárok!2". Teachers the import should recognise are added to project_ before this call.
  std::unique_ptr<ImportReviewSession> review(const QString& sheet, const std::vector<QStringList>& rows,
                                              const MasterDataSourceContract& contract) {
    const QString path = files_.path(QStringLiteral("import.xlsx"));
    test::write_xlsx(path, {{sheet, rows}});
    return std::make_unique<ImportReviewSession>(ImportReviewSession::from_file(path, project_, contract.contract_id));
  }

  // Three teachers that are all new, so none of them needs review.
  std::unique_ptr<ImportReviewSession> ready_teachers() {
    return review(s("Tanárok"),
                  {{s("Tanár neve"), s("Oktatási azonosító")},
                   {s("Kovács Anna"), s("7000000001")},
                   {s("Szabó Ödön"), s("7000000002")},
                   {s("Tóth Ede"), s("7000000003")}},
                  TEACHERS_V1);
  }

  std::unique_ptr<ImportReviewSession> subjects() {
    return review(s("Tantárgyak"),
                  {{s("Tantárgy neve"), s("Tantárgy kategóriája")},
                   {s("Matematika"), s("Közismereti")},
                   {s("Fizika"), s("Közismereti")},
                   {s("Kémia"), s("Közismereti")}},
                  SUBJECTS_V1);
  }

  // Reads the first column through the display role, so filters are judged by what a view would
  // show and in the order it would show it.
  static QStringList shown_names(const MappingRowsModel& model) {
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row) names << model.index(row, 0).data().toString();
    return names;
  }

  test::Files files_;
  ProjectAggregate project_ = test::school_project();
};

TEST_F(MappingRowsModelTest, ExceptionsOnlyHidesReadyRowsAndShowsThemWhenOff) {
  auto session = ready_teachers();
  MappingRowsModel model(*session);
  testing::CheckedModel checked(&model);
  // A new model starts with the exceptions switch on. All three teachers are ready, so nothing is
  // listed until it is turned off.
  EXPECT_EQ(model.rowCount(), 0);
  model.set_exceptions_only(false);
  EXPECT_EQ(shown_names(model), (QStringList{s("Kovács Anna"), s("Szabó Ödön"), s("Tóth Ede")}));
  // Maps a visible row to the index of its record. A row past the end gives no value instead of a
  // wrong record.
  EXPECT_EQ(model.record_index(2), 2u);
  EXPECT_FALSE(model.record_index(3).has_value());
}

TEST_F(MappingRowsModelTest, OnlyRowsThatRequireReviewPassTheExceptionsFilter) {
  // The project already has a teacher of this name, so the imported row cannot simply be taken as
  // new and needs review. Kovács Anna has no such match and stays hidden.
  test::add_teacher(project_, s("Kiss Béla"));
  auto session = review(s("Tanárok"),
                        {{s("Tanár neve"), s("Oktatási azonosító")},
                         {s("Kovács Anna"), s("7000000001")},
                         {s("Kiss Béla"), s("7000000002")}},
                        TEACHERS_V1);
  MappingRowsModel model(*session);
  EXPECT_EQ(shown_names(model), QStringList{s("Kiss Béla")});
  // The user role carries the source row id. Kiss Béla is the second data row, which is row 3 of
  // the sheet after the header.
  EXPECT_EQ(model.index(0, 0).data(Qt::UserRole).toString(), s("Tanárok!3"));
}

TEST_F(MappingRowsModelTest, SearchMatchesNameOrSourceRowIdWhateverTheCase) {
  auto session = ready_teachers();
  MappingRowsModel model(*session);
  model.set_exceptions_only(false);
  const struct {
    const char* query;
    QStringList names;
  } cases[] = {
      {"ödön", {s("Szabó Ödön")}},
      {"TÓTH", {s("Tóth Ede")}},
      // The row id holds no name text, yet finds its row.
      {"tanárok!2", {s("Kovács Anna")}},
      {"nincs ilyen", {}},
      // The query is not trimmed: a trailing blank narrows the list.
      {"anna ", {}},
      {"", {s("Kovács Anna"), s("Szabó Ödön"), s("Tóth Ede")}},
  };
  for (const auto& c : cases) {
    model.set_filter(s(c.query));
    EXPECT_EQ(shown_names(model), c.names) << c.query;
  }
}

TEST_F(MappingRowsModelTest, SourceRowFilterNarrowsUntilLifted) {
  auto session = ready_teachers();
  MappingRowsModel model(*session);
  model.set_exceptions_only(false);
  // The ids are given as 4 then 2, but the list keeps the order of the sheet: row 2, then row 4.
  model.set_source_row_filter(QStringList{s("Tanárok!4"), s("Tanárok!2")});
  EXPECT_EQ(shown_names(model), (QStringList{s("Kovács Anna"), s("Tóth Ede")}));
  // Both filters apply at once: of the two rows let through by their ids, the text keeps one.
  model.set_filter(s("tóth"));
  EXPECT_EQ(shown_names(model), QStringList{s("Tóth Ede")});
  model.set_filter({});
  // std::nullopt is what lifts this filter.
  model.set_source_row_filter(std::nullopt);
  EXPECT_EQ(model.rowCount(), 3);
}

TEST_F(MappingRowsModelTest, TeachersHaveOneColumnAndOtherSheetsTwoWithADashForNoCode) {
  auto teachers = ready_teachers();
  MappingRowsModel teacher_model(*teachers);
  EXPECT_EQ(teacher_model.columnCount(), 1);
  EXPECT_EQ(teacher_model.headerData(0, Qt::Horizontal).toString(), s("Alkalmazott neve"));
  // Sections past the last column and vertical headers give an invalid value.
  EXPECT_FALSE(teacher_model.headerData(1, Qt::Horizontal).isValid());
  EXPECT_FALSE(teacher_model.headerData(0, Qt::Vertical).isValid());

  auto session = subjects();
  // Sheet row 3 is Fizika, model row 1. Once skipped it has no code to show, and the dash in its
  // second column stands for that.
  session->set_decision(mapping_decision({.source_row_id = s("Tantárgyak!3"), .action = ImportAction::Skip,
                                          .explicitly_confirmed = true}));
  MappingRowsModel model(*session);
  model.set_exceptions_only(false);
  EXPECT_EQ(model.columnCount(), 2);
  EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), s("Megnevezés"));
  EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), s("Rövid kód"));
  EXPECT_EQ(model.index(1, 1).data().toString(), s("—"));
  // The workbook has no code column, yet a new subject already has a code in its decision. The
  // cell must show that same text, and the next check rules out that both are empty.
  EXPECT_EQ(model.index(0, 1).data().toString(), session->decision_for(s("Tantárgyak!2"))->code);
  EXPECT_FALSE(model.index(0, 1).data().toString().isEmpty());
  EXPECT_EQ(model.index(0, 0).data(Qt::AccessibleTextRole).toString(), s("Matematika"));
  EXPECT_FALSE(model.index(0, 0).data(Qt::BackgroundRole).isValid());
}

TEST_F(MappingRowsModelTest, OnlyRowsToBeCreatedAreEditableAndTheirTooltipSaysHow) {
  test::add_teacher(project_, s("Kiss Béla"));
  // A link decision must name a record the project holds, so the key of a teacher entry is taken
  // as its target.
  const QString existing = project_.teachers.nth(0).first;
  auto session = review(s("Tanárok"),
                        {{s("Tanár neve"), s("Oktatási azonosító")},
                         {s("Kovács Anna"), s("7000000001")},
                         {s("Kiss Béla"), s("7000000002")},
                         {s("Tóth Ede"), s("7000000003")}},
                        TEACHERS_V1);
  // The three rows now cover the three actions: row 0 keeps the default of creating a new teacher,
  // row 1 links to an existing one and row 2 is skipped.
  session->set_decision(mapping_decision({.source_row_id = s("Tanárok!3"), .action = ImportAction::Link,
                                          .target_id = existing, .explicitly_confirmed = true}));
  session->set_decision(mapping_decision({.source_row_id = s("Tanárok!4"), .action = ImportAction::Skip,
                                          .explicitly_confirmed = true}));
  MappingRowsModel model(*session);
  model.set_exceptions_only(false);
  ASSERT_EQ(model.rowCount(), 3);
  EXPECT_TRUE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
  EXPECT_FALSE(model.flags(model.index(1, 0)) & Qt::ItemIsEditable);
  EXPECT_FALSE(model.flags(model.index(2, 0)) & Qt::ItemIsEditable);
  EXPECT_TRUE(model.index(0, 0).data(Qt::ToolTipRole).toString().endsWith(s("\nKattints ismét a cellára, vagy nyomd meg az F2-t a szerkesztéshez.")));
  EXPECT_EQ(model.index(1, 0).data(Qt::ToolTipRole).toString(), s("Kiss Béla"));
  // Views respect the edit flag, but setData() can be called directly, so it has to refuse on its
  // own as well. The linked row's decision keeps its empty name override.
  EXPECT_FALSE(model.setData(model.index(1, 0), s("Új név")));
  EXPECT_EQ(session->decision_for(s("Tanárok!3"))->name_override, QString());
}

TEST_F(MappingRowsModelTest, ClearingTheNameOfANewRowIsRefusedAndTheOldNameStays) {
  auto session = subjects();
  MappingRowsModel model(*session);
  model.set_exceptions_only(false);
  QSignalSpy rejected(&model, &MappingRowsModel::editRejected);
  QSignalSpy changed(&model, &MappingRowsModel::dataChanged);
  // A new record needs a name, so the empty text is refused. The reason goes out through
  // editRejected, and no dataChanged is sent because the cell still shows the old value.
  EXPECT_FALSE(model.setData(model.index(0, 0), QString()));
  ASSERT_EQ(rejected.size(), 1);
  EXPECT_EQ(rejected[0][0].toString(), s("A megnevezés nem menthető: Az új adathoz megnevezés kell."));
  EXPECT_EQ(changed.size(), 0);
  EXPECT_EQ(model.index(0, 0).data().toString(), s("Matematika"));
  // Only the edit role edits.
  EXPECT_FALSE(model.setData(model.index(0, 0), s("Algebra"), Qt::DisplayRole));
  EXPECT_EQ(model.index(0, 0).data().toString(), s("Matematika"));
}

TEST_F(MappingRowsModelTest, AcceptedEditsReachTheSessionAndRepaintTheWholeRow) {
  auto session = subjects();
  MappingRowsModel model(*session);
  model.set_exceptions_only(false);
  QSignalSpy changed(&model, &MappingRowsModel::dataChanged);
  // The session stores the name tidied: blanks at both ends go and the inner run of three becomes
  // one. The cell then shows the stored text, not the typed one.
  ASSERT_TRUE(model.setData(model.index(1, 0), s("  Elméleti   fizika ")));
  EXPECT_EQ(session->decision_for(s("Tantárgyak!3"))->name_override, s("Elméleti fizika"));
  EXPECT_EQ(model.index(1, 0).data().toString(), s("Elméleti fizika"));
  ASSERT_TRUE(model.setData(model.index(1, 1), s("FIZ2")));
  EXPECT_EQ(model.index(1, 1).data().toString(), s("FIZ2"));
  ASSERT_EQ(changed.size(), 2);
  // The second edit touched column 1, but the signal spans columns 0 to 1. A change of one cell
  // can alter how the rest of its row is shown.
  EXPECT_EQ(changed[1][0].toModelIndex(), model.index(1, 0));
  EXPECT_EQ(changed[1][1].toModelIndex(), model.index(1, 1));

  QSignalSpy rejected(&model, &MappingRowsModel::editRejected);
  // The code may not be emptied either. The message names the code this time, and the accepted
  // "FIZ2" stays in the decision.
  EXPECT_FALSE(model.setData(model.index(1, 1), QString()));
  ASSERT_EQ(rejected.size(), 1);
  EXPECT_TRUE(rejected[0][0].toString().startsWith(s("A rövid kód nem menthető: ")));
  EXPECT_EQ(session->decision_for(s("Tantárgyak!3"))->code, s("FIZ2"));
  // Column 2 is past the two columns of this sheet, so the index is invalid and the edit is
  // refused.
  EXPECT_FALSE(model.setData(model.index(1, 2), s("x")));
}

TEST_F(MappingRowsModelTest, AClosedSessionShowsNothingAndRefusesEditsWithoutThrowing) {
  auto session = subjects();
  MappingRowsModel model(*session);
  model.set_exceptions_only(false);
  // Taken while the row still exists, as a view or an open editor might hold it when the session
  // closes. Reading or editing through it afterwards must fail quietly.
  const QModelIndex first = model.index(0, 0);
  session->close();
  EXPECT_FALSE(first.data().isValid());
  EXPECT_FALSE(model.setData(first, s("Algebra")));
  EXPECT_EQ(model.rowCount(), 0);
}

}  // namespace
}  // namespace zorvek
