// The subjects page over a session school: the usage summary, a create that lands, a refused
// copy that changes nothing, and safe delete with references.
#include "editing_session/editing_session.h"
#include "tests/editing_session/session_fixture.h"
#include "tests/ui/data/submit_editor.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/data/master_data_details_panel.h"
#include "ui/data/subject_editor_dialog.h"
#include "ui/data/subjects_model.h"
#include "ui/data/subjects_page.h"
#include "ui/rules/inline_notice.h"
#include "ui_system/components/table_footer.h"
#include "ui_system/components/text_fields.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace zorvek::testing {
namespace {

// Matematika: a card of t1 for k1. Rajz: taught only through group g1 (teacher t2, from k1
// and k2).
struct SubjectSchool : SessionSchool {
  // Three kinds of usage are set up: "math" through a card, "art" only through a group and "free"
  // through nothing.
  SubjectSchool() {
    school.add_class("k2");
    school.add_card("c1", {});
    // The classes are given in reverse on purpose for the tests: the usage text below must still
    // list K1 before K2.
    school.add_group("g1", "Rajzcsoport", {"k2", "k1"});
    Group& group = school.project.groups.mutable_at("g1");
    group.subject_id = "art";
    group.teacher_id = "t2";
    put(school.project.subjects, NamedEntity{.id = "free", .name = "Zene", .code = "ZEN"});
    open();
  }
  MasterDataService& data() { return session->commands().master_data_service(); }
};

TEST(SubjectsModel, UsageComesFromCardsAndGroups) {
  SubjectSchool school;
  SubjectsModel model(school.data());
  model.refresh();
  const SubjectUsage art = model.summary("art");
  // No card is set up for this subject, so the teacher can come only from the group.
  EXPECT_EQ(art.teachers, std::set<QString>{"T2"}) << "a teacher of a group only is linked too";
  EXPECT_EQ(SubjectsModel::relationship_text(art), "K1, K2 · 1 csoport");
  EXPECT_EQ(model.summary("math").cards, 1);
  EXPECT_EQ(SubjectsModel::relationship_text(model.summary("math")), "K1");
  EXPECT_EQ(SubjectsModel::name_list({}), "—");
  // An id that is not in the project gives an empty usage and no failure.
  EXPECT_EQ(model.summary("missing").cards, 0);
  SubjectsProxy proxy;
  proxy.setSourceModel(&model);
  struct Case {
    QString query;
    int visible;
  };
  // "t2" finds Rajz by the teacher and "rajzcsop" by the group's name, while "k1" finds both
  // subjects linked to that class. "matk1" must find nothing, although "k1" alone has two hits.
  for (const Case& test : {Case{"", 3}, Case{"t2", 1}, Case{"rajzcsop", 1}, Case{"k1", 2}, Case{"matk1", 0}}) {
    proxy.set_filters(test.query, "all");
    EXPECT_EQ(proxy.rowCount(), test.visible) << test.query.toStdString();
  }
}

TEST(SubjectsPage, ACreatedSubjectIsListedAndSelected) {
  install_application_theme();
  SubjectSchool school;
  SubjectsPage page(&school.data(), school.session.get(), false);
  EXPECT_EQ(page.footer->count_label()->text(), "Összesen: 3 tantárgy");
  page.dialog_runner = submit_editor<SubjectEditorDialog>([](SubjectEditorDialog& editor) {
    editor.name->setText("Fizika");
    editor.code->setText("FIZ");
  });
  ASSERT_TRUE(page.create_subject());
  // The new subject is selected after the create, and the count goes from 3 to 4.
  EXPECT_EQ(page.selected_item()->name, "Fizika");
  EXPECT_EQ(page.footer->count_label()->text(), "Összesen: 4 tantárgy");
  page.resize(1600, 900);
  // The width mode is applied by hand after each resize, so the picture shows the layout that
  // belongs to its width.
  page.apply_width_mode(1600);
  save_screenshot(page, "subjects_page_1600");
  page.resize(1300, 900);
  page.apply_width_mode(1300);
  save_screenshot(page, "subjects_page_1300");
}

TEST(SubjectsPage, ACopyWhoseShortNameGrowsTooLongIsRefused) {
  SubjectSchool school;
  // The opened project is copied back into the fixture, changed there and opened again. The page
  // is built only after this, so that it gets the service and session of the second open().
  school.school.project = school.service->project();
  school.school.project.subjects.mutable_at("free").code = QString(40, u'Z');
  school.open();
  SubjectsPage page(&school.data(), school.session.get(), false);
  ASSERT_TRUE(page.select_subject("free"));
  // A copy and not a reference, since a reference would change along with the project and the
  // comparison at the end would prove nothing.
  const auto before = school.service->project().subjects;
  page.dialog_runner = submit_editor<SubjectEditorDialog>([](SubjectEditorDialog& editor) {
    EXPECT_EQ(editor.name->text(), "Zene másolata");
    // The stored code has 40 characters and the suffix makes it 42. The editor shows the whole
    // text and does not cut it, so the length is dealt with on submitting.
    EXPECT_EQ(editor.code->text(), QString(40, u'Z') + "-M");
  });
  EXPECT_FALSE(page.copy_selected());
  EXPECT_TRUE(page.notice->text().startsWith("A tantárgy másolata nem hozható létre: ")) << page.notice->text().toStdString();
  EXPECT_EQ(school.service->project().subjects, before);
}

TEST(SubjectsPage, SafeDeleteRespectsReferences) {
  SubjectSchool school;
  // No card or group uses "free", so this rule is the only thing that can protect it. It is set
  // before the page is built, so the page counts it from the start.
  ASSERT_TRUE(
      school.session->rule_edits().set_subject_constraints("free", {.class_ids = {"k1"}, .arrangement = "avoid"}));
  SubjectsPage page(&school.data(), school.session.get(), false);
  ASSERT_TRUE(page.select_subject("free"));
  EXPECT_FALSE(page.details_panel->delete_button->isEnabled()) << "its rules protect it";
  EXPECT_FALSE(page.delete_selected());
  EXPECT_EQ(page.notice->text(), "A tantárgyhoz csoport vagy órakártya kapcsolódik; használd az inaktiválást.");
  // The subject is still active, so safe delete has a way out: it deactivates the record, keeps it
  // and reports success.
  ASSERT_TRUE(page.safe_delete_selected()) << "deactivated instead";
  EXPECT_FALSE(school.service->project().subjects.at("free").active);
  ASSERT_TRUE(page.select_subject("free"));
  // Now the subject is inactive and still named by its rules, so nothing is left to do. The call
  // is refused and the record stays.
  EXPECT_FALSE(page.safe_delete_selected());
  EXPECT_TRUE(school.service->project().subjects.contains("free"));
}

}  // namespace
}  // namespace zorvek::testing
