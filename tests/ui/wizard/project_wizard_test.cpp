/*
 * Runs the project wizard from a draft to a finished project, mostly by editing its page widgets
 * and reading the shared draft back. The draft is the state between the pages: an edit on one page
 * must reach it, and the other pages and the summaries show the result. next() moves on only if
 * the current step has no errors, show_step() jumps without that check, and create() refuses an
 * invalid draft. Some tests begin at the start workspace, whose answers choose the draft, the
 * route and the options that the wizard opens with.
 */
#include "ui/wizard/project_wizard_workspace.h"

#include "tests/ui_system/support/readable_layout.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/wizard/new_project_start_workspace.h"
#include "ui/wizard/start_parts.h"
#include "ui/wizard/wizard_days_page.h"
#include "ui/wizard/wizard_profiles_page.h"
#include "ui/wizard/wizard_project_page.h"
#include "ui/wizard/wizard_structure_page.h"
#include "ui/wizard/wizard_summary_page.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/wizard_bars.h"
#include "ui_system/components/wizard_cards.h"
#include "ui_system/components/wizard_steps.h"
#include "ui_system/components/wizard_summary.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace zorvek {
namespace {

// A draft with no errors in it, so a test can break exactly the one thing it is about. The project
// name is already the default for this school year; were it empty, the wizard would fill it in and
// count that as a change.
WizardDraftState named_draft() {
  WizardDraftState draft = WizardDraftState::create_default(QStringLiteral("2028/2029"));
  draft.institution_name = QStringLiteral("Példa Iskola");
  draft.project_name = QStringLiteral("2028/2029 Órarend");
  return draft;
}

ProjectWizardOptions main_road(WizardDraftState draft, QSet<QString> options = {}) {
  // Steps are numbered from 0, so this route leaves out the project page (0) and the summary page
  // (4). The draft is moved in, and an empty option set switches on no extra cards.
  return {.draft = std::move(draft), .embedded = false, .start_step = 1, .active_steps = std::vector<int>{1, 2, 3},
          .setup_options = std::move(options)};
}

// The delete button of a table row's actions.
QToolButton* delete_button(QTableWidget* table, int row, int column) {
  // The button is found by its object name inside the widget of the cell. The cell must hold an
  // actions widget: column 6 for branches and column 4 for sites. On another column cellWidget()
  // may give null, and the call on it would crash.
  return table->cellWidget(row, column)->findChild<QToolButton*>(QStringLiteral("WizardRowActionDanger"));
}

class ProjectWizard : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, since the theme belongs to the application and
  // not to a single wizard.
  static void SetUpTestSuite() { testing::install_application_theme(); }
};

TEST_F(ProjectWizard, WithoutArgumentsAllFiveStepsShowAndCreateIsOnTheLast) {
  ProjectWizardWorkspace wizard;
  EXPECT_EQ(wizard.route(), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(wizard.rail()->count(), 5);
  // Most tests never show the wizard, so they ask isHidden(), which tells whether a widget was
  // hidden on its own. isVisible() would be false for every child of a window that is not shown.
  EXPECT_FALSE(wizard.header()->isHidden());
  EXPECT_FALSE(wizard.footer()->back_button->isEnabled());
  EXPECT_TRUE(wizard.footer()->create_button->isHidden());
  wizard.show_step(4);
  EXPECT_FALSE(wizard.footer()->create_button->isHidden());
  EXPECT_TRUE(wizard.footer()->next_button->isHidden());
}

TEST_F(ProjectWizard, TheRouteDropsRepeatsAndUnknownStepsAndKeepsTheCallersOrder) {
  // The second 3 is a repeat and 9 names no step, so {3, 1, 3, 9} becomes {3, 1}. The wizard opens
  // on the first step of that route, although 3 is the higher number.
  ProjectWizardWorkspace wizard(nullptr, {.active_steps = std::vector<int>{3, 1, 3, 9}});
  EXPECT_EQ(wizard.route(), (std::vector<int>{3, 1}));
  EXPECT_EQ(wizard.current_step, 3);
  // page_title() and banner() count pages from 1, while current_step counts from 0: page 2 is step
  // 1. The number in the title is the place in the route, and step 1 comes second here.
  EXPECT_EQ(wizard.page_title(2)->text(), QStringLiteral("2. lépés – Intézményi szerkezet"));
  // A route with no known step falls back to step 0 alone. That step is both first and last, so
  // Back is off and Create is already shown.
  ProjectWizardWorkspace nothing(nullptr, {.active_steps = std::vector<int>{7}});
  EXPECT_EQ(nothing.route(), std::vector<int>{0});
  EXPECT_FALSE(nothing.footer()->back_button->isEnabled());
  EXPECT_FALSE(nothing.footer()->create_button->isHidden());
}

TEST_F(ProjectWizard, TheMainRoadShowsThreeNumberedStepsWithoutHeader) {
  ProjectWizardWorkspace wizard(nullptr, main_road(named_draft()));
  EXPECT_EQ(wizard.rail()->count(), 3);
  EXPECT_TRUE(wizard.header()->isHidden());
  EXPECT_EQ(wizard.current_step, 1);
  EXPECT_EQ(wizard.page_title(2)->text(), QStringLiteral("1. lépés – Intézményi szerkezet"));
  EXPECT_EQ(wizard.page_title(4)->text(), QStringLiteral("3. lépés – Órarendi profilok és csengetési rend"));
  wizard.next();
  wizard.next();
  EXPECT_EQ(wizard.current_step, 3);
  EXPECT_FALSE(wizard.footer()->create_button->isHidden());
  // A later rail item is ignored; an earlier one goes back without checks.
  wizard.step_requested(0);
  EXPECT_EQ(wizard.current_step, 1);
  wizard.step_requested(2);
  EXPECT_EQ(wizard.current_step, 1);
}

TEST_F(ProjectWizard, AStepWithAnErrorCannotAdvance) {
  ProjectWizardWorkspace wizard;
  wizard.project_page()->institution_field()->clear();
  // The refused move leaves the step as it was and lists the problem in the banner of that page.
  // The banner goes away again once a later next() passes.
  wizard.next();
  EXPECT_EQ(wizard.current_step, 0);
  EXPECT_FALSE(wizard.banner(1)->isHidden());
  EXPECT_EQ(wizard.banner(1)->text(), QStringLiteral("• Az „Intézmény neve” mező nem lehet üres."));
  wizard.project_page()->institution_field()->setText(QStringLiteral("Példa Iskola"));
  wizard.next();
  EXPECT_EQ(wizard.current_step, 1);
  EXPECT_TRUE(wizard.banner(1)->isHidden());
}

TEST_F(ProjectWizard, TwoBranchesOfOneNameStopTheStructureStepUntilFixed) {
  WizardDraftState draft = named_draft();
  // The space at the end does not make this a different name: the step still reports the two
  // branches as equal.
  draft.add_branch(QStringLiteral("1. intézmény "));
  ProjectWizardWorkspace wizard(nullptr, main_road(draft));
  wizard.next();
  EXPECT_EQ(wizard.current_step, 1);
  EXPECT_EQ(wizard.banner(2)->text(), QStringLiteral("• A nevek kötelezők és típuson belül egyediek."));
  // Editing the table item is enough to change the draft; the next check already sees the new
  // name.
  wizard.structure_page()->branch_table()->item(1, 0)->setText(QStringLiteral("Gimnázium"));
  wizard.next();
  EXPECT_EQ(wizard.current_step, 2);
  EXPECT_TRUE(wizard.banner(2)->isHidden());
}

TEST_F(ProjectWizard, CancellingAnUnchangedDraftAsksNothingAndAChangedOneAsks) {
  int asked = 0;
  {
    ProjectWizardWorkspace wizard(nullptr, {.draft = named_draft()});
    // The comma expression counts the question and then answers false, which means that the user
    // does not want to leave. The callback stands in for a message box that would block the test.
    wizard.confirm_cancel = [&](QWidget*) { return ++asked, false; };
    wizard.cancel();
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(wizard.result(), QDialog::Rejected);
  }
  ProjectWizardWorkspace wizard(nullptr, {.draft = named_draft()});
  wizard.confirm_cancel = [&](QWidget*) { return ++asked, false; };
  wizard.project_page()->institution_field()->setText(QStringLiteral("Más Iskola"));
  wizard.show();
  // The answer was no, so the wizard must stay open and the edited name must stay in the draft.
  wizard.cancel();
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(wizard.isVisible());
  EXPECT_EQ(wizard.draft.institution_name, QStringLiteral("Más Iskola"));
  // A host that switched its prompts off is never asked.
  QWidget host;
  // The wizard reads this property from its host. The draft is changed here too, so without the
  // property the shared counter would go from 1 to 2.
  host.setProperty("interactive_prompts", false);
  ProjectWizardWorkspace quiet(&host, {.draft = named_draft(), .embedded = true});
  quiet.confirm_cancel = [&](QWidget*) { return ++asked, false; };
  quiet.project_page()->institution_field()->setText(QStringLiteral("Más Iskola"));
  quiet.cancel();
  EXPECT_EQ(asked, 1);
}

TEST_F(ProjectWizard, AnEmptyProjectNameGetsTheDefaultNameAndCountsAsAChange) {
  WizardDraftState draft = named_draft();
  draft.project_name.clear();
  ProjectWizardWorkspace wizard(nullptr, {.draft = draft});
  // The constructor builds the name from the school year of the draft. The user has not seen that
  // name before, so changed() is true from the start, without an edit.
  EXPECT_EQ(wizard.draft.project_name, QStringLiteral("2028/2029 Órarend"));
  EXPECT_TRUE(wizard.changed());
}

TEST_F(ProjectWizard, TheSummaryPageReportsProblemsAndAValidDraft) {
  ProjectWizardWorkspace wizard;
  // Five edits make five problems: two empty names, a school year that spans two years, a short OM
  // value and notes of 1001 characters. The banner spells out the first three and counts the rest,
  // hence the "2" at its end.
  wizard.project_page()->institution_field()->clear();
  wizard.project_page()->project_name_field()->clear();
  wizard.project_page()->school_year_field()->setCurrentText(QStringLiteral("2028/2030"));
  wizard.project_page()->om_field()->setText(QStringLiteral("123"));
  wizard.project_page()->notes_field()->setPlainText(QString(1001, u'x'));
  // show_step() is used because next() would stop at the first page, where these problems are.
  wizard.show_step(4);
  EXPECT_EQ(wizard.summary_page()->summary_banner()->objectName(), QStringLiteral("WizardValidation"));
  EXPECT_TRUE(wizard.summary_page()->summary_banner()->text().endsWith(QStringLiteral(" (és még 2).")))
      << wizard.summary_page()->summary_banner()->text().toStdString();
  EXPECT_TRUE(wizard.summary_page()->summary_banner()->text().startsWith(
      QStringLiteral("Ellenőrzés szükséges: 5 ellenőrzendő beállítás maradt. 1. lépés: Az „Intézmény neve” mező nem "
                     "lehet üres; ")));

  ProjectWizardWorkspace valid(nullptr, {.draft = named_draft()});
  valid.show_step(4);
  EXPECT_EQ(valid.summary_page()->summary_banner()->objectName(), QStringLiteral("WizardSuccess"));
  EXPECT_EQ(valid.summary_page()->summary_banner()->text(),
            QStringLiteral("Minden kötelező adat megadva. A projekt létrehozható."));
  // User names are shown as text, not markup.
  valid.show_step(1);
  // The card is rich text, so the name must be escaped before it goes in; unescaped, the tags
  // would turn into bold type and vanish from the name.
  valid.structure_page()->branch_table()->item(0, 0)->setText(QStringLiteral("<b>Iskola</b>"));
  valid.show_step(4);
  EXPECT_TRUE(valid.summary_page()->summary_card_text(1)->text().contains(QStringLiteral("&lt;b&gt;Iskola&lt;/b&gt;")));
}

TEST_F(ProjectWizard, SeparateProfilesShowTheirCountAndTheProfileColumn) {
  WizardDraftState draft = named_draft();
  draft.add_branch();
  ProjectWizardWorkspace wizard(nullptr, main_road(draft));
  EXPECT_EQ(wizard.structure_page()->profile_mode_status()->text(), QStringLiteral("1 közös profil"));
  EXPECT_TRUE(wizard.structure_page()->branch_table()->isColumnHidden(5));
  // The radio button rebuilds the profiles at once: two branches under one shared profile become
  // two profiles, one tab for each. Column 5 tells which profile a branch has, so it is hidden
  // while they all share one.
  wizard.structure_page()->separate_profiles_radio()->setChecked(true);
  EXPECT_EQ(wizard.structure_page()->profile_mode_status()->text(), QStringLiteral("2 külön profil"));
  EXPECT_FALSE(wizard.structure_page()->branch_table()->isColumnHidden(5));
  EXPECT_EQ(wizard.draft.profiles.size(), 2u);
  EXPECT_EQ(wizard.profiles_page()->profile_tabs().size(), 2u);
}

TEST_F(ProjectWizard, StructureRemovalsAreRefusedWithTheirMessages) {
  ProjectWizardWorkspace wizard(nullptr, main_road(named_draft()));
  // A refused removal changes only the banner. The draft sizes are checked after each click
  // because a row must not leave the draft while its message says that it stays.
  delete_button(wizard.structure_page()->branch_table(), 0, 6)->click();
  EXPECT_EQ(wizard.banner(2)->text(), QStringLiteral("Legalább egy intézményegység szükséges."));
  EXPECT_EQ(wizard.draft.branches.size(), 1u);
  // The only site is still used by the only branch, so removing it would leave that branch
  // pointing at nothing.
  delete_button(wizard.structure_page()->site_table(), 0, 4)->click();
  EXPECT_EQ(wizard.banner(2)->text(), QStringLiteral("A feladatellátási helyet intézménytípus használja."));
  EXPECT_EQ(wizard.draft.sites.size(), 1u);
  wizard.structure_page()->add_site_button()->click();
  ASSERT_EQ(wizard.structure_page()->site_table()->rowCount(), 2);
  // Renaming a site relabels the branch's site choices at once.
  wizard.structure_page()->site_table()->item(1, 0)->setText(QStringLiteral("Tornacsarnok"));
  // The choice list of a branch follows the order of the sites, so index 1 is the site added last.
  auto* choice = qobject_cast<QComboBox*>(wizard.structure_page()->branch_table()->cellWidget(0, 4));
  ASSERT_NE(choice, nullptr);
  EXPECT_EQ(choice->itemText(1), QStringLiteral("Tornacsarnok"));
  // The up button moves the current row, so the row has to be made current first.
  wizard.structure_page()->site_table()->setCurrentCell(1, 0);
  wizard.structure_page()->site_up_button()->click();
  EXPECT_EQ(wizard.draft.sites[0].name, QStringLiteral("Tornacsarnok"));
  // A site that no branch lists goes with its row.
  delete_button(wizard.structure_page()->site_table(), 0, 4)->click();
  ASSERT_EQ(wizard.draft.sites.size(), 1u);
  EXPECT_EQ(wizard.structure_page()->site_table()->rowCount(), 1);
  EXPECT_EQ(wizard.draft.sites[0].name, QStringLiteral("1. feladatellátási hely"));
}

TEST_F(ProjectWizard, ANewPeriodFollowsTheLastOneForFourMonths) {
  // The option brings out the card for teaching periods. The remove button is off while there is
  // one period, because a profile keeps at least that one.
  ProjectWizardWorkspace wizard(nullptr, {.draft = named_draft(), .setup_options = {QStringLiteral("multiple_teaching_periods")}});
  wizard.show_step(2);
  EXPECT_FALSE(wizard.days_page()->periods_card()->isHidden());
  EXPECT_FALSE(wizard.days_page()->remove_period_button()->isEnabled());
  wizard.days_page()->add_period_button()->click();
  const std::vector<WizardTeachingPeriod> periods = wizard.draft.periods_for_profile(wizard.draft.profiles[0].id);
  ASSERT_EQ(periods.size(), 2u);
  EXPECT_EQ(periods[1].name, QStringLiteral("2. időszak"));
  EXPECT_EQ(periods[1].short_name, QStringLiteral("2"));
  EXPECT_EQ(periods[1].start_date, QStringLiteral("2029-06-19"));
  // Four months from 19 June would be 19 October; the end date is inclusive, so the period ends
  // one day earlier, on the 18th.
  EXPECT_EQ(periods[1].end_date, QStringLiteral("2029-10-18"));
  EXPECT_TRUE(wizard.days_page()->remove_period_button()->isEnabled());
}

TEST_F(ProjectWizard, TheABCycleShowsAlternatingChipsAndSingleClearsTheFirstWeek) {
  ProjectWizardWorkspace wizard(nullptr, main_road(named_draft()));
  wizard.days_page()->ab_week_radio()->setChecked(true);
  wizard.days_page()->first_week_field()->setCurrentText(QStringLiteral("B"));
  EXPECT_EQ(wizard.draft.profiles[0].week_cycle_mode, QStringLiteral("AB"));
  EXPECT_EQ(wizard.draft.profiles[0].first_week_type, QStringLiteral("B"));
  // Chip 1 is the second week. The cycle starts with B, so the second week is A.
  EXPECT_EQ(wizard.days_page()->week_chips()[1]->property("weekKind").toString(), QStringLiteral("A"));
  wizard.days_page()->single_week_radio()->setChecked(true);
  // A single week has no first week type, so the field becomes empty instead of keeping the old
  // "B".
  EXPECT_EQ(wizard.draft.profiles[0].first_week_type, std::nullopt);
  // Weekday 6 is Saturday, which joins the five days that are already on.
  wizard.days_page()->weekday_box(6)->setChecked(true);
  EXPECT_EQ(wizard.draft.profiles[0].enabled_weekdays().size(), 6u);
}

TEST_F(ProjectWizard, TheLastLessonAppendsLessonsAndKeepsTheZeroPeriod) {
  WizardDraftState draft = named_draft();
  // Cutting the day to five lessons leaves room to append. The default day already has seven.
  draft.profiles[0].time_slots.resize(5);
  ProjectWizardWorkspace wizard(nullptr, main_road(draft));
  wizard.show_step(3);
  EXPECT_EQ(wizard.profiles_page()->last_lesson_field()->currentData().toInt(), 5);
  wizard.profiles_page()->zero_period_field()->setCurrentIndex(1);
  wizard.profiles_page()->last_lesson_field()->setCurrentIndex(
      wizard.profiles_page()->last_lesson_field()->findData(8));
  const std::vector<WizardTimeSlot>& lessons = wizard.draft.profiles[0].time_slots;
  // Lessons 0 to 8 make nine entries: the zero lesson in front, the five that were kept and the
  // three appended. Extending the day must not drop the zero lesson.
  ASSERT_EQ(lessons.size(), 9u);
  EXPECT_EQ(lessons.front().lesson_number, 0);
  EXPECT_EQ(lessons.back().lesson_number, 8);
  // The 8th lesson follows the 7th (13:45–14:30) after a break.
  EXPECT_EQ(lessons.back().start_time, QStringLiteral("14:40"));
  EXPECT_EQ(wizard.profiles_page()->slot_table()->rowCount(), 9);
}

TEST_F(ProjectWizard, AnUnreadableTimeShowsADashAndCreateReportsIt) {
  ProjectWizardWorkspace wizard(nullptr, main_road(named_draft()));
  wizard.show_step(3);
  // The colon is missing, so no time can be read. The draft still keeps the text as typed, so the
  // user can correct it instead of losing it, and the computed cell in column 4 shows a dash.
  wizard.profiles_page()->slot_table()->item(0, 2)->setText(QStringLiteral("0800"));
  EXPECT_EQ(wizard.profiles_page()->slot_table()->item(0, 4)->text(), QStringLiteral("—"));
  EXPECT_EQ(wizard.draft.profiles[0].time_slots[0].start_time, QStringLiteral("0800"));
  wizard.create();
  EXPECT_EQ(wizard.result(), QDialog::Rejected);
  // Banner 4 belongs to step 3, the page with the faulty time.
  EXPECT_EQ(wizard.banner(4)->text(), QStringLiteral("• Az időpont formátuma HH:MM."));
  // On the page of Create a visible control has the focus.
  wizard.show_step(3);
  // isVisibleTo() asks whether the field would be visible if the wizard were shown, which it is
  // not in this test.
  EXPECT_TRUE(wizard.profiles_page()->profile_name_field()->isVisibleTo(&wizard));
}

TEST_F(ProjectWizard, CopyingABellScheduleTakesTheChosenProfileEvenWhenNamesRepeat) {
  WizardDraftState draft = named_draft();
  draft.add_profile(QStringLiteral("Másik"));
  draft.add_profile(QStringLiteral("Másik"));
  // Only the second of the two equal names gets two lessons, so the number of lessons tells which
  // profile was copied.
  draft.profiles[2].time_slots.resize(2);
  ProjectWizardWorkspace wizard(nullptr, {.draft = draft});
  wizard.show_step(3);
  wizard.profiles_page()->choose_copy_source = [](QWidget*, const QStringList& names) {
    EXPECT_EQ(names.size(), 2);
    // The list leaves out the profile that receives the copy, so its index 1 is profile 2 of the
    // draft. Looking the source up by name would find profile 1.
    return std::optional(1);
  };
  wizard.profiles_page()->copy_schedule_button()->click();
  EXPECT_EQ(wizard.draft.profiles[0].time_slots.size(), 2u);
  // The copied lessons get ids of their own; a shared id would tie lessons of two profiles
  // together.
  EXPECT_NE(wizard.draft.profiles[0].time_slots[0].id, wizard.draft.profiles[2].time_slots[0].id);
}

TEST_F(ProjectWizard, APlannerFillsTheMainRoadAndCreatesAValidProject) {
  NewProjectStartWorkspace start;
  start.institution_field()->setText(QStringLiteral("Példa Általános Iskola"));
  start.questions().value(QStringLiteral("multiple_branches"))->check->setChecked(true);
  start.questions().value(QStringLiteral("different_schedules"))->check->setChecked(true);
  start.questions().value(QStringLiteral("alternating_weeks"))->check->setChecked(true);
  start.primary_button()->click();
  ASSERT_TRUE(start.result_draft.has_value());
  // The start workspace hands over its draft, first step, route and options together; they must
  // come from the same start, as they describe one set of answers. The draft is optional and is
  // checked before it is read.
  ProjectWizardWorkspace wizard(nullptr, {.draft = *start.result_draft,
                                          .start_step = start.detailed_start_step,
                                          .active_steps = start.detailed_steps,
                                          .setup_options = start.selected_setup_options()});
  wizard.structure_page()->branch_table()->item(1, 0)->setText(QStringLiteral("Gimnázium"));
  wizard.next();
  ASSERT_EQ(wizard.current_step, 2);
  // The selector decides which profile the weekday boxes write to. Only the second profile gets
  // Saturday.
  wizard.days_page()->days_profile_selector()->setCurrentIndex(1);
  wizard.days_page()->weekday_box(6)->setChecked(true);
  wizard.next();
  ASSERT_EQ(wizard.current_step, 3);
  wizard.footer()->create_button->click();
  EXPECT_EQ(wizard.result(), QDialog::Accepted);
  ASSERT_TRUE(wizard.result_project.has_value());
  const ProjectAggregate& project = *wizard.result_project;
  EXPECT_NO_THROW(project.validate());
  EXPECT_EQ(project.education_branches.size(), 2u);
  EXPECT_EQ(project.schedule_profiles.size(), 2u);
  EXPECT_TRUE(project.metadata.ab_week_enabled);
  int saturdays = 0;
  // A day can be in the project without being active, so both are tested. Two profiles with
  // Saturday on in one of them give a count of 1.
  for (const auto& [id, day] : project.teaching_days) saturdays += day.weekday_key == 6 && day.active ? 1 : 0;
  EXPECT_EQ(saturdays, 1);
}

TEST_F(ProjectWizard, APlaceholderLikeProfileNameIsShownAsTyped) {
  ProjectWizardWorkspace wizard(nullptr, main_road(named_draft()));
  wizard.show();
  wizard.show_step(3);
  wizard.profiles_page()->profile_name_field()->selectAll();
  // The "%2" is the point of this name. If the name were put into a text and QString::arg() then
  // ran again on the result, the marker would be replaced with the next value, such as the last
  // lesson 7.
  QTest::keyClicks(wizard.profiles_page()->profile_name_field(), QStringLiteral("Tagozat %2"));
  ASSERT_EQ(wizard.draft.profiles[0].name, QStringLiteral("Tagozat %2"));
  wizard.show_step(4);
  const QString schedule = wizard.live_summary()->rows.value(QStringLiteral("schedule"))->value->text();
  // The name must be followed directly by its lesson range, with the marker untouched.
  EXPECT_TRUE(schedule.startsWith(QStringLiteral("Tagozat %2: 1–"))) << schedule.toStdString();
  bool card_names_it = false;
  for (int index = 0; index < 4; ++index) {
    const QString text = wizard.summary_page()->summary_card_text(index)->text();
    // One card has to carry the name in bold; the loop looks through the cards so that the test
    // does not depend on which one it is.
    card_names_it = card_names_it || text.contains(QStringLiteral("Tagozat %2</b>"));
    EXPECT_FALSE(text.contains(QStringLiteral("Tagozat 7"))) << text.toStdString();
  }
  EXPECT_TRUE(card_names_it);
}

TEST_F(ProjectWizard, OnlyAlternatingWeeksKeepsTheInstitutionSimpleInTheSummary) {
  NewProjectStartWorkspace start;
  start.show();
  start.institution_field()->setText(QStringLiteral("Példa Általános Iskola"));
  QToolButton* weeks = start.questions().value(QStringLiteral("alternating_weeks"))->check;
  QTest::mouseClick(weeks, Qt::LeftButton, {}, weeks->rect().center());
  ASSERT_TRUE(weeks->isChecked());
  QTest::mouseClick(start.primary_button(), Qt::LeftButton);
  ASSERT_TRUE(start.result_draft.has_value());
  ProjectWizardWorkspace wizard(nullptr, {.draft = *start.result_draft,
                                          .start_step = start.detailed_start_step,
                                          .active_steps = start.detailed_steps,
                                          .setup_options = start.selected_setup_options()});
  wizard.show_step(4);
  // Alternating weeks change the timetable and not the structure, so this answer alone must not
  // make the institution count as a complex one.
  EXPECT_EQ(wizard.live_summary()->rows.value(QStringLiteral("structure"))->value->text(),
            QStringLiteral("Egyszerű intézmény"));
}

TEST_F(ProjectWizard, NarrowingToCompactHidesTheLiveSummaryAndWideningShowsIt) {
  ProjectWizardWorkspace wizard(nullptr, {.draft = named_draft()});
  // The width is passed in directly, so the test does not depend on the real size of a window.
  wizard.apply_width_mode(1600);
  EXPECT_FALSE(wizard.live_summary()->isHidden());
  EXPECT_TRUE(wizard.overview_toggle()->isChecked());
  wizard.apply_width_mode(1200);
  EXPECT_TRUE(wizard.live_summary()->isHidden());
  // The toggle has to follow the automatic change; otherwise it would claim an open summary while
  // the panel is hidden.
  EXPECT_FALSE(wizard.overview_toggle()->isChecked());
  wizard.apply_width_mode(1600);
  EXPECT_FALSE(wizard.live_summary()->isHidden());
}

TEST_F(ProjectWizard, EveryPageAtTwoWidths) {
  // Five steps at two widths give ten screenshots. The step number in the name starts at 1, as on
  // screen.
  for (int width : {1600, 1200}) {
    ProjectWizardWorkspace wizard(nullptr, {.draft = named_draft()});
    wizard.resize(width, 900);
    for (int step = 0; step < 5; ++step) {
      wizard.show_step(step);
      testing::save_screenshot(wizard, QStringLiteral("project_wizard_step%1_%2").arg(step + 1).arg(width));
    }
  }
}

// The zero lesson chosen with the keyboard: the profile's tab says where the day begins.
TEST_F(ProjectWizard, TheZeroLessonShowsOnTheProfileTab) {
  ProjectWizardWorkspace wizard(nullptr, main_road(named_draft()));
  wizard.resize(1366, 768);
  wizard.show();
  wizard.show_step(3);
  const auto tab_text = [&wizard] {
    // The tabs are looked up again on each call, because a change of the profile may replace them
    // and a kept pointer would then dangle. No tab gives an empty text, which fails the check
    // instead of crashing.
    const QList<WizardProfileTab*> tabs = wizard.profiles_page()->findChildren<WizardProfileTab*>();
    return tabs.isEmpty() ? QString() : tabs.front()->text();
  };
  ASSERT_TRUE(tab_text().endsWith(QStringLiteral("\n1–7. óra"))) << tab_text().toStdString();
  ComboField* zero = wizard.profiles_page()->zero_period_field();
  zero->setFocus();
  QTest::keyClick(zero, Qt::Key_Down);
  ASSERT_EQ(zero->currentIndex(), 1);
  // A tab removed with deleteLater() remains a child until this event is delivered, and
  // findChildren() could return it first with its old text.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(tab_text().endsWith(QStringLiteral("\n0–7. óra"))) << tab_text().toStdString();
}

// A time typed into the bell schedule as a planner types it: the digits fill "HH:MM", the
// editor lies over its cell, and a time that is no clock time leaves the cell as it was.
TEST_F(ProjectWizard, TheTimeEditorTakesDigitsAsAClockTimeAndRefusesOthers) {
  ProjectWizardWorkspace wizard(nullptr, main_road(named_draft()));
  wizard.resize(1366, 768);
  wizard.show();
  wizard.show_step(3);
  wizard.activateWindow();
  // Without an active window focusWidget() is null and no editor would be found.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&wizard));
  QTableWidget* table = wizard.profiles_page()->slot_table();
  const auto type_into = [table](int row, const QString& keys) {
    const QRect cell = table->visualItemRect(table->item(row, 2));
    // A click picks the cell and F2 opens its editor.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::keyClick(table, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    EXPECT_NE(editor, nullptr);
    // The lambda returns a value, so an ASSERT, which returns nothing, cannot be used here. An
    // empty rectangle is returned instead.
    if (editor == nullptr) return QRect();
    // The place is given in viewport coordinates, the same as visualItemRect(), so the two can be
    // compared directly.
    const QRect placed(editor->mapTo(table->viewport(), QPoint(0, 0)), editor->size());
    // Selecting everything first lets the digits replace the old time instead of joining it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, keys);
    QTest::keyClick(editor, Qt::Key_Return);
    // The view commits and closes the editor in a queued call.
    QCoreApplication::processEvents();
    // The closed editor is deleted here, so it cannot be taken for the editor of the next row.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return placed;
  };
  const QRect cell = table->visualItemRect(table->item(0, 2));
  EXPECT_EQ(type_into(0, QStringLiteral("1440")), cell);
  EXPECT_EQ(table->item(0, 2)->text(), QStringLiteral("14:40"));
  EXPECT_EQ(wizard.draft.profiles[0].time_slots[0].start_time, QStringLiteral("14:40"));
  // Read as a time this would be 25:75, which is out of range for both hours and minutes, so the
  // old 09:00 must stay in the cell and in the draft.
  type_into(1, QStringLiteral("2575"));
  EXPECT_EQ(table->item(1, 2)->text(), QStringLiteral("09:00"));
  EXPECT_EQ(wizard.draft.profiles[0].time_slots[1].start_time, QStringLiteral("09:00"));
}

// A branch's type is chosen from the known types with the keyboard, as a planner goes through
// the list; no type can be typed over, and the field shows each one whole, the longest too, on
// both screens.
TEST_F(ProjectWizard, TheBranchTypeIsAChoiceThatShowsEveryTypeWhole) {
  for (const QSize screen : testing::SCREEN_SIZES) {
    ProjectWizardWorkspace wizard(nullptr, {.draft = named_draft()});
    wizard.resize(screen);
    wizard.apply_width_mode(screen.width());
    wizard.show();
    wizard.show_step(1);
    // As the window settles before the planner looks: styles, fonts and column widths applied.
    QTest::qWait(100);
    auto* type = qobject_cast<QComboBox*>(wizard.structure_page()->branch_table()->cellWidget(0, 2));
    ASSERT_NE(type, nullptr);
    EXPECT_FALSE(type->isEditable()) << screen.width();
    type->setFocus();
    // Home goes to the first type, whichever one the default draft has chosen.
    QTest::keyClick(type, Qt::Key_Home);
    QStringList seen;
    for (int step = 0; step < static_cast<int>(BRANCH_TYPES.size()); ++step) {
      seen.append(type->currentText());
      const QStringList clipped = testing::clipped_texts(*type);
      EXPECT_TRUE(clipped.isEmpty()) << screen.width() << ": " << clipped.join(u'\n').toStdString();
      // The text is recorded before the key moves on. After the last type, Down has nowhere to go
      // and the choice stays there, which is why the draft ends with the last known type.
      QTest::keyClick(type, Qt::Key_Down);
    }
    QStringList known;
    for (const char* name : BRANCH_TYPES) known.append(QString::fromUtf8(name));
    // The comparison covers the order as well as the names, so a missing, repeated or misplaced
    // type fails.
    EXPECT_EQ(seen, known) << screen.width();
    EXPECT_EQ(wizard.draft.branches.front().branch_type, known.back()) << "the last choice is the draft's";
    testing::save_screenshot(wizard, QStringLiteral("project_wizard_branch_type_%1").arg(screen.width()));
  }
}

}  // namespace
}  // namespace zorvek
