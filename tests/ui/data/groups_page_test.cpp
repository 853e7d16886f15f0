// The groups page over a session school: the checked groups linked as parallel in one
// undoable step, saves that store nothing, the editor's checks and branch summary, the
// filters, safe delete, and pictures on a demonstration school.
#include "application/project/demo_catalog.h"
#include "editing_session/editing_session.h"
#include "tests/editing_session/session_fixture.h"
#include "tests/support/built_demo_school.h"
#include "tests/ui/data/submit_editor.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/data/data_navigation.h"
#include "ui/data/editor_frame.h"
#include "ui/data/group_editor_dialog.h"
#include "ui/data/groups_model.h"
#include "ui/data/groups_page.h"
#include "ui/data/master_data_table.h"
#include "ui/rules/inline_notice.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/table_footer.h"
#include "ui_system/components/text_fields.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

namespace zorvek::testing {
namespace {

// Branch "b" holds k1 and k2, branch "b2" holds k3. Groups: "ga" (A csoport, from k1),
// "gb" (B csoport, from k2 then k1: its own class is k2), "gc" (C csoport, from k3, with a
// lesson card), "gd" (D csoport, from k1 and k3: two branches).
struct GroupPageSchool : SessionSchool {
  // Leaves open() to the tests, so that they can still rename groups, change types or deactivate a
  // class in the project before the session starts.
  GroupPageSchool() {
    put(school.project.education_branches, EducationBranch{.id = "b2", .name = "Gimnázium", .schedule_profile_id = "p"});
    school.add_class("k2");
    school.add_class("k3", "b2");
    school.add_group("ga", "A csoport");
    school.add_group("gb", "B csoport", {"k2", "k1"});
    school.add_group("gc", "C csoport", {"k3"});
    school.add_group("gd", "D csoport", {"k1", "k3"});
    school.project.groups.mutable_at("gb").group_type = "Bontott csoport";
    school.project.groups.mutable_at("gd").group_type = "Összevont csoport";
    // This card is what makes "gc" a referenced group in the delete test; the other groups have
    // none.
    school.add_card("c1", {.class_id = "k3", .group = "gc"});
  }
  // Goes through the session, so a test calls open() first.
  MasterDataService& data() { return session->commands().master_data_service(); }
  // One rule stands for one pair: three groups linked with each other count as 3.
  int parallel_rules() const {
    int count = 0;
    for (const auto& [id, rule] : service->project().timetable_rules) {
      count += rule.rule_type == u"parallel_groups_same_time" ? 1 : 0;
    }
    return count;
  }
};

// Sets the check through setData(), as a view would, so the model's signal is sent too. Rows are
// looked up in the model and not in the proxy, which lets a test check a group that the filters
// hide.
void check(GroupsModel& model, const QString& group_id, bool checked = true) {
  for (int row = 0; row < model.rowCount(); ++row) {
    if (model.items[static_cast<std::size_t>(row)].id != group_id) continue;
    ASSERT_TRUE(model.setData(model.index(row, GroupsModel::CHECK_COLUMN), checked ? Qt::Checked : Qt::Unchecked,
                              Qt::CheckStateRole));
    return;
  }
  FAIL() << "no row for " << group_id.toStdString();
}

TEST(GroupsModel, CellsChecksAndSortKeys) {
  GroupPageSchool school;
  school.open();
  GroupsModel model(school.data());
  model.refresh();
  ASSERT_EQ(model.rowCount(), 4);
  // The class list would put K1 first; "gb" stores k2 before k1 and the cell must show that.
  EXPECT_EQ(model.index(1, 4).data().toString(), "K2, K1") << "source classes stay in their stored order";
  EXPECT_EQ(model.index(0, 5).data().toString(), "—");
  EXPECT_EQ(model.index(0, 7).data().toString(), "—");
  // A missing value is shown as a dash but sorts as the number -1, so it comes before zero.
  EXPECT_EQ(model.index(0, 7).data(GroupsModel::SortRole).toInt(), -1);
  EXPECT_EQ(model.index(1, 2).data(GroupsModel::IdRole).toString(), "gb");
  EXPECT_EQ(model.index(0, 1).data(Qt::AccessibleTextRole).toString(), "A csoport; Egyéb; forrásosztályok: K1; Aktív");
  EXPECT_EQ(model.index(0, 0).data(Qt::AccessibleTextRole).toString(),
            "A csoport; párhuzamos összekapcsoláshoz nincs kijelölve");
  // Only the first column takes a check; the write to column 1 below is refused and returns false.
  EXPECT_TRUE(model.flags(model.index(0, 0)) & Qt::ItemIsUserCheckable);
  EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsUserCheckable);
  EXPECT_FALSE(model.setData(model.index(0, 1), Qt::Checked, Qt::CheckStateRole));

  // Counts the signals over the whole test, so the later numbers build on the earlier ones.
  int signals_seen = 0;
  QObject::connect(&model, &GroupsModel::checkedChanged, [&] { ++signals_seen; });
  check(model, "gc");
  EXPECT_EQ(signals_seen, 1);
  EXPECT_EQ(model.index(2, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
  EXPECT_EQ(model.index(2, 0).data(Qt::AccessibleTextRole).toString(), "C csoport; párhuzamos összekapcsoláshoz kijelölve");

  GroupsProxy proxy;
  proxy.setSourceModel(&model);
  // Ascending order puts checked rows on top, although Qt::Checked is the larger of the two
  // values.
  proxy.sort(GroupsModel::CHECK_COLUMN, Qt::AscendingOrder);
  EXPECT_EQ(proxy.index(0, 0).data(GroupsModel::IdRole).toString(), "gc") << "checked groups sort first";
  EXPECT_EQ(proxy.index(1, 0).data(GroupsModel::IdRole).toString(), "ga") << "then the rest by name";

  // Checks survive a reload; a group that no longer exists is forgotten.
  check(model, "ga");
  // The edit is made on a copy, which is then published as a whole.
  ProjectAggregate changed = school.service->project();
  changed.groups.erase("ga");
  school.service->publish_candidate(changed);
  model.refresh();
  // "ga" was checked too but is gone from the project, so the reload drops its id.
  EXPECT_EQ(model.checked_ids, QSet<QString>{"gc"});
  model.clear_checked();
  EXPECT_TRUE(model.checked_ids.isEmpty());
  // The three are the check of "gc", the check of "ga" and this clearing. The reload that dropped
  // "ga" sent none.
  EXPECT_EQ(signals_seen, 3);
  model.clear_checked();
  EXPECT_EQ(signals_seen, 3) << "clearing nothing says nothing";
}

// An empty value switches a filter off, and the filters that are set must all hold.
TEST(GroupsProxy, FiltersBySourceClassBranchTypeAndText) {
  GroupPageSchool school;
  school.open();
  GroupsModel model(school.data());
  model.refresh();
  GroupsProxy proxy;
  proxy.setSourceModel(&model);
  struct Case {
    QString query, class_id, branch_id, type;
    QStringList visible;
  };
  // The text is trimmed, ignores case and also searches source classes and type: "  K2 " and
  // "bontott" both find "gb", and "k2 k1" finds it although its cell reads "K2, K1". The class and
  // the branch filter may be met by different source classes: "gd" passes k1 with branch "b2"
  // because its k3 lies in that branch. "gb" fails k2 with "b2", since both its classes are in
  // "b".
  const Case cases[] = {
      {"", "", "", "", {"ga", "gb", "gc", "gd"}},
      {"", "k1", "", "", {"ga", "gb", "gd"}},
      {"", "k3", "", "", {"gc", "gd"}},
      {"", "", "b2", "", {"gc", "gd"}},
      {"", "", "b", "", {"ga", "gb", "gd"}},
      {"", "", "", "Összevont csoport", {"gd"}},
      {"  K2 ", "", "", "", {"gb"}},
      {"bontott", "", "", "", {"gb"}},
      {"k2 k1", "", "", "", {"gb"}},
      {"gd", "k1", "b2", "Összevont csoport", {"gd"}},
      {"", "k2", "b2", "", {}},
  };
  for (const Case& test : cases) {
    proxy.set_filters(test.query, test.class_id, test.branch_id, test.type, "all");
    QStringList visible;
    for (int row = 0; row < proxy.rowCount(); ++row) visible << proxy.index(row, 0).data(GroupsModel::IdRole).toString();
    // Only the set of visible groups is checked here, not the row order.
    visible.sort();
    EXPECT_EQ(visible, test.visible) << test.query.toStdString() << "|" << test.class_id.toStdString() << "|"
                                     << test.branch_id.toStdString() << "|" << test.type.toStdString();
  }
}

TEST(GroupsPage, TheCheckedGroupsLinkTheMissingPairsInOneUndoableStep) {
  GroupPageSchool school;
  school.open();
  // Stores one of the three pairs in advance, so the link below has two to add and one to leave
  // alone.
  ASSERT_TRUE(school.session->rule_edits().link_parallel_groups({"ga", "gb"}));
  // A copy of the rules, to compare with after the undo.
  const auto one_pair = school.service->project().timetable_rules;
  // With false as the last argument the page links at once; with true it asks in a message box,
  // which would wait for an answer.
  GroupsPage page(&school.data(), school.session.get(), false);
  EXPECT_FALSE(page.parallel_button->isEnabled());
  EXPECT_EQ(page.parallel_button->toolTip(), "Jelölj ki legalább két csoportot az első oszlopban.");
  check(*page.model, "gc");
  EXPECT_FALSE(page.parallel_button->isEnabled());
  EXPECT_EQ(page.parallel_button->toolTip(), "Jelölj ki még egy csoportot az első oszlopban.");
  check(*page.model, "gb");
  check(*page.model, "ga");
  // A checked group hidden by the filters still counts and is linked.
  page.search->setText("C csoport");
  ASSERT_EQ(page.proxy->rowCount(), 1);
  EXPECT_TRUE(page.parallel_button->isEnabled());
  EXPECT_EQ(page.parallel_button->text(), "Összekapcsolás (3)");
  // The groups were checked in the order C, B, A, so the result does not follow the clicks.
  EXPECT_EQ(page.selected_ids(), (QStringList{"ga", "gb", "gc"}));
  int changes = 0;
  // The page must report a stored link once and stay silent when nothing was stored, so the count
  // is checked again at the end.
  QObject::connect(&page, &MasterPageBase::changed, [&] { ++changes; });

  ASSERT_TRUE(page.link_selected_parallel_groups());
  EXPECT_EQ(school.parallel_rules(), 3) << "the two missing pairs are added, the stored one kept";
  EXPECT_EQ(page.notice->text(), "3 csoport párhuzamosan összekapcsolva · Ctrl+Z: visszavonás");
  EXPECT_EQ(page.notice->property("tone").toString(), "success");
  EXPECT_TRUE(page.selected_ids().isEmpty()) << "the checks are cleared after a link";
  EXPECT_EQ(page.parallel_button->text(), "Összekapcsolás");
  EXPECT_EQ(changes, 1);

  // The pair stored at the start was a step of its own and is not touched by this undo.
  school.session->commands().undo_stack().undo();
  EXPECT_EQ(school.service->project().timetable_rules, one_pair) << "one undo removes exactly the added pairs";
  // Brings the two pairs back, because the next part needs every pair linked.
  school.session->commands().undo_stack().redo();

  // All pairs linked already: only a notice, and the checks stay.
  check(*page.model, "ga");
  check(*page.model, "gc");
  // Read after the redo, so that a no-op link can be seen to add no step.
  const int steps = school.session->commands().undo_stack().count();
  EXPECT_FALSE(page.link_selected_parallel_groups());
  EXPECT_EQ(page.notice->text(), "A kijelölt csoportok már párhuzamos kapcsolatban vannak.");
  EXPECT_EQ(page.notice->property("tone").toString(), "info");
  EXPECT_EQ(page.selected_ids(), (QStringList{"ga", "gc"}));
  EXPECT_EQ(school.session->commands().undo_stack().count(), steps);
  EXPECT_EQ(changes, 1);
}

TEST(GroupsPage, TheLinkConfirmationNamesEightGroupsInHungarianOrderAndCountsTheRest) {
  GroupPageSchool school;
  // Five more groups make nine, one more than the confirmation names.
  for (const char* letter : {"e", "f", "g", "h", "i"}) {
    school.school.add_group(QStringLiteral("g") + letter, QString(letter).toUpper() + QStringLiteral(" csoport"));
  }
  // The names are changed before open(), so the page lists them from the start.
  school.school.project.groups.mutable_at("ga").name = "Zárt csoport";  // first by id, last by name
  school.school.project.groups.mutable_at("gb").name = "Ábécé csoport";  // before "B" in Hungarian order only
  school.open();
  GroupsPage page(&school.data(), school.session.get(), true);
  // Loops over a copy of the items, so the loop does not depend on what setting a check does to
  // the model's own list.
  for (const Group& group : std::vector<Group>(page.model->items)) check(*page.model, group.id);
  ASSERT_EQ(page.selected_ids().size(), 9);
  QString asked;
  // The click below does not return while the message box is open, so the answer has to be queued
  // first. Without a box the text stays empty and the comparison fails.
  QTimer::singleShot(0, &page, [&asked] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    asked = box->windowTitle() + u'|' + box->text();
    // Cancelling closes the box and lets the click return, and it also tests that a refusal links
    // nothing.
    box->button(QMessageBox::Cancel)->click();
  });
  QTest::mouseClick(page.parallel_button, Qt::LeftButton);
  // Nine names are sorted and eight are listed; "Zárt csoport" comes last and is only counted as
  // the one remaining group.
  EXPECT_EQ(asked,
            "Párhuzamos csoportok összekapcsolása|A tervező a kijelölt csoportok egyező heti óráit egy időben kezeli. "
            "A meglévő párhuzamos kapcsolatok megmaradnak.\n\n• Ábécé csoport\n• C csoport\n• D csoport\n"
            "• E csoport\n• F csoport\n• G csoport\n• H csoport\n• I csoport\n• és további 1 csoport\n\n"
            "A művelet Ctrl+Z-val visszavonható.");
  EXPECT_EQ(school.parallel_rules(), 0);
  EXPECT_EQ(page.selected_ids().size(), 9) << "the checks stay";
}

TEST(GroupsPage, WithoutASessionNothingIsLinkedAndPlacementIsManual) {
  GroupPageSchool school;
  school.open();
  // A null session still allows browsing and checking, and the button text keeps counting.
  GroupsPage page(&school.data(), nullptr, false);
  check(*page.model, "ga");
  check(*page.model, "gb");
  EXPECT_EQ(page.parallel_button->text(), "Összekapcsolás (2)");
  EXPECT_FALSE(page.parallel_button->isEnabled());
  // The method is called directly because the refusal must not rest on the disabled button alone.
  EXPECT_FALSE(page.link_selected_parallel_groups());
  EXPECT_EQ(school.parallel_rules(), 0);
  ASSERT_TRUE(page.select_group("ga"));
  EXPECT_FALSE(page.details_panel->secondary_manage_button->isEnabled());
  EXPECT_FALSE(page.open_parallel_groups());
  bool manual = false;
  // The value has no member of its own to read, so the labels of the details panel are searched
  // for its text.
  for (const QLabel* label : page.details_panel->findChildren<QLabel*>()) manual |= label->text() == u"Kézi elhelyezés";
  EXPECT_TRUE(manual);
}

TEST(GroupsPage, TheSchedulingSettingsOpenWithASessionAndShowThePlacement) {
  GroupPageSchool school;
  school.open();
  // Stored before the page is built, so the details show it as soon as the group is selected.
  ASSERT_TRUE(school.session->rule_edits().set_group_placement_policy(
      "ga", {.mode = QStringLiteral("after_source_classes"), .requirement_level = QStringLiteral("recommended")}));
  GroupsPage page(&school.data(), school.session.get(), false);
  ASSERT_TRUE(page.select_group("ga"));
  EXPECT_TRUE(page.details_panel->secondary_manage_button->isEnabled());
  bool recommended = false;
  for (const QLabel* label : page.details_panel->findChildren<QLabel*>()) {
    // The suffix itself is 11 characters long, so a longer text proves that a description stands
    // before the level.
    recommended |= label->text().endsWith(u" · ajánlott") && label->text().size() > 11;
  }
  EXPECT_TRUE(recommended) << "the placement rule's description with its level";
  QString opened;
  // The runner takes the place of the modal loop: it sees the finished dialog and its return value
  // says whether the planner accepted.
  page.dialog_runner = [&opened](QDialog& dialog) {
    opened = dialog.windowTitle();
    return true;
  };
  ASSERT_TRUE(page.open_parallel_groups());
  EXPECT_EQ(opened, "A csoport órarendi beállításai – ZORVEK Ridevuz");
  EXPECT_EQ(page.notice->text(), "A csoport órarendi beállításai frissültek.");
  // A cancelled dialog makes the page method return false.
  page.dialog_runner = [](QDialog&) { return false; };
  EXPECT_FALSE(page.open_parallel_groups());
}

TEST(GroupsPage, AnUnchangedSaveStoresNothingAndKeepsTheUndoHistory) {
  GroupPageSchool school;
  school.open();
  // Gives the undo stack one step, which the unchanged save below must leave in place.
  ASSERT_TRUE(school.session->rule_edits().link_parallel_groups({"ga", "gc"}));
  const auto before = school.service->project().groups;
  const int revision = school.service->domain_revision();
  GroupsPage page(&school.data(), school.session.get(), false);
  // "gb" is the telling choice: its stored order k2, k1 differs from the list order, so a save
  // that rebuilt the list would count as a change.
  ASSERT_TRUE(page.select_group("gb"));
  page.dialog_runner = submit_editor<GroupEditorDialog>();
  // Submitting without a change still counts as success, so the return value alone does not show
  // whether anything was stored.
  EXPECT_TRUE(page.edit_selected());
  EXPECT_TRUE(page.last_error.isEmpty()) << page.last_error.toStdString();
  EXPECT_EQ(school.service->project().groups, before);
  EXPECT_EQ(school.service->project().groups.at("gb").class_id, "k2") << "its own class stays";
  EXPECT_EQ(school.service->domain_revision(), revision) << "nothing was published";
  EXPECT_EQ(school.session->commands().undo_stack().count(), 1) << "the link can still be undone";

  // A real change keeps the stored order of the classes that stay and adds the new ones.
  page.dialog_runner = submit_editor<GroupEditorDialog>([](GroupEditorDialog& editor) {
    // Given in list order on purpose, to show that this order does not replace the stored one.
    editor.selector->set_selected_ids({"k1", "k2", "k3"});
  });
  ASSERT_TRUE(page.edit_selected()) << page.last_error.toStdString();
  // k2 and k1 stay as they were and k3 goes to the end. Taking the selection as given would have
  // stored k1, k2, k3, with k1 in front instead of the group's own class.
  EXPECT_EQ(school.service->project().groups.at("gb").source_class_ids, (QStringList{"k2", "k1", "k3"}));
  EXPECT_EQ(school.service->project().groups.at("gb").class_id, "k2");
  EXPECT_EQ(school.session->commands().undo_stack().count(), 0) << "a stored edit outside the undo stack clears it";
}

TEST(GroupsPage, AnUnchangedSaveKeepsAnUnknownStoredType) {
  GroupPageSchool school;
  // A type outside the editor's own list. If the combo box could not show it, the editor would
  // come up with another type and an unchanged save would overwrite the stored one.
  school.school.project.groups.mutable_at("gd").group_type = "Régi csoporttípus";
  school.open();
  const auto before = school.service->project().groups;
  GroupsPage page(&school.data(), school.session.get(), false);
  ASSERT_TRUE(page.select_group("gd"));
  page.dialog_runner = submit_editor<GroupEditorDialog>();
  EXPECT_TRUE(page.edit_selected());
  EXPECT_TRUE(page.last_error.isEmpty()) << page.last_error.toStdString();
  EXPECT_EQ(school.service->project().groups, before);
}

TEST(GroupEditorDialog, AnUnknownStoredTypeStaysOnOffer) {
  GroupPageSchool school;
  school.school.project.groups.mutable_at("gd").group_type = "Régi csoporttípus";
  school.open();
  GroupEditorDialog editor(school.data(), nullptr, school.service->project().groups.at("gd"));
  // The five known types and the stored one.
  EXPECT_EQ(editor.group_type->count(), 6);
  EXPECT_EQ(editor.group_type->currentText(), "Régi csoporttípus");
  // The editor's list and the domain's list are kept apart, so they can drift. Equal size and
  // every editor type found in the domain list means that neither has an entry the other lacks.
  ASSERT_EQ(GroupEditorDialog::TYPES.size(), static_cast<qsizetype>(GROUP_TYPES.size()));
  for (const QString& type : GroupEditorDialog::TYPES) {
    EXPECT_NE(std::find(GROUP_TYPES.begin(), GROUP_TYPES.end(), QStringView(type)), GROUP_TYPES.end()) << type.toStdString();
  }
  GroupEditorDialog fresh(school.data());
  // Without a stored group there is no extra type to offer.
  EXPECT_EQ(fresh.group_type->count(), 5);
  EXPECT_EQ(fresh.group_type->currentText(), "Bontott csoport");
}

TEST(GroupEditorDialog, ItsChecksKeepItOpenWithTheFirstProblem) {
  GroupPageSchool school;
  school.open();
  struct Case {
    QString name;
    QString code;
    bool active;
    QStringList sources;
    QString message;  // empty: accepted
  };
  // A name or code of blanks counts as missing. Source classes are required for an active group
  // only: the fourth case is accepted here with none, and the refusal then comes from the service
  // when the group is created.
  const Case cases[] = {
      {"  ", "X", true, {"k1"}, "Add meg a csoport nevét."},
      {"X", " ", true, {"k1"}, "Add meg a csoport rövidítését."},
      {"X", "X", true, {}, "Aktív csoporthoz legalább egy forrásosztályt válassz."},
      {"X", "X", false, {}, ""},
      {"X", "X", true, {"k2"}, ""},
  };
  for (const Case& test : cases) {
    // A new dialog for each case, so neither the result nor the message of the one before carries
    // over.
    GroupEditorDialog editor(school.data());
    editor.name->setText(test.name);
    editor.code->setText(test.code);
    // Index 0 is the active status and index 1 the inactive one.
    editor.status->setCurrentIndex(test.active ? 0 : 1);
    editor.selector->set_selected_ids(test.sources);
    editor.validate();
    EXPECT_EQ(editor.result() == QDialog::Accepted, test.message.isEmpty()) << test.message.toStdString();
    // Uses isHidden() because the dialog is not shown, and isVisible() would then be false even
    // for a label with a message.
    EXPECT_EQ(editor.error->isHidden() ? QString() : editor.error->text(), test.message);
  }
}

TEST(GroupEditorDialog, TheBranchSummaryFollowsTheCheckedClasses) {
  GroupPageSchool school;
  // The inactive class is still offered as a source, and the summary has to warn about it.
  school.school.project.classes.mutable_at("k2").active = false;
  school.open();
  GroupEditorDialog editor(school.data());
  struct Case {
    QStringList sources;
    QString summary;
  };
  // k1 and k2 share branch "b", so the last case names one branch and adds the warning; k1 with k3
  // spans two branches and gets the collective text.
  const Case cases[] = {
      {{}, "Intézményegység: nincs forrásosztály kiválasztva"},
      {{"k1"}, "Intézményegység: Általános"},
      {{"k1", "k3"}, "Intézményegység: Több intézményegység"},
      {{"k2", "k1"}, "Intézményegység: Általános\nFigyelem: inaktív forrásosztály: K2"},
  };
  for (const Case& test : cases) {
    editor.selector->set_selected_ids(test.sources);
    editor.update_branch_summary();
    EXPECT_EQ(editor.branch_summary->text(), test.summary);
  }
}

TEST(GroupsPage, AnInactiveGroupWithoutSourceClassesIsRefusedByTheService) {
  GroupPageSchool school;
  school.open();
  GroupsPage page(&school.data(), school.session.get(), false);
  const auto before = school.service->project().groups;
  page.dialog_runner = submit_editor<GroupEditorDialog>([](GroupEditorDialog& editor) {
    editor.name->setText("Új");
    editor.code->setText("uj");
    // Inactive and without source classes, which the editor's own checks accept, so the request
    // reaches the service.
    editor.status->setCurrentIndex(1);
  });
  EXPECT_FALSE(page.create_group());
  // The page puts its own words before the reason that the service gave.
  EXPECT_EQ(page.notice->text(), "A csoport nem hozható létre: A csoporthoz forrásosztály szükséges.");
  EXPECT_EQ(school.service->project().groups, before);
}

TEST(GroupsPage, ACreatedGroupAndACopyAreListedAndSelected) {
  GroupPageSchool school;
  school.open();
  GroupsPage page(&school.data(), school.session.get(), false);
  EXPECT_EQ(page.footer->count_label()->text(), "Összesen: 4 csoport");
  page.dialog_runner = submit_editor<GroupEditorDialog>([](GroupEditorDialog& editor) {
    editor.name->setText("Angol 1");
    editor.code->setText("ang1");
    editor.subject->setCurrentIndex(editor.subject->findData("math"));
    editor.teacher->setCurrentIndex(editor.teacher->findData("t2"));
    editor.student_count->setValue(14);
    // Selected as k2, k1, but a new group has no stored order to keep, so it is stored as k1, k2,
    // unlike an edited one.
    editor.selector->set_selected_ids({"k2", "k1"});
  });
  ASSERT_TRUE(page.create_group()) << page.last_error.toStdString();
  // The page has selected the new group by itself; the test does not look it up.
  const std::optional<Group> created = page.selected_item();
  ASSERT_TRUE(created);
  EXPECT_EQ(created->name, "Angol 1");
  EXPECT_EQ(created->group_type, "Bontott csoport");
  EXPECT_EQ(created->source_class_ids, (QStringList{"k1", "k2"})) << "a new group takes the list order";
  // Compared as optionals, so a missing value fails the check instead of being read.
  EXPECT_EQ(created->subject_id, std::optional<QString>("math"));
  EXPECT_EQ(created->teacher_id, std::optional<QString>("t2"));
  EXPECT_EQ(created->student_count, std::optional<int>(14));
  EXPECT_EQ(page.footer->count_label()->text(), "Összesen: 5 csoport");

  ASSERT_TRUE(page.select_group("gb"));
  // These checks run on the prefilled editor before it is submitted unchanged.
  page.dialog_runner = submit_editor<GroupEditorDialog>([](GroupEditorDialog& editor) {
    EXPECT_EQ(editor.windowTitle(), "Csoport másolatának létrehozása");
    EXPECT_EQ(editor.name->text(), "B csoport másolata");
    EXPECT_EQ(editor.code->text(), "gb-M");
    EXPECT_EQ(editor.group_type->currentText(), "Bontott csoport");
    EXPECT_EQ(editor.status->currentText(), "Aktív");
  });
  ASSERT_TRUE(page.copy_selected()) << page.last_error.toStdString();
  EXPECT_EQ(page.selected_item()->name, "B csoport másolata");
  // "gb" has k2 as its own class and stores it first; taking the classes in list order would bring
  // k1 to the front.
  EXPECT_EQ(page.selected_item()->class_id, "k2") << "the copy keeps the source's own class";
}

TEST(GroupsPage, SafeDeleteDeactivatesInformsOrDeletes) {
  GroupPageSchool school;
  school.open();
  GroupsPage page(&school.data(), school.session.get(), false);
  ASSERT_TRUE(page.select_group("gc"));
  // The lesson card blocks a permanent delete, while the button that leads to the linked cards is
  // enabled for the same reason.
  EXPECT_FALSE(page.details_panel->delete_button->isEnabled());
  EXPECT_TRUE(page.details_panel->manage_button->isEnabled());
  ASSERT_TRUE(page.show_linked_cards());
  EXPECT_EQ(page.notice->text(),
            "A csoporthoz 1 órakártya kapcsolódik. Az órakártyák szerkesztése az Órarend munkatérben érhető el.");
  // Called past the disabled button: the method has to refuse on its own and points to
  // deactivation.
  EXPECT_FALSE(page.delete_selected());
  EXPECT_EQ(page.notice->text(), "A csoporthoz órakártyák kapcsolódnak; használd az inaktiválást.");
  // The outcome depends on the group's state: active with cards is deactivated, inactive with
  // cards is only explained, and without cards it is removed. The page was built with false, so no
  // question is asked.
  ASSERT_TRUE(page.safe_delete_selected()) << "an active referenced group is deactivated";
  EXPECT_FALSE(school.service->project().groups.at("gc").active);
  const auto before = school.service->project().groups;
  // The same call on the same group, now inactive, changes nothing and returns false.
  EXPECT_FALSE(page.safe_delete_selected());
  EXPECT_EQ(page.notice->text(), "A csoporthoz órakártyák kapcsolódnak, ezért véglegesen nem törölhető.");
  EXPECT_EQ(school.service->project().groups, before);
  ASSERT_TRUE(page.select_group("ga"));
  EXPECT_FALSE(page.details_panel->manage_button->isEnabled()) << "no lesson cards";
  ASSERT_TRUE(page.safe_delete_selected()) << "an unreferenced group is deleted";
  EXPECT_FALSE(school.service->project().groups.contains("ga"));
}

TEST(GroupsPage, TheSourceClassFilterKeepsTheOtherFilters) {
  GroupPageSchool school;
  school.open();
  GroupsPage page(&school.data(), school.session.get(), false);
  page.type_filter->setCurrentIndex(page.type_filter->findData("Összevont csoport"));
  // The class k3 matches "gc" and "gd", and the type set before leaves only "gd", so a lost type
  // filter would show two rows.
  page.set_source_class_filter("k3");
  EXPECT_EQ(page.class_filter->currentData().toString(), "k3");
  EXPECT_EQ(page.type_filter->currentData().toString(), "Összevont csoport");
  EXPECT_EQ(page.proxy->rowCount(), 1);
  // The selection moves to the one row that is left.
  EXPECT_EQ(page.selected_id(), std::optional<QString>("gd"));
  bool two_branches = false;
  for (const QLabel* label : page.details_panel->findChildren<QLabel*>()) {
    two_branches |= label->text() == u"Több intézményegység";
  }
  EXPECT_TRUE(two_branches) << "source classes of two branches";
  // With a filter set, the footer shows the hits against the whole number instead of the plain
  // total.
  EXPECT_EQ(page.footer->count_label()->text(), "Találat: 1 / 4 csoport");
  page.refresh();
  EXPECT_EQ(page.class_filter->currentData().toString(), "k3") << "a reload keeps the choice";
  // The one group from k2 is of another type, so nothing matches and the empty state takes the
  // table's place.
  page.set_source_class_filter("k2");
  EXPECT_EQ(page.table_stack->currentWidget(), page.empty_state);
}

TEST(GroupsPage, PicturesOnADemonstrationSchool) {
  install_application_theme();
  BuiltDemoSchool demo(DEMO_CATALOG.front().filename);
  ASSERT_TRUE(demo.session) << "the build writes demo-projects beside the program";
  GroupsPage page(&demo.session->commands().master_data_service(), demo.session.get(), false);
  // The next two lines take the first two groups by index.
  ASSERT_GE(page.model->rowCount(), 2);
  check(*page.model, page.model->items[0].id);
  check(*page.model, page.model->items[1].id);
  // The two widths lie on either side of both limits: at 1600 the details toggle is hidden and
  // column 5 is shown, at 1300 it is the other way round.
  for (const int width : {1600, 1300}) {
    page.resize(width, 900);
    // Called directly because Qt holds back the resize event of a widget that is not shown yet,
    // and the checks below run before the first show().
    page.apply_width_mode(width);
    EXPECT_EQ(page.details_toggle->isHidden(), width > 1365);
    EXPECT_EQ(page.table->isColumnHidden(5), width < 1500);
    page.show();
    // The picture is taken only once the window is on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    save_screenshot(page, QStringLiteral("groups_page_%1").arg(width));
  }
  GroupEditorDialog editor(demo.session->commands().master_data_service(), nullptr, page.selected_item());
  editor.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
  save_screenshot(editor, "group_editor_dialog");
}

}  // namespace
}  // namespace zorvek::testing
