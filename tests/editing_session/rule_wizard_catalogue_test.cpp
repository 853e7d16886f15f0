// The rule wizard's catalogue: categories, targets, levels, precedence, and the configuration
// it writes and reads back.
#include "domain/rule_validation.h"
#include "editing_session/rule_wizard_catalogue.h"

#include <QJsonArray>

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

namespace zorvek::testing {
namespace {

// Order is part of what is checked: the first category, its first type and the last category are
// pinned by position.
TEST(RuleWizardCatalogue, CategoriesOfferTheirTypesInWizardOrder) {
  const auto& categories = wizard_categories();
  ASSERT_EQ(categories.size(), 7U);
  EXPECT_EQ(categories.front().label, "Tanár");
  EXPECT_EQ(categories.front().types.front(), "teacher_daily_min");
  const WizardCategory& special = categories.back();
  EXPECT_EQ(special.label, "Meglévő speciális szabályok");
  EXPECT_EQ(special.types.size(), 28);
  // These types must stay out of the special category; room_weekly_minimum, for one, is filed
  // under room, as checked below.
  for (const char* absent : {"room_preference_policy", "student_conflict_groups_not_same_time", "room_weekly_minimum"}) {
    EXPECT_FALSE(special.types.contains(absent)) << absent;
  }
  EXPECT_EQ(wizard_rule_type_labels().back().label, "Heti teremminimum");
  EXPECT_EQ(wizard_category_of("daily_load_balance"), "teacher");
  EXPECT_EQ(wizard_category_of("room_weekly_minimum"), "room");
  EXPECT_EQ(wizard_category_of("lesson_relation"), "relation");
}

TEST(RuleWizardCatalogue, TargetsLevelsAndTexts) {
  EXPECT_EQ(wizard_target_kinds("subject_time_window"), (QStringList{"classes", "groups", "subjects"}));
  EXPECT_EQ(wizard_target_kinds("afternoon_load_limit").size(), 4);
  // A lesson relation names its cards in the configuration, as first_card_ids and second_card_ids,
  // and offers no target kinds.
  EXPECT_TRUE(wizard_target_kinds("lesson_relation").isEmpty());
  EXPECT_EQ(wizard_default_level("teacher_daily_min"), "recommended");
  EXPECT_EQ(wizard_default_level("teacher_daily_max"), "mandatory");
  EXPECT_EQ(wizard_example_text("teacher_daily_min"), "Tanár napi minimuma");
  EXPECT_EQ(wizard_primary_value_copy("parallel_groups_same_time").title, "A szabály értéke");
  // The upper limit of the main number depends on the type, so a single shared limit of 120 would
  // cut off values that the first two types allow.
  EXPECT_EQ(wizard_primary_maximum("time_window_weekly_max"), 168);
  EXPECT_EQ(wizard_primary_maximum("teacher_lunch_break_min"), 240);
  EXPECT_EQ(wizard_primary_maximum("teacher_daily_max"), 120);
}

// The label samples sit on both sides of each limit: 199 is still Legalacsonyabb and 200 is
// Alacsony, with further limits at 500, 800 and 950. Shifting a limit by one fails at one of these
// numbers.
TEST(RuleWizardCatalogue, PrecedenceLabelsAndReopenedLevels) {
  const struct {
    int value;
    const char* label;
  } labels[] = {{0, "Legalacsonyabb"}, {199, "Legalacsonyabb"}, {200, "Alacsony"}, {499, "Alacsony"},
                {500, "Közepes"},      {799, "Közepes"},        {800, "Normál"},   {949, "Normál"},
                {950, "Kiemelt"},      {1000, "Kiemelt"}};
  for (const auto& sample : labels) EXPECT_EQ(priority_label(sample.value), sample.label) << sample.value;
  const struct {
    const char* level;
    int priority;
    const char* entry;
  } levels[] = {{"recommended", 200, "recommended_very"}, {"recommended", 201, "recommended"},
                {"recommended", 749, "recommended"},      {"recommended", 750, "recommended_mild"},
                {"recommended", 900, "recommended_mild"}, {"mandatory", 900, "mandatory"},
                {"mandatory", 0, "mandatory"}};
  // A recommended rule reopens in one of three entries by its priority: 200 gives
  // recommended_very, 201 to 749 recommended, and 750 or 900 recommended_mild. For a mandatory
  // rule the number makes no difference, as 900 and 0 give the same entry.
  for (const auto& sample : levels) {
    EXPECT_EQ(wizard_level_entry(TimetableRule{.requirement_level = sample.level, .priority = sample.priority}),
              sample.entry);
  }
}

// Each case runs the full circle: values to configuration, configuration to a valid rule, rule
// back to values, and those to the same configuration again.
TEST(RuleWizardCatalogue, ConfigurationsRoundTripThroughTheSettingsValues) {
  RuleWizardValues relation;
  relation.measurement = "not_adjacent";
  relation.first_card_id = "c1";
  relation.second_card_id = "c2";
  // The not_adjacent relation does not use this number: minimum_periods and minimum_minutes are
  // both expected as 0.
  relation.primary = 3;
  RuleWizardValues block;
  block.block_size = 3;
  block.structure_id = "s1";
  block.period_id = "l2";
  block.week_mode = "A";
  RuleWizardValues lunch;
  lunch.primary = 45;
  // The spaces are trimmed on writing, so the stored start_time is 11:30.
  lunch.start = " 11:30 ";
  lunch.end = "14:00";
  RuleWizardValues balance;
  balance.primary = 2;
  balance.include_empty = true;
  RuleWizardValues weekly;
  weekly.primary = 2;
  weekly.period_id = "l1";
  RuleWizardValues placement;
  placement.group_mode = "after_source_classes";
  placement.buffer = 2;
  placement.weekdays = {1, 3};
  // In the after_source_classes mode these periods are not written: allowed_period_ids comes out
  // empty, while the buffer of 2 becomes buffer_periods.
  placement.group_period_ids = {"l1"};
  RuleWizardValues minimum;
  // A minimum of 0 is not stored, so r2 is left out of minimums_by_room although the rule still
  // targets both rooms.
  minimum.room_minimums = {{"r1", 2}, {"r2", 0}};
  const struct {
    const char* type;
    RuleWizardValues values;
    QJsonObject expected;
    RuleTargets targets;
  } cases[] = {
      {"lesson_relation", relation,
       {{"relation", "not_adjacent"}, {"first_card_ids", QJsonArray{"c1"}}, {"second_card_ids", QJsonArray{"c2"}},
        {"minimum_periods", 0}, {"minimum_minutes", 0}, {"directed", true}, {"same_day", true},
        {"allowed_break_ids", QJsonArray{}}, {"week_mode", "every"}},
       {}},
      {"block_start_window", block,
       {{"lesson_structure_ids", QJsonArray{"s1"}}, {"durations", QJsonArray{3}}, {"allowed_period_ids", QJsonArray{"l2"}},
        {"week_mode", "A"}},
       {}},
      {"teacher_lunch_break_min", lunch,
       {{"start_time", "11:30"}, {"end_time", "14:00"}, {"min_free_minutes", 45}, {"weekdays", QJsonArray{1, 2, 3, 4, 5}},
        {"only_if_before_and_after", true}},
       {.teachers = {"t1"}}},
      {"daily_load_balance", balance,
       {{"max_difference", 2}, {"include_empty_days", true}, {"weekdays", QJsonArray{1, 2, 3, 4, 5}}, {"week_mode", "every"}},
       {.teachers = {"t1"}}},
      {"time_window_weekly_max", weekly,
       {{"period_ids", QJsonArray{"l1"}}, {"max_per_week", 2}, {"week_mode", "every"}, {"count_mode", "occurrence"}},
       {.teachers = {"t1"}, .schedule_profiles = {"p"}}},
      {"group_placement_policy", placement,
       {{"mode", "after_source_classes"}, {"allowed_period_ids", QJsonArray{}}, {"weekdays", QJsonArray{1, 3}},
        {"week_mode", "every"}, {"buffer_periods", 2}},
       {.groups = {"g1"}}},
      {"room_weekly_minimum", minimum,
       {{"minimums_by_room", QJsonObject{{"r1", 2}}}, {"week_mode", "every"}},
       {.classes = {"k1"}, .subjects = {"math"}, .rooms = {"r1", "r2"}}},
  };
  for (const auto& sample : cases) {
    // Settings left alone are written with their defaults, such as weekdays 1 to 5 for the lunch
    // break and week_mode every. QJsonObject compares by key, so the order of keys in the table
    // does not matter.
    const QJsonObject config = wizard_config(sample.type, sample.values);
    EXPECT_EQ(config, sample.expected) << sample.type;
    const TimetableRule rule{.id = "x", .name = "Próba", .rule_type = stored_rule_type(sample.type),
                             .requirement_level = "mandatory", .config = config, .targets = sample.targets};
    // The wizard type is worked out from the rule itself, so its stored type, configuration and
    // targets must be enough to tell which type to reopen.
    EXPECT_EQ(wizard_type_of(rule), sample.type);
    EXPECT_NO_THROW(validate_rule_definition(rule)) << sample.type << " is a valid rule";
    // Configurations are compared rather than values, because writing drops some input: the spaces
    // around 11:30, the unused 3 and the zero for r2.
    EXPECT_EQ(wizard_config(sample.type, wizard_values_of(rule)), config) << sample.type << " reopens unchanged";
  }
}

// A rule reopened in the wizard keeps its relation only when the wizard offers it: the
// same-time pairs the KRÉTA import makes must not fall back to an empty choice.
TEST(RuleWizardCatalogue, EveryStoredLessonRelationIsOfferedWhenTheRuleIsReopened) {
  const std::vector<MeasurementOption> offered = wizard_measurement_options("lesson_relation");
  for (const char* relation :
       {"minimum_gap", "immediately_follows", "not_adjacent", "alternating_same_time", "same_time"}) {
    RuleWizardValues values;
    values.measurement = relation;
    values.first_card_id = "c1";
    values.second_card_id = "c2";
    const TimetableRule rule{.id = "x", .name = "Próba", .rule_type = stored_rule_type("lesson_relation"),
                             .requirement_level = "mandatory", .config = wizard_config("lesson_relation", values)};
    // Each relation has to pass two separate checks: the validator accepts it and the wizard lists
    // it.
    EXPECT_NO_THROW(validate_rule_definition(rule)) << relation;
    EXPECT_TRUE(std::ranges::any_of(offered, [&](const MeasurementOption& option) { return option.value == relation; }))
        << relation << " is not offered";
  }
}

TEST(RuleWizardCatalogue, AnEditKeepsStoredKeysTheWizardDoesNotShow) {
  const QJsonObject stored{{"weekday", 2}, {"start_time", "08:00"}, {"end_time", "09:00"}, {"applies_to", "all_activities"}};
  const TimetableRule rule{.id = "x", .name = "Tiltás", .rule_type = "teacher_unavailable_time",
                           .requirement_level = "mandatory", .config = stored,
                           .targets = {.teachers = {"t1"}, .schedule_profiles = {"p"}}};
  RuleWizardValues values = wizard_values_of(rule);
  EXPECT_EQ(values.weekday, 2);
  values.end = "10:00";
  TimetableRule edited = rule;
  // The third argument is the stored configuration that the new values are written over. The end
  // moves from 09:00 to 10:00 while applies_to, which the wizard does not show, is carried along;
  // without that argument the edit would have no source for the key.
  edited.config = wizard_config("teacher_unavailable_time", values, rule.config);
  EXPECT_EQ(edited.config.value("applies_to").toString(), "all_activities");
  EXPECT_EQ(edited.config.value("end_time").toString(), "10:00");
  EXPECT_NO_THROW(validate_rule_definition(edited));
  // An empty string is the answer for a rule that the wizard has no type for.
  EXPECT_TRUE(wizard_type_of(TimetableRule{.rule_type = "room_preference_policy"}).isEmpty())
      << "a plain room pool has no wizard type";
}

TEST(RuleWizardCatalogue, AnEmptyChoiceWritesANullEntryThatTheCheckRefuses) {
  const QJsonObject config = wizard_config("block_forbidden_break", RuleWizardValues{});
  // With no break chosen the array holds one null entry instead of being empty, which gives the
  // validator something to refuse below.
  EXPECT_TRUE(config.value("break_ids").toArray().first().isNull());
  const TimetableRule rule{.id = "x", .name = "Blokk", .rule_type = "block_forbidden_break",
                           .requirement_level = "mandatory", .config = config};
  EXPECT_ANY_THROW(validate_rule_definition(rule));
}

}  // namespace
}  // namespace zorvek::testing
