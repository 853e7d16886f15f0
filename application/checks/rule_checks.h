#pragma once

#include "application/checks/daily_counting_cards.h"
#include "application/checks/placement_fact.h"
#include "domain/project_aggregate.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace zorvek {

class CheckDerivationCache;

// The findings of the user's timetable rules over placement facts. Linked lessons are judged
// against the owner's cached compound graph.
class RuleChecks {
 public:
  explicit RuleChecks(CheckDerivationCache& derivations) : derivations_(derivations) {}

  RuleChecks(const RuleChecks&) = delete;
  RuleChecks& operator=(const RuleChecks&) = delete;

  // The findings of one rule over the facts (those without card, day or slot are ignored).
  // With allow_incomplete_relations, linked lessons whose members are not all placed yet
  // raise nothing, as a single moved card cannot complete them. A rule whose stored
  // configuration is damaged yields one finding that names it instead of its evaluation.
  std::vector<CheckIssue> evaluate_rule(const ProjectAggregate& project, const std::vector<const PlacementFact*>& facts,
                                        const TimetableRule& rule, bool allow_incomplete_relations = false);
  std::vector<CheckIssue> evaluate_rule(const ProjectAggregate& project, const std::vector<PlacementFact>& facts,
                                        const TimetableRule& rule, bool allow_incomplete_relations = false);

  // The facts among the given ones that a finding of the rule names by their placement, in
  // their order: which starts a rule refuses, where a search needs no more of its findings.
  // The rules judged on each lesson's clock times alone name those lessons without writing
  // out a finding for each.
  std::vector<const PlacementFact*> refused_facts(const ProjectAggregate& project,
                                                  const std::vector<const PlacementFact*>& facts,
                                                  const TimetableRule& rule);

  // A single-placement preview judges its target over the owner's project as it stands,
  // with the card's fact at the target: while the scope lives, that project counts the card
  // as placed. Every exit, an exception included, puts back what was counted before.
  class JudgedPlacementScope;

 private:
  struct JudgedPlacement {
    const ProjectAggregate* project = nullptr;
    QString card_id{};
  };
  // Whether the project places the card, the card of the placement being judged included.
  bool places_card(const ProjectAggregate& project, const QString& card_id) const;

  std::vector<CheckIssue> evaluate_valid_rule(const ProjectAggregate& project,
                                              const std::vector<const PlacementFact*>& facts,
                                              const TimetableRule& rule, bool allow_incomplete_relations);
  std::vector<CheckIssue> linked_lesson_issues(const ProjectAggregate& project,
                                               const std::vector<const PlacementFact*>& selected,
                                               const TimetableRule& rule, const QString& severity,
                                               bool allow_incomplete_relations);

  CheckDerivationCache& derivations_;
  DailyCountingCards daily_counting_{};
  std::optional<JudgedPlacement> judged_placement_;
};

class RuleChecks::JudgedPlacementScope {
 public:
  JudgedPlacementScope(RuleChecks& checks, const ProjectAggregate& project, const QString& card_id)
      : checks_(checks), previous_(std::exchange(checks.judged_placement_, JudgedPlacement{&project, card_id})) {}
  ~JudgedPlacementScope() { checks_.judged_placement_ = std::move(previous_); }
  JudgedPlacementScope(const JudgedPlacementScope&) = delete;
  JudgedPlacementScope& operator=(const JudgedPlacementScope&) = delete;

 private:
  RuleChecks& checks_;
  std::optional<JudgedPlacement> previous_;
};

}  // namespace zorvek
