// Workbooks written here go through the wizard, with the program's review pages, into a
// demonstration school; the school changes by exactly what was committed.
#include "importing/import_contracts.h"
#include "tests/support/built_demo_school.h"
#include "tests/ui/import/import_wizard_test_support.h"
#include "ui/import/import_wizard_confirmation_page.h"
#include "ui/import/master_data_review_page.h"
#include "ui/import/teaching_assignment_step_actions.h"
#include "ui_system/components/text_fields.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/wizard_bars.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

// The project without every entry that `before` did not have, and with the bookkeeping that
// any commit renews (change time, the import secret) taken from `before`.
ProjectAggregate without_new_entries(ProjectAggregate after, const ProjectAggregate& before) {
  // The keys are collected first and erased afterwards, because erasing from the map during the
  // loop over it could invalidate the iteration. An old entry whose value changed keeps its key
  // and stays in, so the later comparison still finds the change.
  auto keep_old = [](auto& map, const auto& old_map) {
    QStringList added;
    for (const auto& [key, value] : map) {
      if (!old_map.contains(key)) added.append(key);
    }
    for (const QString& key : added) map.erase(key);
  };
  keep_old(after.teachers, before.teachers);
  keep_old(after.subjects, before.subjects);
  keep_old(after.classes, before.classes);
  keep_old(after.groups, before.groups);
  keep_old(after.class_branch_assignments, before.class_branch_assignments);
  keep_old(after.lesson_cards, before.lesson_cards);
  keep_old(after.import_mappings, before.import_mappings);
  // `after` was taken by value, so these assignments alter only the copy and the service's project
  // stays as it is.
  after.metadata.updated_at = before.metadata.updated_at;
  after.import_mapping_state = before.import_mapping_state;
  return after;
}

TEST(ImportWizardEndToEnd, TeachersAndTeachingAssignmentsReachADemonstrationSchoolAndNothingElseChanges) {
  testing::BuiltDemoSchool demo(QStringLiteral("zorvek_demo_1_altalanos_iskola.zorvek"));
  ASSERT_TRUE(demo.service) << "the demonstration projects were not built";
  ProjectService& projects = *demo.service;
  // This must be a copy: both commits below change the service's project, and a reference would
  // compare the result with itself.
  const ProjectAggregate before = projects.project();
  QTemporaryDir files;

  const QString teachers = files.filePath(QStringLiteral("tanarok.xlsx"));
  // The first row holds the headings, so the workbook carries two teachers, which is the number
  // the summary must report as created.
  testing::write_teachers_workbook(teachers, {{QStringLiteral("Tanár neve"), QStringLiteral("Oktatási azonosító")},
                                              {QStringLiteral("Próba Teodóra"), QStringLiteral("7100000001")},
                                              {QStringLiteral("Minta Márton"), QStringLiteral("7100000002")}});
  ImportWizardDialog master(projects, teachers, std::nullopt, ImportReviewSession::from_file(teachers, projects.project()),
                            nullptr, false);
  master.show();
  master.activateWindow();
  // Key events for a shortcut need an active window with focus, so the test waits for activation
  // before it sends Ctrl+F.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&master));
  QTest::keyClick(&master, Qt::Key_F, Qt::ControlModifier);
  auto* review = qobject_cast<MasterDataReviewPage*>(master.second_page.widget);
  ASSERT_NE(review, nullptr) << "the program's review page is hosted";
  QWidget* search = review->mapping_search;
  // The search field may hand the focus to a child widget, so either the field itself or something
  // inside it is accepted.
  EXPECT_TRUE(QApplication::focusWidget() == search || search->isAncestorOf(QApplication::focusWidget()))
      << "Ctrl+F goes to the review page's search";
  master.footer->next_button->click();
  ASSERT_EQ(master.current_step(), 2);
  master.footer->create_button->click();
  ASSERT_TRUE(master.transaction().completed());
  EXPECT_EQ(master.transaction().master_summary()->created, 2);
  EXPECT_EQ(projects.project().teachers.size(), before.teachers.size() + 2);

  const QString matrix = files.filePath(QStringLiteral("ttf.xlsx"));
  testing::write_assignment_matrix(matrix, {1, 2});
  // This session is read after the first commit, so it is built on a project that already has the
  // two new teachers.
  auto session = TeachingAssignmentReviewSession::from_file(matrix, projects.project());
  // The scope has to be checked before the session is moved into the wizard on the next line.
  // Having one is also what lets the continue button be enabled at once.
  ASSERT_TRUE(session.scope().has_value()) << "the demonstration school has one scope";
  ImportWizardDialog ttf(projects, matrix, std::nullopt, std::move(session), nullptr, false, false, true);
  ttf.resize(1300, 800);
  ttf.show();
  ASSERT_TRUE(ttf.ttf_actions->continue_scope->isEnabled());
  ttf.ttf_actions->continue_scope->click();
  // Confirming the scope leads to step 3, where the confirmation page's button commits the import.
  ASSERT_EQ(ttf.current_step(), 3);
  ttf.confirmation->import_button->click();
  ASSERT_TRUE(ttf.transaction().completed());
  EXPECT_EQ(ttf.transaction().teaching_assignment_summary()->cards_created, 6);

  const ProjectAggregate& after = projects.project();
  // The count is compared with the school before both imports, so it also shows that the teacher
  // import created no lesson cards.
  EXPECT_EQ(after.lesson_cards.size(), before.lesson_cards.size() + 6);
  EXPECT_EQ(after.placements, before.placements) << "an import never places or moves a card";
  EXPECT_NO_THROW(after.validate());
  // New entries are taken out first, so both checks speak about what the school already had: a
  // changed old teacher, class or card would make them fail. The comparison of whole projects
  // follows because equal revisions alone would not show that each compared field is equal.
  EXPECT_EQ(project_revision(without_new_entries(after, before)), project_revision(before));
  EXPECT_EQ(without_new_entries(after, before), before);
}

}  // namespace
}  // namespace zorvek
