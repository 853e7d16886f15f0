// The review dialog of a weekly timetable: group links, exclusions and their undo, added
// classes, the split of a group whose rows prove it several, readiness and the size it opens at.
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/import/kreta_timetable_class_selector.h"
#include "ui_system/dialog_fit_geometry.h"
#include "ui/import/kreta_timetable_import_dialog.h"
#include "ui/import/kreta_timetable_lessons_model.h"
#include "ui/import/kreta_timetable_lessons_preview.h"
#include "ui/import/kreta_timetable_split_dialog.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/text_fields.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace zorvek::testing {
namespace {

// Feeds small hand-made previews to a KretaTimetableImportDialog and works it as a planner would.
// Choosing a table row loads that group into the class selector; a tick there changes
// group_classes(), the row's cells, the readiness text and the import button together, and the
// tests check that these agree. Excluding, undoing and splitting change the lessons and the table
// rows, so the helpers look a group up by its name each time instead of keeping a row number.
// Tests that depend on focus, keys or isVisible() show the dialog first; the others use it
// unshown.
const QString YEAR = QStringLiteral("2026/2027");

// Lesson number and teacher are derived from the row number: row 6 gives lesson 6 and "Tanár 0",
// and row 4 gives lesson 4 and "Tanár 1". Three consecutive rows therefore have three teachers,
// which is where the teacher counts in the summaries come from.
KretaTimetableLesson lesson(qint64 row, const QString& class_name, const QString& group = {},
                            const QString& week = QStringLiteral("every"), int weekday = 1) {
  return {.row_number = row,
          .week_mode = week,
          .weekday = weekday,
          .lesson_number = static_cast<int>(row % 7),
          .class_name = class_name,
          .group_name = group,
          .subject_name = QStringLiteral("Matematika"),
          .teacher_name = QStringLiteral("Tanár %1").arg(row % 3),
          .room_name = QStringLiteral("12")};
}

// Groups "9.a-9.b német" and "Angol 2" without classes, "10.A fizika" named with 10.A in the
// file, one class lesson and one lesson a group otherwise.
KretaTimetablePreview school_preview() {
  // The order of the lessons matters, since tests erase them by position and read the lessons
  // model by index. 9.B is in the class list without a lesson of its own, so it can be chosen for
  // a group all the same.
  return {.source_name = QStringLiteral("OrarendExport.xlsx"),
          .lessons = {lesson(2, QStringLiteral("9.A")), lesson(3, {}, QStringLiteral("9.a-9.b német")),
                      lesson(4, {}, QStringLiteral("9.a-9.b német"), QStringLiteral("A"), 2),
                      lesson(5, {}, QStringLiteral("Angol 2")),
                      lesson(6, QStringLiteral("10.A"), QStringLiteral("10.A fizika"))},
          .class_names = {QStringLiteral("10.A"), QStringLiteral("9.A"), QStringLiteral("9.B")},
          .group_class_names = {{QStringLiteral("10.A fizika"), {QStringLiteral("10.A")}}},
          .unresolved_groups = {QStringLiteral("9.a-9.b német"), QStringLiteral("Angol 2")}};
}

// Only groups, A and B, both unlinked.
KretaTimetablePreview two_groups_preview() {
  // The groups differ in size, one lesson against two, so a count tells which was left out. There
  // is no class lesson, so excluding both groups leaves nothing to import.
  return {.source_name = QStringLiteral("csoportok.xlsx"),
          .lessons = {lesson(2, {}, QStringLiteral("A")), lesson(3, {}, QStringLiteral("B")),
                      lesson(4, {}, QStringLiteral("B"))},
          .class_names = {QStringLiteral("9.A")},
          .group_class_names = {},
          .unresolved_groups = {QStringLiteral("A"), QStringLiteral("B")}};
}

// Lists the rows in table order, including those that the search hides.
QStringList table_groups(const KretaTimetableImportDialog& dialog) {
  QStringList groups;
  for (int row = 0; row < dialog.group_table->rowCount(); ++row) {
    groups.append(dialog.group_table->item(row, KretaTimetableImportDialog::GROUP_COLUMN)->text());
  }
  return groups;
}

QString cell(const KretaTimetableImportDialog& dialog, const QString& group, int column) {
  for (int row = 0; row < dialog.group_table->rowCount(); ++row) {
    if (dialog.group_table->item(row, 0)->text() == group) return dialog.group_table->item(row, column)->text();
  }
  // A text that no cell shows, so that a group without a row is not mistaken for an empty cell.
  return QStringLiteral("(no row)");
}

// Gives null for a group that has no row, and the callers use the result unchecked. The button
// belongs to its table row, so it is fetched anew for each click instead of being kept across one.
QToolButton* exclude_button(const KretaTimetableImportDialog& dialog, const QString& group) {
  for (int row = 0; row < dialog.group_table->rowCount(); ++row) {
    if (dialog.group_table->item(row, 0)->text() == group) {
      return qobject_cast<QToolButton*>(dialog.group_table->cellWidget(row, KretaTimetableImportDialog::EXCLUDE_COLUMN));
    }
  }
  return nullptr;
}

void choose_group(KretaTimetableImportDialog& dialog, const QString& group) {
  for (int row = 0; row < dialog.group_table->rowCount(); ++row) {
    // Making the cell current is what loads the group into the class selector, as a click on the
    // row would.
    if (dialog.group_table->item(row, 0)->text() == group) dialog.group_table->setCurrentCell(row, 0);
  }
  // Stops here when the group has no row; without this, the steps that follow in this helper's
  // callers would quietly work on the wrong group.
  ASSERT_EQ(dialog.current_group(), group);
}

QStringList classes_of(const KretaTimetableImportDialog& dialog, const QString& group) {
  // The result is compared with the end() of a second call, so both calls have to refer to the
  // same map.
  const auto found = dialog.group_classes().find(group);
  // Tells a group without an entry, "(absent)", from one whose entry is an empty list. The tests
  // of unlinking and of undoing rely on that difference.
  return found == dialog.group_classes().end() ? QStringList{QStringLiteral("(absent)")} : found->second;
}

TEST(TimetableImportDialog, AFileThatLinksEveryGroupIsReadyOnceTheInstitutionIsNamed) {
  KretaTimetablePreview preview = school_preview();
  // Removes positions 1 to 3, Excel rows 3, 4 and 5, which are the lessons of the two unlinked
  // groups. The class lesson of 9.A and "10.A fizika" remain.
  preview.lessons.erase(preview.lessons.begin() + 1, preview.lessons.begin() + 4);
  // Has to agree with the lessons, as those two groups no longer occur in them.
  preview.unresolved_groups.clear();
  KretaTimetableImportDialog dialog(preview, YEAR);
  EXPECT_EQ(table_groups(dialog), QStringList{QStringLiteral("10.A fizika")});
  EXPECT_EQ(cell(dialog, QStringLiteral("10.A fizika"), KretaTimetableImportDialog::CLASSES_COLUMN), "10.A");
  // The project name is filled in from the school year, so the institution is the one thing still
  // asked for.
  EXPECT_EQ(dialog.project_name_field->text(), "2026/2027 KRÉTA-órarend");
  EXPECT_EQ(dialog.school_year_label->text(), YEAR);
  EXPECT_EQ(dialog.readiness->text(), "A létrehozáshoz add meg az intézmény nevét.");
  EXPECT_FALSE(dialog.import_button->isEnabled());
  dialog.institution_field->setText(QStringLiteral("  Próba Gimnázium "));
  EXPECT_EQ(dialog.readiness->text(), "Minden szükséges adat megvan. Létrehozhatod a projektet.");
  EXPECT_TRUE(dialog.import_button->isEnabled());
  // The button's tooltip repeats the readiness text, so the two must change together.
  EXPECT_EQ(dialog.import_button->toolTip(), dialog.readiness->text());
  // A name of blanks counts as no name, and this takes readiness back after it was reached.
  dialog.project_name_field->setText(QStringLiteral("   "));
  EXPECT_EQ(dialog.readiness->text(), "A létrehozáshoz add meg a projekt nevét.");
  EXPECT_FALSE(dialog.import_button->isEnabled());
}

TEST(TimetableImportDialog, AFileWithoutGroupsDisablesTheSelectorAndNeedsOnlyTheNames) {
  KretaTimetablePreview preview = school_preview();
  // A single class lesson, with both group fields emptied below to match.
  preview.lessons = {lesson(2, QStringLiteral("9.A"))};
  preview.group_class_names.clear();
  preview.unresolved_groups.clear();
  KretaTimetableImportDialog dialog(preview, YEAR);
  EXPECT_EQ(dialog.group_table->rowCount(), 0);
  EXPECT_FALSE(dialog.class_selector->isEnabled());
  dialog.institution_field->setText(QStringLiteral("Próba Gimnázium"));
  // The project name is prefilled and no group waits for classes, so the institution alone
  // completes the form.
  EXPECT_TRUE(dialog.import_button->isEnabled());
}

TEST(TimetableImportDialog, GroupsWithoutClassesKeepCreationOffUntilEachIsLinked) {
  KretaTimetableImportDialog dialog(school_preview(), YEAR);
  EXPECT_EQ(table_groups(dialog), (QStringList{QStringLiteral("10.A fizika"), QStringLiteral("9.a-9.b német"),
                                               QStringLiteral("Angol 2")}));
  // A group without classes shows a request in this column, not an empty cell.
  EXPECT_EQ(cell(dialog, QStringLiteral("Angol 2"), KretaTimetableImportDialog::CLASSES_COLUMN), "Kiválasztás szükséges");
  EXPECT_EQ(cell(dialog, QStringLiteral("9.a-9.b német"), KretaTimetableImportDialog::SUGGESTION_COLUMN), "9.A, 9.B");
  // Everything still needed is joined into one sentence. The 2 counts groups, not lessons:
  // "9.a-9.b német" has two lessons and counts once.
  EXPECT_EQ(dialog.readiness->text(), "A létrehozáshoz add meg az intézmény nevét; rendelj osztályt még 2 csoporthoz.");
  dialog.institution_field->setText(QStringLiteral("Próba Gimnázium"));

  choose_group(dialog, QStringLiteral("Angol 2"));
  // Goes through the selector rather than the dialog, so it also checks that the selection signal
  // reaches the link, the cell and the readiness text.
  dialog.class_selector->set_selected_ids({QStringLiteral("9.B")});
  EXPECT_EQ(classes_of(dialog, QStringLiteral("Angol 2")), QStringList{QStringLiteral("9.B")});
  EXPECT_EQ(cell(dialog, QStringLiteral("Angol 2"), KretaTimetableImportDialog::CLASSES_COLUMN), "9.B");
  EXPECT_EQ(dialog.readiness->text(), "A létrehozáshoz rendelj osztályt még 1 csoporthoz.");
  EXPECT_FALSE(dialog.import_button->isEnabled());

  choose_group(dialog, QStringLiteral("9.a-9.b német"));
  EXPECT_EQ(dialog.class_selector->suggested_ids(), (QStringList{QStringLiteral("9.A"), QStringLiteral("9.B")}));
  // A suggestion is only offered: loading the group ticked nothing.
  EXPECT_TRUE(dialog.class_selector->selected_ids().isEmpty());
  dialog.class_selector->apply_suggested->click();
  // The institution was named earlier and this was the last group without classes, so creation is
  // allowed at once.
  EXPECT_TRUE(dialog.import_button->isEnabled());

  // Unlinking a group again takes readiness back.
  dialog.class_selector->clear();
  // The entry stays in the map with an empty list. For readiness that is the same as no entry: the
  // group needs classes again.
  EXPECT_EQ(classes_of(dialog, QStringLiteral("9.a-9.b német")), QStringList());
  EXPECT_FALSE(dialog.import_button->isEnabled());
}

TEST(TimetableImportDialog, AFileGivenClassCannotBeUntickedAndStaysFirst) {
  KretaTimetableImportDialog dialog(school_preview(), YEAR);
  choose_group(dialog, QStringLiteral("10.A fizika"));
  EXPECT_EQ(dialog.class_selector->selected_ids(), QStringList{QStringLiteral("10.A")});
  // The click takes the tick off, and the dialog has to put it back, because the file itself names
  // 10.A for this group.
  dialog.class_selector->row(QStringLiteral("10.A"))->checkbox->click();
  EXPECT_EQ(dialog.class_selector->selected_ids(), QStringList{QStringLiteral("10.A")});
  dialog.class_selector->row(QStringLiteral("9.A"))->checkbox->click();
  // The selector lists 10.A after 9.A; the saved list still starts with the file's class.
  EXPECT_EQ(classes_of(dialog, QStringLiteral("10.A fizika")), (QStringList{QStringLiteral("10.A"), QStringLiteral("9.A")}));
  EXPECT_EQ(cell(dialog, QStringLiteral("10.A fizika"), KretaTimetableImportDialog::CLASSES_COLUMN), "10.A, 9.A");
}

TEST(TimetableImportDialog, UndoingExclusionsRestoresTheLastExcludedGroupFirst) {
  KretaTimetableImportDialog dialog(two_groups_preview(), YEAR);
  choose_group(dialog, QStringLiteral("B"));
  // B is linked before it is excluded, so that the undo below has a link to bring back.
  dialog.class_selector->set_selected_ids({QStringLiteral("9.A")});
  EXPECT_TRUE(dialog.undo_exclusion_button->isHidden());
  // The tooltip gives the cost before the click: B has two lessons in the file.
  EXPECT_EQ(exclude_button(dialog, QStringLiteral("B"))->toolTip(),
            "Csoport kihagyása · 2 óra nem kerül importálásra. Visszavonható.");
  EXPECT_EQ(exclude_button(dialog, QStringLiteral("A"))->accessibleName(), "A kihagyása az importból");

  // A real click: the button that is clicked goes with the table rows it sits in.
  QTest::mouseClick(exclude_button(dialog, QStringLiteral("A")), Qt::LeftButton);
  // Lets queued events of the click run before the next button is looked up.
  QApplication::processEvents();
  exclude_button(dialog, QStringLiteral("B"))->click();
  // The order of exclusion is kept, and the undo works back from its end.
  EXPECT_EQ(dialog.excluded_groups(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
  EXPECT_EQ(dialog.group_table->rowCount(), 0);
  EXPECT_TRUE(dialog.preview().lessons.empty());
  EXPECT_FALSE(dialog.class_selector->isEnabled());
  EXPECT_EQ(dialog.class_selector->group_title->text(), "Nincs importálandó csoport");
  // The link of B leaves the map with the group, so an excluded group cannot count as linked or as
  // waiting.
  EXPECT_TRUE(dialog.group_classes().empty());
  dialog.institution_field->setText(QStringLiteral("Próba Gimnázium"));
  // With no lesson left, the text asks for an undo and says nothing of classes, since there is no
  // group to link.
  EXPECT_EQ(dialog.readiness->text(), "A létrehozáshoz vonj vissza egy kihagyást, mert nem maradt importálható óra.");
  EXPECT_FALSE(dialog.import_button->isEnabled());
  EXPECT_FALSE(dialog.undo_exclusion_button->isHidden());
  // The excluded counts add up over both groups, 1 + 2 lessons. The class count stays 1, because
  // excluding groups does not shorten the class list.
  EXPECT_EQ(dialog.summary->text(), "csoportok.xlsx · 0 óra · 0 tanár · 1 osztály · 0 csoport · Kihagyva: 2 csoport, 3 óra");

  dialog.undo_exclusion_button->click();
  EXPECT_EQ(table_groups(dialog), QStringList{QStringLiteral("B")});
  EXPECT_EQ(dialog.current_group(), QStringLiteral("B"));
  // The link returns with the group, although the map was empty in between.
  EXPECT_EQ(classes_of(dialog, QStringLiteral("B")), QStringList{QStringLiteral("9.A")});
  EXPECT_EQ(dialog.class_selector->selected_ids(), QStringList{QStringLiteral("9.A")});
  EXPECT_EQ(dialog.preview().lessons.size(), 2U);
  EXPECT_EQ(dialog.lessons_preview->lessons_model->rowCount(), 2);
  // B is linked and A is still out, so nothing else is needed.
  EXPECT_TRUE(dialog.import_button->isEnabled());

  dialog.undo_exclusion_button->click();
  EXPECT_EQ(table_groups(dialog), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
  EXPECT_EQ(dialog.current_group(), QStringLiteral("A"));
  // A had no classes: it comes back without any, not with an empty entry.
  EXPECT_EQ(classes_of(dialog, QStringLiteral("A")), QStringList{QStringLiteral("(absent)")});
  // The lessons are back in file order, A's row 2 before B's rows 3 and 4, although B was restored
  // first.
  EXPECT_EQ(dialog.preview().lessons, two_groups_preview().lessons);
  EXPECT_TRUE(dialog.undo_exclusion_button->isHidden());
  EXPECT_FALSE(dialog.import_button->isEnabled());
  // With nothing left to undo, a further call must change nothing.
  dialog.undo_exclusion();
  EXPECT_EQ(dialog.preview().lessons, two_groups_preview().lessons);
}

TEST(TimetableImportDialog, ExcludingAGroupDropsOnlyItsLessonsAndKeepsAddedClasses) {
  KretaTimetableImportDialog dialog(school_preview(), YEAR);
  // Added before the exclusion, to show that the preview made by excluding a group keeps classes
  // that did not come from the file.
  dialog.add_class_named(QStringLiteral("11.C"));
  exclude_button(dialog, QStringLiteral("10.A fizika"))->click();
  EXPECT_EQ(dialog.preview().lessons.size(), 4U);
  // The file's own link for the group goes with its lessons.
  EXPECT_TRUE(dialog.preview().group_class_names.empty());
  EXPECT_TRUE(dialog.preview().class_names.contains(QStringLiteral("11.C")));
  // Excel rows 2 to 5 remain, with teachers 2, 0, 1 and 2, so three different ones. Three classes
  // of the file and the added 11.C make four.
  EXPECT_EQ(dialog.summary->text(),
            "OrarendExport.xlsx · 4 óra · 3 tanár · 4 osztály · 2 csoport · Kihagyva: 1 csoport, 1 óra");
  EXPECT_EQ(dialog.lessons_preview->lessons_model->rowCount(), 4);
  // A repeated exclusion of a group that is gone changes nothing.
  dialog.exclude_group(QStringLiteral("10.A fizika"));
  EXPECT_EQ(dialog.excluded_groups(), QStringList{QStringLiteral("10.A fizika")});
}

TEST(TimetableImportDialog, VisibleSuggestionsFillOnlyShownGroupsThatHaveNoClasses) {
  KretaTimetablePreview preview = school_preview();
  // Two more groups whose names hold a class, one that the search below will show and one that it
  // will hide.
  preview.lessons.push_back(lesson(7, {}, QStringLiteral("9.B angol")));
  preview.lessons.push_back(lesson(8, {}, QStringLiteral("9.A latin")));
  preview.unresolved_groups = {QStringLiteral("9.A latin"), QStringLiteral("9.a-9.b német"), QStringLiteral("9.B angol"),
                               QStringLiteral("Angol 2")};
  KretaTimetableImportDialog dialog(preview, YEAR);
  choose_group(dialog, QStringLiteral("9.A latin"));
  // Deliberately not the 9.A that the name suggests, so that an overwritten choice would be
  // noticed.
  dialog.class_selector->set_selected_ids({QStringLiteral("10.A")});
  // Rows: 10.A fizika, 9.A latin, 9.a-9.b német, 9.B angol, Angol 2; the search shows the
  // second and the third.
  dialog.group_search->setText(QStringLiteral("9.A"));
  // Row 3, "9.B angol", has a suggestion too, so the search alone keeps it from being filled.
  EXPECT_TRUE(dialog.group_table->isRowHidden(3));
  EXPECT_FALSE(dialog.group_table->isRowHidden(2));
  // Of the two rows shown, one has classes already, so a single group is filled.
  dialog.apply_suggestions_button->click();
  EXPECT_EQ(classes_of(dialog, QStringLiteral("9.A latin")), QStringList{QStringLiteral("10.A")});
  EXPECT_EQ(classes_of(dialog, QStringLiteral("9.a-9.b német")), (QStringList{QStringLiteral("9.A"), QStringLiteral("9.B")}));
  EXPECT_EQ(classes_of(dialog, QStringLiteral("9.B angol")), QStringList{QStringLiteral("(absent)")});
  EXPECT_EQ(classes_of(dialog, QStringLiteral("Angol 2")), QStringList{QStringLiteral("(absent)")});
  EXPECT_EQ(cell(dialog, QStringLiteral("9.a-9.b német"), KretaTimetableImportDialog::CLASSES_COLUMN), "9.A, 9.B");
  // "9.B angol" and "Angol 2" are the two that remain.
  EXPECT_EQ(dialog.readiness->text(), "A létrehozáshoz add meg az intézmény nevét; rendelj osztályt még 2 csoporthoz.");
}

TEST(TimetableImportDialog, NextMissingLinkWrapsClearsTheSearchAndStopsWhenNoneIsMissing) {
  KretaTimetableImportDialog dialog(school_preview(), YEAR);
  // Rows: 10.A fizika (linked), 9.a-9.b német, Angol 2.
  // From the last row the search wraps past the linked first row.
  choose_group(dialog, QStringLiteral("Angol 2"));
  // This search hides "9.a-9.b német", the group that the button is about to find.
  dialog.group_search->setText(QStringLiteral("Angol"));
  dialog.next_missing_button->click();
  EXPECT_EQ(dialog.current_group(), QStringLiteral("9.a-9.b német"));
  // The search is dropped, because the group found would otherwise be current in a hidden row.
  EXPECT_TRUE(dialog.group_search->text().isEmpty());
  EXPECT_FALSE(dialog.group_table->isRowHidden(1));
  dialog.class_selector->set_selected_ids({QStringLiteral("9.A")});
  dialog.next_missing_button->click();
  EXPECT_EQ(dialog.current_group(), QStringLiteral("Angol 2"));
  dialog.class_selector->set_selected_ids({QStringLiteral("9.B")});
  // By now each group has classes. The search hides the current "Angol 2", so a button that still
  // moved or cleared something would show it.
  dialog.group_search->setText(QStringLiteral("fizika"));
  dialog.next_missing_button->click();
  EXPECT_EQ(dialog.current_group(), QStringLiteral("Angol 2"));
  // With nothing to find, both the current group and the search text stay as they were.
  EXPECT_EQ(dialog.group_search->text(), "fizika");
}

TEST(TimetableImportDialog, AddedClassesAreRefusedWhenPresentOrTooLongAndOtherwiseJoinTheChoice) {
  KretaTimetableImportDialog dialog(school_preview(), YEAR);
  choose_group(dialog, QStringLiteral("Angol 2"));
  dialog.class_selector->set_selected_ids({QStringLiteral("9.B")});
  // A copy taken before the refusals, so that one comparison below covers the three of them.
  const KretaTimetablePreview before = dialog.preview();

  // Outer blanks and case do not make a new class: " 9.a " is the 9.A already listed.
  dialog.add_class_named(QStringLiteral(" 9.a "));
  EXPECT_EQ(dialog.readiness->text(), "Ez az osztály már szerepel a választható osztályok között.");
  // 201 characters is the first length over the limit of 200.
  dialog.add_class_named(QString(201, u'x'));
  EXPECT_EQ(dialog.readiness->text(), "Az osztály neve legfeljebb 200 karakter lehet.");
  dialog.add_class_named(QStringLiteral("   "));
  EXPECT_EQ(dialog.preview(), before);

  // "Angol" is a whole word of "Angol 2", so adding the class must also give that group a
  // suggestion it did not have.
  dialog.add_class_named(QStringLiteral("Angol"));
  // The new class goes to the end, and the classes of the file keep their places.
  EXPECT_EQ(dialog.preview().class_names,
            (QStringList{QStringLiteral("10.A"), QStringLiteral("9.A"), QStringLiteral("9.B"), QStringLiteral("Angol")}));
  EXPECT_EQ(dialog.summary->text(), "OrarendExport.xlsx · 5 óra · 3 tanár · 4 osztály · 3 csoport");
  EXPECT_EQ(cell(dialog, QStringLiteral("Angol 2"), KretaTimetableImportDialog::SUGGESTION_COLUMN), "Angol");
  EXPECT_NE(dialog.class_selector->row(QStringLiteral("Angol")), nullptr);
  // The current group is loaded again with its classes.
  EXPECT_EQ(dialog.current_group(), QStringLiteral("Angol 2"));
  EXPECT_EQ(dialog.class_selector->selected_ids(), QStringList{QStringLiteral("9.B")});
  // The regular text is back in place of the refusal. "9.a-9.b német" is the one group still
  // without classes.
  EXPECT_EQ(dialog.readiness->text(), "A létrehozáshoz add meg az intézmény nevét; rendelj osztályt még 1 csoporthoz.");
}

TEST(TimetableImportDialog, EnterAcceptsOnlyWhileCreationIsAllowed) {
  KretaTimetableImportDialog dialog(two_groups_preview(), YEAR);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  dialog.institution_field->setFocus();
  QTest::keyClick(dialog.institution_field, Qt::Key_Return);
  // Calling accept() directly shows that the dialog itself refuses, not just the disabled button.
  dialog.accept();
  EXPECT_TRUE(dialog.isVisible());
  // A refused accept must leave no accepted result behind, as a caller would take that for a
  // finished form.
  EXPECT_NE(dialog.result(), QDialog::Accepted);

  dialog.institution_field->setText(QStringLiteral("Próba Gimnázium"));
  // Two groups may share one class, so linking both to 9.A is enough.
  for (const QString& group : {QStringLiteral("A"), QStringLiteral("B")}) {
    choose_group(dialog, group);
    dialog.class_selector->set_selected_ids({QStringLiteral("9.A")});
  }
  // Checked first, so that a failure below is about the Enter key and not about an incomplete
  // form.
  ASSERT_TRUE(dialog.import_button->isEnabled());
  QTest::keyClick(dialog.institution_field, Qt::Key_Return);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(TimetableImportDialog, LessonRowsNameTheWeekTheDayAndTheGroupOrClass) {
  KretaTimetableImportDialog dialog(school_preview(), YEAR);
  const KretaTimetableLessonsModel& model = *dialog.lessons_preview->lessons_model;
  ASSERT_EQ(model.rowCount(), 5);
  QStringList headers;
  // Joining the headers lets one comparison check their number, order and wording.
  for (int column = 0; column < model.columnCount(); ++column) headers.append(model.headerData(column, Qt::Horizontal).toString());
  EXPECT_EQ(headers.join(u'|'), "Excel-sor|Hét|Nap|Óra|Osztály / csoport|Tantárgy|Tanár|Terem");
  const auto row_text = [&](int row) {
    QStringList texts;
    for (int column = 0; column < model.columnCount(); ++column) texts.append(model.index(row, column).data().toString());
    return texts.join(u'|');
  };
  // The first lesson is Excel row 2: weekday 1 is Monday, 2 % 7 gives lesson 2 and 2 % 3 gives
  // "Tanár 2".
  EXPECT_EQ(row_text(0), "2|Minden héten|Hétfő|2|9.A|Matematika|Tanár 2|12");
  // Index 2 is Excel row 4, the lesson with week "A" and weekday 2, hence "Hét A" and Tuesday; 4 %
  // 3 gives "Tanár 1".
  EXPECT_EQ(row_text(2), "4|Hét A|Kedd|4|9.a-9.b német|Matematika|Tanár 1|12");
  // A row with both a class and a group shows the group.
  EXPECT_EQ(row_text(4), "6|Minden héten|Hétfő|6|10.A fizika|Matematika|Tanár 0|12");
}

// 9.A and 9.B with their "angol1" halves written without their class: Kiss Anna and Nagy Béla
// teach them at one time on Monday 1, and each has one more lesson of it alone.
KretaTimetablePreview angol1_preview() {
  // The shared lesson() helper derives lesson number and teacher from the row number, so it cannot
  // put two neighbouring rows at one time. Here each is given explicitly.
  const auto row = [](qint64 number, int weekday, int lesson, const QString& class_name, const QString& group,
                      const QString& teacher, const QString& room) {
    return KretaTimetableLesson{.row_number = number, .week_mode = QStringLiteral("every"), .weekday = weekday,
                                .lesson_number = lesson, .class_name = class_name, .group_name = group,
                                .subject_name = group.isEmpty() ? QStringLiteral("Matematika") : QStringLiteral("Angol"),
                                .teacher_name = teacher, .room_name = room};
  };
  const QString angol1 = QStringLiteral("angol1");
  // Excel rows 3 and 4 share weekday 1 and lesson 1 but have different teachers, which is the
  // proof that the group is several. Rows 5 and 6 clash with nothing and are assigned by their
  // teacher.
  return {.source_name = QStringLiteral("orarend.xlsx"),
          .lessons = {row(2, 1, 2, QStringLiteral("9.A"), {}, QStringLiteral("Tóth Csilla"), QStringLiteral("12")),
                      row(3, 1, 1, {}, angol1, QStringLiteral("Kiss Anna"), QStringLiteral("21")),
                      row(4, 1, 1, {}, angol1, QStringLiteral("Nagy Béla"), QStringLiteral("22")),
                      row(5, 2, 3, {}, angol1, QStringLiteral("Kiss Anna"), QStringLiteral("21")),
                      row(6, 3, 4, {}, angol1, QStringLiteral("Nagy Béla"), QStringLiteral("22"))},
          .class_names = {QStringLiteral("9.A"), QStringLiteral("9.B")},
          .group_class_names = {},
          .unresolved_groups = {angol1}};
}

// Picks the class of a share's choice with the keyboard, from the empty choice it opens with.
void pick(ComboField* choice, int steps) {
  // The keys go to the widget with focus. The steps count from the current choice: the first step
  // leads to 9.A, and one more step in a later call leads to 9.B.
  choice->setFocus();
  for (int step = 0; step < steps; ++step) QTest::keyClick(choice, Qt::Key_Down);
}

TEST(TimetableImportDialog, AGroupWhoseRowsProveSeveralGroupsIsOfferedTheSplitAndSplitByClass) {
  KretaTimetableImportDialog dialog(angol1_preview(), YEAR);
  // The checks below ask isVisible(), which needs the dialog shown and also its groups tab in
  // front.
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  dialog.tabs->setCurrentIndex(1);
  // The group is current without being chosen, as it is the only one in the table.
  ASSERT_EQ(dialog.current_group(), QStringLiteral("angol1"));
  EXPECT_TRUE(dialog.split_button->isVisible());
  EXPECT_EQ(dialog.split_offer->text(),
            "Az „angol1” csoportnak a 3. és a 4. sora egy időben van (Hétfő 1. óra), két tanárral (Kiss Anna, Nagy "
            "Béla): egy csoportnak nem lehet egyszerre két órája, ezért ez több osztály azonos nevű csoportja. Bontsd "
            "szét osztályonként: tanáronként megadod, melyik osztály csoportja; ha mégis egy csoport, válaszd ki az "
            "osztályait.");
  dialog.institution_field->setText(QStringLiteral("Próba Gimnázium"));
  // The institution is named, so what still holds creation back is the group without classes.
  EXPECT_FALSE(dialog.import_button->isEnabled());
  // Giving the group its classes answers the question too, and the split is no longer offered.
  dialog.class_selector->row(QStringLiteral("9.A"))->checkbox->click();
  EXPECT_FALSE(dialog.split_button->isVisible());
  // Unticking leaves the group without classes, so the offer has to come back.
  dialog.class_selector->row(QStringLiteral("9.A"))->checkbox->click();
  ASSERT_TRUE(dialog.split_button->isVisible());

  // The checks for the split dialog run in a callback. Without this flag, the test could not tell
  // that the callback had run at all.
  bool asked = false;
  // Queued before the click below, because that click does not return while the modal dialog is
  // open. The callback runs inside the dialog's own event loop and has to close it.
  QTimer::singleShot(0, &dialog, [&] {
    auto* split = qobject_cast<KretaTimetableSplitDialog*>(QApplication::activeModalWidget());
    // A failed ASSERT in here leaves the callback, not the test.
    ASSERT_NE(split, nullptr);
    asked = true;
    // One choice for each teacher, not for each lesson: four rows make two shares.
    ASSERT_EQ(split->class_choices.size(), 2U);
    // Every share opens without a class, so nothing is split before the planner picks.
    for (const ComboField* choice : split->class_choices) EXPECT_EQ(choice->currentText(), "Válassz osztályt");
    // Kiss Anna's share is Excel rows 3 and 5, so Nagy Béla's is 4 and 6.
    EXPECT_EQ(split->class_choices[0]->accessibleName(), "Kiss Anna · 3., 5. sor osztálya");
    EXPECT_FALSE(split->split_button->isEnabled());
    pick(split->class_choices[0], 1);
    // One share has a class and the other has none, which is not enough to split.
    EXPECT_FALSE(split->split_button->isEnabled());
    // Both shares in one class would keep its two lessons of Monday 1: refused, still open.
    pick(split->class_choices[1], 1);
    // The button is enabled now, as both shares have a class; the clash is found when it is
    // clicked.
    QTest::mouseClick(split->split_button, Qt::LeftButton);
    EXPECT_TRUE(split->isVisible());
    // The message names the group that would result, the class put before the old name.
    EXPECT_TRUE(split->problem->text().startsWith("A „9.A angol1” csoportnak így is két órája lenne egy időben"))
        << split->problem->text().toStdString();
    // One step on from 9.A, which the refused attempt left chosen.
    pick(split->class_choices[1], 1);
    EXPECT_EQ(split->class_choices[1]->currentText(), "9.B");
    // Accepts the split and ends the modal loop, so the click that opened the dialog returns.
    QTest::mouseClick(split->split_button, Qt::LeftButton);
  });
  QTest::mouseClick(dialog.split_button, Qt::LeftButton);
  ASSERT_TRUE(asked);

  // The old name is gone from the table, and each class has a group of its own.
  EXPECT_EQ(table_groups(dialog), (QStringList{QStringLiteral("9.A angol1"), QStringLiteral("9.B angol1")}));
  EXPECT_EQ(cell(dialog, QStringLiteral("9.A angol1"), KretaTimetableImportDialog::CLASSES_COLUMN), "9.A");
  EXPECT_EQ(cell(dialog, QStringLiteral("9.B angol1"), KretaTimetableImportDialog::CLASSES_COLUMN), "9.B");
  EXPECT_FALSE(dialog.split_button->isVisible());
  // The split links each new group to its class, so no further choice is needed.
  EXPECT_TRUE(dialog.import_button->isEnabled());
  QStringList groups_by_row;
  for (const KretaTimetableLesson& lesson : dialog.preview().lessons) groups_by_row.append(lesson.group_name);
  // Row 2 is the class lesson and keeps its empty group. Rows 3 and 5 of Kiss Anna go to 9.A, rows
  // 4 and 6 of Nagy Béla to 9.B.
  EXPECT_EQ(groups_by_row, (QStringList{{}, QStringLiteral("9.A angol1"), QStringLiteral("9.B angol1"),
                                        QStringLiteral("9.A angol1"), QStringLiteral("9.B angol1")}));
  // The split leaves a note among the preview's warnings, added at the end.
  EXPECT_TRUE(dialog.preview().warnings.last().startsWith("Az „angol1” csoport sorai szerint"));

  // A split group is left out and taken back like any other.
  exclude_button(dialog, QStringLiteral("9.B angol1"))->click();
  EXPECT_EQ(table_groups(dialog), QStringList{QStringLiteral("9.A angol1")});
  dialog.undo_exclusion_button->click();
  // The class given by the split returns with the group, so the undo works on the divided groups
  // and not on the file's "angol1".
  EXPECT_EQ(classes_of(dialog, QStringLiteral("9.B angol1")), QStringList{QStringLiteral("9.B")});
}

// The dialog keeps to its screen as the editor dialogs do, with room for the title bar that
// the window manager adds when it shows it.
TEST(TimetableImportDialog, OpensNarrowedToTheScreenWithRoomForItsTitleBar) {
  // The test platform's screen is 800 × 800 px, lower and narrower than the dialog wants.
  KretaTimetableImportDialog dialog(school_preview(), YEAR);
  ASSERT_NE(dialog.screen(), nullptr);
  const QRect screen = dialog.screen()->availableGeometry();
  // The sizes below are worked out from this screen, so the test stops here on another one.
  ASSERT_EQ(screen.size(), QSize(800, 800));
  // The width is 800 - 48 = 752; the height gives up 24 px and the allowance for a frame that is
  // not known yet.
  EXPECT_EQ(dialog.size(), QSize(800 - 48, 800 - UNKNOWN_FRAME_OVERHEAD - 24));
  // The height is capped as well, so that later growth cannot push the dialog past the screen.
  EXPECT_EQ(dialog.maximumHeight(), 800 - UNKNOWN_FRAME_OVERHEAD - 24);
  // Before a window is shown, its frame geometry has no title bar, so the size is computed with
  // one added and then held against the screen.
  const QRect frame(dialog.pos(), frame_size_with_title_bar(dialog.frameGeometry().size(), dialog.size()));
  EXPECT_TRUE(screen.contains(frame)) << frame.y() << "+" << frame.height();
}

TEST(TimetableImportDialog, Pictures) {
  install_application_theme();
  KretaTimetableImportDialog dialog(school_preview(), YEAR);
  dialog.institution_field->setText(QStringLiteral("Próba Gimnázium"));
  // Chosen before the pictures are taken, so that the groups tab has a group with a suggestion
  // loaded.
  choose_group(dialog, QStringLiteral("9.a-9.b német"));
  // The maximum height still applies, so the picture can come out lower than 780 px.
  dialog.resize(1240, 780);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  QApplication::processEvents();
  save_screenshot(dialog, "kreta_timetable_import_dialog_lessons_1240");
  dialog.tabs->setCurrentIndex(1);
  // The page that has just come to the front has to be laid out before it is drawn.
  QApplication::processEvents();
  save_screenshot(dialog, "kreta_timetable_import_dialog_groups_1240");
}

}  // namespace
}  // namespace zorvek::testing
