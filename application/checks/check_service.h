#pragma once

#include "application/checks/compound_planning_graph.h"
#include "application/checks/export_readiness.h"
#include "application/checks/issue_fingerprint.h"
#include "application/checks/parallel_pairing_cells.h"
#include "application/checks/placement_fact.h"
#include "application/checks/placement_preview.h"
#include "application/checks/rule_read_service.h"
#include "application/project/project_owner_access.h"
#include "domain/project_aggregate.h"
#include "domain/student_conflict_pairs.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace zorvek {

class ProjectService;
class PlacementFeasibilityIndex;

// What a single-placement preview may be given besides the card and its target.
struct SinglePlacementContext {
  // The A/B week to assume for the card instead of its own (a "pending" card's chosen week).
  std::optional<QString> week_mode{};
  // The facts of every placement of the owner's project, at most one per card.
  const std::vector<PlacementFact>* existing_facts = nullptr;
  // The card's scoped baseline rule findings, exactly as the preview would compute them.
  const std::vector<CheckIssue>* existing_issues = nullptr;
  // The index of the owner's project state; it keeps the card's baselines between calls.
  PlacementFeasibilityIndex* index = nullptr;
};

// The narrowed inputs of one realtime issue set of the previews; each absent one is the
// facts (every placement's fact of the project when those are absent too).
struct RealtimeIssueInputs {
  const std::vector<const PlacementFact*>* facts = nullptr;
  const std::vector<const PlacementFact*>* rule_scope_facts = nullptr;  // only rules matching one
  const std::vector<TeacherOccurrence>* travel_occurrences = nullptr;
  const std::vector<const PlacementFact*>* builtin_facts = nullptr;
  const std::vector<const PlacementFact*>* conflict_facts = nullptr;
  PlacementFeasibilityIndex* index = nullptr;  // narrows the rules' facts when current
  // False: the whole-plan rule types are left out (a preview of a few added cards).
  bool whole_plan_rules = true;
};

// The narrowed inputs of an add-only preview: the facts the session already holds.
struct AddedPlacementContext {
  const std::vector<PlacementFact>* existing_facts = nullptr;  // of every live placement
  const std::vector<TeacherOccurrence>* existing_occurrences = nullptr;  // of every live placement
  PlacementFeasibilityIndex* index = nullptr;
};

// What one finding built from placement facts is made of; only the first four are required.
struct FactIssueSpec {
  QString check_type{};
  QString severity{};  // one of SEVERITIES
  QString category{};
  QString description{};
  std::vector<const PlacementFact*> facts{};
  std::optional<QString> rule_id{};
  QStringList related_rule_ids{};
  QStringList affected_ids{};
  IssueMembers context{};  // the members of the context map
  int violation_value = 0;
  std::optional<QString> start_time{};  // null: the earliest start of the facts
  std::optional<QString> end_time{};    // null: the latest end of the facts
};

// The check engine of one project owner: the built-in, structure and travel checks over
// placement facts, the fingerprinted findings, and the user's suppressions. The effective
// rules, the mandatory parallel pairs and the compound graph are cached so that the many
// previews of one drag, which change only placements, recompute none of them. Checks never
// raise on broken data: a dangling reference becomes a finding or an empty answer.
class CheckService {
 public:
  // Over the open project: everything, suppressions included.
  explicit CheckService(ProjectService& projects, std::shared_ptr<const RuleReadService> rules = nullptr);
  // Over a read-only owner (a detached copy): checks and previews, no suppressions.
  explicit CheckService(const ProjectReader& projects, std::shared_ptr<const RuleReadService> rules = nullptr);

  CheckService(const CheckService&) = delete;
  CheckService& operator=(const CheckService&) = delete;

  const ProjectReader& projects() const { return *reader_; }
  const RuleReadService& rules() const { return *rules_; }
  // The sorted findings and the summary of the last full run; the stored state at first.
  const std::vector<CheckIssue>& last_issues() const { return last_issues_; }
  const ProjectCheckState& check_state() const { return check_state_; }
  // Puts a saved result back, or starts afresh from a newly opened project's stored state
  // with no findings; the editing session does this across a project replacement.
  void restore_run_state(ProjectCheckState check_state, std::vector<CheckIssue> last_issues) {
    check_state_ = std::move(check_state);
    last_issues_ = std::move(last_issues);
  }

  // Hides a warning or suggestion under its fingerprint with the trimmed reason, replacing
  // an earlier reason. Raises ValidationError for other severities, a blank reason or a
  // project that fails validation; the project stays as it was then.
  void suppress(const CheckIssue& issue, const QString& reason);
  // Removes the suppression of the fingerprint; nothing happens when there is none.
  void restore(const QString& fingerprint);

  // One finding from the placement facts it concerns, with its fingerprint.
  static CheckIssue issue(const FactIssueSpec& spec);

  // The cached derivations. A project that shares the relevant collections with the
  // owner's current project (the owner's own, or a copy that differs only in placements)
  // uses and refreshes the cache; any other project is computed for the call alone.
  QList<TimetableRule> effective_rules(const ProjectAggregate& project);
  CardPairSet parallel_card_pairs(const ProjectAggregate& project);
  std::shared_ptr<const CompoundPlanningGraph> compound_graph(const ProjectAggregate& project);

  // Overlaps of teachers, rooms, classes and groups, broken references, slots and profiles,
  // followed by the terminal-activity findings.
  std::vector<CheckIssue> builtins(const ProjectAggregate& project, const std::vector<PlacementFact>& facts);
  std::vector<CheckIssue> builtins(const ProjectAggregate& project, const std::vector<const PlacementFact*>& facts);
  enum class OverlapKind { Teacher, Room, Audience };
  // The finding of two colliding facts over one teacher, room or audience ("class:"/"group:" key).
  static CheckIssue overlap_issue(OverlapKind kind, const PlacementFact& first, const PlacementFact& second,
                                  const QString& resource);
  // The missing-reference, slot, master-data and profile findings of one fact; only the
  // missing reference when its card, day or slot is missing.
  static std::vector<CheckIssue> placement_record_issues(const ProjectAggregate& project, const PlacementFact& fact);
  // Study halls that do not come last in their classes' day, or come before any lesson.
  std::vector<CheckIssue> terminal_activity_issues(const ProjectAggregate& project,
                                                   const std::vector<const PlacementFact*>& facts);
  // The terminal-activity findings that name one moving card, judged against its class
  // neighbours only (the index's overlap candidates when an index is given).
  std::vector<CheckIssue> terminal_activity_issues_for_moving_fact(const ProjectAggregate& project,
                                                                   const PlacementFact& moving,
                                                                   const std::vector<const PlacementFact*>& baseline,
                                                                   const PlacementFeasibilityIndex* index = nullptr);
  // Why a student conflict group rule cannot be used, ascending; empty for a usable one.
  static QStringList student_conflict_invalid_reasons(const ProjectAggregate& project, const TimetableRule& rule);
  std::vector<CheckIssue> student_conflict_group_issues(const ProjectAggregate& project,
                                                        const std::vector<PlacementFact>& facts);
  std::vector<CheckIssue> student_conflict_group_issues(const ProjectAggregate& project,
                                                        const std::vector<const PlacementFact*>& facts);
  // The integrity of lesson structures and their occurrences.
  static std::vector<CheckIssue> structure_issues(const ProjectAggregate& project);
  // Unresolvable lesson sites and too short or unrecorded trips between two sites. Without
  // occurrences they are built from the placements of the facts.
  static std::vector<CheckIssue> travel_issues(const ProjectAggregate& project, const std::vector<PlacementFact>& facts,
                                               const std::optional<std::vector<TeacherOccurrence>>& occurrences = std::nullopt);
  static std::vector<CheckIssue> travel_issues(const ProjectAggregate& project,
                                               const std::vector<const PlacementFact*>& facts,
                                               const std::optional<std::vector<TeacherOccurrence>>& occurrences = std::nullopt);
  // The teacher occurrences of the facts' placements (those of untimed profiles left out).
  static std::vector<TeacherOccurrence> teacher_occurrences(const ProjectAggregate& project,
                                                            const std::vector<const PlacementFact*>& facts);

  // The findings of one rule over the facts (those without card, day or slot are ignored).
  // With allow_incomplete_relations, linked lessons whose members are not all placed yet
  // raise nothing, as a single moved card cannot complete them. A rule whose stored
  // configuration is damaged yields one finding that names it instead of its evaluation.
  std::vector<CheckIssue> evaluate_rule(const ProjectAggregate& project, const std::vector<const PlacementFact*>& facts,
                                        const TimetableRule& rule, bool allow_incomplete_relations = false);
  std::vector<CheckIssue> evaluate_rule(const ProjectAggregate& project, const std::vector<PlacementFact>& facts,
                                        const TimetableRule& rule, bool allow_incomplete_relations = false);

  // The output core's KRÉTA readiness findings join every later full run; without a probe the
  // full run has none.
  void set_export_readiness_probe(ExportReadinessProbe probe) { export_readiness_ = std::move(probe); }

  // The full check of the owner's current project: the built-in, travel, structure and
  // conflict group findings, then every effective rule and the KRÉTA export readiness,
  // suppressions marked, sorted by
  // severity, check type and fingerprint. Keeps the list and its summary in last_issues and
  // check_state; the project itself, its revision and its dirty flag stay untouched.
  std::vector<CheckIssue> run();

  // Previews of hypothetical changes against the owner's project, which they never write:
  // the realtime findings that the change introduces or makes worse.
  //
  // A complete new set of placements.
  PlacementPreview preview_placement_snapshot(const std::vector<Placement>& placements);
  // Every unsuppressed realtime finding of a complete set of placements, in the order found.
  PlacementPreview evaluate_placement_snapshot(const std::vector<Placement>& placements);
  // Edited cards; unknown ids give (or are left out of) the empty preview.
  PlacementPreview preview_card_change(const QString& card_id, const LessonCard& candidate);
  PlacementPreview preview_card_changes(const std::vector<LessonCard>& candidates);
  // A teaching task's cards replaced: cards that stay keep their placement, new ones start unplaced.
  PlacementPreview preview_teaching_task_change(const QStringList& before_ids, const std::vector<LessonCard>& candidates);
  PlacementPreview preview_card_removal(const QString& card_id);
  // The sorted findings that a candidate project introduces or makes worse; the daily
  // minimum counts only when asked for (a plan about to be applied).
  std::vector<CheckIssue> preview_project_issues(const ProjectAggregate& candidate,
                                                 DailyMinimum daily_minimum = DailyMinimum::Skipped);
  // For a candidate that only places cards unplaced in the owner's project: its sorted
  // findings (information included) that name an added card, without a baseline. Any other
  // candidate is answered like preview_project_issues.
  std::vector<CheckIssue> preview_added_placement_issues(const ProjectAggregate& candidate, const QStringList& added_ids,
                                                         const AddedPlacementContext& context = {});
  std::vector<CheckIssue> introduced_or_worsened_issues(const std::vector<CheckIssue>& baseline,
                                                        const std::vector<CheckIssue>& candidate,
                                                        DailyMinimum daily_minimum = DailyMinimum::Skipped) const;
  // The realtime findings of the owner's project over the facts (all of its facts when none).
  std::vector<CheckIssue> preview_baseline_issues(const std::vector<PlacementFact>* facts = nullptr);

  // Whether the fact of a card (unplaced, or placed elsewhere) shares a teacher, room, class
  // or group with another card's indexed fact at the same time outside a declared parallel
  // unit. The built-in checks then report an unsuppressed error that names the card, in
  // preview_placement and in preview_added_placement_issues alike, so a caller that refuses
  // every error can skip the preview. False says nothing, and so does an index of another
  // revision.
  bool surely_overlaps_placed_card(const PlacementFact& fact, PlacementFeasibilityIndex* index);

  // Placing one card at one target: the cheapest preview, asked for every cell of a drag.
  // Without effective rules and terminal activities only the built-in and travel checks of
  // the card's neighbours run; with an index the rules are judged over the card's
  // neighbourhood and the card's baselines are kept in the index.
  PlacementPreview preview_placement(const QString& card_id, const Placement& candidate,
                                     const SinglePlacementContext& context = {});

 private:
  using Facts = std::vector<const PlacementFact*>;
  using RealtimeInputs = RealtimeIssueInputs;
  std::vector<CheckIssue> realtime_issues(const ProjectAggregate& project, const RealtimeInputs& inputs);
  std::vector<CheckIssue> realtime_issues(const ProjectAggregate& project) { return realtime_issues(project, {}); }
  PlacementPreview preview_project_change(const ProjectAggregate& candidate);
  std::vector<CheckIssue> scoped_rule_issues(const ProjectAggregate& project, const Facts& facts,
                                             const QString& card_id, PlacementFeasibilityIndex* index,
                                             const PlacementFact& scope, const PlacementFact* moving);
  PlacementPreview builtin_placement_preview(const QString& card_id, const Placement& placement,
                                             const SinglePlacementContext& context);
  // A single-placement preview judges its target over the owner's project as it stands,
  // with the card's fact at the target: while the scope lives, that project counts the card
  // as placed.
  struct JudgedPlacement {
    const ProjectAggregate* project = nullptr;
    QString card_id{};
  };
  class JudgedPlacementScope;
  // Whether the project places the card, the card of the placement being judged included.
  bool places_card(const ProjectAggregate& project, const QString& card_id) const;
  bool index_is_current(const PlacementFeasibilityIndex* index) const;

  std::vector<CheckIssue> evaluate_valid_rule(const ProjectAggregate& project,
                                              const std::vector<const PlacementFact*>& facts,
                                              const TimetableRule& rule, bool allow_incomplete_relations);
  std::vector<CheckIssue> linked_lesson_issues(const ProjectAggregate& project,
                                               const std::vector<const PlacementFact*>& selected,
                                               const TimetableRule& rule, const QString& severity,
                                               bool allow_incomplete_relations);
  // Placement policies of groups, over the complete facts (the source classes' lessons) and
  // the facts selected by the rule's targets.
  std::vector<CheckIssue> group_placement_policy_issues(const ProjectAggregate& project,
                                                        const std::vector<const PlacementFact*>& complete,
                                                        const std::vector<const PlacementFact*>& selected,
                                                        const TimetableRule& rule, const QString& severity);

  // A collection of the owner's project held by a cache key: holding it keeps its storage
  // alive, so a new collection can never be taken for it.
  template <class Map>
  struct Held {
    Map map;
    bool same_as(const Map& other) const { return map.shares_storage_with(other) && map.size() == other.size(); }
  };
  struct RulesKey {
    int revision;
    Held<OrderedMap<QString, TimetableRule>> rules;
  };
  // The graph reads the rules, structures, cards, groups, class profiles and the names in
  // its messages, and the cells of the cards whose pairing follows the timetable: a project
  // sharing all of them shares its graph.
  struct GraphKey {
    Held<OrderedMap<QString, TimetableRule>> rules;
    Held<OrderedMap<QString, LessonStructureOccurrence>> occurrences;
    Held<OrderedMap<QString, LessonCard>> cards;
    Held<OrderedMap<QString, Group>> groups;
    Held<OrderedMap<QString, QString>> class_branches;
    Held<OrderedMap<QString, EducationBranch>> branches;
    Held<OrderedMap<QString, Teacher>> teachers;
    Held<OrderedMap<QString, Room>> rooms;
    ParallelPairingCells pairing;

    static GraphKey of(const ProjectAggregate& project, ParallelPairingCells pairing);
    bool same_as(const ProjectAggregate& project) const;
  };

  // The rule side of the student conflict check: the findings about the conflict rules
  // themselves and, per conflicting group pair, what its overlap findings name. It reads
  // only the rules and the groups, which previews never change.
  struct StudentConflictRules {
    struct PairFindings {
      GroupPair pair;
      QStringList rule_ids;
      QString description;
    };
    std::vector<CheckIssue> rule_issues;
    std::vector<PairFindings> pairs;
    QSet<QString> paired_groups;
  };
  struct ConflictRulesKey {
    Held<OrderedMap<QString, TimetableRule>> rules;
    Held<OrderedMap<QString, Group>> groups;
  };
  const StudentConflictRules& student_conflict_rules(const ProjectAggregate& project);

  CheckService(const ProjectReader* reader, std::unique_ptr<ProjectReader> owned_reader, ProjectService* writer,
               std::shared_ptr<const RuleReadService> rules);
  ProjectService& writer(const char* operation) const;

  std::unique_ptr<ProjectReader> owned_reader_;
  const ProjectReader* reader_;
  ProjectService* writer_;
  std::shared_ptr<const RuleReadService> rules_;
  std::vector<CheckIssue> last_issues_;
  ProjectCheckState check_state_;
  ExportReadinessProbe export_readiness_;

  std::optional<RulesKey> rules_key_;
  QList<TimetableRule> rules_value_;
  std::shared_ptr<const CompoundPlanningGraph> pairs_graph_;  // the graph that pairs_value_ is of
  CardPairSet pairs_value_;
  std::optional<GraphKey> graph_key_;
  std::shared_ptr<const CompoundPlanningGraph> graph_value_;
  std::optional<ConflictRulesKey> conflict_rules_key_;
  StudentConflictRules conflict_rules_value_;
  std::optional<JudgedPlacement> judged_placement_;
};

}  // namespace zorvek
