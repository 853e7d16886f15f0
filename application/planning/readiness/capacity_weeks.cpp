/*
 * Bases both the list of weeks and the week's note on one test, so the two agree on whether a
 * project has two weeks.
 */
#include "application/planning/readiness/capacity_weeks.h"

#include <algorithm>

namespace zorvek {

namespace {

bool has_ab_weeks(const ProjectAggregate& project) {
  if (project.metadata.ab_week_enabled) return true;
  // With the setting off, a single card of week A or B is enough.
  return std::any_of(project.lesson_cards.begin(), project.lesson_cards.end(), [](const auto& entry) {
    return entry.second.week_mode == u"A" || entry.second.week_mode == u"B";
  });
}

}  // namespace

QStringList capacity_weeks(const ProjectAggregate& project) {
  return has_ab_weeks(project) ? QStringList{QStringLiteral("A"), QStringLiteral("B")} : QStringList{QStringLiteral("A")};
}

QString capacity_week_note(const ProjectAggregate& project, const QString& week) {
  return has_ab_weeks(project) ? QStringLiteral(" (%1 hét)").arg(week) : QString();
}

}  // namespace zorvek
