/*
 * Checks the table model that lists saved import mappings with their contract, target, times and
 * state. The model reads the project through the two references it is built with and keeps its own
 * rows, so a change to the project shows after refresh(). Filters are kept inside the model
 * between calls and decide which rows are shown, while the contract choices come from the whole
 * ledger.
 */
#include "editing_session/saved_mappings_model.h"

#include "tests/editing_session/model_tester.h"
#include "tests/support/live_project.h"
#include "tests/support/saved_mappings_project.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using namespace Qt::StringLiterals;

// Reads the mapping ids in shown order through UserRole, so one comparison covers both which rows
// pass the filters and how they are sorted.
QStringList ids(const SavedMappingsModel& model) {
  QStringList result;
  for (int row = 0; row < model.rowCount(); ++row) result.append(model.index(row, 0).data(Qt::UserRole).toString());
  return result;
}

class SavedMappings : public ::testing::Test {
 protected:
  testing::SavedMappingsProject fixture;
  // Declared after the fixture because it is built from the fixture's projects and service and
  // must be destroyed before them.
  SavedMappingsModel model{*fixture.projects, *fixture.service};
};

TEST_F(SavedMappings, RowsAreSortedByContractIgnoringCaseThenByTargetName) {
  testing::CheckedModel checked(&model);
  // The contracts order as master, rooms, teachers; im1 and im4 share kreta_teachers/1, so the
  // target name decides between them.
  EXPECT_EQ(ids(model), (QStringList{u"im3"_s, u"im2"_s, u"im1"_s, u"im4"_s}));
  EXPECT_EQ(model.columnCount(), 6);
  // The table is flat: under a valid parent index there are no rows and no columns.
  EXPECT_EQ(model.rowCount(model.index(0, 0)), 0);
  EXPECT_EQ(model.columnCount(model.index(0, 0)), 0);
  QStringList headers;
  for (int column = 0; column < model.columnCount(); ++column) {
    headers.append(model.headerData(column, Qt::Horizontal).toString());
  }
  EXPECT_EQ(headers, (QStringList{u"Forrástípus"_s, u"Céltípus"_s, u"Cél"_s, u"Létrehozva"_s, u"Utoljára használva"_s,
                                  u"Állapot"_s}));
  EXPECT_FALSE(model.headerData(0, Qt::Vertical).isValid());
  EXPECT_FALSE(model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
}

TEST_F(SavedMappings, CellsShowContractTargetTimesAndState) {
  struct Case {
    int row;
    QStringList cells;
  };
  const Case cases[] = {
      {0, {u"KRETA_MASTER_CLASSES/1"_s, u"class"_s, u"9.A"_s, u"2025-09-01T08:00:00+00:00"_s,
           u"2025-09-02T08:00:00+00:00"_s, u"Inaktív"_s}},
      {1, {u"kreta_rooms/1"_s, u"room"_s, u"Hiányzó cél"_s, QString(), u"—"_s, u"Érvénytelen cél"_s}},
      {2, {u"kreta_teachers/1"_s, u"teacher"_s, u"Kiss Anna"_s, QString(), u"—"_s, u"Aktív"_s}},
  };
  const QString class_name = fixture.projects->project().classes.at(u"k1"_s).name;
  for (const Case& item : cases) {
    QStringList cells = item.cells;
    // The class name is taken from the fixture's project, so the 9.A in the table above is
    // replaced before comparing.
    if (item.row == 0) cells[2] = class_name;
    for (int column = 0; column < 6; ++column) {
      const QModelIndex index = model.index(item.row, column);
      EXPECT_EQ(index.data().toString(), cells[column]) << item.row << ":" << column;
      EXPECT_EQ(index.data(Qt::ToolTipRole).toString(), cells[column]);
      EXPECT_EQ(index.data(Qt::AccessibleTextRole).toString(), cells[column]);
      // The id is available from each column, so a selection in whichever cell leads to the same
      // mapping.
      EXPECT_EQ(index.data(Qt::UserRole).toString(), model.row_at(item.row)->mapping_id);
      EXPECT_FALSE(index.data(Qt::DecorationRole).isValid());
    }
  }
  // The ledger has four rows, so 4 is the first index past the end; both that and -1 give null.
  EXPECT_EQ(model.row_at(4), nullptr);
  EXPECT_EQ(model.row_at(-1), nullptr);
}

TEST_F(SavedMappings, FiltersCombineAndAnOmittedFilterIsKept) {
  struct Case {
    std::optional<QString> query, contract, target, status;
    QStringList expected;
  };
  const Case cases[] = {
      {u"KISS"_s, {}, {}, {}, {u"im1"_s}},
      {u"kreta"_s, {}, {}, {}, {}},  // the contract text is not searched
      {u""_s, u"kreta_teachers/1"_s, {}, {}, {u"im1"_s, u"im4"_s}},
      {{}, {}, {}, u"active"_s, {u"im1"_s, u"im4"_s}},  // the contract filter above is kept
      {{}, u""_s, {}, u"inactive"_s, {u"im3"_s, u"im2"_s}},
      {{}, {}, {}, u"invalid"_s, {u"im2"_s}},
      {{}, {}, u"class"_s, u"all"_s, {u"im3"_s}},
      {u"cél"_s, {}, u""_s, {}, {u"im2"_s}},  // a missing target is searched by its shown name
  };
  // The cases share one model and build on each other, so their order matters. A missing value
  // keeps the earlier filter, an empty text clears it, and the status is cleared by all. For
  // example, the fourth case still has the teacher contract from the third, and the fifth clears
  // it.
  for (const Case& item : cases) {
    model.set_filters(item.query, item.contract, item.target, item.status);
    EXPECT_EQ(ids(model), item.expected);
  }
}

TEST_F(SavedMappings, ActiveEntryWithoutItsTargetIsBothActiveAndInvalid) {
  // This writes to the project directly, past the service, so the model knows nothing of it until
  // refresh().
  testing::live_project(*fixture.projects).import_mappings.mutable_at(u"im1"_s).target_entity_id = u"gone"_s;
  model.refresh();
  const SavedMappingRow* row = model.row_at(2);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->mapping_id, u"im1"_s);
  EXPECT_FALSE(row->target_valid);
  EXPECT_EQ(row->target_name, u"Hiányzó cél"_s);
  EXPECT_EQ(model.index(2, 5).data().toString(), u"Érvénytelen cél"_s);
  // The status filter tests activity and validity separately, while the state column shows the
  // invalid target first. That is why im1 passes both filters here.
  model.set_filters({}, {}, {}, u"active"_s);
  EXPECT_EQ(ids(model), (QStringList{u"im1"_s, u"im4"_s}));
  model.set_filters({}, {}, {}, u"invalid"_s);
  EXPECT_EQ(ids(model), (QStringList{u"im2"_s, u"im1"_s}));
}

TEST_F(SavedMappings, ContractChoicesAreTheDistinctContractsOfTheWholeLedger) {
  // The query leaves no rows, yet the choices stay complete, so a filter cannot remove the entries
  // needed to pick another contract.
  model.set_filters(u"nincs ilyen"_s);
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_EQ(model.contract_choices(), (QStringList{u"KRETA_MASTER_CLASSES/1"_s, u"kreta_rooms/1"_s, u"kreta_teachers/1"_s}));
}

TEST_F(SavedMappings, RefreshFollowsChangesMadeThroughTheService) {
  ASSERT_TRUE(fixture.service->deactivate_mapping(u"im1"_s));
  model.refresh();
  EXPECT_EQ(model.index(2, 5).data().toString(), u"Inaktív"_s);
  // Row 2 becomes row 1 after this, since im3 was the first row; im1 stays listed although it is
  // inactive.
  ASSERT_TRUE(fixture.service->delete_mapping(u"im3"_s));
  model.refresh();
  EXPECT_EQ(ids(model), (QStringList{u"im2"_s, u"im1"_s, u"im4"_s}));
}

}  // namespace
}  // namespace zorvek
