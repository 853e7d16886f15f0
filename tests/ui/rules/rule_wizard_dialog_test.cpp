// The rule wizard over a session school: the new-rule defaults, the targets by type, the
// step-3 check, precedence, and rules that reopen unchanged.
#include "editing_session/editing_session.h"
#include "tests/editing_session/session_fixture.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/rules/rule_settings_page.h"
#include "ui/rules/rule_wizard_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>

#include <gtest/gtest.h>

namespace zorvek::testing {
namespace {

// Opens the session on construction, so wizard() can rely on the session and the service. Passing
// no rule starts a new one, passing a rule edits it.
struct WizardSchool : SessionSchool {
  WizardSchool() { open(); }
  RuleWizardDialog wizard(const std::optional<TimetableRule>& rule = std::nullopt) {
    // The dialog is built straight into the caller's variable, which is what lets a function
    // return a QDialog, a class that can be neither copied nor moved. Storing it in a local first
    // would not compile.
    return RuleWizardDialog(session->commands().rule_service(), *service, nullptr, rule);
  }
};

// An entry that the combo does not hold gives index -1 and leaves nothing selected, with no
// failure here. The category must therefore be chosen before a type that only that category
// offers.
void choose(QComboBox* combo, const QString& data) { combo->setCurrentIndex(combo->findData(data)); }

// Boxes are matched by the id in their "targetId" property, not by their text. The helper only
// ticks: earlier ticks stay, and an unknown id changes nothing.
void tick(RuleWizardDialog& dialog, const QString& kind, const QString& id) {
  for (QCheckBox* box : dialog.selectors.at(kind).boxes) {
    if (box->property("targetId").toString() == id) box->setChecked(true);
  }
}

QStringList shown_selectors(RuleWizardDialog& dialog) {
  QStringList kinds;
  for (const auto& [kind, selector] : dialog.selectors) {
    // isHidden() reports only what was hidden explicitly, so it works on a dialog that was never
    // shown, where isVisible() would be false for every frame.
    if (!selector.frame->isHidden()) kinds << kind;
  }
  // Sorted so that the expected lists do not depend on the order of the selector container.
  kinds.sort();
  return kinds;
}

TEST(RuleWizardDialog, ANewRuleStartsOnTheTeacherDailyMinimum) {
  install_application_theme();
  WizardSchool school;
  RuleWizardDialog dialog = school.wizard();
  EXPECT_EQ(dialog.windowTitle(), "Új kapcsolat");
  EXPECT_EQ(dialog.category->currentText(), "Tanár");
  EXPECT_EQ(dialog.rule_type->currentText(), "Tanár napi minimuma");
  EXPECT_EQ(dialog.example->text(), "Tanár napi minimuma");
  EXPECT_EQ(dialog.settings->level->currentText(), "Lehetőleg");
  EXPECT_FALSE(dialog.back_button->isEnabled());
  EXPECT_EQ(shown_selectors(dialog), QStringList{"teachers"});
  // draft() builds a rule from the widgets at any step, with no need to reach the last one. A new
  // rule already has its id here, before anything is saved.
  const TimetableRule draft = dialog.draft();
  EXPECT_EQ(draft.priority, 100);
  EXPECT_EQ(dialog.settings->priority_value->text(), "Normál");
  EXPECT_FALSE(draft.id.isEmpty());
  save_screenshot(dialog, "rule_wizard_step1");
}

TEST(RuleWizardDialog, CategoriesKeepACommonTypeAndTypesChooseTheirSelectors) {
  WizardSchool school;
  RuleWizardDialog dialog = school.wizard();
  // daily_load_balance is offered under both the teacher and the target category, so it survives
  // the first switch. The relation category lacks it, and the wizard falls back to
  // parallel_groups_same_time.
  choose(dialog.rule_type, "daily_load_balance");
  choose(dialog.category, "target");
  EXPECT_EQ(dialog.current_type(), "daily_load_balance");
  choose(dialog.category, "relation");
  EXPECT_EQ(dialog.current_type(), "parallel_groups_same_time");
  choose(dialog.category, "special");
  EXPECT_EQ(dialog.rule_type->count(), 28);
  choose(dialog.rule_type, "subject_time_window");
  EXPECT_EQ(shown_selectors(dialog), (QStringList{"classes", "groups", "subjects"}));
  choose(dialog.rule_type, "lesson_relation");
  // A lesson relation names its lessons in its configuration, as first_card_ids and
  // second_card_ids, so it needs no target selector.
  EXPECT_TRUE(shown_selectors(dialog).isEmpty());
}

TEST(RuleWizardDialog, OnlyTheShownTargetKindsGoIntoTheDraft) {
  WizardSchool school;
  RuleWizardDialog dialog = school.wizard();
  choose(dialog.rule_type, "teacher_daily_max");
  tick(dialog, "teachers", "t1");
  tick(dialog, "teachers", "t2");
  EXPECT_EQ(dialog.selectors.at("teachers").count->text(), "2 kijelölve");
  EXPECT_EQ(dialog.draft().targets.teachers, (QStringList{"t1", "t2"}));
  // The teacher boxes keep their ticks while their selector is hidden, but draft() reads only the
  // shown selectors. Clearing the ticks on a type change would lose the user's choice on the way
  // back; saving them would tie a class rule to teachers.
  choose(dialog.category, "target");
  choose(dialog.rule_type, "class_daily_max");
  EXPECT_TRUE(dialog.draft().targets.teachers.isEmpty()) << "hidden ticks are not saved";
  choose(dialog.category, "teacher");
  choose(dialog.rule_type, "teacher_daily_max");
  EXPECT_EQ(dialog.draft().targets.teachers, (QStringList{"t1", "t2"})) << "and return with their selector";
}

// Steps count from 0, so two next() calls lead from 0 to 2, the third step. From there next()
// moves on only if the draft passes its check; otherwise it stays and shows the reason.
TEST(RuleWizardDialog, StepThreeChecksTheDraftAndSummarisesIt) {
  WizardSchool school;
  RuleWizardDialog dialog = school.wizard();
  dialog.next();
  save_screenshot(dialog, "rule_wizard_step2");
  tick(dialog, "teachers", "t1");
  dialog.next();
  EXPECT_EQ(dialog.current_step(), 2);
  save_screenshot(dialog, "rule_wizard_step3");
  dialog.next();
  EXPECT_EQ(dialog.current_step(), 2);
  EXPECT_EQ(dialog.error_label->text(), "A szabály neve nem lehet üres.");
  EXPECT_FALSE(dialog.error_label->isHidden());
  // The spaces around the name are there on purpose: the first summary line must come out trimmed.
  dialog.settings->name->setText("  T1 legalább 2 órája  ");
  dialog.settings->primary_value->setValue(2);
  dialog.next();
  // A check that passes also has to clear the message left by the failed one.
  EXPECT_TRUE(dialog.error_label->isHidden());
  ASSERT_EQ(dialog.current_step(), 3);
  EXPECT_EQ(dialog.next_button->text(), "Kapcsolat mentése");
  const QStringList lines = dialog.summary->text().split('\n');
  EXPECT_EQ(lines.first(), "T1 legalább 2 órája");
  EXPECT_TRUE(lines.contains("Szint: Ajánlott"));
  EXPECT_TRUE(lines.contains("Elsőbbség: Normál"));
  EXPECT_EQ(lines.last(), "Direkt konfigurációs ellentmondás: nincs");
  save_screenshot(dialog, "rule_wizard_step4");
  // Going back from step 3 to step 2 restores the button's caption. The first next() after it
  // checks the draft again and returns to step 3, the second one accepts the dialog.
  dialog.back();
  EXPECT_EQ(dialog.next_button->text(), "Tovább");
  dialog.next();
  dialog.next();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  const TimetableRule draft = dialog.draft();
  // The whole configuration is compared, so a teacher daily minimum may write no key besides the
  // one filled from primary_value.
  EXPECT_EQ(draft.config, (QJsonObject{{"min_lessons_per_day", 2}}));
  EXPECT_EQ(draft.requirement_level, "recommended");
}

// The stored priority is 1000 minus the slider value, so moving the slider up lowers the stored
// number: 949 gives 51 and 950 gives 50. That pair also pins the boundary between the labels,
// while 0 and 1000 cover both ends of the range.
TEST(RuleWizardDialog, ThePrecedenceSliderStoresItsComplement) {
  WizardSchool school;
  RuleWizardDialog dialog = school.wizard();
  const struct {
    int slider;
    const char* label;
    int stored;
  } cases[] = {{949, "Normál", 51}, {950, "Kiemelt", 50}, {1000, "Kiemelt", 0}, {0, "Legalacsonyabb", 1000}};
  for (const auto& sample : cases) {
    dialog.settings->priority->setValue(sample.slider);
    EXPECT_EQ(dialog.settings->priority_value->text(), sample.label);
    EXPECT_EQ(dialog.draft().priority, sample.stored);
  }
}

TEST(RuleWizardDialog, EditedRulesReopenWithTheirValuesAndKeepHiddenKeys) {
  WizardSchool school;
  const TimetableRule stored{.id = "rule-1", .name = "T1 hétfő reggel", .rule_type = "teacher_unavailable_time",
                             .requirement_level = "recommended",
                             .config = {{"weekday", 1}, {"start_time", "08:00"}, {"end_time", "08:45"},
                                        {"applies_to", "all_activities"}},
                             .targets = {.teachers = {"t1"}, .schedule_profiles = {"p"}},
                             .priority = 200};
  RuleWizardDialog dialog = school.wizard(stored);
  EXPECT_EQ(dialog.windowTitle(), "Kapcsolat szerkesztése");
  EXPECT_EQ(dialog.current_type(), "teacher_unavailable_time");
  // The stored level is "recommended", as it is for the new rule in the step test, yet that one
  // shows "Lehetőleg". The label thus cannot be worked out from the stored level alone.
  EXPECT_EQ(dialog.settings->level->currentText(), "Nagyon fontos");
  // The complement applied on loading: 1000 - 200 = 800.
  EXPECT_EQ(dialog.settings->priority->value(), 800);
  // Choosing the category again after loading must not reset the type or the values; the checks
  // below would notice lost targets or configuration keys.
  choose(dialog.category, "teacher");
  dialog.settings->end->setText("09:40");
  const TimetableRule draft = dialog.draft();
  EXPECT_EQ(draft.id, "rule-1");
  // The test touches only the end time. The draft therefore has to start from the stored
  // configuration and overwrite what was edited, or keys such as applies_to would vanish on
  // saving.
  EXPECT_EQ(draft.config.value("applies_to").toString(), "all_activities");
  EXPECT_EQ(draft.config.value("end_time").toString(), "09:40");
  EXPECT_EQ(draft.targets, stored.targets);
  EXPECT_FALSE(RuleWizardDialog::opens_in_wizard(TimetableRule{.rule_type = "room_preference_policy"}));
  // Building the dialog for a type it does not handle throws, so callers have to ask
  // opens_in_wizard() first.
  EXPECT_THROW(school.wizard(TimetableRule{.rule_type = "room_preference_policy"}), std::logic_error);
}

TEST(RuleWizardDialog, EachWizardTypeRoundTripsThroughTheDialog) {
  WizardSchool school;
  // A lesson relation "Ne legyen közvetlenül utána", a block window of 3, a 45-minute lunch,
  // a weekly maximum with its period: every one reopens to an equal configuration.
  const std::vector<TimetableRule> rules = {
      {.id = "a", .name = "Kapcsolat", .rule_type = "lesson_relation", .requirement_level = "mandatory",
       .config = {{"relation", "not_adjacent"}, {"first_card_ids", QJsonArray{"c1"}}, {"second_card_ids", QJsonArray{"c2"}},
                  {"minimum_periods", 0}, {"minimum_minutes", 0}, {"directed", true}, {"same_day", true},
                  {"allowed_break_ids", QJsonArray{}}, {"week_mode", "every"}}},
      {.id = "b", .name = "Blokk", .rule_type = "block_start_window", .requirement_level = "mandatory",
       .config = {{"lesson_structure_ids", QJsonArray{"s1"}}, {"durations", QJsonArray{3}},
                  {"allowed_period_ids", QJsonArray{"l2"}}, {"week_mode", "every"}}},
      {.id = "c", .name = "Ebéd", .rule_type = "teacher_lunch_break_min", .requirement_level = "mandatory",
       .config = {{"start_time", "11:30"}, {"end_time", "14:00"}, {"min_free_minutes", 45},
                  {"weekdays", QJsonArray{1, 2, 3, 4, 5}}, {"only_if_before_and_after", true}},
       .targets = {.teachers = {"t1"}}},
      {.id = "d", .name = "Heti", .rule_type = "time_window_weekly_max", .requirement_level = "mandatory",
       .config = {{"period_ids", QJsonArray{"l1"}}, {"max_per_week", 150}, {"week_mode", "every"},
                  {"count_mode", "occurrence"}},
       .targets = {.teachers = {"t1"}, .schedule_profiles = {"p"}}},
  };
  school.school.add_card("c1", {.teacher = "t1"});
  for (const TimetableRule& rule : rules) {
    RuleWizardDialog dialog = school.wizard(rule);
    const TimetableRule draft = dialog.draft();
    // Choices the fixture project does not offer read back as empty; the rest must match.
    for (auto it = rule.config.begin(); it != rule.config.end(); ++it) {
      const QJsonValue written = draft.config.value(it.key());
      // Passes over only an array whose first element is null. An empty array is still compared,
      // so allowed_break_ids has to come back as [].
      if (written.isArray() && !written.toArray().isEmpty() && written.toArray().first().isNull()) continue;
      EXPECT_EQ(written, it.value()) << rule.rule_type.toStdString() << " " << it.key().toStdString();
    }
    // Targets get no such exception: teachers and schedule profiles must match exactly for each
    // rule.
    EXPECT_EQ(draft.targets, rule.targets) << rule.rule_type.toStdString();
  }
}

}  // namespace
}  // namespace zorvek::testing
