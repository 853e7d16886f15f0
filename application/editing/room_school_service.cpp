/*
 * Maintains the rooms and the basic data of the school. Room writes go through
 * validate_room_values and then store_room, which changes a candidate copy of the project;
 * master_data_ commits that copy once it is complete. store_room also keeps two links in order: a
 * class has one home room at most, and the site in the room record matches the separate site
 * assignment. Activation is an ordinary edit with the stored values, and deletion is refused while
 * something refers to the room.
 */
#include "application/editing/room_school_service.h"

#include "application/editing/master_data_frame.h"
#include "domain/ids.h"
#include "domain/text_rules.h"
#include "domain/time_text.h"

#include <algorithm>

namespace zorvek {
namespace {

using namespace Qt::StringLiterals;
using namespace master_data;

}  // namespace

std::vector<Room> RoomSchoolService::rooms(bool include_inactive) const {
  return listed_by_sort_order(project().rooms, include_inactive);
}

// Throws at the first value that fails and returns just the cleaned texts; the callers take site,
// capacity and home class from the values themselves, after they have passed here.
RoomSchoolService::CleanRoom RoomSchoolService::validate_room_values(const RoomValues& values, bool active,
                                                                     const std::optional<QString>& exclude_id) const {
  const ProjectAggregate& live = project();
  CleanRoom clean{.name = required_text(values.name, u"Terem neve"_s),
                  .code = required_text(values.code, u"Terem rövidítése"_s, 40),
                  .room_type = values.room_type.trimmed()};
  const Site* site = live.sites.find(values.site_id);
  if (!site) throw ValidationError(u"Válassz érvényes feladatellátási helyet."_s);
  // An inactive room may stay at an inactive site, but it cannot be activated there.
  if (active && !site->active) throw ValidationError(u"Aktív teremhez aktív feladatellátási hely szükséges."_s);
  // Capacity is optional, and 0 is accepted.
  if (values.capacity && *values.capacity < 0) throw ValidationError(u"A terem kapacitása nem lehet negatív."_s);
  // These rules hold for inactive rooms too: a home class must exist, be active and belong to the
  // room's site.
  if (values.home_class_id) {
    const NamedEntity* home = live.classes.find(*values.home_class_id);
    if (!home || !home->active) throw ValidationError(u"Osztályteremként csak aktív, létező osztály választható."_s);
    if (home->site_id != values.site_id) {
      throw ValidationError(u"Az osztály és az osztályterem feladatellátási helye legyen azonos."_s);
    }
  }
  // Name and code are compared with other active rooms only, so an inactive room may repeat them.
  // The room being edited is left out through exclude_id.
  if (active) {
    check_unique_among_active<Room>(live.rooms, exclude_id,
                                    {{&Room::name, clean.name, u"Már létezik aktív terem ezzel a névvel."_s},
                                     {&Room::code, clean.code, u"Már létezik aktív terem ezzel a rövidítéssel."_s}});
  }
  return clean;
}

// Changes the candidate only; the caller commits it. The stamp is passed in so that the room and
// the rooms it affects carry the same time.
void RoomSchoolService::store_room(ProjectAggregate& candidate, const Room& room, const QString& stamp) const {
  // Without this test a room that has no home class would match the other rooms without one, and
  // they would all get a new time stamp.
  if (room.home_class_id) {
    for (const QString& other_id : candidate.rooms.keys()) {
      if (other_id == room.id || candidate.rooms.at(other_id).home_class_id != room.home_class_id) continue;
      // The class moves to the new room: if room A was its home and room B is saved with it, A
      // loses the link in the same commit.
      Room& other = candidate.rooms.mutable_at(other_id);
      other.home_class_id.reset();
      other.updated_at = stamp;
    }
  }
  candidate.rooms.insert_or_assign(room.id, room);
  // The site is stored both in the room and in this map, so both are written together.
  candidate.room_site_assignments.insert_or_assign(room.id, room.site_id);
}

Room RoomSchoolService::add_room(const RoomValues& values) {
  // A room is active unless the values say otherwise; an edit falls back to the stored state
  // instead.
  const bool active = values.active.value_or(true);
  const CleanRoom clean = validate_room_values(values, active, std::nullopt);
  const QString now = utc_now();
  const Room room{.id = new_id(),
                  .name = clean.name,
                  .code = clean.code,
                  .site_id = values.site_id,
                  .room_type = clean.room_type,
                  .capacity = values.capacity,
                  .active = active,
                  .notes = values.notes.trimmed(),
                  .created_at = now,
                  .updated_at = now,
                  .sort_order = static_cast<int>(project().rooms.size()),
                  .home_class_id = values.home_class_id};
  // The live project stays untouched until the finished copy is committed, so the home class
  // change and the new room arrive together.
  ProjectAggregate candidate = project();
  store_room(candidate, room, now);
  master_data_.commit_candidate(std::move(candidate));
  return project().rooms.at(room.id);
}

void RoomSchoolService::edit_room(const QString& room_id, const RoomValues& values) {
  const ProjectAggregate& live = project();
  const Room& current = existing(live.rooms, room_id, "room");
  const bool active = values.active.value_or(current.active);
  const CleanRoom clean = validate_room_values(values, active, room_id);
  // The site is compared as room_site_id answers it, not by the record's own site_id, so a save
  // that has to change the assignment is not taken for an edit without effect.
  const std::optional<QString> current_site = live.room_site_id(room_id);
  // The copy carries over what the form does not set, such as the id, the creation time and the
  // sort order.
  Room changed = current;
  changed.name = clean.name;
  changed.code = clean.code;
  changed.site_id = values.site_id;
  changed.room_type = clean.room_type;
  changed.capacity = values.capacity;
  changed.notes = values.notes.trimmed();
  changed.active = active;
  changed.home_class_id = values.home_class_id;
  const bool same = changed.name == current.name && changed.code == current.code && current_site == values.site_id &&
                    changed.room_type == current.room_type && changed.capacity == current.capacity &&
                    changed.notes == current.notes && changed.active == current.active &&
                    changed.home_class_id == current.home_class_id;
  // Ends before the stamp and the commit, so saving unchanged values leaves updated_at alone.
  if (same) return;
  const QString now = utc_now();
  changed.updated_at = now;
  ProjectAggregate candidate = live;
  store_room(candidate, changed, now);
  master_data_.commit_candidate(std::move(candidate));
}

void RoomSchoolService::set_room_active(const QString& room_id, bool active) {
  const Room current = existing(project().rooms, room_id, "room");
  if (current.active == active) return;
  // edit_room overwrites each of these fields with what it is given, so all the stored values are
  // passed on; leaving out the capacity or the home class would clear it. The validation runs for
  // deactivation as well.
  edit_room(room_id, {.name = current.name,
                      .code = current.code,
                      .site_id = project().room_site_id(room_id).value_or(QString()),
                      .room_type = current.room_type,
                      .capacity = current.capacity,
                      .notes = current.notes,
                      .active = active,
                      .home_class_id = current.home_class_id});
}

int RoomSchoolService::room_lesson_card_count(const QString& room_id) const {
  const auto& cards = project().lesson_cards;
  return static_cast<int>(std::count_if(cards.begin(), cards.end(), [&](const auto& entry) {
    return entry.second.all_room_ids().contains(room_id);
  }));
}

int RoomSchoolService::room_placement_count(const QString& room_id) const {
  const ProjectAggregate& live = project();
  // A placement names its room through its lesson card, so the card is looked up first and a
  // placement without one is skipped.
  return static_cast<int>(std::count_if(live.placements.begin(), live.placements.end(), [&](const auto& entry) {
    const LessonCard* card = live.lesson_cards.find(entry.second.lesson_card_id);
    return card && card->all_room_ids().contains(room_id);
  }));
}

// A room that is the home of a class counts as referenced, so the link must be removed before the
// room can be deleted. Timetable rules count whether active or not, mappings only while active.
bool RoomSchoolService::is_room_referenced(const QString& room_id) const {
  const ProjectAggregate& live = project();
  const Room& room = existing(live.rooms, room_id, "room");
  return room_lesson_card_count(room_id) > 0 || room.home_class_id.has_value() ||
         std::any_of(live.timetable_rules.begin(), live.timetable_rules.end(),
                     [&](const auto& entry) { return entry.second.targets.rooms.contains(room_id); }) ||
         targeted_by_active_mapping(live, u"room"_s, room_id);
}

void RoomSchoolService::delete_room(const QString& room_id) {
  // This call also looks the room up by its id, so no separate check comes before it.
  if (is_room_referenced(room_id)) {
    throw ReferentialIntegrityError(u"A teremhez órakártya kapcsolódik, ezért csak inaktiválható."_s);
  }
  ProjectAggregate candidate = project();
  candidate.rooms.erase(room_id);
  // The assignment goes with the room, or it would be left pointing at a room that no longer
  // exists.
  candidate.room_site_assignments.erase(room_id);
  master_data_.commit_candidate(std::move(candidate));
}

// The institution name is kept in both the metadata and the institution record, and both are
// written in one commit. All texts are checked and trimmed before the comparison, so extra spaces
// alone do not count as a change.
void RoomSchoolService::update_school_basics(const SchoolBasics& basics) {
  const ProjectAggregate& live = project();
  const QString institution_name = required_text(basics.institution_name, u"Intézmény neve"_s);
  const QString display_name = required_text(basics.display_name, u"Projekt neve"_s);
  const QString school_year = required_text(basics.school_year, u"Tanév"_s, 20);
  const QString short_name = basics.institution_short_name.trimmed();
  const QString notes = basics.notes.trimmed();
  // Without an institution record a blank one serves for the comparison; it is not stored.
  const Institution institution = live.institution.value_or(Institution{});
  // A missing identifier keeps the stored one, while a given one goes through its own check.
  const QString om = basics.om_identifier ? optional_om_identifier(*basics.om_identifier) : institution.om_identifier;
  if (institution_name == institution.name && short_name == institution.short_name && om == institution.om_identifier &&
      display_name == live.metadata.display_name && school_year == live.metadata.school_year &&
      notes == live.metadata.notes) {
    return;
  }
  ProjectAggregate candidate = live;
  candidate.metadata.institution_name = institution_name;
  candidate.metadata.display_name = display_name;
  candidate.metadata.school_year = school_year;
  candidate.metadata.notes = notes;
  // An existing record is updated, but none is created here; without one, only the metadata
  // changes.
  if (candidate.institution) {
    candidate.institution->name = institution_name;
    candidate.institution->short_name = short_name;
    candidate.institution->om_identifier = om;
    candidate.institution->updated_at = utc_now();
  }
  master_data_.commit_candidate(std::move(candidate));
}

}  // namespace zorvek
