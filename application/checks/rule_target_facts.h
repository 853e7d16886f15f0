#pragma once

#include "application/checks/placement_fact.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace zorvek {

struct ProjectAggregate;
struct TimetableRule;

// The facts of one judgement of the whole timetable by the teachers and the classes they
// concern, so that a rule aimed at some teachers or classes reads only their lessons instead
// of every lesson of the school: a large school has a rule or more per teacher and class, and
// reading every lesson for each made the check grow with the square of the school.
class RuleTargetFacts {
 public:
  RuleTargetFacts(const ProjectAggregate& project, const std::vector<const PlacementFact*>& facts);

  // The facts that the rule may select, in the order of the facts given: those of its target
  // teachers, or else of its target classes, or else all of them; null for all of them. A rule
  // whose judgement also reads lessons it does not select (the group placement policies, the
  // room preferences) always reads all of them.
  const std::vector<const PlacementFact*>* candidates(const TimetableRule& rule);

 private:
  const std::vector<const PlacementFact*>* union_of(const QHash<QString, std::vector<int>>& positions,
                                                    const QStringList& ids);

  const std::vector<const PlacementFact*>& facts_;
  QHash<QString, std::vector<int>> by_teacher_;
  QHash<QString, std::vector<int>> by_class_;
  std::vector<const PlacementFact*> narrowed_;
};

}  // namespace zorvek
