// Delete, then Enter, as a planner types them on an opened list: the confirmation that the
// page opens takes the Enter on the widget that holds the focus, and that keeps the entity.
#include "application/editing/master_data_service.h"
#include "tests/editing_session/session_fixture.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/data/classes_page.h"
#include "ui/data/editor_frame.h"
#include "ui/data/master_data_table.h"
#include "ui/data/subjects_page.h"
#include "ui/data/teachers_dialog.h"

#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace zorvek::testing {
namespace {

// K2, the "Zene" subject and T2 are referenced by nothing, so a confirmed delete would remove
// them for good.
struct UnreferencedSchool : SessionSchool {
  UnreferencedSchool() {
    school.add_class("k2");
    school.add_card("c1", {.teacher = "t1"});
    put(school.project.subjects, NamedEntity{.id = "free", .name = "Zene", .code = "ZEN"});
    open();
  }
  MasterDataService& data() { return session->commands().master_data_service(); }
};

struct Answer {
  QString dialog_class;
  QString focused_text;
};

// Arms the Enter for the confirmation that the next action opens: it goes to the widget that
// has the keyboard focus, as the keyboard would send it.
void press_enter_on_the_opened_confirmation(Answer& answer) {
  QTimer::singleShot(0, [&answer] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr) << "the delete asks first";
    answer.dialog_class = dialog->metaObject()->className();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    ASSERT_TRUE(dialog->isAncestorOf(focused));
    if (auto* button = qobject_cast<QPushButton*>(focused)) answer.focused_text = button->text();
    QTest::keyClick(focused, Qt::Key_Return);
    // Should the Enter not close it, the test must still end.
    if (dialog->isVisible()) qobject_cast<QDialog*>(dialog)->reject();
  });
}

// Opens the list page, selects the row of `id`, presses Delete and then Enter on the
// confirmation; whether the project still holds the entity among `entities` afterwards.
template <typename Page, typename Entities>
bool kept_after_delete_then_enter(UnreferencedSchool& school, bool (Page::*select)(const QString&), const QString& id,
                                  Entities ProjectAggregate::*entities) {
  Page page(&school.data(), school.session.get(), true);
  page.show();
  if (!(page.*select)(id)) return false;
  Answer answer;
  press_enter_on_the_opened_confirmation(answer);
  QTest::keyClick(page.table, Qt::Key_Delete);
  EXPECT_EQ(answer.dialog_class, "zorvek::SafeDeleteDialog");
  EXPECT_EQ(answer.focused_text, "Mégse");
  return (school.service->project().*entities).contains(id);
}

TEST(DeleteThenEnter, KeepsTheEntityOnEveryList) {
  install_application_theme();
  struct Case {
    const char* name;
    std::function<bool(UnreferencedSchool&)> run;
  };
  const std::vector<Case> cases = {
      {"classes",
       [](UnreferencedSchool& school) {
         return kept_after_delete_then_enter(school, &ClassesPage::select_class, "k2", &ProjectAggregate::classes);
       }},
      {"subjects",
       [](UnreferencedSchool& school) {
         return kept_after_delete_then_enter(school, &SubjectsPage::select_subject, "free", &ProjectAggregate::subjects);
       }},
      {"teachers dialog",
       [](UnreferencedSchool& school) {
         TeachersDialog dialog(nullptr, school.data());
         dialog.show();
         const auto rows = dialog.table->findItems("T2", Qt::MatchStartsWith);
         if (rows.isEmpty()) return false;
         dialog.table->setCurrentCell(rows.front()->row(), 0);
         Answer answer;
         press_enter_on_the_opened_confirmation(answer);
         QTest::mouseClick(dialog.delete_button, Qt::LeftButton);
         EXPECT_EQ(answer.focused_text, "Mégse");
         return school.service->project().teachers.contains("t2");
       }},
  };
  for (const Case& test_case : cases) {
    UnreferencedSchool school;
    EXPECT_TRUE(test_case.run(school)) << test_case.name << ": Delete then Enter deleted for good";
  }
}

}  // namespace
}  // namespace zorvek::testing
