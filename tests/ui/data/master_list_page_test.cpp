// The row menu of every master-data list: edit and copy, the list's own actions, the status
// change and the safe delete, in this order, and the chosen entry runs its own action.
#include "application/editing/master_data_service.h"
#include "tests/editing_session/session_fixture.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/data/classes_page.h"
#include "ui/data/groups_page.h"
#include "ui/data/master_data_table.h"
#include "ui/data/rooms_page.h"
#include "ui/data/subjects_page.h"
#include "ui/data/teachers_page.h"
#include "ui_system/components/row_overflow_menu.h"

#include <QAction>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace zorvek::testing {
namespace {

// Each case names a record, builds its page over a fresh ListSchool and lists the entries that
// only that page adds. menu_of selects the record, raises the table's row request and copies what
// the page put into its menu, and the test compares that copy with the expected entries one by
// one. It then triggers the status entry, reads the flag back from the project, and opens the menu
// again for the changed wording. The pages receive raw pointers into the session, so the school is
// created before its page and destroyed after it.
struct ListSchool : SessionSchool {
  ListSchool() {
    school.add_class("k9");
    school.add_group("g1", "1. csoport");
    open();
  }
  MasterDataService& data() { return session->commands().master_data_service(); }
};

// A plain copy of one action, so expected and real entries compare alike and the copies stay
// readable after the page refills its menu.
struct MenuEntry {
  QString key;
  QString text;
  // True by default, so the expected lists spell out only a disabled entry.
  bool enabled = true;
};

std::vector<MenuEntry> menu_of(MasterListPage& page, const QString& id) {
  // EXPECT and not ASSERT: a failed ASSERT returns without a value, which a function with a result
  // does not allow.
  EXPECT_TRUE(page.select_record(id));
  // Raised by hand in place of a click, with the current index that select_record has just set.
  // The slots run before emit returns, so the menu can be read right below.
  emit page.table->rowActionRequested(page.table->currentIndex(), QPoint(10, 10));
  std::vector<MenuEntry> entries;
  for (QAction* action : page.row_menu->actions()) {
    // Separators are left out, so the test fixes the order of the entries but not how they are
    // grouped.
    if (!action->isSeparator()) entries.push_back({action->data().toString(), action->text(), action->isEnabled()});
  }
  return entries;
}

TEST(MasterListPages, EveryRowMenuOffersItsActionsInOrderAndRunsTheChosenOne) {
  install_application_theme();
  struct Case {
    const char* name;
    QString id;
    // A factory and not a finished page, because the school it works on is created later, inside
    // the loop.
    std::function<std::unique_ptr<MasterListPage>(ListSchool&)> make;
    std::vector<MenuEntry> own;
    std::function<bool(const ProjectAggregate&)> active;
  };
  const std::vector<Case> cases = {
      {"teachers", "t2",
       [](ListSchool& school) { return std::make_unique<TeachersPage>(&school.data(), school.session.get(), false); },
       {{"availability", "Elérhetőség és terhelés"}},
       [](const ProjectAggregate& project) { return project.teachers.at("t2").active; }},
      {"subjects", "art",
       [](ListSchool& school) { return std::make_unique<SubjectsPage>(&school.data(), school.session.get(), false); },
       {{"constraints", "Órarendi korlátok"}},
       [](const ProjectAggregate& project) { return project.subjects.at("art").active; }},
      {"classes", "k9",
       [](ListSchool& school) { return std::make_unique<ClassesPage>(&school.data(), school.session.get(), false); },
       {{"manage", "Kapcsolódó csoportok"}, {"constraints", "Órarendi korlátok"}},
       [](const ProjectAggregate& project) { return project.classes.at("k9").active; }},
      {"groups", "g1",
       [](ListSchool& school) { return std::make_unique<GroupsPage>(&school.data(), school.session.get(), false); },
       // A group that no card teaches has no cards to show.
       {{"manage", "Kapcsolódó órakártyák", false}, {"parallel", "Órarendi beállítások"}},
       [](const ProjectAggregate& project) { return project.groups.at("g1").active; }},
      {"rooms", "r2",
       [](ListSchool& school) { return std::make_unique<RoomsPage>(&school.data(), school.session.get(), false); },
       {{"availability", "Elérhetőség"}},
       [](const ProjectAggregate& project) { return project.rooms.at("r2").active; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new school for each case, so a record deactivated in one case cannot affect the next.
    ListSchool school;
    const std::unique_ptr<MasterListPage> page = c.make(school);
    std::vector<MenuEntry> expected{{"edit", "Szerkesztés"}, {"copy", "Másolat készítése"}};
    // For classes this gives edit, copy, manage, constraints, active, delete: six entries, with
    // the page's own two in the middle.
    expected.insert(expected.end(), c.own.begin(), c.own.end());
    expected.push_back({"active", "Inaktiválás"});
    expected.push_back({"delete", "Biztonságos törlés"});
    const std::vector<MenuEntry> entries = menu_of(*page, c.id);
    // The loop below indexes both lists with one counter, so a difference in length has to stop
    // the test here.
    ASSERT_EQ(entries.size(), expected.size());
    for (std::size_t index = 0; index < expected.size(); ++index) {
      EXPECT_EQ(entries[index].key, expected[index].key);
      EXPECT_EQ(entries[index].text, expected[index].text);
      EXPECT_EQ(entries[index].enabled, expected[index].enabled) << entries[index].key.toStdString();
    }

    for (QAction* action : page->row_menu->actions()) {
      if (action->data() == "active") action->trigger();
    }
    // Triggering an action from code does not close its menu, so it is closed by hand before
    // menu_of asks for it again.
    page->row_menu->close();
    EXPECT_FALSE(c.active(school.service->project())) << "the status entry deactivates the chosen record";
    // Selecting the record a second time also shows that the list still holds it once it is
    // inactive.
    const std::vector<MenuEntry> after = menu_of(*page, c.id);
    ASSERT_EQ(after.size(), expected.size());
    // The status entry stands just before delete: with six entries it is index 4.
    EXPECT_EQ(after[after.size() - 2].text, "Újraaktiválás");
    page->row_menu->close();
  }
}

}  // namespace
}  // namespace zorvek::testing
