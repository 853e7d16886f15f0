#pragma once

#include "application/checks/compound_planning_graph.h"
#include "application/checks/issue_fingerprint.h"
#include "application/checks/placement_fact.h"
#include "application/project/project_reader.h"
#include "application/checks/rule_read_service.h"
#include "domain/project_aggregate.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace zorvek {

class ProjectService;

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
  // Study halls that do not come last in their classes' day, or come before any lesson.
  std::vector<CheckIssue> terminal_activity_issues(const ProjectAggregate& project,
                                                   const std::vector<const PlacementFact*>& facts);
  // Why a student conflict group rule cannot be used, ascending; empty for a usable one.
  static QStringList student_conflict_invalid_reasons(const ProjectAggregate& project, const TimetableRule& rule);
  std::vector<CheckIssue> student_conflict_group_issues(const ProjectAggregate& project,
                                                        const std::vector<PlacementFact>& facts);
  // The integrity of lesson structures and their occurrences.
  static std::vector<CheckIssue> structure_issues(const ProjectAggregate& project);
  // Unresolvable lesson sites and too short or unrecorded trips between two sites. Without
  // occurrences they are built from the placements of the facts.
  static std::vector<CheckIssue> travel_issues(const ProjectAggregate& project, const std::vector<PlacementFact>& facts,
                                               const std::optional<std::vector<TeacherOccurrence>>& occurrences = std::nullopt);

  // The findings of one rule over the facts (those without card, day or slot are ignored).
  // With allow_incomplete_relations, linked lessons whose members are not all placed yet
  // raise nothing, as a single moved card cannot complete them. A rule whose stored
  // configuration is damaged yields one finding that names it instead of its evaluation.
  std::vector<CheckIssue> evaluate_rule(const ProjectAggregate& project, const std::vector<const PlacementFact*>& facts,
                                        const TimetableRule& rule, bool allow_incomplete_relations = false);
  std::vector<CheckIssue> evaluate_rule(const ProjectAggregate& project, const std::vector<PlacementFact>& facts,
                                        const TimetableRule& rule, bool allow_incomplete_relations = false);

  // The full check of the owner's current project: the built-in, travel, structure and
  // conflict group findings, then every effective rule, suppressions marked, sorted by
  // severity, check type and fingerprint. Keeps the list and its summary in last_issues and
  // check_state; the project itself, its revision and its dirty flag stay untouched.
  std::vector<CheckIssue> run();

 private:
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
  struct PairsKey {
    int revision;
    Held<OrderedMap<QString, TimetableRule>> rules;
    Held<OrderedMap<QString, LessonStructureOccurrence>> occurrences;
  };
  // The graph reads the rules, structures, cards, groups, class profiles and the names in
  // its messages: a project sharing all of them shares its graph.
  struct GraphKey {
    Held<OrderedMap<QString, TimetableRule>> rules;
    Held<OrderedMap<QString, LessonStructureOccurrence>> occurrences;
    Held<OrderedMap<QString, LessonCard>> cards;
    Held<OrderedMap<QString, Group>> groups;
    Held<OrderedMap<QString, QString>> class_branches;
    Held<OrderedMap<QString, EducationBranch>> branches;
    Held<OrderedMap<QString, Teacher>> teachers;
    Held<OrderedMap<QString, Room>> rooms;

    static GraphKey of(const ProjectAggregate& project);
    bool same_as(const ProjectAggregate& project) const;
  };

  CheckService(const ProjectReader* reader, std::unique_ptr<ProjectReader> owned_reader, ProjectService* writer,
               std::shared_ptr<const RuleReadService> rules);
  ProjectService& writer(const char* operation) const;

  std::unique_ptr<ProjectReader> owned_reader_;
  const ProjectReader* reader_;
  ProjectService* writer_;
  std::shared_ptr<const RuleReadService> rules_;
  std::vector<CheckIssue> last_issues_;
  ProjectCheckState check_state_;

  std::optional<RulesKey> rules_key_;
  QList<TimetableRule> rules_value_;
  std::optional<PairsKey> pairs_key_;
  CardPairSet pairs_value_;
  std::optional<GraphKey> graph_key_;
  std::shared_ptr<const CompoundPlanningGraph> graph_value_;
};

}  // namespace zorvek
