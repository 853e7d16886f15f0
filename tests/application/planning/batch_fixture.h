#pragma once

#include "tests/application/checks/check_fixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace zorvek::testing {

// The check school with a second profile "q" for cross-profile units: days "e1".."e5"
// (Monday to Friday) and lessons "m1".."m6" of 45 minutes from 08:00 every 50 minutes, so
// that only the first lesson starts at the same clock time as in "p"; class "k2" follows it
// through branch "b2" and teaches in teaching period "qyear".
class BatchSchool : public CheckProject {
 public:
  BatchSchool() {
    add_profile({.id = "q", .name = "Esti", .period_id = "qyear", .period_name = "Esti tanév", .branch_id = "b2",
                 .branch_name = "Esti", .day_prefix = "e", .lesson_prefix = "m", .minutes_apart = 50});
    add_class("k2", "b2");
    // A valid project whose lessons all lie at one site, so that no travel finding arises.
    project.institution = Institution{.id = "inst", .name = "Próba Iskola"};
    project.metadata.institution_name = "Próba Iskola";
    project.metadata.display_name = "Próba";
    project.metadata.school_year = "2025/2026";
    put(project.sites, Site{.id = "s1", .institution_id = "inst", .name = "Székhely"});
    for (const char* id : {"k1", "k2"}) project.classes.mutable_at(id).site_id = "s1";
    for (const char* id : {"year", "qyear"}) project.teaching_periods.mutable_at(id).short_name = id;
    for (const char* id : {"p", "q"}) {
      project.schedule_profiles.mutable_at(id).institution_id = "inst";
      project.schedule_profiles.mutable_at(id).short_name = id;
    }
    for (const char* id : {"b", "b2"}) {
      project.education_branches.mutable_at(id).institution_id = "inst";
      project.education_branches.mutable_at(id).short_name = id;
      project.education_branch_sites.push_back({.education_branch_id = id, .site_id = "s1", .is_primary = true});
    }
  }

  // The project with every record completed as the constructors make it (colours, weights),
  // so that it passes validation as the planner's result must.
  ProjectAggregate valid_project() const {
    ProjectAggregate valid = project;
    for (const auto& [id, subject] : project.subjects) valid.subjects.insert_or_assign(id, make_named_entity(subject));
    for (const auto& [id, class_record] : project.classes) valid.classes.insert_or_assign(id, make_named_entity(class_record));
    for (const auto& [id, teacher] : project.teachers) valid.teachers.insert_or_assign(id, make_teacher(teacher));
    for (const auto& [id, card] : project.lesson_cards) valid.lesson_cards.insert_or_assign(id, make_lesson_card(card));
    for (const auto& [id, room] : project.rooms) valid.rooms.mutable_at(id).site_id = "s1";
    for (const auto& [id, period] : project.bell_periods) valid.bell_periods.mutable_at(id).period_index = period.lesson_number;
    return valid;
  }

  // Class k1 with a gap on Monday ("a" first, "b" third) that one allowed move closes, and
  // "locked" on Friday: the smallest timetable that optimisation improves without the lock.
  void add_monday_gap_and_locked_friday() {
    add_card("a", {.teacher = "t1"});
    place("a", "d1", "l1");
    add_card("b", {.teacher = "t2", .subject = "art"});
    place("b", "d1", "l3");
    add_card("locked", {.teacher = "t2"}).is_locked = true;
    place("locked", "d5", "l1");
  }

  // A card of the class with the teacher in a subject of its own ("s-" and the card's id), so
  // that no two such cards share a subject's rules.
  LessonCard& add_own_subject_card(const QString& id, const QString& teacher, const QString& class_id) {
    const QString subject = QStringLiteral("s-") + id;
    put(project.subjects, NamedEntity{.id = subject, .name = subject.toUpper(), .code = subject});
    return add_card(id, {.teacher = teacher, .class_id = class_id, .subject = subject});
  }

  // `count` such cards of the class with the teacher, "<prefix>00" onwards; their ids.
  QStringList add_own_subject_cards(const QString& prefix, const QString& class_id, const QString& teacher, int count) {
    QStringList ids;
    for (int index = 0; index < count; ++index) {
      const QString id = QStringLiteral("%1%2").arg(prefix).arg(index, 2, 10, QChar(u'0'));
      add_own_subject_card(id, teacher, class_id);
      ids.push_back(id);
    }
    return ids;
  }

  // A mandatory lesson relation: "alternating_same_time" or "immediately_follows".
  TimetableRule& relate(const QString& id, const QString& relation, const QString& first, const QString& second) {
    return add_rule(id, "lesson_relation", {}, "mandatory",
                    QJsonObject{{"relation", relation},
                                {"first_card_ids", QJsonArray{first}},
                                {"second_card_ids", QJsonArray{second}}});
  }
};

}  // namespace zorvek::testing
