// The classes list model: load texts, group counts and the proxy's filters.
#include "editing_session/editing_session.h"
#include "tests/editing_session/session_fixture.h"
#include "ui/data/classes_model.h"
#include "ui/data/weekly_load_texts.h"

#include <gtest/gtest.h>

namespace zorvek::testing {
namespace {

// Loads are counted in half lessons: 25 halves show as 12,5 with a decimal comma and 60 as 30
// without a fraction. A missing load and a total of zero look the same, while cards that are
// merely unplaced still show 0 of their total.
TEST(ClassesModel, LoadTextsFromHalfUnits) {
  struct Case {
    std::optional<TeacherLoad> load;
    QString text;
    QString tooltip;
  };
  const Case cases[] = {
      {std::nullopt, "—", "Nincs órakártyája."},
      {TeacherLoad{.placed_half_units = 0, .total_half_units = 0}, "—", "Nincs órakártyája."},
      {TeacherLoad{.placed_half_units = 0, .total_half_units = 8}, "0 / 4",
       "0 óra elhelyezve a heti 4 órából. A párhuzamosan összekapcsolt csoportórák egy órának számítanak."},
      {TeacherLoad{.placed_half_units = 25, .total_half_units = 60}, "12,5 / 30",
       "12,5 óra elhelyezve a heti 30 órából. A párhuzamosan összekapcsolt csoportórák egy órának számítanak."},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(weekly_load_text(test.load), test.text);
    EXPECT_EQ(ClassesModel::load_tooltip(test.load), test.tooltip);
  }
}

// G1 joins both classes and G2 only K1, so the expected group counts differ, 2 and 1, and a
// mixed-up row would show. The session is opened last, over the finished data.
struct ClassesSchool : SessionSchool {
  ClassesSchool() {
    school.add_class("k2");
    school.add_group("g1", "G1", {"k1", "k2"});
    school.add_group("g2", "G2", {"k1"});
    school.add_card("c1", {});
    open();
  }
};

TEST(ClassesModel, CountsGroupsAndFiltersByEveryNamedField) {
  ClassesSchool school;
  ClassesModel model(school.session->commands().master_data_service());
  model.refresh();
  ASSERT_EQ(model.rowCount(), 2);
  EXPECT_EQ(model.index(0, 0).data().toString(), "K1");
  // Column 6 is the number of groups; a group of two classes counts in the row of each.
  EXPECT_EQ(model.index(0, 6).data().toString(), "2");
  EXPECT_EQ(model.index(1, 6).data().toString(), "1");
  // The one card belongs to K1 and is not placed, so K1 shows 0 of 1 lesson and K2, without cards,
  // a dash.
  EXPECT_EQ(model.index(0, ClassesModel::LOAD_COLUMN).data().toString(), "0 / 1");
  EXPECT_EQ(model.index(1, ClassesModel::LOAD_COLUMN).data().toString(), "—");
  EXPECT_EQ(model.index(0, ClassesModel::ACTION_COLUMN).data(Qt::AccessibleTextRole).toString(), "K1 sor műveletei");
  ClassesProxy proxy;
  proxy.setSourceModel(&model);
  struct Case {
    QString query;
    QString branch;
    QString status;
    int visible;
  };
  // The query is matched without its surrounding spaces, and empty query and branch texts filter
  // nothing. An unknown branch hides every row.
  for (const Case& test : {Case{"", "", "all", 2}, Case{"k2", "", "all", 1}, Case{"", "b", "all", 2},
                           Case{"", "missing", "all", 0}, Case{"", "", "inactive", 0}, Case{"  K1 ", "", "active", 1}}) {
    // Each call replaces all the filters, so no case depends on the one before it.
    proxy.set_filters(test.query, test.branch, QString(), test.status);
    EXPECT_EQ(proxy.rowCount(), test.visible) << test.query.toStdString() << test.branch.toStdString();
  }
}

}  // namespace
}  // namespace zorvek::testing
