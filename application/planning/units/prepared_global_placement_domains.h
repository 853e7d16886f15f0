#pragma once

#include "application/planning/units/global_placement_records.h"
#include "domain/project_aggregate.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace zorvek {

// The ordering evidence of preferred placements: one (card, day, bell period, teaching
// period or empty) entry per placement, by card id.
using PreferredPlacementsSignature = QList<QStringList>;
PreferredPlacementsSignature preferred_placements_signature(const std::map<QString, Placement>& preferred);

// Candidate domains built ahead of a run. They stand in for a fresh build only for the exact
// project content, frontier and preferred placements they were built with, and for a limit
// no larger than theirs (a larger stored limit is used as it stands, not cut).
struct PreparedGlobalPlacementDomains {
  QString project_fingerprint{};  // of the project after the build
  QStringList lesson_ids{};       // distinct, sorted
  int candidate_limit = 0;        // at least the minimum limit
  std::vector<GlobalLessonAtom> atoms{};
  QStringList domainless_lesson_ids{};
  PreferredPlacementsSignature preferred_placements_signature{};

  bool operator==(const PreparedGlobalPlacementDomains&) const = default;

  bool matches(const ProjectAggregate& project, const QStringList& lesson_ids, int candidate_limit,
               const std::map<QString, Placement>& preferred_placements = {}) const;
};

}  // namespace zorvek
