/*
 * Checks a dialog that turns an integrity report into a short list of repair targets, each a
 * branch, a site and a schedule profile. Reports come from auditing a damaged sample project, or
 * are built by hand where the exact candidates matter. Targets of one class are joined, and a
 * target is offered only if each affected class accepts it. With no such target the dialog
 * explains why and leaves only the way to the data view. The tests only read the dialog's choice
 * and result; they do not apply a repair to a project.
 */
#include "ui/lesson_cards/project_repair_dialog.h"

#include "tests/support/aggregate_fixture.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui_system/components/combo_fields.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

// Reads the entries in their shown order, so comparisons with it check the sorting too.
QStringList entries(const ProjectRepairDialog& dialog) {
  QStringList texts;
  for (int row = 0; row < dialog.candidate_choice->count(); ++row) texts << dialog.candidate_choice->itemText(row);
  return texts;
}

// The title, message key and severity are fixed, as the tests that use it vary only the code, the
// class and its candidates. The candidates are taken by value and moved into the issue.
ProjectIntegrityIssue class_issue(const QString& code, const QString& class_id,
                                  std::vector<ProjectRepairCandidate> candidates) {
  return {.code = code,
          .severity = IntegritySeverity::Error,
          .entity_type = QStringLiteral("class"),
          .entity_id = class_id,
          .title = QStringLiteral("Hiányzó intézménytípus"),
          .user_message_key = QStringLiteral("project.integrity.class_missing_branch"),
          .repair_kind = RepairKind::ClassStructure,
          .repair_candidates = std::move(candidates)};
}

// Each call damages its own fresh project, so no test sees the damage of another. The project ends
// with the call and only the report is returned.
ProjectIntegrityReport audit(const std::function<void(ProjectAggregate&)>& damage) {
  ProjectAggregate project = testing::rich_project();
  damage(project);
  return ProjectIntegrityService::audit_project(project);
}

TEST(ProjectRepairDialog, OffersOnlyTheTargetsSafeForEveryBrokenClass) {
  testing::install_application_theme();
  // 9.A has no branch and may go anywhere; 9.B only lost its site and may only stay in its
  // own branch, so the evening branch must not be offered for both.
  const ProjectIntegrityReport report = audit([](ProjectAggregate& project) {
    project.class_branch_assignments.erase("k1");
    // No site has this id, so the class keeps its branch but loses a usable site.
    project.classes.mutable_at("k2").site_id = "gone";
  });
  ProjectRepairDialog dialog(report);
  EXPECT_EQ(dialog.windowTitle(), "Projektadatok javítása");
  EXPECT_EQ(dialog.accessibleName(), "Projektadatok javítása");
  EXPECT_TRUE(dialog.isModal());
  EXPECT_EQ(dialog.size(), QSize(600, 330));
  EXPECT_EQ(dialog.summary->text(),
            "2 aktív osztály intézményi kapcsolata hiányos. Az órakártya létrehozása előtt válassz biztonságos "
            "közös intézményegységet és feladatellátási helyet.");
  // The shared targets are those of 9.B's own branch, one entry for each of its two sites.
  EXPECT_EQ(entries(dialog), (QStringList{"Gimnázium · Főépület · Nappali", "Gimnázium · Sportcsarnok · Nappali"}));
  ASSERT_TRUE(dialog.selected_candidate().has_value());
  EXPECT_EQ(dialog.selected_candidate()->education_branch_id, "b1");
  EXPECT_EQ(dialog.selected_candidate()->site_id, "s1");
  // The selected candidate follows the index of the choice, so the second entry gives the second
  // site without any further step.
  dialog.candidate_choice->setCurrentIndex(1);
  EXPECT_EQ(dialog.selected_candidate()->site_id, "s2");
  EXPECT_TRUE(dialog.apply_button->isEnabled());
  EXPECT_TRUE(dialog.details->isHidden());
  // The flag for clearing the undo history was not passed, so there is no warning even though a
  // repair can be applied.
  EXPECT_TRUE(dialog.history_warning->isHidden());
}

TEST(ProjectRepairDialog, TwoIssuesOfOneClassCountOnceAndEitherOfTheirTargetsIsSafe) {
  // The evening profile is switched off and 9.A (evening) sits at a site its branch lacks:
  // the profile issue offers the day branch, the site issue nothing, and moving the class to
  // the day branch mends both.
  const ProjectIntegrityReport report = audit([](ProjectAggregate& project) {
    project.schedule_profiles.mutable_at("pr2").active = false;
    project.classes.mutable_at("k3").site_id = "s2";
  });
  // Makes sure that both problems are reported; with a single error the count of one class below
  // would prove nothing.
  ASSERT_EQ(report.errors().size(), 2u);
  ProjectRepairDialog dialog(report);
  EXPECT_TRUE(dialog.summary->text().startsWith("1 aktív osztály intézményi kapcsolata hiányos."));
  // For one class the candidates are joined: the day targets of one issue plus none of the other
  // leave the day targets. Intersecting them, as is done between classes, would leave an empty
  // list.
  EXPECT_EQ(entries(dialog), (QStringList{"Gimnázium · Főépület · Nappali", "Gimnázium · Sportcsarnok · Nappali"}));
}

TEST(ProjectRepairDialog, TheSameTargetOfferedTwiceIsOneEntryInNameOrder) {
  // The first three values are the ids that identify a target, the last three are display names.
  // Two candidates with equal ids are one target even if their names differ.
  const ProjectRepairCandidate day_main{"b1", "s1", "pr1", "ágazati", "főépület", "Régi név"};
  const ProjectRepairCandidate day_annex{"b1", "s0", "pr1", "Ágazati", "Annex", "Nappali"};
  const ProjectRepairCandidate music{"b9", "s9", "pr9", "Zenei", "Ady tér", "Zenei profil"};
  ProjectRepairCandidate renamed = day_main;
  renamed.branch_name = "Ágazati";
  renamed.site_name = "Főépület";
  renamed.profile_name = "Nappali";
  // The second class lists the renamed target twice and in another order. The result is still
  // three entries: the three targets that both classes share, each once.
  const ProjectIntegrityReport report{{
      class_issue("active_class_missing_branch", "k1", {music, day_main, day_annex}),
      class_issue("active_class_missing_branch", "k2", {renamed, music, day_annex, renamed}),
  }};
  ProjectRepairDialog dialog(report);
  // Case and accents are ignored in the order; the later names of a target win.
  EXPECT_EQ(entries(dialog), (QStringList{"Ágazati · Annex · Nappali", "Ágazati · Főépület · Nappali",
                                          "Zenei · Ady tér · Zenei profil"}));
  // Checks the list behind the dialog: the entry at index 1 carries the later names of b1, s1,
  // pr1, not the "Régi név" of the first class.
  EXPECT_EQ(common_repair_candidates(report)[1], renamed);
}

// The two cases differ in the reason for the empty choice. The room issue touches no class, so the
// count is 0 and the details name the problem itself. In the other case one class is affected, but
// no target fits it, and the details say so.
TEST(ProjectRepairDialog, AReportWithoutAClassRepairOffersOnlyTheDataAndSaysWhy) {
  struct Case {
    const char* name;
    std::function<void(ProjectAggregate&)> damage;
    QString summary_start;
    QString details;
  };
  const Case cases[] = {
      {"a room without a site",
       [](ProjectAggregate& p) { p.room_site_assignments.insert_or_assign("r1", QString()); },
       "0 aktív osztály", "A javítás ezeket nem érinti, az Adatokban javíthatók: A terem helyszíne hiányzik."},
      {"a class whose branch has no active site",
       [](ProjectAggregate& p) {
         p.classes.mutable_at("k3").site_id.clear();
         // Replaces the whole list of branch and site links, leaving b1 with one active and one
         // inactive site and the other branches with none.
         p.education_branch_sites = {{"b1", "s1", true}, {"b1", "s2", false}};
       },
       "1 aktív osztály",
       "Nincs olyan intézményegység, feladatellátási hely és órarendi profil, amely minden érintett osztálynak "
       "megfelelne; az osztályok adatai az Adatokban javíthatók."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The flag is set on purpose: the warning must stay hidden because there is nothing to apply,
    // not because the flag is off.
    ProjectRepairDialog dialog(audit(c.damage), /*clears_undo_history=*/true);
    EXPECT_TRUE(dialog.summary->text().startsWith(c.summary_start)) << dialog.summary->text().toStdString();
    EXPECT_EQ(dialog.candidate_choice->count(), 0);
    EXPECT_FALSE(dialog.selected_candidate().has_value());
    EXPECT_FALSE(dialog.apply_button->isEnabled());
    // The data view stays reachable, since it is the only way left to mend these problems.
    EXPECT_TRUE(dialog.open_data_button->isEnabled());
    EXPECT_EQ(dialog.details->text(), c.details);
    EXPECT_FALSE(dialog.details->isHidden());
    EXPECT_TRUE(dialog.history_warning->isHidden()) << "nothing to apply, nothing to warn about";
  }
}

TEST(ProjectRepairDialog, WarnsBeforeARepairThatEmptiesTheUndoHistory) {
  testing::install_application_theme();
  const ProjectIntegrityReport report =
      audit([](ProjectAggregate& project) { project.class_branch_assignments.erase("k1"); });
  ProjectRepairDialog dialog(report, /*clears_undo_history=*/true);
  // This report offers targets for 9.A and the flag is set; the warning needs both.
  EXPECT_FALSE(dialog.history_warning->isHidden());
  EXPECT_TRUE(dialog.history_warning->text().contains("visszavonási előzményeit"));
  dialog.show();
  testing::save_screenshot(dialog, "project_repair_dialog");
}

TEST(ProjectRepairDialog, OpenDataEmitsAndStaysOpenCancelRejectsApplyAccepts) {
  const ProjectIntegrityReport report =
      audit([](ProjectAggregate& project) { project.class_branch_assignments.erase("k1"); });
  ProjectRepairDialog opened(report);
  QSignalSpy requests(&opened, &ProjectRepairDialog::openDataRequested);
  // Shown first, because the later check that the dialog stays open relies on its being visible.
  opened.show();
  opened.open_data_button->click();
  EXPECT_EQ(requests.count(), 1);
  EXPECT_TRUE(opened.isVisible());

  ProjectRepairDialog cancelled(report);
  // exec() blocks in its own event loop, so the click is queued beforehand and fires once that
  // loop runs. Clicking before exec() would close nothing, and a click placed after it would never
  // be reached. The dialog as context object drops the timer if the dialog is gone.
  QTimer::singleShot(0, &cancelled, [&cancelled] { cancelled.cancel_button->click(); });
  EXPECT_EQ(cancelled.exec(), QDialog::Rejected);
  // The apply button can be clicked because this report leaves at least one target; a disabled
  // button would ignore the click and exec() would not return.
  ProjectRepairDialog applied(report);
  QTimer::singleShot(0, &applied, [&applied] { applied.apply_button->click(); });
  EXPECT_EQ(applied.exec(), QDialog::Accepted);
}

}  // namespace
}  // namespace zorvek
