/*
 * Builds a complete small school in memory, so that a test states only what differs from a plain
 * valid timetable. The constructor sets up the base data through the same helpers that tests use
 * to add more. Helpers write straight into the public project and look up no ids, so records can
 * be added in almost any order and broken references can be made on purpose. The references
 * returned by add_card and add_rule, and the project member itself, serve for edits the helpers do
 * not cover.
 */
#pragma once

#include "domain/project_aggregate.h"
#include "tests/support/aggregate_fixture.h"

#include <QJsonArray>
#include <QJsonObject>

#include <QString>
#include <QStringList>

#include <optional>

namespace zorvek::testing {

// A one-profile school for the checks: profile "p" with days "d1".."d5" (Monday to Friday)
// and lessons "l1".."l6" of 45 minutes from 08:00 with 10-minute breaks, taught all year
// (teaching period "year"); class "k1" on branch
// "b" (profile "p"); teachers "t1", "t2"; rooms "r1", "r2"; subjects "math", "art".
class CheckProject {
 public:
  CheckProject() {
    project.selected_schedule_profile_id = "p";
    // Lessons of 45 minutes starting 55 minutes apart leave the 10-minute break: l1 runs 08:00 to
    // 08:45 and l2 starts at 08:55.
    add_profile({.id = "p", .name = "Nappali", .period_id = "year", .period_name = "Tanév", .branch_id = "b",
                 .branch_name = "Általános", .day_prefix = "d", .lesson_prefix = "l", .minutes_apart = 55});
    add_class("k1");
    // Names are the ids in capitals, so a message that shows "T1" or "R2" proves that it used the
    // name and not the id.
    for (const char* id : {"t1", "t2"}) put(project.teachers, Teacher{.id = id, .name = QString(id).toUpper()});
    for (const char* id : {"r1", "r2"}) put(project.rooms, Room{.id = id, .name = QString(id).toUpper(), .code = id});
    put(project.subjects, NamedEntity{.id = "math", .name = "Matematika", .code = "MAT"});
    put(project.subjects, NamedEntity{.id = "art", .name = "Rajz", .code = "RAJ"});
  }

  // A profile taught all year through its own branch: days "<day_prefix>1".."5" (Monday to
  // Friday) and lessons "<lesson_prefix>1".."6" of 45 minutes from 08:00, one every
  // `minutes_apart` minutes.
  struct ProfileSpec {
    QString id{};
    QString name{};
    QString period_id{};
    QString period_name{};
    QString branch_id{};
    QString branch_name{};
    QString day_prefix{};
    QString lesson_prefix{};
    // Must be set: left at 0, all six lessons would start at 08:00, and any value below 45 makes
    // neighbouring lessons overlap.
    int minutes_apart = 0;
  };
  // Day and lesson ids are made of prefix and number alone, without the profile id. A second
  // profile in the same project needs prefixes of its own, or its "d1" and "l1" would clash with
  // the first profile's.
  void add_profile(const ProfileSpec& profile) {
    put(project.schedule_profiles, ScheduleProfile{.id = profile.id, .name = profile.name});
    put(project.teaching_periods, TeachingPeriod{.id = profile.period_id, .name = profile.period_name,
                                                 .schedule_profile_id = profile.id, .start_date = "2025-09-01",
                                                 .end_date = "2026-06-19"});
    put(project.education_branches,
        EducationBranch{.id = profile.branch_id, .name = profile.branch_name, .schedule_profile_id = profile.id});
    for (int day = 1; day <= 5; ++day) {
      const QString id = profile.day_prefix + QString::number(day);
      put(project.teaching_days, TeachingDay{.id = id, .schedule_profile_id = profile.id, .weekday_key = day, .name = id});
    }
    for (int lesson = 1; lesson <= 6; ++lesson) {
      // Minutes since midnight. With 55 minutes apart, lesson 6 starts at 480 + 5 * 55 = 755,
      // which is 12:35, and ends at 13:20.
      const int start = 8 * 60 + (lesson - 1) * profile.minutes_apart;
      add_lesson_slot(profile.lesson_prefix + QString::number(lesson), lesson, start, start + 45, profile.id);
    }
  }

  // Turns minutes since midnight into zero-padded "HH:MM": 535 gives 8 and 55, so "08:55". The
  // hour is not wrapped at midnight, so 1440 would read "24:00".
  static QString clock(int minutes) {
    return QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QChar(u'0')).arg(minutes % 60, 2, 10, QChar(u'0'));
  }

  // The one number serves as lesson number, timetable row and sort order, so a slot added later
  // takes its place by that number and not by the order of the calls.
  void add_lesson_slot(const QString& id, int number, int start, int end, const QString& profile = "p") {
    put(project.bell_periods, BellPeriod{.id = id, .schedule_profile_id = profile, .slot_type = "lesson",
                                         .lesson_number = number, .timetable_row = number, .label = id,
                                         .start_time = clock(start), .end_time = clock(end), .sort_order = number});
  }

  // Stores the branch assignment together with the class. A class put into the project directly
  // has none, which is how a test gets a class without a profile.
  void add_class(const QString& id, const QString& branch = "b") {
    put(project.classes, NamedEntity{.id = id, .name = id.toUpper(), .code = id});
    project.class_branch_assignments.insert_or_assign(id, branch);
  }

  // The first source class also becomes the group's own class: sources k1 and k2 give class k1. An
  // empty list gives an empty class id, since value(0) returns a default where direct indexing
  // would be out of range.
  void add_group(const QString& id, const QString& name, const QStringList& sources = {"k1"}) {
    put(project.groups, Group{.id = id, .class_id = sources.value(0), .name = name, .code = id,
                              .source_class_ids = sources});
  }

  // The defaults make an ordinary weekly lesson of one unit without room or group. Two cards left
  // at the defaults share teacher t1 and class k1, so they collide when placed at one time; tests
  // change the teacher where only another collision matters.
  struct CardSpec {
    QString teacher = "t1";
    QString class_id = "k1";
    std::optional<QString> room{};
    QString subject = "math";
    std::optional<QString> group{};
    QString week_mode = "every";
    int duration = 1;
  };

  LessonCard& add_card(const QString& id, const CardSpec& spec) {
    LessonCard card{.id = id, .subject_id = spec.subject, .teacher_id = spec.teacher, .class_id = spec.class_id,
                    .group_id = spec.group, .room_id = spec.room, .duration_units = spec.duration,
                    .week_mode = spec.week_mode};
    // The card holds its teacher, class and room both as single ids and through these setters.
    // Both must agree, because a check may read either form.
    card.set_teachers({spec.teacher});
    card.set_classes({spec.class_id});
    // No room becomes an empty list, not a list holding one empty id.
    card.set_rooms(spec.room ? QStringList{*spec.room} : QStringList{});
    card.weekly_weight_half_units = lesson_card_weekly_weight(spec.duration, spec.week_mode);
    put(project.lesson_cards, card);
    // Returns the stored card and not the local one, so changes made through the reference reach
    // the project.
    return project.lesson_cards.mutable_at(id);
  }

  // Keyed by card id, so a card has at most one placement and a second call moves it. The day and
  // slot ids are stored as given, even if they name nothing.
  void place(const QString& card_id, const QString& day, const QString& slot) {
    project.placements.insert_or_assign(card_id, Placement{.id = "p-" + card_id, .lesson_card_id = card_id,
                                                           .teaching_day_id = day, .bell_period_id = slot});
  }

  // Rules are mandatory unless told otherwise. The returned reference lets a test switch the
  // stored rule off or give it notes in the same statement.
  TimetableRule& add_rule(const QString& id, const QString& type, const RuleTargets& targets,
                          const QString& level = "mandatory", const QJsonObject& config = {}) {
    put(project.timetable_rules, TimetableRule{.id = id, .name = "Szabály " + id, .rule_type = type,
                                               .requirement_level = level, .config = config, .targets = targets});
    return project.timetable_rules.mutable_at(id);
  }

  ProjectAggregate project;
};

}  // namespace zorvek::testing
