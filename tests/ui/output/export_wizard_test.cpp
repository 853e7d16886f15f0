// The export wizard over fake providers: its steps, checks, the request it hands over and the
// result it shows.
#include "domain/errors.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/output/export_wizard_dialog.h"
#include "ui_system/components/badges.h"
#include "ui_system/components/banners.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/cards.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/text_fields.h"
#include "ui_system/components/wizard_bars.h"
#include "ui_system/components/wizard_steps.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>

#include <vector>

namespace zorvek {
namespace {

// Fake school data for the wizard: three classes, two teachers and one entry per filter. The
// default scope needs no selected entity, so tests about other steps can walk past the first one.
ExportWizardOptions school_options(TimetableScope scope = TimetableScope::CurrentView) {
  return ExportWizardOptions{
      .entity_options = {{TimetableScope::Classes, {{"k9a", "9.A"}, {"k10b", "10.B"}, {"k11c", "11.C"}}},
                         {TimetableScope::Teachers, {{"t1", "Kiss Anna"}, {"t2", "Nagy Béla"}}}},
      .filter_options = {{QStringLiteral("branch"), {{"b1", "Gimnázium"}}},
                         {QStringLiteral("site"), {{"s1", "Főépület"}}},
                         {QStringLiteral("profile"), {{"p1", "Nappali"}}}},
      .initial_scope = scope,
  };
}

// The default of 42 rows is what the row badge is later expected to show.
ExportPreflightResult preflight_with(std::vector<ExportPreflightIssue> issues, int rows = 42) {
  return ExportPreflightResult{.issues = std::move(issues), .placed_rows = rows};
}

// Returns void because ASSERT_TRUE needs that. A failed wait leaves this helper only, and the
// calling test goes on.
void show(ExportWizardDialog& dialog) {
  dialog.show();
  dialog.activateWindow();
  // Waits for activation and not just for showing, since several tests go on to read the focus
  // widget or send keys.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
}

// The texts a person sees in the widget: every shown label and button.
QStringList visible_texts(QWidget* root) {
  QStringList texts;
  for (const QLabel* label : root->findChildren<QLabel*>()) {
    // isVisibleTo() asks whether the widget would show if root did, so labels on the wizard's
    // other steps are left out whatever the state of root itself.
    if (label->isVisibleTo(root) && !label->text().isEmpty()) texts << label->text();
  }
  for (const QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
    if (button->isVisibleTo(root) && !button->text().isEmpty()) texts << button->text();
  }
  return texts;
}

int selected_count(const QListWidget& list) { return static_cast<int>(list.selectedItems().size()); }

// Tests the request without a dialog: the choices must arrive in the plan unchanged, and the plan
// must not permit critical errors.
TEST(ExportWizardRequest, PlanCopiesTheChoicesAndNeverOverridesBlockers) {
  ExportWizardRequest request{.kind = ExportKind::Pdf,
                              .scope = TimetableScope::Classes,
                              .selected_entity_ids = {"k1", "k2"},
                              .profile_ids = {"p1"},
                              .validity_start = QDate(2025, 9, 1),
                              .validity_end = QDate(2026, 6, 18),
                              .week_selection = WeekSelection::Current,
                              .current_week = QStringLiteral("A"),
                              .page = {.paper_size = "A3", .margin_mm = 12.0},
                              .output_path = QStringLiteral("/tmp/ki.pdf"),
                              .overwrite_policy = OverwritePolicy::Rename,
                              .draft = true};
  // The third argument competes with the week "A" stored in the request, so the plan's "B" proves
  // which of them wins.
  const ExportPlan plan = request.to_plan("rev", "print", QStringLiteral("B"));
  EXPECT_EQ(plan.kind(), ExportKind::Pdf);
  EXPECT_EQ(plan.selected_entity_ids(), (QStringList{"k1", "k2"}));
  EXPECT_EQ(plan.profile_ids(), QStringList{"p1"});
  EXPECT_EQ(plan.validity_end(), QDate(2026, 6, 18));
  EXPECT_EQ(plan.current_week(), QStringLiteral("B")) << "the argument wins over the request's week";
  EXPECT_EQ(plan.page().paper_size, QStringLiteral("A3"));
  EXPECT_EQ(plan.output_path(), QStringLiteral("/tmp/ki.pdf"));
  EXPECT_EQ(plan.overwrite_policy(), OverwritePolicy::Rename);
  EXPECT_EQ(plan.expected_project_revision(), QStringLiteral("rev"));
  EXPECT_EQ(plan.snapshot_fingerprint(), QStringLiteral("print"));
  EXPECT_TRUE(plan.draft());
  EXPECT_FALSE(plan.allow_critical_errors());
  // Without arguments the request's own week is used.
  EXPECT_EQ(request.to_plan().current_week(), QStringLiteral("A"));

  // The kind is still Pdf here, so the missing path alone causes the error. A print preview is
  // allowed to have none.
  request.output_path.reset();
  EXPECT_THROW(request.to_plan(), ValidationError) << "a file output needs a target";
}

// Compares two openings of the same kind: with classes the dialog starts on wide paper and a full
// selection, with the current view on A4 and no list to choose from.
TEST(ExportWizardDialog, OpenedWithClassesStartsOnLandscapeA3FittedToWidthWithEveryClassSelected) {
  ExportWizardDialog dialog(ExportKind::Pdf, school_options(TimetableScope::Classes));
  show(dialog);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("PDF-kimenet – ZORVEK Ridevuz"));
  EXPECT_EQ(dialog.settings_step->paper_size->currentText(), QStringLiteral("A3"));
  EXPECT_EQ(dialog.settings_step->orientation->currentText(), QStringLiteral("Fekvő"));
  EXPECT_EQ(dialog.settings_step->fit_mode->currentText(), QStringLiteral("Oldalszélességhez igazítás"));
  EXPECT_EQ(selected_count(*dialog.content_step->entity_list), 3);
  EXPECT_EQ(dialog.summary_values[QStringLiteral("Kijelölés")]->text(), QStringLiteral("3 elem"));
  const ExportWizardRequest request = dialog.request();
  EXPECT_EQ(request.scope, TimetableScope::Classes);
  // The order is that of the id strings and not of the list or the class numbers: "k10b" and
  // "k11c" come before "k9a" because the character 1 sorts before 9.
  EXPECT_EQ(request.selected_entity_ids, (QStringList{"k10b", "k11c", "k9a"})) << "sorted by id text";
  EXPECT_EQ(request.page.paper_size, QStringLiteral("A3"));
  // The request carries a fixed key for the fit mode, while the combo box shows a Hungarian text.
  EXPECT_EQ(request.layout.fit_mode, QStringLiteral("fit_width"));

  ExportWizardDialog current(ExportKind::Pdf, school_options());
  show(current);
  EXPECT_EQ(current.settings_step->paper_size->currentText(), QStringLiteral("A4"));
  EXPECT_EQ(current.settings_step->fit_mode->currentText(), QStringLiteral("Olvasható méret"));
  // The entity list is hidden for this scope, and the step must therefore accept having nothing
  // selected.
  EXPECT_FALSE(current.content_step->entity_list->isVisible());
  EXPECT_EQ(current.summary_values[QStringLiteral("Kijelölés")]->text(), QStringLiteral("Aktuális kijelölés"));
  current.next();
  EXPECT_EQ(current.current_step(), 1) << "the current view needs no selection";
}

// Makes one fault at a time, so each banner text has a single cause. A refused step must stay
// current, show its own banner and move the focus to the field to be mended.
TEST(ExportWizardDialog, NextStaysOnAStepThatDoesNotValidateAndNamesTheFault) {
  {
    // The inner block destroys this dialog before the preview is opened, so the two do not compete
    // for being the active window.
    ExportWizardDialog dialog(ExportKind::HumanXlsx, school_options(TimetableScope::Teachers));
    show(dialog);
    // The selection is emptied explicitly, because opening with a list scope can preselect its
    // entries, as the classes do.
    dialog.content_step->entity_list->clearSelection();
    dialog.next();
    EXPECT_EQ(dialog.current_step(), 0);
    EXPECT_FALSE(dialog.validation_banners[0]->isHidden());
    EXPECT_EQ(dialog.validation_banners[0]->text(), QStringLiteral("Válassz legalább egy kiadandó elemet."));
    // The accessible name puts the word for error in front of the text, so a screen reader conveys
    // what the banner's look tells others.
    EXPECT_EQ(dialog.validation_banners[0]->accessibleName(),
              QStringLiteral("Hiba: Válassz legalább egy kiadandó elemet."));
    EXPECT_EQ(dialog.focusWidget(), dialog.content_step->entity_list);

    // Mends the selection first, so the refusal that follows can only come from the dates.
    dialog.content_step->entity_list->item(0)->setSelected(true);
    dialog.content_step->date_filter->setChecked(true);
    dialog.content_step->validity_start->setDate(QDate(2026, 3, 2));
    // One day before the start, the smallest reversed range.
    dialog.content_step->validity_end->setDate(QDate(2026, 3, 1));
    dialog.next();
    EXPECT_EQ(dialog.current_step(), 0);
    EXPECT_EQ(dialog.validation_banners[0]->text(), QStringLiteral("A kezdő dátum nem lehet későbbi a záró dátumnál."));
    EXPECT_EQ(dialog.focusWidget(), dialog.content_step->validity_start);

    // Start and end are now both 2 March 2026. A range of a single day is valid, so the rule
    // refuses just an end before the start.
    dialog.content_step->validity_end->setDate(QDate(2026, 3, 2));
    dialog.next();
    ASSERT_EQ(dialog.current_step(), 1) << "equal dates pass";
    EXPECT_TRUE(dialog.validation_banners[0]->isHidden());
    // The settings step refuses because this kind writes a file and no path has been set yet.
    dialog.next();
    EXPECT_EQ(dialog.current_step(), 1);
    EXPECT_EQ(dialog.validation_banners[1]->text(), QStringLiteral("Válassz célfájlt a folytatáshoz."));
    // The focus goes to the button that chooses a target and not to the path text.
    EXPECT_EQ(dialog.focusWidget(), dialog.settings_step->browse_button);
    dialog.set_output_path(QStringLiteral("/tmp/órarend.xlsx"));
    dialog.next();
    EXPECT_EQ(dialog.current_step(), ExportWizardDialog::CHECK_STEP);
  }
  // The same walk with a kind that writes no file: two calls of next() reach the check without any
  // path.
  ExportWizardDialog preview(ExportKind::PrintPreview, school_options());
  show(preview);
  EXPECT_FALSE(preview.settings_step->path_card->isVisible());
  preview.next();
  preview.next();
  EXPECT_EQ(preview.current_step(), ExportWizardDialog::CHECK_STEP) << "a preview needs no target";
}

// Opens the wizard for two kinds and compares what they offer. The settings are checked after
// next(), because isVisible() is false for widgets on a step that is not current.
TEST(ExportWizardDialog, TheKindDecidesWhichSettingsShow) {
  ExportWizardDialog kreta(ExportKind::KretaTimetableXlsx, school_options());
  show(kreta);
  // For this kind the date filter is ticked and locked, while the dates themselves stay editable,
  // so a request cannot leave them out.
  EXPECT_TRUE(kreta.content_step->date_filter->isChecked());
  EXPECT_FALSE(kreta.content_step->date_filter->isEnabled());
  EXPECT_TRUE(kreta.content_step->validity_start->isEnabled());
  kreta.next();
  EXPECT_TRUE(kreta.settings_step->kreta_notice->isVisible());
  EXPECT_TRUE(kreta.settings_step->strict_validation->isVisible());
  EXPECT_TRUE(kreta.settings_step->freeze_panes->isVisible());
  // Drafts, paper and split sheets belong to other outputs, so they stay hidden although their
  // step is current.
  EXPECT_FALSE(kreta.settings_step->draft->isVisible());
  EXPECT_FALSE(kreta.settings_step->paper_size->isVisible());
  EXPECT_FALSE(kreta.settings_step->split_sheets->isVisible());
  EXPECT_TRUE(kreta.request().validity_start.has_value()) << "a KRÉTA request always carries its dates";

  ExportWizardDialog pdf(ExportKind::Pdf, school_options());
  show(pdf);
  // The contrast to the kind above: here the filter starts unticked, the date field is disabled,
  // and the request has no start date.
  EXPECT_FALSE(pdf.content_step->date_filter->isChecked());
  EXPECT_FALSE(pdf.content_step->validity_start->isEnabled());
  pdf.next();
  EXPECT_TRUE(pdf.settings_step->draft->isVisible());
  EXPECT_TRUE(pdf.settings_step->paper_size->isVisible());
  EXPECT_FALSE(pdf.settings_step->freeze_panes->isVisible());
  EXPECT_FALSE(pdf.settings_step->kreta_notice->isVisible());
  EXPECT_FALSE(pdf.settings_step->strict_validation->isVisible());
  pdf.settings_step->grayscale->setChecked(true);
  // An unticked filter gives an empty optional, although the date field itself still holds a date.
  EXPECT_FALSE(pdf.request().validity_start.has_value());
  EXPECT_TRUE(pdf.request().layout.freeze_panes) << "a hidden setting keeps its value";
  EXPECT_TRUE(pdf.request().layout.grayscale);
}

// Walks through the week choices and watches that the request names a current week just while the
// choice depends on it.
TEST(ExportWizardDialog, TheCurrentWeekIsNamedOnlyWhenItIsChosen) {
  ExportWizardDialog dialog(ExportKind::PrintPreview, school_options());
  show(dialog);
  EXPECT_FALSE(dialog.content_step->current_week_combo->isVisible());
  EXPECT_FALSE(dialog.request().current_week.has_value());
  dialog.content_step->week_combo->setCurrentText(QStringLiteral("Aktuális hét"));
  EXPECT_TRUE(dialog.content_step->current_week_combo->isVisible());
  // Choosing the current week without touching the second box already gives "A", its initial
  // entry.
  EXPECT_EQ(dialog.request().current_week, QStringLiteral("A"));
  dialog.content_step->current_week_combo->setCurrentText(QStringLiteral("B hét az aktuális"));
  EXPECT_EQ(dialog.request().week_selection, WeekSelection::Current);
  EXPECT_EQ(dialog.request().current_week, QStringLiteral("B"));
  // A fixed B week is a different choice from a current week that happens to be B. The second box
  // was last set to B, yet the request must drop its value.
  dialog.content_step->week_combo->setCurrentText(QStringLiteral("B hét"));
  EXPECT_FALSE(dialog.request().current_week.has_value());
  EXPECT_EQ(dialog.summary_values[QStringLiteral("Hét")]->text(), QStringLiteral("B hét"));
}

// A fake check reports two blockers and one warning. The step must count them apart, and the main
// button must refuse without emitting the request.
TEST(ExportWizardDialog, TwoBlockersAreCountedAndTheOutputIsNotAskedFor) {
  ExportWizardOptions options = school_options();
  // The provider ignores the request and returns the same issues, so the badges depend on this
  // list alone. It is set before the dialog is built, which receives the options in its
  // constructor.
  options.preflight_provider = [](const ExportWizardRequest&) {
    return preflight_with({make_preflight_issue("unplaced_cards", PreflightSeverity::Blocker, "Két óra nincs elhelyezve."),
                           make_preflight_issue("hard_timetable_conflict", PreflightSeverity::Blocker, "Ütközés."),
                           make_preflight_issue("room_missing", PreflightSeverity::Warning, "Hiányzó terem.")});
  };
  ExportWizardDialog dialog(ExportKind::PrintPreview, options);
  show(dialog);
  int requested = 0;
  QObject::connect(&dialog, &ExportWizardDialog::outputRequested, [&requested] { ++requested; });
  // Two calls lead over content and settings to the check, since a preview of the current view
  // needs neither a selection nor a path.
  dialog.next();
  dialog.next();
  ASSERT_EQ(dialog.current_step(), ExportWizardDialog::CHECK_STEP);
  EXPECT_EQ(dialog.check_step->blocker_badge->text(), QStringLiteral("2 blokkoló hiba"));
  EXPECT_EQ(dialog.check_step->blocker_badge->property("state").toString(), QStringLiteral("danger"));
  EXPECT_EQ(dialog.check_step->warning_badge->text(), QStringLiteral("1 figyelmeztetés"));
  EXPECT_EQ(dialog.check_step->warning_badge->property("state").toString(), QStringLiteral("warning"));
  EXPECT_EQ(dialog.check_step->row_badge->text(), QStringLiteral("42 kiadandó óra"));
  // All three issues share one list, blockers and warnings alike, and the prefix of the text tells
  // them apart.
  ASSERT_EQ(dialog.check_step->issue_list->count(), 3);
  EXPECT_EQ(dialog.check_step->issue_list->item(0)->text(), QStringLiteral("HIBA: Két óra nincs elhelyezve."));
  EXPECT_EQ(dialog.check_step->issue_list->item(2)->text(), QStringLiteral("FIGYELMEZTETÉS: Hiányzó terem."));
  // The issue code travels in the item's user data, so it is available to code without appearing
  // in the visible text.
  EXPECT_EQ(dialog.check_step->issue_list->item(0)->data(Qt::UserRole).toString(), QStringLiteral("unplaced_cards"));
  EXPECT_EQ(dialog.summary_values[QStringLiteral("Állapot")]->text(), QStringLiteral("Blokkolva"));
  // The banner repeats the result's own summary, so the expected text is taken from the stored
  // result.
  EXPECT_EQ(dialog.check_step->preflight_banner->text(), dialog.last_preflight()->summary());

  // With blockers present this must neither emit the signal nor start processing.
  dialog.primary();
  EXPECT_EQ(requested, 0);
  EXPECT_FALSE(dialog.processing());
  EXPECT_FALSE(dialog.validation_banners[2]->isHidden());
  // There are two blockers, but the banner names the first one. The focus then goes to the list,
  // where both can be read.
  EXPECT_EQ(dialog.validation_banners[2]->text(), QStringLiteral("Két óra nincs elhelyezve."));
  EXPECT_EQ(dialog.focusWidget(), dialog.check_step->issue_list);
}

// Follows one output from the clean check to the end of processing. While it is being made, the
// dialog must ignore every way out tried here and a second press of the main button.
TEST(ExportWizardDialog, ACleanCheckAsksForTheOutputAndHoldsStillWhileItIsMade) {
  ExportWizardOptions options = school_options(TimetableScope::Classes);
  options.preflight_provider = [](const ExportWizardRequest&) { return preflight_with({}); };
  ExportWizardDialog dialog(ExportKind::Pdf, options);
  show(dialog);
  std::vector<ExportWizardRequest> requests;
  // The signal passes a reference, so the requests are stored by value; their number also shows
  // whether the signal came twice.
  QObject::connect(&dialog, &ExportWizardDialog::outputRequested,
                   [&requests](const ExportWizardRequest& request) { requests.push_back(request); });
  // Counts closings, because a dialog that was rejected and one still open could otherwise be told
  // apart by visibility alone.
  int finished = 0;
  QObject::connect(&dialog, &QDialog::finished, [&finished] { ++finished; });
  dialog.next();
  dialog.set_output_path(QStringLiteral("/tmp/osztalyok.pdf"));
  EXPECT_EQ(dialog.settings_step->output_path->toolTip(), QStringLiteral("/tmp/osztalyok.pdf"));
  dialog.next();
  ASSERT_EQ(dialog.current_step(), ExportWizardDialog::CHECK_STEP);
  // A check without issues still fills one row with a message, so the expected count is 1 and not
  // 0.
  ASSERT_EQ(dialog.check_step->issue_list->count(), 1);
  EXPECT_EQ(dialog.check_step->issue_list->item(0)->text(), QStringLiteral("Az ellenőrzés nem talált problémát."));
  EXPECT_EQ(dialog.summary_values[QStringLiteral("Állapot")]->text(), QStringLiteral("Kész"));
  // One line sums up kind, scope, weeks, target and whether the output is final, and the path is
  // the one set two steps earlier.
  EXPECT_EQ(dialog.check_step->plan_summary->text(),
            QStringLiteral("PDF-kimenet · Osztályok · A és B hét · /tmp/osztalyok.pdf · végleges"));

  // Emits the request and puts the dialog into processing. The dialog does not make the file, so
  // it stays in this state until its owner calls set_processing(false).
  dialog.primary();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests.front(), dialog.request());
  EXPECT_EQ(requests.front().output_path, QStringLiteral("/tmp/osztalyok.pdf"));
  EXPECT_TRUE(dialog.processing());
  EXPECT_FALSE(dialog.footer->create_button->isEnabled());
  EXPECT_EQ(dialog.footer->create_button->text(), QStringLiteral("Készítés folyamatban…"));
  EXPECT_FALSE(dialog.footer->cancel_button->isEnabled());
  // Five attempts in a row: back, the rail, cancel, reject and the main button. The lines after
  // them must find the same step, an open dialog, one request and no closing.
  dialog.back();
  dialog.step_requested(0);
  dialog.cancel();
  dialog.reject();
  dialog.primary();
  EXPECT_EQ(dialog.current_step(), ExportWizardDialog::CHECK_STEP);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(requests.size(), 1u);
  EXPECT_EQ(finished, 0);

  // Ending the processing frees the controls and restores the button's text, but leaves the dialog
  // on its step.
  dialog.set_processing(false);
  EXPECT_TRUE(dialog.footer->create_button->isEnabled());
  EXPECT_EQ(dialog.footer->create_button->text(), QStringLiteral("Kimenet készítése"));
  dialog.step_requested(0);
  EXPECT_EQ(dialog.current_step(), 0) << "the rail leads back";
  // The step was reached before, yet from step 0 the rail refuses it. Going forward leads through
  // next(), which validates the step being left.
  dialog.step_requested(2);
  EXPECT_EQ(dialog.current_step(), 0) << "but never forward";
}

// Plays the dialog's owner: it receives the request, ends the processing and hands in a successful
// result, then a failed one.
TEST(ExportWizardDialog, AResultShowsItsFiguresAndOpensOnlyAProducedFile) {
  ExportWizardDialog dialog(ExportKind::HumanXlsx, school_options());
  show(dialog);
  // Both signals write into one list with different prefixes, so the final comparison also checks
  // their order and number.
  QStringList opened;
  QObject::connect(&dialog, &ExportWizardDialog::openOutputRequested,
                   [&opened](const QString& path) { opened << "file:" + path; });
  QObject::connect(&dialog, &ExportWizardDialog::openOutputFolderRequested,
                   [&opened](const QString& path) { opened << "folder:" + path; });
  dialog.next();
  dialog.set_output_path(QStringLiteral("/tmp/ki.xlsx"));
  dialog.next();
  EXPECT_EQ(dialog.check_step->row_badge->text(), QStringLiteral("Becslésre vár")) << "no provider: the owner checks";
  // Without a preflight provider there is no result that could block, so the request goes out and
  // the check is left to the owner.
  dialog.primary();
  ASSERT_TRUE(dialog.processing());
  dialog.set_processing(false);
  // Handing in the result moves the dialog to the result step by itself; no next() is needed.
  dialog.set_result({.success = true, .actual_output_path = QStringLiteral("/tmp/ki.xlsx"), .sha256 = "ab12",
                     .bytes_written = 2048, .sheets = 3, .rows = 120, .duration_ms = 12.345});
  ASSERT_EQ(dialog.current_step(), ExportWizardDialog::RESULT_STEP);
  EXPECT_EQ(dialog.result_step->result_values[QStringLiteral("bytes")]->text(), QStringLiteral("2048 bájt"));
  // An empty list of warnings is shown as a word and not left blank.
  EXPECT_EQ(dialog.result_step->result_values[QStringLiteral("warnings")]->text(), QStringLiteral("Nincs"));
  EXPECT_EQ(dialog.result_step->result_values[QStringLiteral("sheets")]->text(), QStringLiteral("3"));
  // No preflight result was given, so a dash stands in its place.
  EXPECT_EQ(dialog.result_step->result_values[QStringLiteral("preflight")]->text(), QStringLiteral("—"));
  EXPECT_EQ(dialog.result_step->result_banner->text(), QStringLiteral("A kimenet sikeresen elkészült."));
  EXPECT_EQ(dialog.result_step->result_banner->property("state").toString(), QStringLiteral("success"));
  dialog.result_step->open_button->click();
  dialog.result_step->folder_button->click();
  // The folder signal carries the full path of the file too, so whoever receives it has to find
  // the folder.
  EXPECT_EQ(opened, (QStringList{"file:/tmp/ki.xlsx", "folder:/tmp/ki.xlsx"}));

  // Alt and the left arrow go back one step, and the summary keeps the outcome of the finished
  // output there.
  QTest::keyClick(&dialog, Qt::Key_Left, Qt::AltModifier);
  EXPECT_EQ(dialog.current_step(), ExportWizardDialog::CHECK_STEP);
  EXPECT_EQ(dialog.summary_values[QStringLiteral("Állapot")]->text(), QStringLiteral("Elkészült"));

  // The second result replaces the first. It has no output path, so the path becomes a dash and
  // the open button is disabled instead of keeping the earlier file.
  dialog.set_result({.success = false, .warnings = {"A lemez megtelt."}, .diagnostic_code = "file_system"});
  EXPECT_EQ(dialog.result_step->result_banner->property("state").toString(), QStringLiteral("danger"));
  EXPECT_EQ(dialog.result_step->result_values[QStringLiteral("path")]->text(), QStringLiteral("—"));
  EXPECT_EQ(dialog.result_step->result_values[QStringLiteral("warnings")]->text(), QStringLiteral("A lemez megtelt."));
  EXPECT_FALSE(dialog.result_step->open_button->isEnabled());
  EXPECT_EQ(dialog.summary_values[QStringLiteral("Állapot")]->text(), QStringLiteral("Sikertelen"));

  // Starts at -1, which is neither QDialog::Accepted (1) nor Rejected (0), so a signal that did
  // not come would be noticed.
  int finished_result = -1;
  QObject::connect(&dialog, &QDialog::finished, [&finished_result](int result) { finished_result = result; });
  // The last result was a failure, and cancel() still ends with Accepted: the code tells that the
  // result was seen, not that a file was made.
  dialog.cancel();
  EXPECT_EQ(finished_result, QDialog::Accepted) << "closing from the result step accepts";
}

// What the result step and the settings show a person: no contract version, no milliseconds,
// no error code and one way to close; the counts of the kind written, not the other's zero.
TEST(ExportWizardDialog, TheResultStepShowsOnlyWhatAPersonReads) {
  // The same walk for a workbook and a PDF, because the figures shown depend on the kind.
  for (const ExportKind kind : {ExportKind::HumanXlsx, ExportKind::Pdf}) {
    ExportWizardDialog dialog(kind, school_options());
    show(dialog);
    // Presses the real footer buttons instead of calling next(), so the path a person takes is
    // covered.
    QTest::mouseClick(dialog.footer->next_button, Qt::LeftButton);
    dialog.set_output_path(QStringLiteral("/tmp/ki.xlsx"));
    // Looks at the current step alone and not at the whole dialog.
    const QStringList settings_texts = visible_texts(dialog.stack->currentWidget());
    EXPECT_FALSE(settings_texts.contains(QStringLiteral("Szerződésverzió"))) << settings_texts.join(u'|').toStdString();
    QTest::mouseClick(dialog.footer->next_button, Qt::LeftButton);
    QTest::mouseClick(dialog.footer->create_button, Qt::LeftButton);
    ASSERT_TRUE(dialog.processing());
    dialog.set_processing(false);
    // A failure is handed in before the success on purpose: if its warning code or duration stayed
    // on the step, the search below would find it.
    dialog.set_result({.success = false, .warnings = {"A lemez megtelt."}, .duration_ms = 84.0,
                       .diagnostic_code = "file_system"});
    // Pages, sheets and rows are all filled for both kinds, so the dialog itself has to choose
    // which of them to show.
    dialog.set_result({.success = true, .actual_output_path = QStringLiteral("/tmp/ki.xlsx"), .sha256 = "ab12",
                       .bytes_written = 2048, .pages = 40, .sheets = 3, .rows = 120, .duration_ms = 84.0});
    ASSERT_EQ(dialog.current_step(), ExportWizardDialog::RESULT_STEP);
    const QString shown = visible_texts(&dialog).join(u'|');
    // The duration is searched with a decimal point and with a comma, as either number format
    // could let it through.
    for (const char* internal : {"84.0 ms", "84,0", "Időtartam", "Hibakód", "file_system", "HumanTimetableWorkbook",
                                 "Szerződés"}) {
      EXPECT_FALSE(shown.contains(QString::fromUtf8(internal))) << internal << " in " << shown.toStdString();
    }
    // Counts in the joined text, so a second close button or a label with the same word would make
    // it 2.
    EXPECT_EQ(shown.count(QStringLiteral("Bezárás")), 1) << shown.toStdString();
    // Comparing two booleans covers both kinds at once: the sheet count must be there for the
    // workbook and missing for the PDF.
    EXPECT_EQ(shown.contains(QStringLiteral("Munkalapok")), kind == ExportKind::HumanXlsx);
    EXPECT_EQ(shown.contains(QStringLiteral("Oldalak")), kind == ExportKind::Pdf);
    // A PDF's lessons are no rows of it.
    EXPECT_EQ(shown.contains(QStringLiteral("Sorok")), kind == ExportKind::HumanXlsx) << shown.toStdString();
    int finished_result = -1;
    QObject::connect(&dialog, &QDialog::finished, [&finished_result](int result) { finished_result = result; });
    // On the result step the button that made the output closes the dialog.
    QTest::mouseClick(dialog.footer->create_button, Qt::LeftButton);
    EXPECT_EQ(finished_result, QDialog::Accepted);
  }
}

// The dialog opens in its compact form and must rearrange itself when it becomes wide enough.
TEST(ExportWizardDialog, TheSummaryPanelShowsOnlyOnAWideDialog) {
  ExportWizardDialog dialog(ExportKind::HumanXlsx, school_options());
  show(dialog);
  EXPECT_FALSE(dialog.live->isVisible()) << "1220 px is compact";
  // The compact form limits the rail through its maximum width, while the wide form below is
  // judged by the width it really gets.
  EXPECT_EQ(dialog.rail->maximumWidth(), 198);
  dialog.resize(1440, 760);
  // Lets the event loop run once, so the resize and the new layout are applied before they are
  // checked.
  QTest::qWait(0);
  EXPECT_TRUE(dialog.live->isVisible());
  EXPECT_GE(dialog.rail->width(), 220);
  EXPECT_LE(dialog.rail->width(), 250);
}

// Walks through all four steps with sample data and saves a picture of each; it asserts little
// beyond the notice for unsaved changes.
TEST(ExportWizardDialog, PicturesOfTheFourSteps) {
  // Installed before the dialog is built, so the pictures show the application's look.
  testing::install_application_theme();
  ExportWizardOptions options = school_options(TimetableScope::Classes);
  // The dirty mark on the snapshot is what brings up the unsaved notice checked below.
  options.snapshot_provider = [] { return ExportSnapshot{.dirty = true}; };
  options.preflight_provider = [](const ExportWizardRequest&) {
    // A warning and not a blocker, because a blocker would make primary() refuse.
    return preflight_with({make_preflight_issue("pending_cards", PreflightSeverity::Warning,
                                                "3 órakártya hete még nincs kiválasztva.")});
  };
  ExportWizardDialog dialog(ExportKind::Pdf, options);
  // Wide enough for the summary panel to be in the pictures.
  dialog.resize(1440, 800);
  show(dialog);
  EXPECT_TRUE(dialog.content_step->unsaved_notice->isVisible());
  testing::save_screenshot(dialog, QStringLiteral("export_wizard_1_content"));
  dialog.next();
  dialog.set_output_path(QStringLiteral("/home/tervezo/ZORVEK_Minta Iskola_PDF_2025-09-01_A-B.pdf"));
  testing::save_screenshot(dialog, QStringLiteral("export_wizard_2_settings"));
  dialog.next();
  testing::save_screenshot(dialog, QStringLiteral("export_wizard_3_check"));
  dialog.primary();
  // Processing is ended before the result is handed in, the same order as in the other tests.
  dialog.set_processing(false);
  dialog.set_result({.success = true,
                     .actual_output_path = QStringLiteral("/home/tervezo/ZORVEK_Minta Iskola_PDF_2025-09-01_A-B.pdf"),
                     .sha256 = QString(64, u'a'), .bytes_written = 183204, .pages = 3, .rows = 96,
                     .duration_ms = 412.5});
  testing::save_screenshot(dialog, QStringLiteral("export_wizard_4_result"));
}

}  // namespace
}  // namespace zorvek
