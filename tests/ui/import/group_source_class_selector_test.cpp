// The source-class selector of a group: entries, buttons, grades, chips, search and keys.
#include "ui/import/group_source_class_selector.h"

#include "tests/ui_system/support/ui_test_support.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/text_fields.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace zorvek::testing {
namespace {

// Classes are active unless the last argument says otherwise; a grade of std::nullopt means that
// none is known.
GroupSourceClassChoice choice(const QString& id, const QString& label, const QString& support, std::optional<int> grade,
                              bool active = true) {
  return {.class_id = id, .label = label, .supporting_text = support, .grade = grade, .active = active};
}

std::vector<GroupSourceClassChoice> school() {
  return {choice("k9a", "9.A", "9a · Gimnázium", 9),        choice("k9b", "9.B", "G9B · Gimnázium", 9),
          choice("k10a", "10.A", "10A · Gimnázium", 10),    choice("k11a", "11.A", "11A · Gimnázium", 11),
          choice("k11b", "11.B", "11B · Gimnázium", 11),    choice("k12a", "12.A", "", 12),
          choice("k12x", "12.X", "12X · Gimnázium", 12, false), choice("kny", "Nyelvi", "", std::nullopt)};
}

// Looks the entry up by the id stored in it, not by its text. The result is nullptr for an unknown
// id, and the tests use it unchecked, so they must ask for ids that were set.
QListWidgetItem* entry(const GroupSourceClassSelector& selector, const QString& id) {
  auto* list = selector.findChild<QListWidget*>("GroupSourceClassSelectorList");
  for (int row = 0; row < list->count(); ++row) {
    if (list->item(row)->data(GroupSourceClassSelector::IdRole).toString() == id) return list->item(row);
  }
  return nullptr;
}

QStringList chip_texts(const GroupSourceClassSelector& selector) {
  QStringList texts;
  for (const QToolButton* chip : selector.chips()) texts.append(chip->text());
  return texts;
}

// Loading the entries is not a choice by the user and stays silent, even with classes preselected.
// Setting the selection reports once for the whole call.
TEST(GroupSourceClassSelector, SetItemsEmitsNothingAndSetSelectedIdsEmitsExactlyOnce) {
  GroupSourceClassSelector selector;
  QSignalSpy changed(&selector, &GroupSourceClassSelector::selectionChanged);
  selector.set_items(school(), {"k9a", "k10a"});
  EXPECT_EQ(changed.count(), 0);
  EXPECT_EQ(selector.selected_ids(), QStringList({"k9a", "k10a"}));
  // The same ids as before, yet the signal still comes: it stands for the call, not for a
  // difference.
  selector.set_selected_ids({"k9a", "k10a"});
  EXPECT_EQ(changed.count(), 1);
  selector.set_selected_ids({"k11b", "k9b"});
  EXPECT_EQ(changed.count(), 2);
  // Entry order, not the order given.
  EXPECT_EQ(selector.selected_ids(), QStringList({"k9b", "k11b"}));
}

// The rule holds on each way in: the initial selection, a later selection and the choice of a
// whole grade.
TEST(GroupSourceClassSelector, AnInactiveClassCanNeverBeChosen) {
  GroupSourceClassSelector selector;
  selector.set_items(school(), {"k12x", "k12a"});
  EXPECT_EQ(selector.selected_ids(), QStringList({"k12a"}));
  QToolButton* button = selector.class_buttons().value("k12x");
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->isEnabled());
  EXPECT_EQ(button->toolTip(), "Az inaktív osztály új kapcsolatként nem választható.");
  // The new selection replaces the old one and its only id is refused, so k12a goes and nothing is
  // chosen.
  selector.set_selected_ids({"k12x"});
  EXPECT_TRUE(selector.selected_ids().isEmpty());
  // Grade 12 has 12.A and the inactive 12.X, so only the first is added.
  selector.select_grade(12);
  EXPECT_EQ(selector.selected_ids(), QStringList({"k12a"}));
}

// "9a" and "9.A" differ only in case and the dot, so the code is left out. "G9B" says more than
// "9.B" and is shown after the name.
TEST(GroupSourceClassSelector, ShowsTheCodeOnlyWhenItDoesNotRepeatTheName) {
  GroupSourceClassSelector selector;
  selector.set_items(school());
  EXPECT_EQ(entry(selector, "k9a")->text(), "9.A");
  EXPECT_EQ(entry(selector, "k9b")->text(), "9.B · G9B");
  EXPECT_EQ(entry(selector, "k9b")->data(Qt::AccessibleTextRole).toString(), "9.B; G9B · Gimnázium");
  // Without supporting text the accessible text is the bare label, with no separator left at its
  // end.
  EXPECT_EQ(entry(selector, "kny")->data(Qt::AccessibleTextRole).toString(), "Nyelvi");
  // The search text is the label, the supporting text and the grade in lower case, so one search
  // field covers all three.
  EXPECT_EQ(entry(selector, "k9b")->data(GroupSourceClassSelector::SearchRole).toString(), "9.b g9b · gimnázium 9");
  EXPECT_EQ(selector.class_buttons().value("k9b")->text(), "9.B");
  EXPECT_EQ(selector.class_buttons().value("k9b")->accessibleName(), "9.B osztály nincs kijelölve");
}

TEST(GroupSourceClassSelector, GradesFiveToThirteenGiveNineQuickButtonsInOrder) {
  std::vector<GroupSourceClassChoice> items;
  // Given from 13 down to 5, so the ascending order of the buttons has to come from the selector.
  for (int grade = 13; grade >= 5; --grade) {
    items.push_back(choice(QStringLiteral("k%1").arg(grade), QStringLiteral("%1.A").arg(grade), {}, grade));
  }
  GroupSourceClassSelector selector;
  selector.set_items(items);
  const auto buttons = selector.grade_buttons();
  ASSERT_EQ(buttons.size(), 9);
  for (int index = 0; index < 9; ++index) {
    EXPECT_EQ(buttons[index]->text(), QStringLiteral("%1. évf.").arg(index + 5));
    // The values start at -1, which no grid cell has, so a button that is not in the grid fails
    // the checks.
    int row = -1, column = -1, row_span = 0, column_span = 0;
    selector.grade_grid()->getItemPosition(selector.grade_grid()->indexOf(buttons[index]), &row, &column, &row_span,
                                           &column_span);
    // Eight buttons fill a row. Grades 5 to 12 take row 0, and grade 13 with index 8 goes to row
    // 1, column 0.
    EXPECT_EQ(row, index / 8);
    EXPECT_EQ(column, index % 8);
  }
  // The Hungarian article follows the spoken number: "öt" starts with a vowel, hence "Az" and not
  // "A".
  EXPECT_EQ(buttons[0]->accessibleName(), "Az 5. évfolyam összes aktív osztályának kijelölése");
}

// Such a button would select nothing, so only grades with at least one active class get one.
TEST(GroupSourceClassSelector, AGradeWithOnlyInactiveClassesHasNoQuickButton) {
  GroupSourceClassSelector selector;
  selector.set_items({choice("a", "7.A", {}, 7), choice("x", "8.X", {}, 8, false)});
  ASSERT_EQ(selector.grade_buttons().size(), 1);
  EXPECT_EQ(selector.grade_buttons()[0]->text(), "7. évf.");
}

// Choosing a grade adds to the selection. 11.A was already chosen and appears once, 11.B joins it,
// and 9.A from another grade stays.
TEST(GroupSourceClassSelector, SelectGradeKeepsTheChosenClassesAndAddsEachOfTheGradeOnce) {
  GroupSourceClassSelector selector;
  selector.set_items(school(), {"k9a", "k11a"});
  selector.select_grade(11);
  EXPECT_EQ(selector.selected_ids(), QStringList({"k9a", "k11a", "k11b"}));
  QSignalSpy changed(&selector, &GroupSourceClassSelector::selectionChanged);
  selector.grade_buttons()[0]->click();  // 9. évf.
  // The click adds 9.B alone, since 9.A is already chosen, and reports one change.
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(selector.selected_ids(), QStringList({"k9a", "k9b", "k11a", "k11b"}));
}

TEST(GroupSourceClassSelector, TheSuggestionReplacesTheSelectionAndOnlyActiveKnownClassesCount) {
  GroupSourceClassSelector selector;
  selector.set_items(school(), {"k9a"});
  EXPECT_TRUE(selector.apply_suggested->isHidden());
  // One class is inactive and the other unknown, so nothing usable is left and the button stays
  // hidden and disabled.
  selector.set_suggested_ids({"k12x", "missing"});
  EXPECT_TRUE(selector.apply_suggested->isHidden());
  EXPECT_FALSE(selector.apply_suggested->isEnabled());
  // Called directly, past the hidden button. An empty suggestion must leave the selection alone
  // instead of clearing it.
  selector.apply_suggested_classes();
  EXPECT_EQ(selector.selected_ids(), QStringList({"k9a"}));

  selector.set_suggested_ids({"k11b", "k12x", "k11a", "k11b"});
  // The stored suggestion keeps the order given and drops the inactive class and the repeated
  // k11b.
  EXPECT_EQ(selector.suggested_ids(), QStringList({"k11b", "k11a"}));
  EXPECT_FALSE(selector.apply_suggested->isHidden());
  EXPECT_EQ(selector.selected_ids(), QStringList({"k9a"}));  // storing a suggestion checks nothing
  selector.apply_suggested->click();
  // 9.A is gone because applying replaces the selection, and the ids come back in entry order, not
  // in the order of the suggestion.
  EXPECT_EQ(selector.selected_ids(), QStringList({"k11a", "k11b"}));
}

TEST(GroupSourceClassSelector, ChipsFollowTheSelectionFourToARowAndRemoveTheirClass) {
  GroupSourceClassSelector selector;
  selector.set_items(school());
  // With nothing chosen the helper text stands where the chips would be, and there is nothing to
  // clear.
  EXPECT_FALSE(selector.findChild<QLabel*>("ZorvekHelperText")->isHidden());
  EXPECT_TRUE(selector.clear_selection->isHidden());
  selector.set_selected_ids({"k9a", "k9b", "k10a", "k11a", "k11b"});
  EXPECT_EQ(chip_texts(selector), QStringList({"9.A  ×", "9.B  ×", "10.A  ×", "11.A  ×", "11.B  ×"}));
  int row = -1, column = -1, row_span = 0, column_span = 0;
  // Index 4 is the fifth chip, so with four to a row it starts row 1.
  selector.chip_grid()->getItemPosition(selector.chip_grid()->indexOf(selector.chips()[4]), &row, &column, &row_span,
                                        &column_span);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(column, 0);
  EXPECT_EQ(selector.chips()[1]->accessibleName(), "9.B eltávolítása a kiválasztott osztályok közül");
  EXPECT_TRUE(selector.findChild<QLabel*>("ZorvekHelperText")->isHidden());
  EXPECT_FALSE(selector.clear_selection->isHidden());

  QSignalSpy changed(&selector, &GroupSourceClassSelector::selectionChanged);
  // Removing a chip unchecks the class everywhere: in the selection, on its button and in the row
  // of chips.
  selector.chips()[1]->click();
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(selector.selected_ids(), QStringList({"k9a", "k10a", "k11a", "k11b"}));
  EXPECT_FALSE(selector.class_buttons().value("k9b")->isChecked());
  EXPECT_EQ(selector.chips().size(), 4);

  selector.clear_selection->click();
  EXPECT_TRUE(selector.selected_ids().isEmpty());
  EXPECT_TRUE(selector.chips().isEmpty());
}

// The button, the entry in the list and the chip show one selection, so a single click must update
// all of them and report once.
TEST(GroupSourceClassSelector, AClassButtonTogglesItsEntryAndRenamesItself) {
  GroupSourceClassSelector selector;
  selector.set_items(school());
  QSignalSpy changed(&selector, &GroupSourceClassSelector::selectionChanged);
  selector.class_buttons().value("k10a")->click();
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(selector.selected_ids(), QStringList({"k10a"}));
  EXPECT_EQ(selector.class_buttons().value("k10a")->accessibleName(), "10.A osztály kijelölve");
  EXPECT_EQ(chip_texts(selector), QStringList({"10.A  ×"}));
}

TEST(GroupSourceClassSelector, SearchHidesButtonsButKeepsTheChosenChips) {
  GroupSourceClassSelector selector;
  selector.set_items(school(), {"k9a"});
  // The spaces around the search text are ignored. Only the two classes of grade 11 contain "11"
  // in their search text.
  selector.search->setText(QStringLiteral(" 11 "));
  QStringList shown;
  for (const auto& [id, button] : selector.class_buttons().asKeyValueRange()) {
    if (!button->isHidden()) shown.append(id);
  }
  // Sorted so that the check does not depend on the order in which the map gives its buttons.
  shown.sort();
  EXPECT_EQ(shown, QStringList({"k11a", "k11b"}));
  EXPECT_EQ(chip_texts(selector), QStringList({"9.A  ×"}));
  EXPECT_EQ(selector.selected_ids(), QStringList({"k9a"}));
  // The search narrows only the class buttons. The quick buttons of the four grades stay in view,
  // and the hidden 9.A stays chosen.
  EXPECT_EQ(selector.grade_buttons().size(), 4);
  for (const QToolButton* button : selector.grade_buttons()) EXPECT_FALSE(button->isHidden());
  selector.search->setText(QStringLiteral("GIMN"));  // the supporting text counts, in any case
  // 12.A has no supporting text, so "gimn" is found nowhere in its search text.
  EXPECT_TRUE(selector.class_buttons().value("k12a")->isHidden());
  EXPECT_FALSE(selector.class_buttons().value("k9b")->isHidden());
}

// Return on the main keys and Enter on the number pad are different key codes in Qt. Return is
// tried without a suggestion, where it must change nothing, and Enter with one.
TEST(GroupSourceClassSelector, EnterAppliesOnlyAStoredSuggestionAndEscapeAlwaysAsksToLeave) {
  GroupSourceClassSelector selector;
  selector.set_items(school(), {"k9a"});
  QSignalSpy escape(&selector, &GroupSourceClassSelector::escapeRequested);
  QTest::keyClick(&selector, Qt::Key_Return);
  EXPECT_EQ(selector.selected_ids(), QStringList({"k9a"}));
  // Escape leaves the selection as it is and only emits a request; what leaving means is up to the
  // receiver.
  QTest::keyClick(&selector, Qt::Key_Escape);
  EXPECT_EQ(escape.count(), 1);
  selector.set_suggested_ids({"k10a"});
  QTest::keyClick(&selector, Qt::Key_Enter);
  EXPECT_EQ(selector.selected_ids(), QStringList({"k10a"}));
  QTest::keyClick(&selector, Qt::Key_Escape);
  EXPECT_EQ(escape.count(), 2);
}

// In these cases the first non-empty of grade label, code and name decides alone. "évf 123" gives
// no grade, and the 5 in the name "5.A" is not used instead. Numbers of three or four digits are
// not cut down to a grade, so "2024" does not become 20.
TEST(GroupSourceClassSelector, TheGradeOfAClassComesFromItsLabelCodeOrName) {
  struct Case {
    QString grade_label;
    QString code;
    QString name;
    std::optional<int> grade;
  };
  for (const Case& test : {Case{"9. évfolyam", "12A", "10.A", 9}, Case{"", "G11B", "10.A", 11},
                           Case{"", "", "7.c", 7}, Case{"", "", "Nyelvi előkészítő", std::nullopt},
                           Case{"2024", "", "", std::nullopt}, Case{"évf 123", "", "5.A", std::nullopt},
                           Case{"13", "5A", "", 13}}) {
    const NamedEntity school_class{.id = "k", .name = test.name, .code = test.code, .grade_label = test.grade_label};
    EXPECT_EQ(class_grade_number(school_class), test.grade) << test.grade_label.toStdString() << "|"
                                                            << test.code.toStdString() << "|" << test.name.toStdString();
  }
}

// The supporting text joins only the parts that exist, so a class without code, branch and site
// gets an empty one. Inactive classes are listed too and carry their state along.
TEST(GroupSourceClassSelector, ProjectChoicesAreSortedByNameWithCodeBranchAndSite) {
  ProjectAggregate project;
  project.sites.insert_or_assign("s1", Site{.id = "s1", .name = "Fő utca"});
  project.education_branches.insert_or_assign("b1", EducationBranch{.id = "b1", .name = "Gimnázium"});
  project.classes.insert_or_assign("k2", NamedEntity{.id = "k2", .name = "b osztály", .code = "B", .site_id = "s1"});
  project.classes.insert_or_assign("k1", NamedEntity{.id = "k1", .name = "A osztály", .code = "", .active = false});
  project.class_branch_assignments.insert_or_assign("k2", "b1");
  const auto choices = group_source_class_choices(project);
  ASSERT_EQ(choices.size(), 2u);
  EXPECT_EQ(choices[0].class_id, "k1");
  EXPECT_FALSE(choices[0].active);
  EXPECT_EQ(choices[0].supporting_text, "");
  EXPECT_EQ(choices[1].supporting_text, "B · Gimnázium · Fő utca");
}

// The ids run in the order of insertion, so a result sorted by id would start with 10.A and fail.
TEST(GroupSourceClassSelector, ProjectChoicesAreInHungarianNaturalOrder) {
  ProjectAggregate project;
  for (const auto& [id, name] : std::vector<std::pair<QString, QString>>{
           {"k1", "10.A"}, {"k2", "9.A"}, {"k3", "Cs osztály"}, {"k4", "9.B"}, {"k5", "Cz osztály"}}) {
    project.classes.insert_or_assign(id, NamedEntity{.id = id, .name = name});
  }
  QStringList labels;
  for (const GroupSourceClassChoice& choice : group_source_class_choices(project)) labels.append(choice.label);
  // Numbers by value, and "cs" a letter of its own after "c".
  EXPECT_EQ(labels, QStringList({"9.A", "9.B", "10.A", "Cz osztály", "Cs osztály"}));
}

TEST(GroupSourceClassSelector, Screenshots) {
  install_application_theme();
  for (const int width : {1240, 1440}) {
    GroupSourceClassSelector selector;
    std::vector<GroupSourceClassChoice> items = school();
    // Two classes in each of the grades 5 to 8 bring the quick buttons to eight, one full row. The
    // five chosen classes below spill into a second row of chips.
    for (int grade = 5; grade <= 8; ++grade) {
      for (const char* section : {"A", "B"}) {
        items.push_back(choice(QStringLiteral("k%1%2").arg(grade).arg(section), QStringLiteral("%1.%2").arg(grade).arg(section),
                               QStringLiteral("%1%2 · Általános iskola").arg(grade).arg(section), grade));
      }
    }
    selector.set_items(items, {"k9a", "k9b", "k10a", "k11a", "k11b"});
    selector.set_suggested_ids({"k9a", "k9b"});
    // The height is taken after the entries and the suggestion are set, so that the hint already
    // counts the chips and the suggestion button.
    selector.resize(width / 2, selector.sizeHint().height());
    selector.show();
    save_screenshot(selector, QStringLiteral("group_source_class_selector_%1").arg(width));
  }
}

}  // namespace
}  // namespace zorvek::testing
