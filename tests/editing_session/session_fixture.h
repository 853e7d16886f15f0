#pragma once

#include "application/editing/schedule_profile_service.h"
#include "application/project/recovery_store.h"
#include "editing_session/editing_session.h"
#include "persistence/sqlite_project_repository.h"
#include "tests/application/checks/check_fixture.h"

#include <QTemporaryDir>

#include <memory>

namespace zorvek::testing {

// A session over the checks' one-profile school, with a break row inserted after the first
// lesson: row 0 is "l1", row 1 the break "br", rows 2 to 6 the lessons "l2" to "l6";
// columns 0 to 4 are Monday to Friday. The school year is 2025/2026, so the first viewed
// week (1 September 2025) lies in the teaching period "year".
struct SessionSchool {
  SessionSchool() {
    // Named, so that the writes which validate the whole project accept it.
    school.project.metadata.id = "school";
    school.project.metadata.display_name = "Próbaiskola";
    school.project.metadata.institution_name = "Próbaiskola";
    school.project.institution = Institution{.id = "institution", .name = "Próbaiskola"};
    put(school.project.sites, Site{.id = "site", .institution_id = "institution", .name = "Székhely"});
    school.project.teaching_periods.mutable_at("year").short_name = "T";
    school.project.metadata.school_year = "2025/2026";
    put(school.project.bell_periods, BellPeriod{.id = "br", .schedule_profile_id = "p", .slot_type = "break",
                                                .start_time = "08:45", .end_time = "08:55"});
  }

  // What the whole-project validation of some writes asks beyond the checks' school: every
  // profile and branch of the one institution, every branch at the site, every colour set.
  void complete() {
    school.project.education_branch_sites.clear();
    for (const auto& [id, branch] : school.project.education_branches) {
      school.project.education_branches.mutable_at(id).institution_id = "institution";
      school.project.education_branch_sites.push_back({.education_branch_id = id, .site_id = "site", .is_primary = true});
    }
    for (const auto& [id, profile] : school.project.schedule_profiles) {
      school.project.schedule_profiles.mutable_at(id).institution_id = "institution";
    }
    for (auto* entities : {&school.project.subjects, &school.project.classes}) {
      for (const auto& [id, entity] : *entities) entities->mutable_at(id).color_value = "#3366CC";
    }
    for (const auto& [id, entity] : school.project.classes) school.project.classes.mutable_at(id).site_id = "site";
    for (const auto& [id, room] : school.project.rooms) school.project.rooms.mutable_at(id).site_id = "site";
    for (const auto& [id, period] : school.project.bell_periods) {
      if (period.slot_type == u"lesson") school.project.bell_periods.mutable_at(id).period_index = period.lesson_number;
    }
    for (const auto& [id, teacher] : school.project.teachers) {
      school.project.teachers.mutable_at(id).color_value = "#3366CC";
    }
  }

  // Mathematics blue and art orange, the colours the grid tests find their cards by.
  void colour_math_and_art() {
    school.project.subjects.mutable_at("math").color_value = "#3366CC";
    school.project.subjects.mutable_at("art").color_value = "#CC6633";
  }

  // A second profile "q" (branch "bq", class "k2") with days "q1", "q2" and the lessons
  // "ql1", "ql2"; teacher "t2" teaches class "k2" there (card "qcard"), "t1" teaches nothing.
  void add_second_profile() {
    put(school.project.schedule_profiles, ScheduleProfile{.id = "q", .name = "Esti"});
    put(school.project.teaching_periods, TeachingPeriod{.id = "qyear", .name = "Esti tanév",
                                                        .schedule_profile_id = "q", .short_name = "ET",
                                                        .start_date = "2025-09-01", .end_date = "2026-06-19"});
    put(school.project.education_branches, EducationBranch{.id = "bq", .institution_id = "institution", .name = "Esti",
                                                         .schedule_profile_id = "q"});
    for (int day = 1; day <= 2; ++day) {
      const QString id = QStringLiteral("q%1").arg(day);
      put(school.project.teaching_days, TeachingDay{.id = id, .schedule_profile_id = "q", .weekday_key = day,
                                                    .name = id});
    }
    school.add_lesson_slot("ql1", 1, 17 * 60, 17 * 60 + 45, "q");
    school.add_lesson_slot("ql2", 2, 17 * 60 + 50, 18 * 60 + 35, "q");
    school.add_class("k2", "bq");
    school.add_card("qcard", {.teacher = "t2", .class_id = "k2"});
  }

  // The project service and the session over the school as it stands when called.
  EditingSession& open() {
    complete();
    service = std::make_unique<ProjectService>(repository, recovery, school.project);
    session = std::make_unique<EditingSession>(*service, PendingWeekSelector{}, false);
    return *session;
  }

  CheckProject school;
  QTemporaryDir folder;
  std::shared_ptr<SQLiteProjectRepository> repository = std::make_shared<SQLiteProjectRepository>();
  std::shared_ptr<RecoveryStore> recovery = std::make_shared<RecoveryStore>(repository, folder.filePath("recovery"));
  std::unique_ptr<ProjectService> service;
  std::unique_ptr<EditingSession> session;
};

inline GridTarget cell(int row, int column) { return GridCell{.row = row, .column = column}; }

// Adds the profile's stored days and lesson slots to `edit`, each as a row that keeps it.
inline void add_stored_rows(ScheduleProfileEdit& edit, const ProjectAggregate& project, const QString& profile_id) {
  for (const auto& [id, day] : project.teaching_days) {
    if (day.schedule_profile_id == profile_id) edit.day_rows.push_back(kept_day_row(day));
  }
  for (const auto& [id, slot] : project.bell_periods) {
    if (slot.schedule_profile_id == profile_id) edit.slot_rows.push_back(kept_slot_row(slot));
  }
}

}  // namespace zorvek::testing
