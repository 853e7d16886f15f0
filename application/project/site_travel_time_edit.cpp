/*
 * Plans edits of travel times between sites and applies them in a separate step. A plan works on a
 * copy of the project, validates it and returns the complete sorted records before and after,
 * leaving the open project untouched. apply_snapshot() takes such a pair and publishes the second
 * list only while the project still matches the first. Each direction is a record of its own, so a
 * way there and a way back can differ.
 */
#include "application/project/site_travel_time_edit.h"

#include "application/project/project_service.h"
#include "domain/errors.h"
#include "domain/ids.h"
#include "domain/text_rules.h"
#include "domain/time_text.h"

#include <algorithm>

namespace zorvek {
namespace {

using namespace Qt::StringLiterals;

constexpr int MAX_TRAVEL_MINUTES = 480;

SiteTravelTime new_travel_time(const QString& from, const QString& to, int minutes, const QString& now) {
  return SiteTravelTime{new_id(), from, to, minutes, now, now};
}

// The record of a direction in the project, if any.
SiteTravelTime* find_direction(ProjectAggregate& project, const QString& from, const QString& to) {
  for (const auto& [id, travel] : project.site_travel_times) {
    if (travel.from_site_id == from && travel.to_site_id == to) {
      return project.site_travel_times.mutable_find(id);
    }
  }
  return nullptr;
}

}  // namespace

SiteTravelTimeEditService::SiteTravelTimeEditService(ProjectService& projects_) : projects(projects_) {}

std::vector<SiteTravelTime> SiteTravelTimeEditService::snapshot(const ProjectAggregate& project) {
  std::vector<SiteTravelTime> records;
  for (const auto& [id, travel] : project.site_travel_times) records.push_back(travel);
  // Sorting by id gives equal contents the same order, which the list comparison in
  // apply_snapshot() depends on.
  std::sort(records.begin(), records.end(),
            [](const SiteTravelTime& a, const SiteTravelTime& b) { return code_point_less(a.id, b.id); });
  return records;
}

std::map<std::pair<QString, QString>, SiteTravelTime> SiteTravelTimeEditService::by_pair(
    const ProjectAggregate& project) {
  std::map<std::pair<QString, QString>, SiteTravelTime> pairs;
  for (const auto& [id, travel] : project.site_travel_times) {
    // emplace keeps the first record if a pair occurs twice.
    pairs.emplace(std::make_pair(travel.from_site_id, travel.to_site_id), travel);
  }
  return pairs;
}

SiteTravelEditPlan SiteTravelTimeEditService::plan_set(const QString& from_site_id,
                                                       const QString& to_site_id,
                                                       std::optional<int> travel_minutes,
                                                       bool copy_reverse) const {
  if (from_site_id == to_site_id) {
    throw ValidationError(u"Azonos helyszínhez nem kell utazási időt megadni."_s);
  }
  const ProjectAggregate& project = projects.project();
  if (!project.sites.contains(from_site_id) || !project.sites.contains(to_site_id)) {
    throw ValidationError(u"A kiválasztott helyszín nem található."_s);
  }
  // No value means that the record is to be removed, whereas 0 is a real travel time. Both ends
  // are allowed: 480 passes and 481 is refused.
  if (travel_minutes && (*travel_minutes < 0 || *travel_minutes > MAX_TRAVEL_MINUTES)) {
    throw ValidationError(u"Az utazási idő 0 és 480 perc közötti egész szám legyen."_s);
  }
  ProjectAggregate candidate = project;
  std::vector<std::pair<QString, QString>> directions{{from_site_id, to_site_id}};
  if (copy_reverse) directions.emplace_back(to_site_id, from_site_id);
  const QString now = utc_now();
  for (const auto& [from, to] : directions) {
    SiteTravelTime* existing = find_direction(candidate, from, to);
    if (!travel_minutes) {
      // The id is copied first because the original lives inside the record being erased, and a
      // reference to it could dangle during the call.
      if (existing) candidate.site_travel_times.erase(QString(existing->id));
    } else if (!existing) {
      const SiteTravelTime added = new_travel_time(from, to, *travel_minutes, now);
      candidate.site_travel_times.insert_or_assign(added.id, added);
    } else {
      // Only the minutes and the update time change, so the record keeps its id. Both directions
      // of one edit get the same time, since now is read once before the loop.
      existing->travel_minutes = *travel_minutes;
      existing->updated_at = now;
    }
  }
  candidate.validate();
  return {snapshot(project), snapshot(candidate),
          copy_reverse ? u"Oda- és visszaút utazási ideje"_s : u"Utazási idő szerkesztése"_s};
}

SiteTravelEditPlan SiteTravelTimeEditService::plan_fill_missing_reverse() const {
  const ProjectAggregate& project = projects.project();
  ProjectAggregate candidate = project;
  const QString now = utc_now();
  for (const auto& [direction, travel] : by_pair(project)) {
    // With A to B at 25 minutes and no way back, B to A is added at 25. If B to A already exists
    // at 30, both stay as they are. The loop runs over a separate map of the original records, so
    // adding to the candidate does not disturb it.
    if (find_direction(candidate, direction.second, direction.first)) continue;
    const SiteTravelTime added = new_travel_time(direction.second, direction.first, travel.travel_minutes, now);
    candidate.site_travel_times.insert_or_assign(added.id, added);
  }
  candidate.validate();
  return {snapshot(project), snapshot(candidate), u"Hiányzó visszautak kitöltése"_s};
}

void SiteTravelTimeEditService::apply_snapshot(const std::vector<SiteTravelTime>& expected,
                                               const std::vector<SiteTravelTime>& replacement) {
  // The replacement is a full list, not a set of changes. Applying it to records that have moved
  // on since the plan would silently drop the later edits, so a mismatch is refused.
  if (snapshot(projects.project()) != expected) {
    throw ValidationError(u"Az utazási idők az előnézet óta megváltoztak."_s);
  }
  ProjectAggregate candidate = projects.project();
  candidate.site_travel_times.clear();
  for (const SiteTravelTime& travel : replacement) candidate.site_travel_times.insert_or_assign(travel.id, travel);
  // Validates the copy, swaps it in and publishes it with the editor history invalidated.
  projects.publish_candidate(std::move(candidate), true);
}

}  // namespace zorvek
