// The single-placement preview judges a card's target against the owner's project as it
// stands plus the one changed placement. On the small realistic school (grade blocks, class
// splits, co-teaching, group policies, day limits) its answers equal those of a judgement
// against a whole copy of the project with the card moved, and a preview that fails midway
// leaves neither the project nor the service's later answers changed.

#include "application/checks/check_service.h"
#include "application/checks/check_type_labels.h"
#include "application/checks/placement_feasibility_index.h"
#include "application/checks/rule_scope.h"
#include "application/checks/timetable_read_service.h"
#include "application/timetable/profile_grid.h"
#include "application/timetable/timetable_view_state.h"
#include "domain/text_rules.h"
#include "tests/support/aggregate_fixture.h"
#include "tools/tight_school/tight_school.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace zorvek {
namespace {

using Facts = std::vector<const PlacementFact*>;

std::string fingerprints(const PlacementPreview& preview) {
  QStringList found;
  for (const std::vector<CheckIssue>* issues : {&preview.errors, &preview.warnings}) {
    for (const CheckIssue& issue : *issues)
      found << issue.severity + u' ' + issue.check_type + u':' + issue.fingerprint;
  }
  return found.join(u' ').toStdString();
}

// The planted school with every fourth card taken off the grid, so that previews place cards
// from the shelf as well as move placed ones, and with a few recommended rules that make
// targets worse without blocking them.
ProjectAggregate thinned_small_project() {
  ProjectAggregate project = tight_school::build_tight_school(tight_school::tight_school_small()).planted;
  const QStringList teachers = testing::keys_of(project.teachers);
  const QStringList classes = testing::keys_of(project.classes);
  const auto add = [&](const QString& id, const QString& type, const QJsonObject& config, const RuleTargets& targets) {
    testing::put_rule(project, id, type, "recommended", config, targets);
  };
  add("t-run", "teacher_consecutive_max", {{"max_consecutive_lessons", 2}}, {.teachers = teachers});
  add("c-avoid", "consecutive_lessons_avoid", {{"block_size", 2}}, {.classes = classes});
  add("c-window", "subject_time_window", {{"earliest_time", "08:00"}, {"latest_time", "11:00"}},
      {.classes = classes.mid(0, 2)});
  QStringList removed;
  int position = 0;
  for (const auto& [id, placement] : project.placements) {
    if (position++ % 4 == 0) removed << id;
  }
  for (const QString& id : removed) project.placements.erase(id);
  return project;
}

const DetachedProjectOwner& thinned_small_school() {
  static const DetachedProjectOwner owner(thinned_small_project(), 1);
  return owner;
}

// The planted school with a single regular lesson of a class with group lessons taken off,
// and those group lessons to start after the class's own lessons: a target of that lesson
// completes the class's timetable, which the group policy reads from the placements.
ProjectAggregate one_lesson_short_small_school() {
  ProjectAggregate project = tight_school::build_tight_school(tight_school::tight_school_small()).planted;
  for (const auto& [group_id, group] : project.groups) {
    const QString class_id = group.source_class_ids.isEmpty() ? group.class_id : group.source_class_ids.front();
    for (const auto& [card_id, card] : project.lesson_cards) {
      if (card.group_id || !card.all_class_ids().contains(class_id) || !project.placements.contains(card_id)) continue;
      project.placements.erase(card_id);
      project.timetable_rules.insert_or_assign("g-after",
                                               TimetableRule{.id = "g-after",
                                                             .name = "g-after",
                                                             .rule_type = "group_placement_policy",
                                                             .requirement_level = "recommended",
                                                             .config = {{"mode", "after_source_classes"},
                                                                        {"weekdays", QJsonArray{1, 2, 3, 4, 5}},
                                                                        {"allowed_period_ids", QJsonArray{}},
                                                                        {"week_mode", "every"},
                                                                        {"buffer_periods", 0}},
                                                             .targets = {.classes = {class_id}}});
      return project;
    }
  }
  ADD_FAILURE() << "no class with group lessons";
  return project;
}

struct Target {
  QString card_id;
  Placement placement;
};

// Every cell of the card's own grid that the timetable accepts, for every card taken.
std::vector<Target> targets(const DetachedProjectOwner& owner, const std::function<bool(const QString&)>& taken) {
  const ProjectAggregate& project = owner.project();
  const TimetableReadService timetable(owner);
  std::vector<Target> found;
  for (const auto& [card_id, card] : project.lesson_cards) {
    if (!taken(card_id) || card.week_mode == u"pending") continue;
    const QString profile = card_profile_id(project, card);
    const ProfileGrid grid(project, profile);
    for (const int row : grid.lesson_rows()) {
      for (int column = 0; column < grid.column_count(); ++column) {
        if (!timetable.can_place_lesson(card_id, {row, column}, profile)) continue;
        found.push_back({card_id, timetable.preview_placement(card_id, {row, column}, profile)});
      }
    }
  }
  return found;
}

// Every nineteenth card of the thinned school, placed or on the shelf.
std::vector<Target> thinned_targets(const DetachedProjectOwner& owner) {
  int position = 0;
  return targets(owner, [&position](const QString&) { return position++ % 19 == 0; });
}

// The rule findings that the card's target raises among every fact given, over the project given.
std::vector<CheckIssue> scoped_rule_findings(CheckService& checks, const ProjectAggregate& project, const Facts& facts,
                                             const QString& card_id, const PlacementFact& scope) {
  std::vector<CheckIssue> issues;
  for (CheckIssue& issue : checks.student_conflict_checks().student_conflict_group_issues(project, facts)) {
    if (issue.lesson_card_ids.contains(card_id)) issues.push_back(std::move(issue));
  }
  QList<TimetableRule> rules = checks.rules().rules(false);
  for (const TimetableRule& rule : checks.effective_rules(project)) {
    if (rule.id.startsWith(u"zorvek-default-after-source:")) rules.push_back(rule);
  }
  std::stable_sort(rules.begin(), rules.end(),
                   [](const TimetableRule& a, const TimetableRule& b) { return code_point_less(a.id, b.id); });
  for (const TimetableRule& rule : rules) {
    const bool realtime =
        std::find(REALTIME_RULE_TYPES.begin(), REALTIME_RULE_TYPES.end(), rule.rule_type) != REALTIME_RULE_TYPES.end();
    if (!realtime || rule.rule_type == u"student_conflict_groups_not_same_time" ||
        is_whole_plan_rule_type(rule.rule_type) || !rule_matches_fact_scope(project, rule, scope)) {
      continue;
    }
    for (CheckIssue& issue : checks.rule_checks().evaluate_rule(project, facts, rule, true)) issues.push_back(std::move(issue));
  }
  return issues;
}

// The straightforward judgement: a whole copy of the project with the card moved, judged
// over every fact, against the card's findings in the project as it stands.
PlacementPreview copied_project_preview(CheckService& checks, const QString& card_id, const Placement& placement) {
  const ProjectAggregate& live = checks.projects().project();
  ProjectAggregate candidate = live;
  candidate.placements.insert_or_assign(card_id, placement);
  const std::vector<PlacementFact> existing = placement_facts(live);
  Facts baseline_facts;
  for (const PlacementFact& fact : existing) baseline_facts.push_back(&fact);
  const PlacementFact candidate_fact = placement_fact(candidate, card_id, placement);
  Facts candidate_facts;
  for (const PlacementFact* fact : baseline_facts) {
    if (fact->placement.lesson_card_id != card_id) candidate_facts.push_back(fact);
  }
  candidate_facts.push_back(&candidate_fact);

  std::vector<CheckIssue> found;
  for (CheckIssue& issue : checks.builtin_checks().builtins(candidate, candidate_facts)) {
    if (issue.lesson_card_ids.contains(card_id)) found.push_back(std::move(issue));
  }
  for (CheckIssue& issue : checks.builtin_checks().terminal_activity_issues_for_moving_fact(candidate, candidate_fact, baseline_facts)) {
    found.push_back(std::move(issue));
  }
  const std::vector<CheckIssue> moved =
      scoped_rule_findings(checks, candidate, candidate_facts, card_id, candidate_fact);
  const std::vector<CheckIssue> baseline = scoped_rule_findings(checks, live, baseline_facts, card_id, candidate_fact);
  for (const CheckIssue& issue : checks.introduced_or_worsened_issues(baseline, moved)) found.push_back(issue);

  std::vector<CheckIssue> merged;
  QHash<QString, std::size_t> position;
  for (CheckIssue& issue : found) {
    if (issue.severity == u"information") continue;
    const auto known = position.constFind(issue.fingerprint);
    if (known == position.constEnd()) {
      position.insert(issue.fingerprint, merged.size());
      merged.push_back(std::move(issue));
    } else {
      merged[*known] = std::move(issue);
    }
  }
  sort_issues(merged);
  return preview_of_issues(merged);
}

struct Comparison {
  int blocked = 0;
  int warned = 0;
  int from_shelf = 0;
};

enum class Indexed { No, Too };

// The previews of every target, without an index and, when asked, with one, against the
// copied project's.
Comparison compare_with_copied_project(const DetachedProjectOwner& owner, const std::vector<Target>& table,
                                       Indexed indexed_too) {
  const std::vector<PlacementFact> facts = placement_facts(owner.project());
  PlacementFeasibilityIndex index(owner.domain_revision(), facts, &owner.project());
  CheckService checks(owner);
  CheckService indexed(owner);
  Comparison seen;
  for (const Target& target : table) {
    SCOPED_TRACE(target.card_id.toStdString() + " at " + target.placement.teaching_day_id.toStdString() + " " +
                 target.placement.bell_period_id.toStdString());
    const PlacementPreview expected = copied_project_preview(checks, target.card_id, target.placement);
    const PlacementPreview plain = checks.preview_placement(target.card_id, target.placement);
    EXPECT_EQ(fingerprints(plain), fingerprints(expected));
    EXPECT_EQ(plain, expected);
    if (indexed_too == Indexed::Too) {
      EXPECT_EQ(
          indexed.preview_placement(target.card_id, target.placement, {.existing_facts = &facts, .index = &index}),
          expected);
    }
    seen.blocked += expected.errors.empty() ? 0 : 1;
    seen.warned += expected.warnings.empty() ? 0 : 1;
    seen.from_shelf += owner.project().placements.contains(target.card_id) ? 0 : 1;
  }
  return seen;
}

TEST(SinglePlacementPreviewTest, EqualsTheJudgementOfAWholeProjectCopyForEveryCardAndCell) {
  const DetachedProjectOwner& owner = thinned_small_school();
  const std::vector<Target> table = thinned_targets(owner);
  ASSERT_GT(table.size(), 300u);
  const Comparison seen = compare_with_copied_project(owner, table, Indexed::Too);
  // The table holds every kind of answer, for placed and shelved cards alike.
  EXPECT_GT(seen.blocked, 0);
  EXPECT_GT(seen.warned, 0);
  EXPECT_GT(seen.from_shelf, 0);
  EXPECT_LT(seen.from_shelf, static_cast<int>(table.size()));
}

TEST(SinglePlacementPreviewTest, ALessonThatCompletesItsClassCountsAsPlacedForTheGroupPolicy) {
  const DetachedProjectOwner owner(one_lesson_short_small_school(), 1);
  const ProjectAggregate& project = owner.project();
  const auto missing = std::find_if(project.lesson_cards.begin(), project.lesson_cards.end(),
                                    [&](const auto& entry) { return !project.placements.contains(entry.first); });
  ASSERT_NE(missing, project.lesson_cards.end());
  const QString shelved = missing->first;
  const std::vector<Target> table = targets(owner, [&shelved](const QString& id) { return id == shelved; });
  ASSERT_GT(table.size(), 10u);
  // The index narrows the policy's facts to the lesson's neighbourhood, which the copied
  // project's judgement over every fact does not.
  const Comparison seen = compare_with_copied_project(owner, table, Indexed::No);
  // Completed, the class's timetable lets the policy judge its group lessons' starts.
  EXPECT_GT(seen.warned, 0);
}

// Reads the owner's project and raises on the read it is armed for.
class FailingReader final : public ProjectReader {
 public:
  explicit FailingReader(const ProjectReader& owner) : owner_(owner) {}

  const ProjectAggregate& project() const override {
    if (++reads_ == fail_at_) throw std::runtime_error("the project could not be read");
    return owner_.project();
  }
  int domain_revision() const override { return owner_.domain_revision(); }

  // Raises on the given read after this one; 0 never raises.
  void fail_after(int reads) { fail_at_ = reads == 0 ? 0 : reads_ + reads; }

 private:
  const ProjectReader& owner_;
  mutable int reads_ = 0;
  int fail_at_ = 0;
};

TEST(SinglePlacementPreviewTest, APreviewThatFailsWhileJudgingLeavesTheProjectAndLaterAnswersUnchanged) {
  const DetachedProjectOwner& owner = thinned_small_school();
  const ProjectAggregate before = owner.project();
  const std::vector<Target> table = thinned_targets(owner);
  FailingReader reader(owner);
  CheckService checks(reader);
  CheckService fresh(owner);
  // A card from the shelf and a placed card; the preview fails at each read in turn until
  // one read more lets it finish.
  for (const bool placed : {false, true}) {
    const auto target = std::find_if(table.begin(), table.end(), [&](const Target& candidate) {
      return owner.project().placements.contains(candidate.card_id) == placed;
    });
    ASSERT_NE(target, table.end());
    const PlacementPreview expected = fresh.preview_placement(target->card_id, target->placement);
    int failures = 0;
    for (int read = 1; read < 100; ++read) {
      reader.fail_after(read);
      bool failed = false;
      try {
        checks.preview_placement(target->card_id, target->placement);
      } catch (const std::runtime_error&) {
        failed = true;
      }
      reader.fail_after(0);
      EXPECT_EQ(owner.project(), before);
      // Every card judged afterwards, the failed one first, gets the answer of a fresh service.
      for (std::size_t next = 0; next < table.size(); next += 97) {
        const Target& other = next == 0 ? *target : table[next];
        EXPECT_EQ(checks.preview_placement(other.card_id, other.placement),
                  fresh.preview_placement(other.card_id, other.placement))
            << "after a failure at read " << read;
      }
      if (!failed) break;
      ++failures;
    }
    EXPECT_GT(failures, 2);
    EXPECT_EQ(checks.preview_placement(target->card_id, target->placement), expected);
  }
}

}  // namespace
}  // namespace zorvek
