/*
 * Drives the new-project start workspace through its own widgets: the tests set fields and
 * answers, click the primary button, then read the dialog's result and the public members it
 * leaves behind. A successful click fills result_draft from the basics page or selected_mode from
 * the data page, while a failed one leaves the page open with a message in error_label. Fixture
 * tests each get a fresh workspace on the basics page; the plain tests build their own for the
 * data page, the embedded run and the width rule. Few of them need a running event loop, since
 * click() calls the handlers directly.
 */
#include "ui/wizard/new_project_start_workspace.h"

#include "tests/ui_system/support/ui_test_support.h"
#include "ui/wizard/start_parts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace zorvek {
namespace {

class StartWorkspace : public ::testing::Test {
 protected:
  // GoogleTest runs this once, before it builds the first fixture object, so the workspace member
  // is already created under the theme.
  static void SetUpTestSuite() { testing::install_application_theme(); }

  // The option must be a key that questions() holds, because the entry found is dereferenced
  // unchecked.
  void answer(const QString& option, bool yes) { workspace.questions().value(option)->check->setChecked(yes); }

  NewProjectStartWorkspace workspace;
};

TEST_F(StartWorkspace, AnEmptyInstitutionNameKeepsThePageWithTheFieldsMessage) {
  workspace.primary_button()->click();
  // isHidden() reads the label's own flag. isVisible() would be false here whatever the click did,
  // as the workspace is never shown.
  EXPECT_FALSE(workspace.error_label()->isHidden());
  EXPECT_EQ(workspace.error_label()->text(), QStringLiteral("Az „Intézmény neve” mező nem lehet üres."));
  // Rejected is also a QDialog's result before anything finishes it, so this proves only that the
  // click did not accept.
  EXPECT_EQ(workspace.result(), QDialog::Rejected);
  EXPECT_FALSE(workspace.result_draft.has_value());

  // The refused attempt must leave the workspace usable, so the same object is filled in and
  // clicked again. The blanks around the name are there to be trimmed in the draft.
  workspace.institution_field()->setText(QStringLiteral("  Példa Iskola "));
  workspace.primary_button()->click();
  EXPECT_EQ(workspace.result(), QDialog::Accepted);
  ASSERT_TRUE(workspace.result_draft.has_value());
  EXPECT_EQ(workspace.result_draft->institution_name, QStringLiteral("Példa Iskola"));
  EXPECT_TRUE(workspace.requires_detailed_setup);
  // With no question answered Yes the detailed setup still follows, over steps 1 to 3 and without
  // step 0.
  EXPECT_EQ(workspace.detailed_steps, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(workspace.detailed_start_step, 1);
  EXPECT_TRUE(workspace.selected_setup_options().isEmpty());
  EXPECT_FALSE(workspace.result_draft->complex_institution);
  EXPECT_EQ(workspace.result_draft->branches.size(), 1u);
}

TEST_F(StartWorkspace, SeveralBranchesWithOwnSchedulesGiveTwoProfilesAndDifferentSchedulesNeedSeveralBranches) {
  EXPECT_FALSE(workspace.questions().value(QStringLiteral("different_schedules"))->isEnabled());
  EXPECT_EQ(workspace.questions().value(QStringLiteral("different_schedules"))->toolTip(),
            QStringLiteral("Előbb jelöld Igenre a több intézményegységet."));
  answer(QStringLiteral("multiple_branches"), true);
  answer(QStringLiteral("different_schedules"), true);
  EXPECT_EQ(workspace.profile_value()->text(), QStringLiteral("2 külön profil"));
  EXPECT_EQ(workspace.selected_setup_options(),
            (QSet<QString>{QStringLiteral("multiple_branches"), QStringLiteral("different_schedules")}));
  workspace.institution_field()->setText(QStringLiteral("Példa Iskola"));
  workspace.primary_button()->click();
  ASSERT_TRUE(workspace.result_draft.has_value());
  // A reference into the optional, not a copy: it is good only as long as result_draft is neither
  // reset nor filled again.
  const WizardDraftState& draft = *workspace.result_draft;
  ASSERT_EQ(draft.profiles.size(), 2u);
  EXPECT_EQ(draft.profiles[1].name, QStringLiteral("2. Órarendi profil"));
  EXPECT_TRUE(draft.separate_profiles);
  // Branches and periods find their profile by id, so the second branch must carry the second
  // profile's id and that profile must have a teaching period of its own.
  EXPECT_EQ(draft.branches[1].schedule_profile_id, draft.profiles[1].id);
  EXPECT_EQ(draft.periods_for_profile(draft.profiles[1].id).size(), 1u);

  // Taking back the branches also unticks the question that depends on them; otherwise a disabled
  // Yes would still count in the options and the profile text.
  answer(QStringLiteral("multiple_branches"), false);
  EXPECT_FALSE(workspace.questions().value(QStringLiteral("different_schedules"))->check->isChecked());
  EXPECT_EQ(workspace.profile_value()->text(), QStringLiteral("1 közös profil"));
  EXPECT_TRUE(workspace.selected_setup_options().isEmpty());
}

TEST_F(StartWorkspace, DaysLessonsSitesAndWeeksShapeTheDraft) {
  workspace.institution_field()->setText(QStringLiteral("Példa Iskola"));
  // findData() searches the items' stored values, not their texts. A missing value gives -1 and
  // clears the selection, which the slot and weekday counts below would reveal.
  workspace.day_count_field()->setCurrentIndex(workspace.day_count_field()->findData(7));
  workspace.last_lesson_field()->setCurrentIndex(workspace.last_lesson_field()->findData(12));
  answer(QStringLiteral("multiple_sites"), true);
  answer(QStringLiteral("alternating_weeks"), true);
  EXPECT_EQ(workspace.structure_value()->text(), QStringLiteral("2 feladatellátási hely · 1 intézményegység"));
  workspace.school_year_field()->setCurrentText(QStringLiteral("2031/2032"));
  workspace.primary_button()->click();
  ASSERT_TRUE(workspace.result_draft.has_value());
  const WizardDraftState& draft = *workspace.result_draft;
  EXPECT_EQ(draft.profiles[0].enabled_weekdays().size(), 7u);
  ASSERT_EQ(draft.profiles[0].time_slots.size(), 12u);
  EXPECT_EQ(draft.profiles[0].time_slots.back().start_time, QStringLiteral("18:20"));
  EXPECT_EQ(draft.profiles[0].week_cycle_mode, QStringLiteral("AB"));
  EXPECT_EQ(draft.profiles[0].first_week_type, QStringLiteral("A"));
  ASSERT_EQ(draft.sites.size(), 2u);
  EXPECT_EQ(draft.sites[1].name, QStringLiteral("2. feladatellátási hely"));
  // The second site is added to the draft but not to the branch, which keeps the first one alone.
  EXPECT_EQ(draft.branches[0].site_ids, QSet<QString>{draft.sites[0].id});
  EXPECT_TRUE(draft.complex_institution);
  // The school year's two halves date the period: 2031/2032 starts in 2031 and ends in 2032.
  EXPECT_EQ(draft.teaching_periods[0].start_date, QStringLiteral("2031-09-01"));
  EXPECT_EQ(draft.teaching_periods[0].end_date, QStringLiteral("2032-06-18"));

  workspace.school_year_field()->setCurrentText(QStringLiteral("2031/2033"));
  // Clears what the accepted click left, or the last check would find the earlier draft. The
  // reference above dangles from here on and must not be read.
  workspace.result_draft.reset();
  workspace.setResult(QDialog::Rejected);
  workspace.primary_button()->click();
  EXPECT_EQ(workspace.error_label()->text(), QStringLiteral("A tanév formátuma YYYY/YYYY, egymást követő évekkel."));
  EXPECT_FALSE(workspace.result_draft.has_value());
}

TEST(StartWorkspaceDataOnly, AChosenPathIsReportedAndMovesTheSelection) {
  // The third argument opens the data page, where the primary button stays disabled until a path
  // card is picked.
  NewProjectStartWorkspace workspace(nullptr, false, true);
  EXPECT_FALSE(workspace.primary_button()->isEnabled());
  EXPECT_EQ(workspace.primary_button()->text(), QStringLiteral("Válassz adatbetöltési módot"));
  StartPathCard* quick = workspace.path_cards().value(QStringLiteral("quick"));
  quick->button->click();
  EXPECT_EQ(quick->button->text(), QStringLiteral("Kiválasztva"));
  EXPECT_EQ(workspace.primary_button()->text(), QStringLiteral("Tovább a kézi adatbevitelhez"));
  // Picking another card gives the first its caption back, so the two never both read as chosen,
  // and the primary button reports the later choice.
  workspace.path_cards().value(QStringLiteral("ttf"))->button->click();
  EXPECT_EQ(quick->button->text(), QStringLiteral("Kézi adatbevitel indítása"));
  workspace.primary_button()->click();
  EXPECT_EQ(workspace.result(), QDialog::Accepted);
  EXPECT_EQ(workspace.selected_mode, QStringLiteral("ttf"));
}

TEST(StartWorkspaceWidth, TheScreensOwnThresholdIs1400) {
  NewProjectStartWorkspace workspace;
  // Passing the width directly tests the limit without a resize: 1399 is compact, 1400 no longer
  // is.
  workspace.apply_width_mode(1399);
  EXPECT_TRUE(workspace.compact());
  workspace.apply_width_mode(1400);
  EXPECT_FALSE(workspace.compact());
}

TEST(StartWorkspaceEmbedded, CancellingAnEmbeddedRunReturnsRejected) {
  QWidget host;
  auto* workspace = new NewProjectStartWorkspace(&host, true);
  // exec() blocks in its own event loop, so the click is queued beforehand and fires once that
  // loop runs. Without it the test would never return.
  QTimer::singleShot(0, workspace, [workspace] { workspace->cancel_button()->click(); });
  EXPECT_EQ(workspace->exec(), QDialog::Rejected);
}

TEST(StartWorkspacePictures, BasicsAndDataPagesAtTwoWidths) {
  // This test is outside the fixture and may run alone, so it installs the theme itself.
  testing::install_application_theme();
  // One width on each side of the 1400 limit, so both arrangements are pictured; the width in the
  // name keeps the files apart.
  for (int width : {1600, 1200}) {
    NewProjectStartWorkspace basics;
    basics.resize(width, 800);
    testing::save_screenshot(basics, QStringLiteral("new_project_start_basics_%1").arg(width));
    NewProjectStartWorkspace data(nullptr, false, true);
    data.resize(width, 800);
    testing::save_screenshot(data, QStringLiteral("new_project_start_data_%1").arg(width));
  }
}

}  // namespace
}  // namespace zorvek
