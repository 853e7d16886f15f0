#pragma once

#include "domain/project_aggregate.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace zorvek {

enum class SiteResolutionStatus { Resolved, Unknown, Ambiguous, Invalid };

// Where a lesson card takes place, decided from stored ids only (never from names).
struct SiteResolution {
  SiteResolutionStatus status = SiteResolutionStatus::Unknown;
  QStringList site_ids{};     // the site found, or the competing or offending sites
  QString source = QStringLiteral("none");  // "rooms", "group", "group_classes", "class", "none"
  QStringList related_ids{};  // the rooms, group or classes consulted
  QString reason{};           // a stable reason code
  QString display_message = QStringLiteral("Az óra helyszíne nem állapítható meg.");

  bool operator==(const SiteResolution&) const = default;

  // The site when resolved, else null.
  std::optional<QString> site_id() const;
};

SiteResolution resolve_lesson_card_site(const ProjectAggregate& project, const LessonCard& card);

enum class TravelLookupStatus { Resolved, Unknown, Invalid };

struct TravelLookup {
  TravelLookupStatus status = TravelLookupStatus::Unknown;
  std::optional<int> travel_minutes{};

  bool operator==(const TravelLookup&) const = default;
};

// The directed travel times of a project, read once; each lookup takes constant time. The
// trip from A to B and the trip back are separate values: a missing direction is never
// taken from the other one.
class DirectionalSiteTravelResolver {
 public:
  explicit DirectionalSiteTravelResolver(const ProjectAggregate& project);

  TravelLookup resolve(const QString& from_site_id, const QString& to_site_id) const;

 private:
  QSet<QString> active_site_ids_;
  QSet<QString> known_site_ids_;
  // A null value marks an unusable entry: a negative time, or two records that disagree.
  QHash<std::pair<QString, QString>, std::optional<int>> minutes_;
};

// The concrete weeks of a card week mode: "every" gives A and B, "A" and "B" themselves,
// any other mode ("pending") none.
QStringList effective_weeks(const QString& week_mode);

// Inclusive ISO date ranges (start, end).
using DateRange = std::pair<QString, QString>;

// Whether some range of the first meets some range of the second, bounds included.
bool period_ranges_overlap(const std::vector<DateRange>& first, const std::vector<DateRange>& second);

// One timed lesson of one teacher on one day in one concrete week.
struct TeacherOccurrence {
  QString teacher_id{};
  QString card_id{};
  QString placement_id{};
  int weekday = 0;           // the teaching day's weekday key
  QString effective_week{};  // "A" or "B"
  int start_minute = 0;      // start of the first occupied slot
  int end_minute = 0;        // end of the last occupied slot
  QStringList occupied_period_ids{};
  std::vector<DateRange> teaching_period_ranges{};
  SiteResolution site{};

  bool operator==(const TeacherOccurrence&) const = default;
};

// The occurrences of the given placements (all of the project's when none are given),
// sorted by teacher, weekday, week, start, end and card. A placement whose card or day is
// missing, whose span does not fit the day, or whose profile's lesson times cannot be read,
// has none; so has a card of a pending week.
std::vector<TeacherOccurrence> build_daily_teacher_occurrences(
    const ProjectAggregate& project, const std::optional<std::vector<Placement>>& placements = std::nullopt);

enum class AdjacentTravelStatus { Sufficient, Insufficient, Unknown, Ambiguous, Invalid };

struct AdjacentTravelEvaluation {
  TeacherOccurrence previous{};
  TeacherOccurrence following{};
  AdjacentTravelStatus status = AdjacentTravelStatus::Unknown;
  int available_minutes = 0;  // negative when the two lessons overlap
  std::optional<int> required_minutes{};

  bool operator==(const AdjacentTravelEvaluation&) const = default;
};

// For each teacher, day and week, whether each two neighbouring lessons leave time for the
// trip between their sites; lessons in teaching periods whose dates never meet are not
// compared.
std::vector<AdjacentTravelEvaluation> evaluate_adjacent_travel(
    const std::vector<TeacherOccurrence>& occurrences, const DirectionalSiteTravelResolver& resolver);

}  // namespace zorvek
