#pragma once

#include "application/planning/workspace/batch_records.h"
#include "domain/card_class_ids.h"
#include "domain/project_aggregate.h"
#include "domain/student_conflict_pairs.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace zorvek {

// Whether the rule's targets cover the card placed in the profile; an empty target list
// restricts nothing. A group card's classes include its group's source classes (or the
// group's own class when it lists none).
bool batch_card_matches_rule(const ProjectAggregate& project, const LessonCard& card, const TimetableRule& rule,
                             const QString& profile_id);

// Whether a group card is governed by an explicit structural rule among the active rules:
// a placement policy of its group for a compatible week, or a mandatory parallel,
// consecutive or valid student-conflict rule that names its group.
bool batch_group_has_explicit_layout_rule(const ProjectAggregate& project, const QList<TimetableRule>& active_rules,
                                          const LessonCard& card, const QString& profile_id);

// The teaching periods in which a card may be placed: one absent entry for a card of every
// period, its own period for a card of one period, else every period of its profile in
// display order.
std::vector<std::optional<QString>> batch_member_period_ids(const ProjectAggregate& project, const QString& lesson_id);

// The card's schedule profile and the first of its candidate teaching periods.
std::pair<QString, std::optional<QString>> batch_member_context(const ProjectAggregate& project,
                                                                const QString& lesson_id);

// The evidence that decides a card's legal target cells: two cards with equal signatures
// have the same legal targets in the same project state, so a planner may reuse one card's
// verdict (its options, its lack of them, its explanation) for the other. Besides the
// duration, weeks, periods, matching mandatory rules and related placements it holds the
// card's own subject, teachers, classes, group, rooms and principle flags: cards that
// differ in those are judged differently by the checks and the principles even when the
// rest agrees.
struct BatchConstraintSignature {
  int duration_units = 0;
  QString week_mode{};
  QString period_scope_kind{};
  QStringList period_ids{};  // empty text for the absent period of a card of every period
  QStringList rule_ids{};
  QStringList related_lesson_ids{};
  QString subject_id{};
  QStringList teacher_ids{};
  QStringList class_ids{};
  QString group_id{};
  QStringList room_ids{};
  bool counts_towards_class_daily_max = true;
  QString title_override{};

  bool operator==(const BatchConstraintSignature&) const = default;
};
size_t qHash(const BatchConstraintSignature& signature, size_t seed = 0);

// What the signatures of one project share: the active mandatory rules and the student
// conflict pairs. The placements are read anew at each call.
class BatchSignatures {
 public:
  BatchSignatures(const ProjectAggregate& project, const QList<TimetableRule>& active_rules);

  BatchConstraintSignature signature(const ProjectAggregate& project, const LessonCard& card,
                                     const QString& profile_id) const;

 private:
  QList<TimetableRule> mandatory_rules_;
  QSet<GroupPair> conflict_pairs_;
};

// The linked planning units of the requested cards: one per component of the compound
// planning graph of the active rules that holds a requested card (and, with a profile
// given, lies wholly in it), with the set of cards they claim. A unit that cannot be
// planned carries its issue code and message; its members are claimed all the same.
std::pair<std::vector<LinkedPlanningUnit>, QSet<QString>> linked_planning_units(
    const ProjectAggregate& project, const QList<TimetableRule>& active_rules, const QStringList& lesson_ids,
    const std::optional<QString>& profile_id);

}  // namespace zorvek
