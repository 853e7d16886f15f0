/*
 * Turns the project's schedule profiles, teaching days and unavailable-time rules into the views
 * an availability grid shows, and builds the bar that picks one of them. availability_profiles
 * comes first: it makes sorted views with empty cell sets, which mark_own_interval and
 * lock_shared_rule_cells then fill in place, looking each view up by profile id. Blocks of the
 * owner that no view can display are collected apart instead of being dropped.
 */
#include "ui/rules/availability_profiles.h"

#include "domain/timetable_spans.h"
#include "sorting/hungarian_natural_key.h"
#include "ui_system/components/combo_fields.h"

#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>
#include <tuple>

namespace zorvek {

std::vector<ScheduleProfile> active_schedule_profiles(const ProjectAggregate& project) {
  std::vector<ScheduleProfile> profiles;
  for (const auto& [id, profile] : project.schedule_profiles) {
    if (profile.active) profiles.push_back(profile);
  }
  return profiles;
}

std::vector<AvailabilityProfile> availability_profiles(const ProjectAggregate& project,
                                                       std::vector<ScheduleProfile> profiles) {
  // std::sort does not keep equal items in their old order, so the id as last key makes the order
  // definite for two profiles with the same sort order and name.
  std::sort(profiles.begin(), profiles.end(), [](const ScheduleProfile& a, const ScheduleProfile& b) {
    return std::tuple(a.sort_order, hungarian_natural_key(a.name), a.id) <
           std::tuple(b.sort_order, hungarian_natural_key(b.name), b.id);
  });
  std::vector<AvailabilityProfile> shown;
  for (const ScheduleProfile& profile : profiles) {
    AvailabilityProfile view{.profile = profile, .days = {}, .lessons = {}, .own = {}, .locked = {}};
    for (const auto& [id, day] : project.teaching_days) {
      if (day.active && day.schedule_profile_id == profile.id) view.days.push_back(day);
    }
    std::sort(view.days.begin(), view.days.end(), [](const TeachingDay& a, const TeachingDay& b) {
      return std::tuple(a.sort_order, a.weekday_key, a.id) < std::tuple(b.sort_order, b.weekday_key, b.id);
    });
    // A profile without a lesson order still gets its view, only with no lessons in it.
    view.lessons = ordered_profile_periods(project, profile.id, true).value_or(std::vector<BellPeriod>{});
    shown.push_back(std::move(view));
  }
  return shown;
}

// The pointer leads into the caller's vector and is good only until that vector grows, is sorted
// or goes away.
AvailabilityProfile* find_availability_profile(std::vector<AvailabilityProfile>& profiles, const QString& profile_id) {
  for (AvailabilityProfile& view : profiles) {
    if (view.profile.id == profile_id) return &view;
  }
  return nullptr;
}

bool shows_weekday(const AvailabilityProfile& profile, int weekday) {
  return std::any_of(profile.days.begin(), profile.days.end(),
                     [&](const TeachingDay& day) { return day.weekday_key == weekday; });
}

QString stored_interval_label(const TimetableRule& rule, const QString& owner, const QString& suffix) {
  QString label = rule.name;
  const QString prefix = owner + QStringLiteral(" – ");
  // Each part is cut only when present, so a rule named otherwise keeps its full name. With owner
  // "9.A" and suffix " nem elérhető", "9.A – Sport nem elérhető" becomes "Sport".
  if (label.startsWith(prefix)) label = label.mid(prefix.size());
  if (label.endsWith(suffix)) label.chop(suffix.size());
  return label;
}

UnavailableInterval stored_interval(const TimetableRule& rule, const QString& label) {
  return {.weekday = rule.config.value(u"weekday").toInt(),
          .start_time = rule.config.value(u"start_time").toString(),
          .end_time = rule.config.value(u"end_time").toString(),
          .label = label};
}

void mark_own_interval(std::vector<AvailabilityProfile>& profiles, const ProjectAggregate& project,
                       const QString& profile_id, const UnavailableInterval& interval,
                       UnavailableIntervals& hidden_blocks) {
  AvailabilityProfile* view = find_availability_profile(profiles, profile_id);
  if (view != nullptr && shows_weekday(*view, interval.weekday)) {
    mark_overlapping_cells(view->lessons, interval.weekday, interval.start_time, interval.end_time, view->own);
  } else if (project.schedule_profiles.contains(profile_id)) {
    hidden_blocks[profile_id].push_back(interval);
  }
}

void lock_shared_rule_cells(std::vector<AvailabilityProfile>& profiles, const TimetableRule& rule) {
  // Marking needs just the weekday and the times, so the label stays empty.
  const UnavailableInterval interval = stored_interval(rule, QString());
  for (const QString& profile_id : rule.targets.schedule_profiles) {
    if (AvailabilityProfile* view = find_availability_profile(profiles, profile_id)) {
      mark_overlapping_cells(view->lessons, interval.weekday, interval.start_time, interval.end_time, view->locked);
    }
  }
}

ScheduleProfileBar::ScheduleProfileBar(const QString& accessible_name, const std::vector<AvailabilityProfile>& profiles,
                                       int vertical_margin, int spacing, QWidget* parent)
    : QFrame(parent), combo(new ComboField()) {
  setObjectName(QStringLiteral("TeacherAvailabilitySettings"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(14, vertical_margin, 14, vertical_margin);
  if (spacing >= 0) layout->setSpacing(spacing);
  layout->addWidget(new QLabel(QStringLiteral("Órarendi profil")));
  combo->setAccessibleName(accessible_name);
  // The id travels as item data, so two profiles with the same name can still be told apart.
  for (const AvailabilityProfile& view : profiles) combo->addItem(view.profile.name, view.profile.id);
  layout->addWidget(combo, 1);
}

}  // namespace zorvek
