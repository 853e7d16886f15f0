/*
 * Builds one whole project in memory, from the school calendar up to the records that point at
 * cards, rooms and classes. Records refer to one another only by id text, made by numbered() or by
 * a profile id with a suffix, so an id pattern changed in one place must change wherever that id
 * is spelled again. Optional fields, flags and joined classes are chosen by remainders of a
 * running number, so a larger scale repeats the same mix without any randomness. One parity rule
 * holds the school together: odd classes belong to branch, profile and site 2, even classes to
 * branch, profile and site 1.
 */
#pragma once

// A deterministic project that fills every table of the project file, already in the shape
// the reader returns (branch-site links in reader order, normalised rule targets, every room
// in the room-to-site map). Header-only so that the file benchmark builds the same project at
// a larger scale.

#include "domain/project_aggregate.h"
#include "fingerprints/sha256.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace zorvek::sample {

// Sizes of the tables that grow; calendars, sites, rules and import mappings keep their size. The
// fixed references further down need at least three teachers, three classes, two rooms and one
// card per class: one rule names teacher-0003, another group-0001, which exists only from three
// classes up. The teacher and room counts are also divisors, so they must not be zero.
struct SampleScale {
  int classes = 4;
  int cards_per_class = 5;
  int teachers = 6;
  int rooms = 5;
};

// Pads the number with zeros to four digits, so numbered("site", 1) gives "site-0001". Four is a
// minimum width: 10000 keeps its five digits. The prefix is read as Latin-1, so it must stay free
// of other characters.
inline QString numbered(const char* prefix, int number) {
  return QStringLiteral("%1-%2").arg(QLatin1String(prefix)).arg(number, 4, 10, QLatin1Char('0'));
}

// The time every record of the sample was made at; records are stamped as the services and
// the demonstration schools stamp theirs, so that a file holds stamps of a real length.
inline const QString SAMPLE_STAMP = QStringLiteral("2025-08-25T09:30:00+00:00");

// 64 lower-case hexadecimal digits, different for every seed.
inline QString hex_digest(int seed) { return sha256_hex(QByteArray::number(seed)); }

// Adds five teaching days and eleven bell slots to one profile, all with ids that start with the
// profile id, so two profiles never overwrite each other's entries. Placements, rules and the
// profile's afternoon start spell these ids again as text.
inline void add_profile_calendar(ProjectAggregate& project, const QString& profile_id,
                                 int profile_number) {
  for (int weekday = 1; weekday <= 5; ++weekday) {
    TeachingDay day;
    day.id = QStringLiteral("%1-day-%2").arg(profile_id).arg(weekday);
    day.schedule_profile_id = profile_id;
    // Weekday 1 is Monday, which is why the name list is read at weekday - 1 and why the room rule
    // for Wednesday uses weekday 3.
    day.weekday_key = weekday;
    day.name = QStringList{QStringLiteral("Hétfő"), QStringLiteral("Kedd"), QStringLiteral("Szerda"),
                           QStringLiteral("Csütörtök"), QStringLiteral("Péntek")}
                   .at(weekday - 1);
    day.sort_order = weekday;
    project.teaching_days.insert_or_assign(day.id, day);
  }
  // Lessons 0 to 8 with a break after the second lesson and lunch after the sixth.
  int minute = 7 * 60 + 10;
  int sort_order = 0;
  // Turns minutes since midnight into a padded clock text: 430 becomes "07:10".
  const auto clock = [](int minutes) {
    return QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
  };
  for (int lesson = 0; lesson <= 8; ++lesson) {
    BellPeriod slot;
    slot.id = QStringLiteral("%1-lesson-%2").arg(profile_id).arg(lesson);
    slot.schedule_profile_id = profile_id;
    slot.slot_type = QStringLiteral("lesson");
    slot.lesson_number = lesson;
    slot.period_index = lesson;
    // The row leaves a gap for each pause: lesson 2 is in row 2, lesson 3 in row 4, lesson 6 in
    // row 7 and lesson 7 in row 9. That is the same number as the slot's sort order, because the
    // pauses take 3 and 8 there; moving a pause means changing both conditions here and the one
    // below.
    slot.timetable_row = lesson + (lesson > 2 ? 1 : 0) + (lesson > 6 ? 1 : 0);
    slot.label = QStringLiteral("%1.").arg(lesson);
    slot.start_time = clock(minute);
    slot.end_time = clock(minute + 45);
    slot.sort_order = sort_order++;
    // Only the second profile has an inactive slot, its last lesson. Placements use lessons 1 to
    // 6, so none of them lands on it.
    slot.active = !(profile_number == 2 && lesson == 8);
    slot.created_at = slot.updated_at = SAMPLE_STAMP;
    project.bell_periods.insert_or_assign(slot.id, slot);
    // Forty-five minutes of lesson and ten until the next one. From here on `minute` is the start
    // of the next lesson, which the pause times below count back from.
    minute += 55;
    if (lesson == 2 || lesson == 6) {
      BellPeriod pause;
      pause.id = QStringLiteral("%1-%2-%3").arg(profile_id, lesson == 2 ? QStringLiteral("break")
                                                                     : QStringLiteral("lunch")).arg(lesson);
      pause.schedule_profile_id = profile_id;
      pause.slot_type = lesson == 2 ? QStringLiteral("break") : QStringLiteral("lunch");
      pause.label = lesson == 2 ? QStringLiteral("Nagyszünet") : QStringLiteral("Ebéd");
      // The pause begins when the lesson ends and lasts twenty minutes. After lesson 2, which ends
      // at 09:45, `minute` stands at 09:55, so the break runs from 09:45 to 10:05; the twenty
      // minutes added afterwards move lesson 3 to 10:15.
      pause.start_time = clock(minute - 10);
      pause.end_time = clock(minute + 10);
      pause.sort_order = sort_order++;
      pause.created_at = pause.updated_at = SAMPLE_STAMP;
      project.bell_periods.insert_or_assign(pause.id, pause);
      minute += 20;
    }
  }
}

// Fills the aggregate from the bottom up. The order matters where later steps read earlier ones:
// the lesson structure looks up finished cards in the project, and placements copy the scope of
// the card just made. The same scale gives the same project on every call.
inline ProjectAggregate sample_project(const SampleScale& scale = {}) {
  ProjectAggregate project;
  project.metadata.id = QStringLiteral("project-0001");
  project.metadata.institution_name = QStringLiteral("Árpád Gimnázium");
  project.metadata.display_name = QStringLiteral("Órarend 2025/2026 – ősz");
  project.metadata.school_year = QStringLiteral("2025/2026");
  project.metadata.notes = QStringLiteral("Megjegyzés: „idézőjel” és ékezetek.");
  project.metadata.ab_week_enabled = true;
  project.metadata.created_at = project.metadata.updated_at = SAMPLE_STAMP;
  project.import_mapping_state.created_at = project.import_mapping_state.updated_at = SAMPLE_STAMP;

  Institution institution;
  institution.id = QStringLiteral("institution-0001");
  institution.name = project.metadata.institution_name;
  institution.short_name = QStringLiteral("ÁG");
  institution.om_identifier = QStringLiteral("012345");
  institution.notes = QStringLiteral("Fenntartó: tankerület");
  institution.created_at = institution.updated_at = SAMPLE_STAMP;
  project.institution = institution;

  for (int number = 1; number <= 2; ++number) {
    Site site;
    site.id = numbered("site", number);
    site.institution_id = institution.id;
    site.name = number == 1 ? QStringLiteral("Székhely") : QStringLiteral("Telephely");
    site.short_name = QStringLiteral("T%1").arg(number);
    site.address = QStringLiteral("Fő utca %1.").arg(number);
    site.notes = QStringLiteral("Épület %1").arg(number);
    site.active = true;
    site.sort_order = number;
    site.created_at = site.updated_at = SAMPLE_STAMP;
    project.sites.insert_or_assign(site.id, site);
  }
  // The two directions are separate records with different times, 15 minutes out and 20 back, so
  // code that swaps the direction gives a visibly different result.
  for (const auto& [from, to, minutes] : {std::tuple{1, 2, 15}, std::tuple{2, 1, 20}}) {
    SiteTravelTime time;
    time.id = QStringLiteral("travel-%1-%2").arg(from).arg(to);
    time.from_site_id = numbered("site", from);
    time.to_site_id = numbered("site", to);
    time.travel_minutes = minutes;
    time.created_at = time.updated_at = SAMPLE_STAMP;
    project.site_travel_times.insert_or_assign(time.id, time);
  }

  for (int number = 1; number <= 2; ++number) {
    ScheduleProfile profile;
    profile.id = numbered("profile", number);
    profile.institution_id = institution.id;
    profile.name = number == 1 ? QStringLiteral("Gimnázium") : QStringLiteral("Általános iskola");
    profile.short_name = QStringLiteral("P%1").arg(number);
    // The first profile sets these planning fields and the second leaves them at the defaults of
    // the type, so both cases are present in the project.
    if (number == 1) {
      profile.week_cycle_mode = QStringLiteral("AB");
      profile.first_week_type = QStringLiteral("B");
      // Must match the slot id made by add_profile_calendar; in this calendar lesson 7 is the
      // first one after lunch.
      profile.afternoon_start_period_id = QStringLiteral("%1-lesson-7").arg(profile.id);
      profile.regular_zero_period_policy = QStringLiteral("forbidden");
      profile.latest_periods_by_grade = {4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 10};
      profile.latest_period_unknown = 7;
      profile.student_gap_strength = QStringLiteral("normal");
      profile.weekly_distribution_strength = QStringLiteral("off");
      profile.placement_preservation_strength = QStringLiteral("strong");
    }
    profile.notes = QStringLiteral("Profil %1").arg(number);
    profile.sort_order = number;
    profile.created_at = profile.updated_at = SAMPLE_STAMP;
    project.schedule_profiles.insert_or_assign(profile.id, profile);
    add_profile_calendar(project, profile.id, number);

    for (int half = 1; half <= 2; ++half) {
      TeachingPeriod period;
      period.id = QStringLiteral("%1-period-%2").arg(profile.id).arg(half);
      period.name = half == 1 ? QStringLiteral("Első félév") : QStringLiteral("Második félév");
      period.schedule_profile_id = profile.id;
      period.short_name = QStringLiteral("F%1").arg(half);
      period.start_date = half == 1 ? QStringLiteral("2025-09-01") : QStringLiteral("2026-01-26");
      period.end_date = half == 1 ? QStringLiteral("2026-01-23") : QStringLiteral("2026-06-19");
      period.sort_order = half;
      period.created_at = period.updated_at = SAMPLE_STAMP;
      project.teaching_periods.insert_or_assign(period.id, period);
    }

    EducationBranch branch;
    branch.id = numbered("branch", number);
    branch.institution_id = institution.id;
    branch.name = number == 1 ? QStringLiteral("Gimnázium") : QStringLiteral("Általános iskola");
    branch.short_name = QStringLiteral("B%1").arg(number);
    // The first branch has a grade range and a label, the second has neither, which covers the
    // empty optional values.
    branch.grade_from = number == 1 ? std::optional<int>(9) : std::optional<int>();
    branch.grade_to = number == 1 ? std::optional<int>(12) : std::optional<int>();
    branch.grade_label = number == 1 ? QStringLiteral("9–12.") : QString();
    // Branch and profile share their number. The card loop relies on this when it works out a
    // class's profile without looking up the branch.
    branch.schedule_profile_id = profile.id;
    branch.sort_order = number;
    branch.created_at = branch.updated_at = SAMPLE_STAMP;
    project.education_branches.insert_or_assign(branch.id, branch);
  }
  project.selected_schedule_profile_id = numbered("profile", 1);
  // In the reader's order: by branch, the primary link first, then by site.
  project.education_branch_sites = {
      {numbered("branch", 1), numbered("site", 1), true},
      {numbered("branch", 1), numbered("site", 2), false},
      {numbered("branch", 2), numbered("site", 2), true},
  };

  for (int number = 1; number <= scale.teachers; ++number) {
    Teacher teacher;
    teacher.id = numbered("teacher", number);
    teacher.name = QStringLiteral("Tanár Éva %1").arg(number);
    teacher.specialty = QStringLiteral("matematika");
    teacher.email = QStringLiteral("tanar%1@iskola.hu").arg(number);
    // Every seventh teacher is inactive, so the default six are all active and an inactive one
    // first appears at seven.
    teacher.active = number % 7 != 0;
    teacher.sort_order = number;
    teacher.created_at = teacher.updated_at = SAMPLE_STAMP;
    if (number == 1) {
      teacher.color_mode = QStringLiteral("custom");
      teacher.color_value = QStringLiteral("#12AB34");
    }
    project.teachers.insert_or_assign(teacher.id, make_teacher(teacher));
  }

  // Never below three, because groups and a rule name subject-0002 even when a class has a single
  // card. With at least as many subjects as cards in a class, the cards of one class all get
  // different subjects.
  const int subject_count = std::max(3, scale.cards_per_class);
  for (int number = 1; number <= subject_count; ++number) {
    NamedEntity subject;
    subject.id = numbered("subject", number);
    subject.name = number == 1 ? QStringLiteral("Napközi") : QStringLiteral("Tantárgy %1").arg(number);
    subject.code = QStringLiteral("TT%1").arg(number);
    subject.sort_order = number;
    subject.created_at = subject.updated_at = SAMPLE_STAMP;
    project.subjects.insert_or_assign(subject.id, make_named_entity(subject));
  }

  for (int number = 1; number <= scale.classes; ++number) {
    NamedEntity entity;
    entity.id = numbered("class", number);
    // Grade and letter both follow the number: class 1 is "10.B", class 2 "11.C" and class 4
    // "9.E". The pair first repeats after 52 classes, the least common multiple of 4 and 26.
    entity.name = QStringLiteral("%1.%2").arg(9 + number % 4).arg(QChar(u'A' + number % 26));
    entity.code = entity.name;
    entity.sort_order = number;
    entity.grade_label = QString::number(9 + number % 4);
    entity.site_id = numbered("site", 1 + number % 2);
    // Even classes alone have a homeroom teacher. The remainder keeps the number between 1 and the
    // teacher count: with six teachers, class 2 gets teacher-0003 and class 4 teacher-0005.
    entity.homeroom_teacher_id =
        number % 2 == 0 ? std::optional<QString>(numbered("teacher", 1 + number % scale.teachers))
                        : std::nullopt;
    entity.student_count = number % 4 == 0 ? std::optional<int>() : std::optional<int>(20 + number % 12);
    entity.notes = QStringLiteral("Osztály %1").arg(number);
    entity.created_at = entity.updated_at = SAMPLE_STAMP;
    if (number == 2) {
      entity.color_mode = QStringLiteral("custom");
      entity.color_value = QStringLiteral("#a0b0c0");
    }
    project.classes.insert_or_assign(entity.id, make_named_entity(entity));
    // Uses the same formula as the site above, so a class sits at the primary site of its branch.
    // The card loop repeats it for the profile, and all three must change together.
    project.class_branch_assignments.insert_or_assign(entity.id, numbered("branch", 1 + number % 2));
  }

  for (int number = 1; number <= scale.rooms; ++number) {
    Room room;
    room.id = numbered("room", number);
    room.name = QStringLiteral("Terem %1").arg(number);
    room.code = QStringLiteral("R%1").arg(number);
    // The last room has no site and is therefore made inactive below. With five rooms it goes only
    // to cards whose number leaves 4 when divided by 5; those are the pending ones, so no placed
    // card uses it.
    room.site_id = number == scale.rooms ? QString() : numbered("site", 1 + number % 2);
    room.room_type = number % 2 == 0 ? QStringLiteral("labor") : QString();
    room.capacity = number % 3 == 0 ? std::optional<int>() : std::optional<int>(24 + number);
    room.notes = QStringLiteral("Emelet %1").arg(number % 3);
    room.sort_order = number;
    room.created_at = room.updated_at = SAMPLE_STAMP;
    room.active = !room.site_id.isEmpty();  // an active room needs a site
    // Odd rooms are home rooms of the class with the same number, as long as that class exists:
    // with four classes and five rooms, rooms 1 and 3 have one and room 5 has none.
    room.home_class_id = number <= scale.classes && number % 2 == 1
                             ? std::optional<QString>(numbered("class", number))
                             : std::nullopt;
    project.rooms.insert_or_assign(room.id, room);
    // A room without a site still gets an entry, with an empty value, so that the map covers every
    // room.
    project.room_site_assignments.insert_or_assign(
        room.id, room.site_id.isEmpty() ? std::nullopt : std::optional<QString>(room.site_id));
  }

  // Merged groups of two classes of one branch (classes alternate between the branches).
  for (int number = 1; number + 2 <= scale.classes; number += 2) {
    Group group;
    group.id = numbered("group", number);
    group.class_id = numbered("class", number);
    group.name = QStringLiteral("Csoport %1").arg(number);
    group.code = QStringLiteral("CS%1").arg(number);
    group.sort_order = number;
    group.group_type = QStringLiteral("Összevont csoport");
    group.source_class_ids = {numbered("class", number), numbered("class", number + 2)};
    group.subject_id = numbered("subject", 2);
    group.teacher_id = numbered("teacher", 2);
    group.student_count = 14;
    group.notes = QStringLiteral("Összevont");
    group.created_at = group.updated_at = SAMPLE_STAMP;
    project.groups.insert_or_assign(group.id, group);
  }
  {
    // A group whose only source class is its own class.
    Group group;
    group.id = QStringLiteral("group-single");
    group.class_id = numbered("class", 1);
    group.name = QStringLiteral("Bontás");
    group.code = QStringLiteral("BO");
    group.group_type = QStringLiteral("Bontott csoport");
    group.source_class_ids = {group.class_id};
    group.created_at = group.updated_at = SAMPLE_STAMP;
    project.groups.insert_or_assign(group.id, group);
  }

  // Runs on across classes, while `index` restarts for each class. The remainders below use the
  // running number to vary the fields, whereas subject, day and lesson follow `index`.
  int card_number = 0;
  for (int class_number = 1; class_number <= scale.classes; ++class_number) {
    const QString class_id = numbered("class", class_number);
    const QString profile_id = numbered("profile", 1 + class_number % 2);  // the branch's profile
    for (int index = 0; index < scale.cards_per_class; ++index) {
      ++card_number;
      LessonCard card;
      card.id = numbered("card", card_number);
      card.subject_id = numbered("subject", 1 + index % subject_count);
      card.teacher_ids = {numbered("teacher", 1 + card_number % scale.teachers)};
      // Every fifth card has two teachers, neighbours in number, so they differ whenever there is
      // more than one teacher. Card 5 of the default sample has teacher-0006 and teacher-0001.
      if (card_number % 5 == 0) {
        card.teacher_ids.append(numbered("teacher", 1 + (card_number + 1) % scale.teachers));
      }
      card.class_ids = {class_id};
      // Joins the next class of the same parity, hence of the same branch and profile. At the
      // default scale this happens once, on card 6, which has classes 2 and 4; cards 12 and 18
      // have no class two further on.
      if (card_number % 6 == 0 && class_number + 2 <= scale.classes) {
        card.class_ids.append(numbered("class", class_number + 2));
      }
      // The conditions repeat those under which the merged group was made, so the group id always
      // exists, and the class list is replaced to match the group's source classes. With nine
      // cards per class, card 9 belongs to class 1 and gets group-0001 with classes 1 and 3; with
      // five per class, cards 9 and 18 fall in even classes and stay without a group.
      if (card_number % 9 == 0 && class_number % 2 == 1 && class_number + 2 <= scale.classes) {
        card.group_id = numbered("group", class_number);
        card.class_ids = {class_id, numbered("class", class_number + 2)};
      }
      card.room_id = card_number % 4 == 0 ? std::optional<QString>()
                                          : std::optional<QString>(numbered("room", 1 + card_number % scale.rooms));
      card.colour_key = QStringLiteral("Tantárgy");
      // The remainders apply from left to right: card numbers that leave 1 when divided by 3 last
      // two units, the others one. Card 4 lasts two, cards 5 and 6 one.
      card.duration_units = 1 + card_number % 3 % 2;
      card.week_mode = QStringList{QStringLiteral("every"), QStringLiteral("A"), QStringLiteral("B"),
                                   QStringLiteral("every"), QStringLiteral("pending")}
                           .at(card_number % 5);
      // A specific period has to belong to the profile of the card's own class, so its id is built
      // from `profile_id`. Cards that match neither case keep the default scope.
      switch (card_number % 7) {
        case 3:
          card.period_scope_kind = QStringLiteral("specific_period");
          card.teaching_period_id = QStringLiteral("%1-period-2").arg(profile_id);
          break;
        case 5:
          card.period_scope_kind = QStringLiteral("any_period");
          break;
        default:
          break;
      }
      if (card_number % 8 == 0) {
        card.import_contract_kind = QStringLiteral("kreta_tantargyfelosztas");
        card.import_contract_version = 1;
        // Card digests have seeds divisible by 8. The other seeds in this project, 7, 101, 102,
        // 201 to 204, 300 and 301, are not, so no card shares its digest with another record at
        // any scale.
        card.import_assignment_hmac = hex_digest(card_number);
        card.import_unit_index = 1 + card_number % 3;
      }
      card.title_override = card_number % 10 == 0 ? QStringLiteral("Dupla óra") : QString();
      card.notes = QStringLiteral("Kártya %1").arg(card_number);
      // Subject 1, the first card of each class, is left out of the daily count.
      card.counts_towards_class_daily_max = card.subject_id != numbered("subject", 1);
      card.is_locked = card_number % 11 == 0;
      card.planning_enabled = card_number % 13 != 0;
      card.created_at = card.updated_at = SAMPLE_STAMP;
      const LessonCard made = make_lesson_card(card);
      project.lesson_cards.insert_or_assign(made.id, made);

      if (made.week_mode == QStringLiteral("pending") || card_number % 12 == 0) {
        continue;  // pending cards cannot be placed; a few others stay on the shelf
      }
      Placement placement;
      placement.id = numbered("placement", card_number);
      placement.lesson_card_id = made.id;
      // Fills lesson 1 from Monday to Friday, then lesson 2, and so on: index 0 is day 1, lesson
      // 1, and index 7 is day 3, lesson 2. Thirty cards of a class get different positions before
      // index 30 starts again at the first. Clashes between classes, teachers or rooms play no
      // part in the choice.
      placement.teaching_day_id = QStringLiteral("%1-day-%2").arg(profile_id).arg(1 + index % 5);
      placement.bell_period_id = QStringLiteral("%1-lesson-%2").arg(profile_id).arg(1 + index / 5 % 6);
      placement.stack_order = card_number % 2;
      placement.created_at = placement.updated_at = SAMPLE_STAMP;
      // A placement names one concrete period whenever the card is tied to periods: the card's own
      // for a specific one, the first half-year for a card that allows any. Card 5 is of the
      // second kind and gets profile-0002-period-1. For the default scope the field stays empty.
      if (made.period_scope_kind == QStringLiteral("specific_period")) {
        placement.teaching_period_id = made.teaching_period_id;
      } else if (made.period_scope_kind == QStringLiteral("any_period")) {
        placement.teaching_period_id = QStringLiteral("%1-period-1").arg(profile_id);
      }
      // Stored under the card's id rather than the placement's own, so a card has at most one
      // placement. The default scale gives 15 placements for 20 cards: 4, 9, 14 and 19 are
      // pending, and 12 is left on the shelf.
      project.placements.insert_or_assign(placement.lesson_card_id, placement);
    }
  }

  LessonStructure structure;
  structure.id = QStringLiteral("structure-0001");
  structure.display_name = QStringLiteral("Heti két óra");
  structure.mode = QStringLiteral("custom");
  structure.preset_code = QStringLiteral("1+1");
  structure.template_code = QStringLiteral("block");
  structure.preferred_time_window = QStringLiteral("délelőtt");
  structure.created_at = structure.updated_at = SAMPLE_STAMP;
  int structure_weight = 0;
  for (int occurrence_number = 1; occurrence_number <= 2; ++occurrence_number) {
    // at() throws when the card is missing, so this loop has to come after the card loop and needs
    // at least two cards.
    const LessonCard& card = project.lesson_cards.at(numbered("card", occurrence_number));
    LessonStructureOccurrence occurrence;
    occurrence.id = numbered("occurrence", occurrence_number);
    occurrence.structure_id = structure.id;
    occurrence.lesson_card_id = card.id;
    occurrence.sort_order = occurrence_number - 1;
    occurrence.duration_units = card.duration_units;
    occurrence.weekly_weight_half_units = card.weekly_weight_half_units.value_or(1);
    occurrence.label = QStringLiteral("%1. alkalom").arg(occurrence_number);
    occurrence.active = occurrence_number == 1;
    occurrence.created_at = occurrence.updated_at = SAMPLE_STAMP;
    // Only active occurrences count towards the required weight. The second one is inactive, so
    // the sum equals the weight of the first alone.
    if (occurrence.active) {
      structure_weight += occurrence.weekly_weight_half_units;
    }
    project.lesson_structure_occurrences.insert_or_assign(occurrence.id, occurrence);
  }
  // The structure is stored only now because the map keeps a copy; a weight set after the
  // insertion would not reach the project.
  structure.required_weekly_weight_half_units = structure_weight;
  project.lesson_structures.insert_or_assign(structure.id, structure);

  // Names are read as UTF-8 because they hold accented letters; ids, types and levels are plain
  // ASCII. An inactive rule also gets a note.
  const auto add_rule = [&](const char* id, const char* name, const char* type, const char* level,
                            QJsonObject config, RuleTargets targets, int priority, bool active) {
    TimetableRule rule;
    rule.id = QString::fromLatin1(id);
    rule.name = QString::fromUtf8(name);
    rule.rule_type = QString::fromLatin1(type);
    rule.requirement_level = QString::fromLatin1(level);
    rule.config = std::move(config);
    rule.targets = std::move(targets);
    rule.priority = priority;
    rule.active = active;
    rule.notes = active ? QString() : QStringLiteral("Ideiglenesen kikapcsolva");
    rule.created_at = rule.updated_at = SAMPLE_STAMP;
    project.timetable_rules.insert_or_assign(rule.id, rule);
  };
  add_rule("rule-0001", "Napi legfeljebb hat óra", "teacher_daily_max", "mandatory",
           {{QStringLiteral("max_lessons_per_day"), 6}},
           {.teachers = {numbered("teacher", 1), numbered("teacher", 2)}}, 0, true);
  add_rule("rule-0002", "Tornaterem szerda délután", "room_unavailable_time", "recommended",
           {{QStringLiteral("weekday"), 3}, {QStringLiteral("start_time"), QStringLiteral("13:00")},
            {QStringLiteral("end_time"), QStringLiteral("15:30")}},
           {.rooms = {numbered("room", 1), numbered("room", 2)},
            .schedule_profiles = {numbered("profile", 1), numbered("profile", 2)}},
           1000, false);
  // This rule has three kinds of target at once, and its group is the one merged from classes 1
  // and 3.
  add_rule("rule-0003", "Ne legyen háromórás blokk", "consecutive_lessons_avoid", "recommended",
           {{QStringLiteral("block_size"), 3}},
           {.classes = {numbered("class", 1)}, .groups = {numbered("group", 1)},
            .subjects = {numbered("subject", 2)}},
           200, true);
  add_rule("rule-0004", "Osztályok lyukasórái", "class_daily_gaps_max", "recommended",
           {{QStringLiteral("max_gaps_per_day"), 0}},
           {.classes = {numbered("class", 1), numbered("class", 2)}}, 100, true);
  add_rule("rule-0005", "Késői órák hetente", "time_window_weekly_max", "recommended",
           {{QStringLiteral("period_ids"),
             QJsonArray{QStringLiteral("profile-0001-lesson-7"), QStringLiteral("profile-0001-lesson-8")}},
            {QStringLiteral("max_per_week"), 3},
            {QStringLiteral("week_mode"), QStringLiteral("every")},
            {QStringLiteral("count_mode"), QStringLiteral("period")}},
           {.teachers = {numbered("teacher", 3)}, .schedule_profiles = {numbered("profile", 1)}}, 300,
           true);

  for (int number = 1; number <= 2; ++number) {
    IssueSuppression suppression;
    suppression.fingerprint = hex_digest(100 + number);
    suppression.reason = QStringLiteral("Tudatos döntés %1").arg(number);
    suppression.created_at = suppression.updated_at = SAMPLE_STAMP;
    project.issue_suppressions.insert_or_assign(suppression.fingerprint, suppression);
  }
  // Fixed values, not the outcome of a check on this project; changing the sample data does not
  // change these counts.
  project.check_state.last_run_at = QStringLiteral("2025-09-01T07:45:00+00:00");
  project.check_state.last_run_signature = hex_digest(7);
  project.check_state.last_error_count = 3;
  project.check_state.last_warning_count = 5;
  project.check_state.last_suggestion_count = 8;

  const QStringList entity_types = {QStringLiteral("teacher"), QStringLiteral("class"),
                                    QStringLiteral("subject"), QStringLiteral("room")};
  for (int number = 1; number <= 4; ++number) {
    ImportMappingEntry entry;
    entry.id = numbered("mapping", number);
    entry.source_contract_kind = QStringLiteral("kreta_master_data");
    entry.source_contract_version = 1;
    entry.source_identity_kind = QStringLiteral("name");
    entry.source_identity_hmac = hex_digest(200 + number);
    // The type comes from the list and the id from the chain of conditions below, both by the same
    // number. Reordering one without the other would give, say, a class id to a teacher entry.
    entry.target_entity_type = entity_types.at(number - 1);
    // The first three entries name teacher-0001, class-0001 and subject-0001, which exist. The
    // fourth names a room that is not in the project.
    entry.target_entity_id = number == 4 ? QStringLiteral("room-gone") : numbered(
        number == 1 ? "teacher" : number == 2 ? "class" : "subject", 1);
    entry.institution_scope_hash = hex_digest(300);
    entry.school_year_scope_hash = hex_digest(301);
    entry.active = number != 4;  // an inactive entry may name a deleted entity
    entry.created_at = SAMPLE_STAMP;
    entry.last_used_at = number == 1 ? std::optional<QString>(QStringLiteral("2025-09-02T08:00:00+00:00"))
                                     : std::nullopt;
    project.import_mappings.insert_or_assign(entry.id, entry);
  }
  return project;
}

}  // namespace zorvek::sample
