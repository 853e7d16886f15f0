#pragma once

#include "domain/project_aggregate.h"
#include "editing_session/availability_cells.h"

#include <QFrame>
#include <QString>

#include <vector>

class QComboBox;

namespace zorvek {

// One schedule profile as an availability editor shows it: its active teaching days and its
// lessons in order, the cells the owner's own rules block and the cells shared rules lock.
struct AvailabilityProfile {
  ScheduleProfile profile;
  std::vector<TeachingDay> days;
  std::vector<BellPeriod> lessons;
  AvailabilityKeySet own;
  AvailabilityKeySet locked;
};

// The project's active schedule profiles.
std::vector<ScheduleProfile> active_schedule_profiles(const ProjectAggregate& project);
// The profiles by sort order and then by name, each with its days and lessons and no marks.
std::vector<AvailabilityProfile> availability_profiles(const ProjectAggregate& project,
                                                       std::vector<ScheduleProfile> profiles);
// The profile with the id among the shown ones, or none.
AvailabilityProfile* find_availability_profile(std::vector<AvailabilityProfile>& profiles, const QString& profile_id);
// Whether the profile teaches on the weekday, so that the grid can show its blocks.
bool shows_weekday(const AvailabilityProfile& profile, int weekday);
// The blocked-time label a rule was stored with: its name less "{owner} – " and the suffix
// the planner adds (" nem tanítható" for a teacher, " nem elérhető" for a class).
QString stored_interval_label(const TimetableRule& rule, const QString& owner, const QString& suffix);
// The weekday and times an unavailable-time rule stores, under the label.
UnavailableInterval stored_interval(const TimetableRule& rule, const QString& label);
// An owner's own rule of one profile: its cells blocked when the profile and the weekday are
// shown, else kept in `hidden_blocks` for a profile of the project, so that saving the shown
// profiles does not lose it.
void mark_own_interval(std::vector<AvailabilityProfile>& profiles, const ProjectAggregate& project,
                       const QString& profile_id, const UnavailableInterval& interval,
                       UnavailableIntervals& hidden_blocks);
// A rule the owner shares with others: its cells locked in every shown profile it names.
void lock_shared_rule_cells(std::vector<AvailabilityProfile>& profiles, const TimetableRule& rule);

// The bar above an availability grid that chooses which of the shown profiles it edits.
class ScheduleProfileBar : public QFrame {
  Q_OBJECT

 public:
  // The bar's vertical margins and the spacing between its label and combo (a negative
  // spacing keeps the style's).
  ScheduleProfileBar(const QString& accessible_name, const std::vector<AvailabilityProfile>& profiles,
                     int vertical_margin = 12, int spacing = 14, QWidget* parent = nullptr);

  QComboBox* const combo;
};

}  // namespace zorvek
