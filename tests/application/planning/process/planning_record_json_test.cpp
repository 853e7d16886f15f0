/*
 * Sends planning records through their JSON text and back, and checks that they return equal, that
 * malformed forms read as nothing and that the written bytes keep their SHA-256. Builder functions
 * return the same filled record at each call, so a test compares the parsed record with a fresh
 * one. When a record gains a field, extend its builder along with its writer and reader: a field
 * left at its default comes back equal even if it was never written. Changing a builder also
 * changes the pinned hashes at the end.
 */
#include "application/planning/process/planning_mode_result_json.h"
#include "application/planning/process/planning_record_json.h"
#include "application/planning/process/planning_result_json.h"
#include "application/planning/process/prepared_domains_json.h"
#include "fingerprints/sha256.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

// The record as it comes back from the JSON text that crosses the pipe.
template <class Record, class Read>
std::optional<Record> through_text(const Record& record, Read read) {
  // Going through text, not just through the JSON object, puts number formatting and string
  // escaping under test as well.
  const QByteArray text = QJsonDocument(to_json(record)).toJson(QJsonDocument::Compact);
  // Text that does not parse gives an empty object here, so it reaches the reader as a record
  // without any keys.
  return read(QJsonDocument::fromJson(text).object());
}

// The typographic quotes in the title and the line break in the notes have to survive UTF-8 and
// JSON escaping. The three id lists stand beside the single ids and are compared on their own.
LessonCard full_card() {
  return {.id = "c1", .subject_id = "math", .teacher_id = "t1", .class_id = "k1", .group_id = "g1",
          .room_id = "r1", .colour_key = "blue", .duration_units = 2, .week_mode = "A",
          .period_scope_kind = "specific_period", .teaching_period_id = "year", .weekly_weight_half_units = 2,
          .import_contract_kind = "kreta", .import_contract_version = 3,
          .import_assignment_hmac = QString(64, u'a'), .import_unit_index = 0, .title_override = "Matek „A”",
          .notes = "jegyzet\nmásodik sor", .counts_towards_class_daily_max = false, .is_locked = true,
          .planning_enabled = false, .created_at = "2025-08-25T09:30:00+00:00", .updated_at = "2025-08-26T10:00:00+00:00",
          .teacher_ids = {"t1", "t2"}, .room_ids = {"r1"}, .class_ids = {"k1", "k2"}};
}

// Builds the same placement for the same card, with the id "p-c1" for "c1". Two placements of one
// card therefore differ only in the teaching period, which stays unset unless it is given.
Placement placement(const char* card, std::optional<QString> period = std::nullopt) {
  return {.id = QStringLiteral("p-%1").arg(QLatin1String(card)), .lesson_card_id = card, .teaching_day_id = "d1",
          .bell_period_id = "l2", .stack_order = 1, .teaching_period_id = std::move(period),
          .created_at = "2025-08-25T09:30:00+00:00", .updated_at = "2025-08-25T09:30:00+00:00"};
}

// The affected placement "p-c1" and the card "c1" are the ones that the other builders make. The
// accented texts and the suppression reason check that free text comes through unchanged.
CheckIssue issue() {
  return {.fingerprint = QString(64, u'f'), .check_type = "teacher_time_overlap", .severity = "warning",
          .category = "Tanár", .description = "Ütközés", .affected_ids = {"t1"}, .placement_ids = {"p-c1"},
          .lesson_card_ids = {"c1", "c2"}, .teaching_day_ids = {"d1"}, .bell_period_ids = {"l2"}, .rule_id = "rule-1",
          .related_rule_ids = {"rule-2"}, .weekday_key = 1, .start_time = "08:00", .end_time = "08:45",
          .violation_value = 2, .effective_weight = 30, .quality_penalty = 60, .suppressed = true,
          .suppression_reason = "tudjuk"};
}

// The placed c2 and the unplaced c1 together make up the card ids. The scope goes through its
// maker, as the reader's result has to equal what the maker returns. Other builders nest this
// scope, so a change here reaches their records and hashes too.
MaterializedPlanningScope scope() {
  return make_materialized_planning_scope({.card_ids = {"c1", "c2"}, .placed_card_ids = {"c2"},
                                           .unplaced_card_ids = {"c1"}, .profile_ids = {"p"},
                                           .week_modes = {"every"}, .explanation_hu = "Teljes projekt",
                                           .class_ids = {"k1"}, .planning_disabled_count = 3,
                                           .explicit_card_scope = true});
}

// The plan places c1 beside c2, which was there before, and skips c3. One list holds a full card
// and one with little more than an id, so filled and unset fields are read side by side. The
// skipped entry has an empty profile id, which must come back as empty text and not be refused.
BatchPlacementPlan plan() {
  return {.expected_cards = {full_card(), LessonCard{.id = "c2", .teacher_ids = {"t1"}}},
          .before_placements = {placement("c2")},
          .after_placements = {placement("c1", QStringLiteral("year")), placement("c2")},
          .items = {{.lesson_id = "c1", .profile_id = "p", .target = {.row = 2, .column = 4}, .status = "warning",
                     .message = "Figyelmeztetés", .connection_label = "Párhuzamos", .connection_id = "u1",
                     .teaching_period_id = "year"}},
          .skipped = {{.lesson_id = "c3", .profile_id = "", .reason = "Nincs hely", .reason_code = "no_target",
                       .guidance = "Bővítsen", .detail = "részlet", .related_rule_ids = {"rule-1"},
                       .related_lesson_ids = {"c4"}, .target_kind = "rule", .target_id = "rule-1"}},
          .profile_id = "p",
          .scope = "project",
          .issues = {issue()},
          .snapshot_fingerprint = QString(64, u'0'),
          .resolved_scope = scope()};
}

// The counts of the breakdown agree with each other: 1 planned and 2 remaining make the 3 eligible
// cards, and the 2 remaining are 1 that needs configuration and 1 without a target. The 4 locked
// cards stand outside that total. The search counters run from 5 to 12 without repeating, so two
// fields swapped between writer and reader show as a difference.
FeasibilityResult result_with_plan() {
  return {.status = FeasibilityStatus::PartiallyFeasible, .snapshot_fingerprint = QString(64, u'0'),
          .scope = scope(), .witness_plan = plan(),
          .evidence = {{.category = "no_target", .title_hu = "Nincs hely", .explanation_hu = "Magyarázat",
                        .affected_card_ids = {"c3"}, .exclusion_count = 2, .severity = "error", .target_kind = "rule",
                        .target_id = "rule-1", .guidance_hu = "Tanács", .detail_hu = "Részlet"}},
          .advisor = {{.title_hu = "Javaslat", .explanation_hu = "Mert", .affected_card_ids = {"c3"},
                       .exclusion_count = 2, .severity = "error", .confidence = "magas", .target_kind = "rule",
                       .target_id = "rule-1"}},
          .explored_states = 1234, .elapsed_ms = 1234.5678901, .message_hu = "Részben kész",
          .breakdown = {.eligible_total = 3, .planned_now = 1, .remaining_after_apply = 2, .manual_decision_required = 0,
                        .configuration_required = 1, .dependency_waiting = 0, .no_target_found = 1,
                        .search_unresolved = 0, .locked_excluded = 4},
          .backtracks = 5, .nogood_hits = 6, .propagated_values = 7, .backjumps = 8, .conflict_edges = 9,
          .lns_neighborhoods = 10, .lns_states = 11, .lns_improvements = 12};
}

TEST(PlanningRecordJsonTest, EveryRecordComesBackFromItsJsonTextFieldForField) {
  // Neither 0.1 nor 1/3 has an exact binary form, so the last budget comes back equal only if the
  // text carries enough digits for the same double. The budget before it sets no time limits, and
  // those have to stay unset.
  for (const SearchBudget& budget :
       {SearchBudget::quick(), SearchBudget::normal(), SearchBudget::thorough(), SearchBudget::very_thorough(),
        make_search_budget({.name = "korlát nélkül", .state_limit = 5, .max_cards = 1, .strategy = "deep"}),
        make_search_budget({.name = "tört", .state_limit = 1, .max_cards = 1, .soft_time_limit_s = 0.1,
                            .hard_time_limit_s = 1.0 / 3.0})}) {
    // The reader returns an optional, and an empty one never equals a record. A refusal therefore
    // fails this check just as a changed field does.
    EXPECT_EQ(through_text(budget, search_budget_from_json), budget) << budget.name.toStdString();
  }
  // The maker takes ids unordered and repeated, while the reader accepts only the normalised form:
  // a list of c2 before c1 is refused further down. The text therefore has to carry what the maker
  // returned, not what it was given.
  const PlanningProtection protection = make_planning_protection({"c2", "c1", "c2"});
  EXPECT_EQ(through_text(protection, planning_protection_from_json), protection);
  // A change budget of 0 is a value in its own right and has to come back as 0; the reader refuses
  // negative ones.
  const OptimisationSettings settings = make_optimisation_settings(
      {.budget = SearchBudget::thorough(), .change_budget = 0, .accept_scope_closure = true, .full_regeneration = true});
  EXPECT_EQ(through_text(settings, optimisation_settings_from_json), settings);
  // The empty context checks that unset fields stay unset, and the filled one that the nested
  // filters and the date come back.
  for (const PlanningViewContext& context :
       {PlanningViewContext{},
        PlanningViewContext{.profile_id = "p", .week_scope = "auto", .week_start = QDate(2025, 9, 1),
                            .filters = {.class_id = "k1", .teacher_id = "t1", .room_id = "__none__", .group_id = "g1",
                                        .subject_id = "math"},
                            .selected_card_ids = {"c1"}, .view_kind = "teacher", .assign_rooms = true}}) {
    EXPECT_EQ(through_text(context, planning_view_context_from_json), context);
  }
  EXPECT_EQ(through_text(scope(), materialized_planning_scope_from_json), scope());
  EXPECT_EQ(through_text(full_card(), lesson_card_from_json), full_card());
  // A default record is valid input for the reader, so empty fields must not count as missing
  // ones.
  EXPECT_EQ(through_text(LessonCard{}, lesson_card_from_json), LessonCard{}) << "every optional field empty";
  EXPECT_EQ(through_text(placement("c1"), placement_from_json), placement("c1"));
  EXPECT_EQ(through_text(issue(), check_issue_from_json), issue());
  EXPECT_EQ(through_text(CheckIssue{}, check_issue_from_json), CheckIssue{});
  EXPECT_EQ(through_text(plan(), batch_placement_plan_from_json), plan());
  EXPECT_EQ(through_text(BatchPlacementPlan{}, batch_placement_plan_from_json), BatchPlacementPlan{});

  // The result is kept in a variable because its equality covers only part of it; the witness plan
  // needs a comparison of its own.
  const std::optional<FeasibilityResult> result = through_text(result_with_plan(), feasibility_result_from_json);
  ASSERT_TRUE(result);
  EXPECT_EQ(*result, result_with_plan());
  EXPECT_EQ(result->witness_plan, result_with_plan().witness_plan) << "the witness plan takes no part in ==";
  EXPECT_EQ(result->elapsed_ms, 1234.5678901);
  const std::optional<FeasibilityResult> bare = through_text(FeasibilityResult{}, feasibility_result_from_json);
  // Without a plan the result has to come back with none, and not with an empty plan in its place.
  ASSERT_TRUE(bare);
  EXPECT_FALSE(bare->witness_plan);
}

// Nearly every field gets its own distance from the base, so a value read into the wrong field is
// noticed. With base 5 the placed count is 5, the unplaced count 6 and the room travel penalty 21.
// The list at the end becomes 25, 5, 0 and has to keep its order. Two sets with different bases
// also differ, which tells before from after in a change set.
PlanningComparisonMetrics metrics(int base) {
  return {.placed_count = base, .unplaced_count = base + 1, .mandatory_violations = base + 2,
          .soft_quality_penalty = base + 3, .changed_placements = base + 4, .protected_placements = base + 5,
          .outside_scope_changes = 0, .broken_compound_units = base + 6, .class_gaps = base + 7,
          .leading_empty_class_periods = base + 8, .overlong_class_days = base + 9,
          .same_subject_clustering = base + 10, .weekly_imbalance = base + 11, .teacher_gaps = base + 12,
          .severe_deviations = base + 13, .student_quality_penalty = base + 14, .teacher_quality_penalty = base + 15,
          .room_travel_penalty = base + 16, .recommended_penalty = base + 17, .emergency_placements = base + 18,
          .rule_contradictions = base + 19, .maximum_student_penalty = base + 20,
          .student_minimax_penalty = {base + 20, base, 0}};
}

// The two changes cover both forms: the Move of c1 has a placement on each side, the Place of c3
// has none before it. The c1 placements share their cell and differ only in the teaching period,
// so a lost period would make both sides alike. The metrics use the bases 1 and 2, so that
// swapping before and after shows.
PlanningChangeSet change_set() {
  return {.run_id = QString(24, u'a'),
          .mode = PlanningMode::Optimisation,
          .source_snapshot_fingerprint = QString(64, u'0'),
          .scope_fingerprint = QString(64, u'1'), .protection_fingerprint = QString(64, u'2'),
          .settings_fingerprint = QString(64, u'3'), .before_placements = {placement("c1"), placement("c2")},
          .after_placements = {placement("c1", QStringLiteral("year")), placement("c2")},
          .changes = {{.card_id = "c1", .atomic_unit_id = "u1", .change_type = "Move", .before = placement("c1"),
                       .after = placement("c1", QStringLiteral("year")), .reason_hu = "Jobb"},
                      {.card_id = "c3", .atomic_unit_id = "c3", .change_type = "Place", .after = placement("c3")}},
          .changed_card_ids = {"c1", "c3"}, .changed_atomic_unit_ids = {"c3", "u1"}, .protected_card_ids = {"c9"},
          .outside_fixed_card_ids = {"c8"}, .before_metrics = metrics(1), .after_metrics = metrics(2),
          .explored_states = 77, .elapsed_ms = 12.25, .resolved_scope = scope()};
}

// The atomic units are a list of lists, here c1 together with c4 and c3 alone, and both levels
// have to keep their grouping. c4 is not among the scope's cards: it is the card that the closure
// adds, because it shares a unit with the movable c1.
MaterializedMovableScope movable_scope() {
  return {.scope_card_ids = {"c1", "c2", "c3"}, .placed_card_ids = {"c1", "c2"}, .unplaced_card_ids = {"c3"},
          .movable_card_ids = {"c1"}, .protected_card_ids = {"c2"}, .outside_fixed_card_ids = {"c8"},
          .atomic_units = {{"c1", "c4"}, {"c3"}}, .closure_added_card_ids = {"c4"}, .closure_required = true,
          .scope_fingerprint = QString(64, u'1'), .protection_fingerprint = QString(64, u'2'),
          .source_scope = scope(), .requested_card_ids = {"c1"}, .swap_partner_card_ids = {"c2"}};
}

TEST(PlanningRecordJsonTest, OptimisationAndRegenerationResultsComeBackWithTheirChangeSetsWhole) {
  EXPECT_EQ(through_text(metrics(5), planning_comparison_metrics_from_json), metrics(5));
  EXPECT_EQ(through_text(movable_scope(), materialized_movable_scope_from_json), movable_scope());
  EXPECT_EQ(through_text(MaterializedMovableScope{}, materialized_movable_scope_from_json), MaterializedMovableScope{});
  // Read into a variable, because the placements are compared apart from the record as a whole.
  const std::optional<PlanningChangeSet> set = through_text(change_set(), planning_change_set_from_json);
  ASSERT_TRUE(set);
  EXPECT_EQ(*set, change_set());
  // Equality leaves the placements out; they are what the page applies.
  EXPECT_EQ(set->before_placements, change_set().before_placements);
  EXPECT_EQ(set->after_placements, change_set().after_placements);
  // Each change carries placements of its own, which the comparison of the two outer lists does
  // not reach.
  for (std::size_t index = 0; index < set->changes.size(); ++index) {
    EXPECT_EQ(set->changes[index].before, change_set().changes[index].before);
    EXPECT_EQ(set->changes[index].after, change_set().changes[index].after);
  }

  const OptimizationResult optimisation{
      .status = OptimisationStatus::Improved, .snapshot_fingerprint = QString(64, u'0'), .movable_scope = movable_scope(),
      .change_set = change_set(), .explored_states = 9, .elapsed_ms = 3.5, .message_hu = "Jobb lett",
      .baseline_metrics = metrics(3), .baseline_scored_warning_count = 4, .result_scored_warning_count = 2};
  EXPECT_EQ(through_text(optimisation, optimization_result_from_json), optimisation);
  // The default result has an empty movable scope and no change set, and the reader has to take
  // both as they are.
  EXPECT_EQ(through_text(OptimizationResult{}, optimization_result_from_json), OptimizationResult{});
  const RegenerationResult regeneration{.status = RegenerationStatus::ImprovedScope,
                                        .snapshot_fingerprint = QString(64, u'0'), .movable_scope = movable_scope(),
                                        .change_set = change_set(), .explored_states = 3, .elapsed_ms = 0.5,
                                        .message_hu = "Részben"};
  EXPECT_EQ(through_text(regeneration, regeneration_result_from_json), regeneration);

  QJsonObject unknown = to_json(optimisation);
  // Replaces the status alone, so the rest of the object stays valid and the refusal comes from
  // this value.
  unknown.insert("status", "complete");
  EXPECT_FALSE(optimization_result_from_json(unknown)) << "a regeneration status in an optimisation result";
  QJsonObject broken = to_json(regeneration);
  // Puts a number where a card id belongs, two lists deep, and leaves out the scope's other keys.
  // The refusal inside the nested scope has to make the whole regeneration result read as nothing,
  // not as a result with an empty scope.
  broken.insert("movable_scope", QJsonObject{{"atomic_units", QJsonArray{QJsonArray{1}}}});
  EXPECT_FALSE(regeneration_result_from_json(broken));
  // A change set is an optimisation's or a regeneration's; a placement proposes none.
  for (const char* mode : {"placement", "full_regeneration", "Optimisation"}) {
    // Starts from a valid change set each time, so the mode is the one thing wrong. The capital
    // letter in "Optimisation" shows that the key has to match exactly.
    QJsonObject other = to_json(change_set());
    other.insert("mode", mode);
    EXPECT_FALSE(planning_change_set_from_json(other)) << mode;
  }
  QJsonObject regenerated = to_json(change_set());
  // The counterpart to the refusals above: the same replacement with an accepted mode still reads,
  // so it was not the replacing that made them fail.
  regenerated.insert("mode", "regeneration");
  ASSERT_TRUE(planning_change_set_from_json(regenerated));
  EXPECT_EQ(planning_change_set_from_json(regenerated)->mode, PlanningMode::Regeneration);
}

TEST(PlanningRecordJsonTest, AnythingButTheWrittenFormOrWhatTheRecordsRefuseReadsAsNothing) {
  // Takes the object by value, so the shared records below stay intact from one case to the next.
  // An undefined value stands for removing the key, which lets one helper make both missing and
  // wrong fields.
  const auto changed = [](QJsonObject object, const char* key, const QJsonValue& value) {
    if (value.isUndefined()) {
      object.remove(QLatin1StringView(key));
    } else {
      object.insert(QLatin1StringView(key), value);
    }
    return object;
  };
  // These three are written from records that read back well in the tests above, so a refusal
  // below comes from the one change made to them.
  const QJsonObject budget = to_json(SearchBudget::quick());
  const QJsonObject card = to_json(full_card());
  const QJsonObject result = to_json(result_with_plan());
  // The readers run while the array is built, and a case keeps just whether something came back.
  // The reader converts nothing: "20000" is not taken as a number, 1.5 is not rounded to a card
  // count and 1 is not taken as true. One bad element is enough to refuse the whole record, as the
  // 7 among the plan's cards shows.
  const struct {
    const char* name;
    bool read;
  } cases[] = {
      {"a budget without its name", search_budget_from_json(changed(budget, "name", QJsonValue::Undefined)).has_value()},
      {"a budget limit as text", search_budget_from_json(changed(budget, "state_limit", "20000")).has_value()},
      {"a budget limit with a fraction", search_budget_from_json(changed(budget, "max_cards", 1.5)).has_value()},
      {"a negative budget limit", search_budget_from_json(changed(budget, "state_limit", -1)).has_value()},
      {"an unknown strategy", search_budget_from_json(changed(budget, "strategy", "wild")).has_value()},
      {"a soft limit above the hard one", search_budget_from_json(changed(budget, "soft_time_limit_s", 99)).has_value()},
      {"protection that is not normalised",
       planning_protection_from_json(QJsonObject{{"protected_card_ids", QJsonArray{"c2", "c1"}}}).has_value()},
      {"an empty protected id", planning_protection_from_json(QJsonObject{{"protected_card_ids", QJsonArray{""}}}).has_value()},
      {"a negative change budget",
       optimisation_settings_from_json(changed(to_json(OptimisationSettings{}), "change_budget", -1)).has_value()},
      {"a week start that is no date",
       planning_view_context_from_json(changed(to_json(PlanningViewContext{}), "week_start", "2025-13-01")).has_value()},
      {"an id list holding a number", lesson_card_from_json(changed(card, "teacher_ids", QJsonArray{1})).has_value()},
      {"a flag as a number", lesson_card_from_json(changed(card, "is_locked", 1)).has_value()},
      {"an optional text as a number", lesson_card_from_json(changed(card, "group_id", 3)).has_value()},
      {"an unknown status", feasibility_result_from_json(changed(result, "status", "done")).has_value()},
      {"a broken card inside the plan",
       feasibility_result_from_json(changed(result, "witness_plan",
                                            changed(to_json(plan()), "expected_cards", QJsonArray{card, 7})))
           .has_value()},
      {"a result that is a list", feasibility_result_from_json(QJsonArray{result}).has_value()},
  };
  // A case that fails here means that a reader accepted the form; the name tells which one.
  for (const auto& c : cases) EXPECT_FALSE(c.read) << c.name;
}

// Domains with every kind of member: a linked unit with a relation, candidates with and
// without a period, a cost beyond 32 bits and a preferred-placement signature.
PreparedGlobalPlacementDomains prepared_domains() {
  // The second card starts one lesson after the first, by the offsets 0 and 1. The candidate below
  // keeps to that, with c1 in row 2 and c2 in row 3 of the same column. The relation repeats the
  // cards and offsets of its unit, so nested and outer lists are both compared.
  const LinkedPlanningUnit unit{.identifier = "u1", .rule_id = "r1", .kind = "parallel", .rule_name = "Párhuzamos",
                               .profile_id = "p", .lesson_ids = {"c1", "c2"}, .start_offsets = {0, 1},
                               .rule_ids = {"r1"},
                               .relations = {CompoundRelation{.kind = "parallel", .rule_id = "r1",
                                                              .card_ids = {"c1", "c2"}, .start_offsets = {0, 1}}},
                               .issue_code = "", .issue_message = ""};
  // The quality cost 123456789012 is above 4294967295, so a reader that goes through a 32-bit
  // integer would change it. The first member has a teaching period and the second has none, which
  // keeps an unset period apart from a given one within a single list.
  const GlobalCandidate together{
      .atom_id = "u1", .lesson_ids = {"c1", "c2"},
      .members = {GlobalMemberAssignment{.lesson_id = "c1", .profile_id = "p", .target = {2, 1},
                                         .teaching_period_id = QString("year")},
                  GlobalMemberAssignment{.lesson_id = "c2", .profile_id = "p", .target = {3, 1}}},
      .status = "warning", .message_hu = "Figyelmeztetés", .connection_label = "Párhuzamos", .connection_id = "u1",
      .quality_cost = 123456789012LL, .preservation_cost = 3};
  // The plain case beside the linked one: a single card, no message, no connection and costs left
  // at their defaults.
  const GlobalCandidate single{.atom_id = "c3", .lesson_ids = {"c3"},
                               .members = {GlobalMemberAssignment{.lesson_id = "c3", .profile_id = "p",
                                                                  .target = {0, 4}}},
                               .status = "allowed"};
  // The first atom carries its unit and the second has none, so the reader has to keep an absent
  // unit absent. c4 is listed as a card without a domain and has no atom.
  return {.project_fingerprint = QString(64, u'0'),
          .lesson_ids = {"c1", "c2", "c3"},
          .candidate_limit = 80,
          .atoms = {GlobalLessonAtom{.key = "compound:u1", .lesson_ids = {"c1", "c2"}, .unit = unit,
                                     .candidates = {together}},
                    GlobalLessonAtom{.key = "single:c3", .lesson_ids = {"c3"}, .candidates = {single}}},
          .domainless_lesson_ids = {"c4"},
          .preferred_placements_signature = {{"c1", "d1", "l1", ""}}};
}

// The planning child and its parent may be of different builds for a moment (an update
// between two runs), and fingerprints hash some of these forms: the written JSON of every
// wire record stays the same bytes, pinned here by their SHA-256.
TEST(PlanningRecordJsonTest, EveryWireRecordIsWrittenAsTheSameBytes) {
  // Unlike the result in the round-trip test, this one also carries the advisor's entries, so
  // their written form is pinned as well.
  const OptimizationResult optimisation{
      .status = OptimisationStatus::Improved, .snapshot_fingerprint = QString(64, u'0'), .movable_scope = movable_scope(),
      .change_set = change_set(), .advisor = result_with_plan().advisor, .explored_states = 9, .elapsed_ms = 3.5,
      .message_hu = "Jobb lett", .baseline_metrics = metrics(3), .baseline_scored_warning_count = 4,
      .result_scored_warning_count = 2};
  const RegenerationResult regeneration{.status = RegenerationStatus::ImprovedScope,
                                        .snapshot_fingerprint = QString(64, u'0'), .movable_scope = movable_scope(),
                                        .change_set = change_set(), .explored_states = 3, .elapsed_ms = 0.5,
                                        .message_hu = "Részben"};
  const PlanningViewContext context{
      .profile_id = "p", .week_scope = "auto", .week_start = QDate(2025, 9, 1),
      .filters = {.class_id = "k1", .teacher_id = "t1", .room_id = "__none__", .group_id = "g1", .subject_id = "math"},
      .selected_card_ids = {"c1"}, .view_kind = "teacher", .assign_rooms = true};
  // Each hash covers the compact text, so a renamed key, another number format or an edited
  // builder changes it. The order in which a writer inserts its keys does not matter, because
  // QJsonObject keeps them sorted. Replace a hash only when the written form is meant to change,
  // and weigh what a parent or child of another build would then make of the record.
  const struct {
    const char* name;
    QJsonObject json;
    const char* sha256;
  } cases[] = {
      {"budget", to_json(make_search_budget({.name = "tört", .state_limit = 1, .max_cards = 1,
                                             .soft_time_limit_s = 0.1, .hard_time_limit_s = 1.0 / 3.0})),
       "008de8bde8580f096bd3b497985a014ab41f76679b003952454a01d4033b5f25"},
      {"budget without limits", to_json(SearchBudget::quick()),
       "003acb52e9d1eab8e04288ab750c27774e8255169c671794be370cf8a3689bc7"},
      {"protection", to_json(make_planning_protection({"c2", "c1"})),
       "a1e826ebcae9344afeecb88f01815769b305738f518f7684fe21facfa736103f"},
      {"settings", to_json(make_optimisation_settings({.budget = SearchBudget::thorough(), .change_budget = 2,
                                                       .accept_scope_closure = true})),
       "588b9693a679e9a1cfdfa823e9849b2f7435c0f595e8dbaf09aea33081fa12ef"},
      {"view context", to_json(context), "d7b56303afd59f36efc24b2680958d097a07ee403e01f3c556a08bd21137eb80"},
      {"empty view context", to_json(PlanningViewContext{}),
       "7a60a5e0b391d9b683a61a8b8b6d1d7c51ca7f6412be3391d7315b15e5599b56"},
      {"feasibility result", to_json(result_with_plan()),
       "58af9160ce4bb86deddde6419125ad24793f8500688d2558d32c3d9f6c24883d"},
      {"bare feasibility result", to_json(FeasibilityResult{}),
       "3536d0b23cd2243672f4dacea9e25a843a71c4db79d9419d3a2c53492096e550"},
      {"empty card", to_json(LessonCard{}), "91eeeb941a66b1f0cdd77a3a85f82dd2a32ab1a815d8d3e9d700d0e59b6665aa"},
      {"optimisation result", to_json(optimisation),
       "597463ad0243cb265a4d2bf2628f7a15e28afc0caee64801321e3ef299917537"},
      {"bare optimisation result", to_json(OptimizationResult{}),
       "99ee95f1aa9d0f39b02307569941e5cd164859ab5f31d1b8a70e6915fcbb8aa9"},
      {"regeneration result", to_json(regeneration),
       "955a994bd83a71be09bff74163d90c3dc4828bddd9200f8db5fe466e50371ade"},
      {"prepared domains", to_json(prepared_domains()),
       "ba519cad7d03a71c52c255eec8f9ba7e5ec8bb9fc8b832d3bf1a77b7dba46618"},
  };
  for (const auto& c : cases) {
    const QByteArray text = QJsonDocument(c.json).toJson(QJsonDocument::Compact);
    // A hash alone does not tell what differs, so a failure prints the text that was hashed.
    EXPECT_EQ(sha256_hex(text).toStdString(), c.sha256) << c.name << "\n" << text.toStdString();
  }
  // The prepared domains make their round trip here, from the JSON object directly and not through
  // text. The hash pins what is written, and this line shows that the reader gets the same domains
  // out of it.
  EXPECT_EQ(prepared_global_domains_from_json(to_json(prepared_domains())), prepared_domains());
}

}  // namespace
}  // namespace zorvek
