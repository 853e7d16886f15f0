/*
 * Fills a project it borrows with records whose ids come from the school's key, a kind and a
 * value. The caller sets the metadata first, since the institution's name and the school year are
 * read from it, and passes the ids returned here on to later calls: the site's to the rooms, the
 * days' to the placements. Records are linked by id alone and written with insert_or_assign, so a
 * second record of the same id replaces the first; a rule throws instead. Apart from the project,
 * the key and the stamp, the only state is the number of cards placed so far in each cell.
 */
#include "tools/tight_school/school_records.h"

#include "domain/ids.h"
#include "domain/school_year.h"
#include "domain/weekday_names.h"

#include <stdexcept>
#include <tuple>

namespace zorvek::tight_school {

// The key goes in front of the value, so key "tight760" and value "main" hash as "tight760:main"
// and equal values of two schools stay apart.
QString school_record_id(const QString& school_key, const char* kind, const QString& value) {
  return stable_id(QString::fromLatin1(kind), school_key + u':' + value);
}

// The site is tied to the institution by id, and the id returned is what add_room expects.
QString SchoolRecords::write_institution_and_site(const QString& short_name) {
  Institution institution{.id = id("institution", QStringLiteral("institution")),
                          .name = project_.metadata.institution_name,
                          .short_name = short_name,
                          .created_at = stamp_,
                          .updated_at = stamp_};
  project_.institution = institution;
  project_.import_mapping_state.project_secret = QByteArray(32, '\x5a');
  project_.import_mapping_state.created_at = project_.import_mapping_state.updated_at = stamp_;
  const QString site_id = id("site", QStringLiteral("main"));
  project_.sites.insert_or_assign(site_id, Site{.id = site_id,
                                                .institution_id = institution.id,
                                                .name = QStringLiteral("Székhely"),
                                                .short_name = QStringLiteral("SZH"),
                                                .address = QStringLiteral("Iskola utca 1."),
                                                .created_at = stamp_,
                                                .updated_at = stamp_});
  return site_id;
}

// The whole-year dates are worked out from the metadata's school year, so that must be set before
// this is called.
void SchoolRecords::write_year_period(const QString& profile_id, const QString& id_value) {
  TeachingPeriod period{.id = id("teaching-period", id_value),
                        .name = QStringLiteral("Egész tanév"),
                        .schedule_profile_id = profile_id,
                        .short_name = QStringLiteral("TANÉV"),
                        .created_at = stamp_,
                        .updated_at = stamp_};
  // The pair's two dates go straight into the record, which was built above without them.
  std::tie(period.start_date, period.end_date) = school_year_period_dates(project_.metadata.school_year);
  project_.teaching_periods.insert_or_assign(period.id, period);
}

// The weekday key counts from 1 while the name's index and the sort order count from 0: index 2
// gives key 3 and sort order 2. The index must lie within WEEKDAY_NAMES.
QString SchoolRecords::add_teaching_day(const QString& profile_id, const QString& id_value, int weekday_index) {
  TeachingDay record{.id = id("day", id_value),
                     .schedule_profile_id = profile_id,
                     .weekday_key = weekday_index + 1,
                     .name = QString::fromUtf8(WEEKDAY_NAMES[static_cast<std::size_t>(weekday_index)]),
                     .sort_order = weekday_index};
  project_.teaching_days.insert_or_assign(record.id, record);
  return record.id;
}

// The name is also the code and the source of the id, so names must differ within a school.
QString SchoolRecords::add_room(const QString& site_id, const QString& name, const QString& type, int capacity,
                                const std::optional<QString>& home_class_id, int sort_order) {
  Room room{.id = id("room", name),
            .name = name,
            .code = name,
            .site_id = site_id,
            .room_type = type,
            .capacity = capacity,
            .created_at = stamp_,
            .updated_at = stamp_,
            .sort_order = sort_order,
            .home_class_id = home_class_id};
  // The room's site is held twice, in the room and in this map, and both must name the same site.
  project_.room_site_assignments.insert_or_assign(room.id, room.site_id);
  project_.rooms.insert_or_assign(room.id, room);
  return room.id;
}

// Card and placement are both kept under the card's id, so a card has one placement at most.
void SchoolRecords::place(const LessonCard& lesson_card, const QString& day_id, const QString& period_id) {
  project_.lesson_cards.insert_or_assign(lesson_card.id, lesson_card);
  // The counter starts at 0 for a cell not seen before and is raised after it is read: the first
  // card in a cell gets 0, the second 1.
  project_.placements.insert_or_assign(lesson_card.id, Placement{.id = id("placement", lesson_card.id),
                                                                  .lesson_card_id = lesson_card.id,
                                                                  .teaching_day_id = day_id,
                                                                  .bell_period_id = period_id,
                                                                  .stack_order = stack_[{day_id, period_id}]++,
                                                                  .created_at = stamp_,
                                                                  .updated_at = stamp_});
}

void SchoolRecords::add_rule(const QString& name, const QString& type, const QJsonObject& config,
                             const RuleTargets& targets) {
  TimetableRule rule{.id = id("rule", name),
                     .name = name,
                     .rule_type = type,
                     .requirement_level = QStringLiteral("mandatory"),
                     .config = config,
                     .targets = targets.normalized(),
                     .created_at = stamp_,
                     .updated_at = stamp_};
  // Without this test a second rule of the same name would silently replace the first, as the id
  // is made from the name and not from the type or the targets.
  if (project_.timetable_rules.contains(rule.id)) throw std::logic_error("two generated rules share a name");
  project_.timetable_rules.insert_or_assign(rule.id, rule);
}

}  // namespace zorvek::tight_school
