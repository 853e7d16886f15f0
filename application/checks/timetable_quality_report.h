#pragma once

#include "application/checks/timetable_plan_quality.h"
#include "domain/project_aggregate.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zorvek {

// One section of the quality report.
struct TimetableQualityReportItem {
  QString code{};  // "mandatory", "students", "teachers" or "rooms"
  QString title_hu{};
  QString status_hu{};
  QString headline_hu{};  // the section's facts in one sentence
  QString guidance_hu{};
  int value = 0;  // the section's penalty value
  QString explanation_hu{};
  QStringList card_ids{};       // sorted
  QStringList target_labels{};  // sorted names of the classes or teachers concerned

  bool operator==(const TimetableQualityReportItem&) const = default;
};

struct TimetableQualityReport {
  QString rating_hu{};
  QString summary_hu{};
  TimetablePlanQuality quality{};
  QList<TimetableQualityReportItem> items{};  // mandatory, students, teachers, rooms

  bool operator==(const TimetableQualityReport&) const = default;
};

// The plan quality of the project's placements explained in Hungarian: four sections and an
// overall rating. Computed from scratch; changes nothing.
TimetableQualityReport build_timetable_quality_report(const ProjectAggregate& project);

}  // namespace zorvek
