#pragma once

#include "application/checks/placement_fact.h"
#include "application/project/project_owner_access.h"
#include "application/timetable/site_travel.h"
#include "domain/project_aggregate.h"
#include "domain/rule_records.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace zorvek {

// The minimal owner of a detached project copy: its project and the domain revision it was
// taken at, nothing else. Read-only services built over it cannot publish a change.
class DetachedProjectOwner final : public ProjectReader {
 public:
  DetachedProjectOwner(ProjectAggregate project, int revision)
      : project_(std::move(project)), revision_(revision) {}

  const ProjectAggregate& project() const override { return project_; }
  int domain_revision() const override { return revision_; }

 private:
  ProjectAggregate project_;
  int revision_;
};

// The placement facts of one project state bucketed by resource (teacher, room, class or
// group) and weekday, with the neighbourhoods that the placement previews ask for again and
// again while a card is dragged or the planner tries candidates: who can overlap a card,
// which rules a card can change and which facts each rule then needs, the teachers' travel
// occurrences a move touches. It evaluates nothing itself; it also keeps the previews'
// per-card baselines. Every `replace` empties every cache.
//
// The project must outlive the index and stay unchanged while the index describes it (the
// facts point into it). Reading fills caches, so an index belongs to one thread at a time.
class PlacementFeasibilityIndex {
 public:
  using Facts = std::vector<const PlacementFact*>;

  // Copies the facts (those without a card are left out); the project may be null, which
  // leaves every project-dependent answer empty.
  PlacementFeasibilityIndex(int revision, const std::vector<PlacementFact>& facts, const ProjectAggregate* project);

  PlacementFeasibilityIndex(PlacementFeasibilityIndex&&) noexcept = default;
  PlacementFeasibilityIndex& operator=(PlacementFeasibilityIndex&&) noexcept = default;
  PlacementFeasibilityIndex(const PlacementFeasibilityIndex&) = delete;
  PlacementFeasibilityIndex& operator=(const PlacementFeasibilityIndex&) = delete;

  // The domain revision of the described state; the owner moves it forward on placement changes.
  int revision() const noexcept { return revision_; }
  void set_revision(int revision) noexcept { revision_ = revision; }
  const ProjectAggregate* project() const noexcept { return project_; }

  // The cards of the project that are terminal activities (study halls and the like).
  const QSet<QString>& terminal_card_ids() const noexcept { return terminal_card_ids_; }
  // The indexed fact of a card, or null.
  const PlacementFact* fact_of(const QString& card_id) const { return by_card_.value(card_id); }
  // Every indexed fact in insertion order.
  Facts facts() const;
  std::size_t fact_count() const noexcept { return by_card_.size(); }
  std::size_t bucket_count() const noexcept { return buckets_.size(); }

  // Puts the card's new fact in place of its old one (none: the card became unplaced),
  // refreshes its travel occurrences and empties every cache that follows the placements. The
  // revision stays.
  void replace(const QString& card_id, const std::optional<PlacementFact>& fact);

  // The facts of other cards that share a teacher, room, class or group with the candidate
  // on its weekday, each card once, in the order first found. Clock times, weeks and
  // teaching periods are the caller's test.
  Facts overlap_candidates(const PlacementFact& candidate) const;

  // The rule's target test for the fact.
  bool rule_matches_fact(const PlacementFact& fact, const TimetableRule& rule) const;
  // The active rules, by priority, folded name and id, that match the fact and whose result
  // the card's placement can change. Kept per card and schedule profile.
  const QList<TimetableRule>& relevant_rules(const PlacementFact& fact);
  // Every indexed fact in the rule's scope; kept per rule.
  const Facts& facts_for_rule(const TimetableRule& rule);
  // The other facts that the rule's evaluation needs when the scope fact's card moves (the
  // card's own fact is left out); kept per card and rule.
  const Facts& preview_facts_for_rule(const TimetableRule& rule, const PlacementFact& scope);
  // The same, narrowed for the daily rule types to the weekdays, profiles, teaching periods
  // and weeks of the card's indexed fact and of the scope fact.
  Facts candidate_preview_facts_for_rule(const TimetableRule& rule, const PlacementFact& scope);

  // The facts of every card that shares a teacher with the card; kept per card.
  const Facts& travel_facts_for_card(const QString& card_id);
  struct TravelContext {
    Facts facts;  // the candidate fact for the moving card, the indexed facts of the others
    std::vector<TeacherOccurrence> occurrences;
  };
  // The teacher occurrences under every (teacher, weekday, week) that the card's current or
  // candidate occurrences touch, the card's own replaced by the candidate's, and their facts.
  // The candidate fact carries the candidate placement, judged in the given project.
  TravelContext candidate_travel_context(const ProjectAggregate& project, const QString& card_id,
                                         const PlacementFact& candidate_fact) const;
  // The facts of the card's group and of its student-conflict partner groups; none for a
  // card without a group or a group without a partner. Kept per card.
  const Facts& student_conflict_facts_for_card(const QString& card_id);
  // Every indexed teacher occurrence, by ascending (teacher, weekday, week).
  std::vector<TeacherOccurrence> travel_occurrences() const;
  using TravelKey = std::tuple<QString, int, QString>;  // teacher, weekday, effective week
  // The indexed occurrences under the given keys, in the order travel_occurrences() has
  // them: a preview of a few added cards reads only the days they touch.
  std::vector<TeacherOccurrence> travel_occurrences_under(const std::set<TravelKey>& keys) const;

  // A new index of the same revision over a copy of the project: each fact rebound to the
  // copy's records (dropped when its card or placement is gone there), caches empty.
  PlacementFeasibilityIndex clone_for_project(const ProjectAggregate& copy) const;

  // The single-placement preview's baselines, per card and schedule profile of the target.
  using BaselineKey = std::pair<QString, QString>;
  QHash<BaselineKey, std::vector<CheckIssue>> baseline_issues_by_card;
  QHash<QString, std::vector<CheckIssue>> baseline_travel_issues_by_card;

 private:
  struct BucketKey {
    QString kind;
    QString id;
    int weekday;
    bool operator==(const BucketKey&) const = default;
  };
  friend size_t qHash(const BucketKey& key, size_t seed) { return qHashMulti(seed, key.kind, key.id, key.weekday); }

  PlacementFeasibilityIndex(int revision, const ProjectAggregate* project);

  const QStringList& class_resources(const PlacementFact& fact) const;
  std::vector<BucketKey> bucket_keys(const PlacementFact& fact) const;
  void add_fact(PlacementFact fact);
  void remove_fact(const QString& card_id);
  void file_occurrences(std::vector<TeacherOccurrence> occurrences);
  void remove_travel_occurrences(const QString& card_id);
  bool rule_can_change_for_card(const TimetableRule& rule, const QString& card_id);
  const QSet<QString>& structure_card_ids(const TimetableRule& rule);
  Facts neighbourhood(const TimetableRule& rule, const PlacementFact& scope);
  void clear_caches();

  int revision_ = 0;
  const ProjectAggregate* project_ = nullptr;
  QSet<QString> terminal_card_ids_;
  std::vector<std::unique_ptr<PlacementFact>> facts_;
  QHash<QString, const PlacementFact*> by_card_;
  QHash<BucketKey, Facts> buckets_;
  // The buckets each card's fact was filed in, so that a move empties only those.
  QHash<QString, std::vector<BucketKey>> bucket_keys_by_card_;
  std::map<TravelKey, std::vector<TeacherOccurrence>> occurrences_by_key_;
  QHash<QString, std::vector<TravelKey>> occurrence_keys_by_card_;

  std::optional<QList<TimetableRule>> active_rules_;
  QHash<BaselineKey, QList<TimetableRule>> relevant_rules_;
  QHash<QString, Facts> rule_facts_;
  QHash<std::pair<QString, QString>, Facts> neighbourhoods_;
  QHash<QString, QSet<QString>> structure_cards_;
  QHash<QString, Facts> travel_facts_;
  QHash<QString, Facts> conflict_facts_;
};

}  // namespace zorvek
