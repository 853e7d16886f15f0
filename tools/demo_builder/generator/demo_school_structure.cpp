/*
 * Turns a school's plan into the project's master records and fills the lookup tables that the
 * lesson and placement steps read from the shared school state. Each step writes its records under
 * ids derived from plan names and notes those ids by plan key. Later steps resolve their
 * references through these maps with at(), so a key that no earlier step added throws
 * std::out_of_range instead of leaving a dangling reference. Timestamps come from the state's
 * fixed stamp, and random draws serve only the teachers' names, so the same plan leads to the same
 * ids.
 */
#include "tools/demo_builder/generator/demo_school_structure.h"

#include "domain/ids.h"
#include "domain/school_year.h"
#include "domain/text_rules.h"
#include "domain/weekday_names.h"
#include "tools/demo_builder/generator/subject_codes.h"
#include "tools/demo_builder/generator/teacher_names.h"

#include <QCryptographicHash>

#include <algorithm>
#include <tuple>
#include <set>
#include <stdexcept>

namespace zorvek::demo {
namespace {

// Reads fixed positions, so the hour needs two digits: "07:45" gives 7 * 60 + 45 = 465, while
// "7:45" would give 5, because "7:" fails to parse as a number and counts as 0.
int clock_minutes(const char* text) {
  const QString clock = QString::fromLatin1(text);
  return clock.left(2).toInt() * 60 + clock.mid(3, 2).toInt();
}

// A site, schedule profile or education branch of the institution as its plan names it: the
// `order`th of its kind, made at `stamp`.
template <class Record, class Plan>
Record institution_record(const QString& id, const QString& institution_id, const Plan& plan, int order,
                          const QString& stamp) {
  // Fields that only one kind of record has, such as a site's address or a branch's grades, are
  // left for the caller to set before it stores the record.
  Record record;
  record.id = id;
  record.institution_id = institution_id;
  record.name = plan.name;
  record.short_name = plan.short_name;
  record.sort_order = order;
  record.created_at = record.updated_at = stamp;
  return record;
}

}  // namespace

// The order matters. The header creates the institution whose id sites, profiles and branches
// dereference; sites must exist before branches, rooms, classes and teachers look them up;
// profiles come before the branches that use them, and branches before the classes assigned to
// them. Subjects depend on the plan alone.
void DemoStructureWriter::add_structure() {
  add_header();
  add_sites_and_travel();
  add_profiles();
  add_branches();
  add_subjects();
  add_rooms_and_classes();
  add_teachers();
}

void DemoStructureWriter::add_header() {
  ProjectMetadata& metadata = school_.project.metadata;
  // The project id is built from the bare catalogue key, without the key prefix that school_.id
  // puts before the names of the other records.
  metadata.id = stable_id(QStringLiteral("project"), school_.plan.key);
  metadata.institution_name = school_.plan.institution_name;
  metadata.display_name = school_.plan.display_name;
  metadata.school_year = school_.plan.school_year;
  metadata.created_at = metadata.updated_at = school_.stamp;
  // One profile with A/B weeks is enough to switch them on for the whole project; each profile
  // still sets its own cycle in add_profiles.
  metadata.ab_week_enabled = std::any_of(school_.plan.profiles.begin(), school_.plan.profiles.end(),
                                         [](const ProfilePlan& p) { return p.ab_weeks; });

  Institution institution;
  institution.id = school_.id("institution", QStringLiteral("institution"));
  institution.name = school_.plan.institution_name;
  institution.short_name = school_.plan.institution_short_name;
  institution.created_at = institution.updated_at = school_.stamp;
  school_.project.institution = institution;

  // A shipped file must have the same bytes on every build, so its import secret follows from
  // the catalogue key instead of the random source.
  ImportMappingState& imports = school_.project.import_mapping_state;
  imports.project_secret = QCryptographicHash::hash(
      QStringLiteral("zorvek-demo-import-secret:%1").arg(school_.plan.key).toUtf8(),
      QCryptographicHash::Sha256);
  imports.created_at = imports.updated_at = school_.stamp;
}

// Writes the site records and, from the same plan entries, the travel matrix that is addressed by
// position instead of id.
void DemoStructureWriter::add_sites_and_travel() {
  int order = 0;
  for (const SitePlan& plan : school_.plan.sites) {
    Site site = institution_record<Site>(school_.id("site", plan.key), school_.project.institution->id, plan, order, school_.stamp);
    site.address = plan.address;
    site_ids_[plan.key] = site.id;
    // The site's number is also its row and column in the travel matrix, so it has to count from 0
    // without gaps.
    school_.site_index[site.id] = order++;
    school_.project.sites.insert_or_assign(site.id, site);
  }
  const auto count = school_.plan.sites.size();
  // Pairs start as unknown (-1) and a site is 0 minutes from itself. The plan's trips are
  // directed: 20 minutes from the first site to the second fills [0][1] only, and [1][0] stays -1
  // until the plan lists the way back.
  school_.travel.assign(count, std::vector<int>(count, -1));
  for (std::size_t i = 0; i < count; ++i) school_.travel[i][i] = 0;
  for (const TravelPlan& plan : school_.plan.travel) {
    SiteTravelTime travel;
    // The id comes from the ordered pair, so listing the same trip twice keeps the later minutes,
    // both in the record and in the matrix.
    travel.id = school_.id("site-travel-time", plan.from_site + u'>' + plan.to_site);
    travel.from_site_id = site_ids_.at(plan.from_site);
    travel.to_site_id = site_ids_.at(plan.to_site);
    travel.travel_minutes = plan.minutes;
    travel.created_at = travel.updated_at = school_.stamp;
    school_.project.site_travel_times.insert_or_assign(travel.id, travel);
    school_.travel[static_cast<std::size_t>(school_.site_index.at(travel.from_site_id))]
           [static_cast<std::size_t>(school_.site_index.at(travel.to_site_id))] = plan.minutes;
  }
}

// Builds each profile together with its teaching period, days and lessons, and collects the ids
// and times once more in a compact grid for the placer. The profile record is stored last, because
// the lesson loop may still set its afternoon start.
void DemoStructureWriter::add_profiles() {
  int order = 0;
  for (const ProfilePlan& plan : school_.plan.profiles) {
    ScheduleProfile profile = institution_record<ScheduleProfile>(school_.id("schedule-profile", plan.key),
                                                                  school_.project.institution->id, plan, order, school_.stamp);
    if (plan.ab_weeks) {
      profile.week_cycle_mode = QStringLiteral("AB");
      profile.first_week_type = QStringLiteral("A");
    }

    TeachingPeriod period;
    period.id = school_.id("teaching-period", plan.key + QStringLiteral(":whole-year"));
    period.name = QStringLiteral("Egész tanév");
    period.short_name = QStringLiteral("TANÉV");
    period.schedule_profile_id = profile.id;
    // The period's first and last day follow from the school year alone, so profiles of one school
    // share the same dates.
    std::tie(period.start_date, period.end_date) = school_year_period_dates(school_.plan.school_year);
    period.created_at = period.updated_at = school_.stamp;
    school_.project.teaching_periods.insert_or_assign(period.id, period);

    DemoProfileGrid grid;
    // Five teaching days a week: the weekday key and the id count from 1, the sort order and the
    // name table from 0.
    for (int day = 0; day < 5; ++day) {
      TeachingDay record;
      record.id = school_.id("day", plan.key + u':' + QString::number(day + 1));
      record.schedule_profile_id = profile.id;
      record.weekday_key = day + 1;
      record.name = QString::fromUtf8(WEEKDAY_NAMES[static_cast<std::size_t>(day)]);
      record.sort_order = day;
      grid.day_ids.push_back(record.id);
      school_.project.teaching_days.insert_or_assign(record.id, record);
    }
    // The long break keeps its timetable row free without a stored slot, as in every new
    // project: the timetable layout draws the break row itself.
    for (std::size_t row = 0; row < plan.bell_slots.size(); ++row) {
      // The row counts the break as well, unlike the lesson number. With slots 1, 2, 3, 0, 4 the
      // lessons get rows 0, 1, 2 and 4, and row 3 stays empty for the break.
      const BellSlotPlan& slot = plan.bell_slots[row];
      if (slot.lesson_number == 0) continue;
      BellPeriod lesson;
      lesson.id = school_.id("period", plan.key + u':' + QString::number(slot.lesson_number));
      lesson.schedule_profile_id = profile.id;
      lesson.slot_type = QStringLiteral("lesson");
      lesson.lesson_number = slot.lesson_number;
      lesson.period_index = slot.lesson_number;
      lesson.label = QStringLiteral("%1.").arg(slot.lesson_number);
      lesson.timetable_row = static_cast<int>(row);
      lesson.start_time = QString::fromLatin1(slot.start);
      lesson.end_time = QString::fromLatin1(slot.end);
      lesson.sort_order = slot.lesson_number;
      lesson.created_at = lesson.updated_at = school_.stamp;
      school_.project.bell_periods.insert_or_assign(lesson.id, lesson);
      // Tells whether a double lesson may run on into the next slot. With slots 3, 0, 4, 5 lesson
      // 3 gets false because the break follows, lesson 4 gets true, and lesson 5, being last, gets
      // false.
      const bool joins =
          row + 1 < plan.bell_slots.size() && plan.bell_slots[row + 1].lesson_number > 0;
      grid.lessons.push_back(LessonSlot{lesson.id, slot.lesson_number, clock_minutes(slot.start),
                                        clock_minutes(slot.end), joins});
      // An afternoon lesson of 0 matches nothing, since slots numbered 0 were skipped above, and
      // the profile then keeps no afternoon start.
      if (slot.lesson_number == plan.afternoon_lesson) {
        profile.afternoon_start_period_id = lesson.id;
      }
    }
    profile_ids_[plan.key] = profile.id;
    // The index must equal the grid's position in school_.grids, so the counter and the push_back
    // below have to advance together, once per profile.
    school_.profile_index[profile.id] = order++;
    school_.grids.push_back(std::move(grid));
    school_.project.schedule_profiles.insert_or_assign(profile.id, profile);
  }
  // The plan's first profile becomes the selected one, so a plan needs at least one profile.
  school_.project.selected_schedule_profile_id = profile_ids_.at(school_.plan.profiles.front().key);
}

// Writes the branches and gathers their site links in one list, which can be sorted only when
// every branch has added its own.
void DemoStructureWriter::add_branches() {
  int order = 0;
  std::vector<EducationBranchSite> links;
  for (const BranchPlan& plan : school_.plan.branches) {
    EducationBranch branch = institution_record<EducationBranch>(school_.id("education-branch", plan.key),
                                                                 school_.project.institution->id, plan, order++, school_.stamp);
    branch.branch_type = plan.branch_type;
    branch.grade_from = plan.grade_from;
    branch.grade_to = plan.grade_to;
    // Grades 9 to 12 give "9–12. évfolyam".
    branch.grade_label = QStringLiteral("%1–%2. évfolyam").arg(plan.grade_from).arg(plan.grade_to);
    branch.schedule_profile_id = profile_ids_.at(plan.profile_key);
    branch_ids_[plan.key] = branch.id;
    school_.project.education_branches.insert_or_assign(branch.id, branch);
    // Only the first site key makes a primary link, so reordering a branch's site keys changes its
    // primary site.
    for (qsizetype i = 0; i < plan.site_keys.size(); ++i) {
      links.push_back({branch.id, site_ids_.at(plan.site_keys.at(i)), i == 0});
    }
  }
  // The order in which the project file gives the links back: by branch, the primary first.
  std::sort(links.begin(), links.end(), [](const auto& a, const auto& b) {
    // The comparison uses ids, not plan order, so the links need not follow the order in which the
    // plan lists branches or sites.
    if (a.education_branch_id != b.education_branch_id) {
      return a.education_branch_id < b.education_branch_id;
    }
    if (a.is_primary != b.is_primary) return a.is_primary;
    return a.site_id < b.site_id;
  });
  school_.project.education_branch_sites = links;
}

// Gathers the subject names from curriculum lines, their grade groups and the fillers before
// creating any record, so a subject taught in several grades or branches gets one record.
// Specialties are not gathered: one that is never taught under its own name gets no subject.
void DemoStructureWriter::add_subjects() {
  std::set<QString> names;
  for (const auto& [branch, curriculum] : school_.plan.curricula) {
    for (const auto& [grade, lines] : curriculum.by_grade) {
      for (const SubjectLine& line : lines) {
        names.insert(line.subject);
        for (const GradeGroupPlan& group : line.grade_groups) names.insert(group.subject);
      }
    }
  }
  for (const FillerPlan& filler : school_.plan.fillers) names.insert(filler.subject);
  int order = 0;
  // The set orders names by UTF-16 code unit, not by Hungarian alphabet, and that becomes the sort
  // order: "Ének-zene" comes after "Vizuális kultúra", because É has a higher code than V.
  for (const QString& name : names) {
    NamedEntity subject;
    subject.id = school_.id("subject", name);
    subject.name = name;
    subject.code = subject_code(name);
    subject.sort_order = order++;
    subject.created_at = subject.updated_at = school_.stamp;
    school_.subject_ids[name] = subject.id;
    school_.project.subjects.insert_or_assign(subject.id, make_named_entity(subject));
  }
}

void DemoStructureWriter::add_rooms_and_classes() {
  int room_order = 0;
  // Shared by the plan's rooms and the home rooms, so one counter numbers them all, home rooms
  // last. Ids come from names, so a name must be unique across both lists; a repeated one would
  // replace the earlier room.
  const auto add_room = [&](Room room) {
    room.sort_order = room_order++;
    room.created_at = room.updated_at = school_.stamp;
    school_.room_ids[room.name] = room.id;
    school_.project.room_site_assignments.insert_or_assign(room.id, room.site_id);
    school_.project.rooms.insert_or_assign(room.id, room);
    return room.id;
  };
  for (const RoomPlan& plan : school_.plan.rooms) {
    Room room;
    room.id = school_.id("room", plan.name);
    room.name = plan.name;
    room.code = plan.code;
    room.site_id = site_ids_.at(plan.site_key);
    room.room_type = plan.room_type;
    room.capacity = plan.capacity;
    // Pools keep the plan's room order, which is the order in which rooms are tried.
    school_.pools[plan.pool].push_back(add_room(room));
  }
  int class_order = 0;
  for (const ClassPlan& plan : school_.plan.classes) {
    NamedEntity school_class;
    school_class.id = school_.id("class", plan.name);
    school_class.name = plan.name;
    school_class.code = plan.name;
    school_class.grade_label = QString::number(plan.grade);
    school_class.site_id = site_ids_.at(plan.site_key);
    school_class.student_count = plan.students;
    school_class.sort_order = class_order++;
    school_class.created_at = school_class.updated_at = school_.stamp;
    school_.class_ids[plan.name] = school_class.id;
    // Points into the plan's own vector, which is why the loop takes its element by reference. The
    // plan's class list must not change while the state is in use.
    school_.class_plans[school_class.id] = &plan;
    school_.project.classes.insert_or_assign(school_class.id, make_named_entity(school_class));
    school_.project.class_branch_assignments.insert_or_assign(school_class.id,
                                                       branch_ids_.at(plan.branch_key));
    // Each class gets its home room at its own site. The room is tied to the class by
    // home_class_id and is not added to a pool here.
    Room home;
    home.id = school_.id("room", plan.home_room);
    home.name = plan.home_room;
    home.code = plan.home_room;
    home.site_id = school_class.site_id;
    home.room_type = QStringLiteral("Tanterem");
    // Two places more than students: a class of 30 gets a room for 32.
    home.capacity = plan.students + 2;
    home.home_class_id = school_class.id;
    add_room(home);
  }
}

// Counts the staff first, because the names for the whole school are drawn in a single call.
void DemoStructureWriter::add_teachers() {
  int count = 0;
  for (const TeacherPlan& plan : school_.plan.teachers) count += plan.count;
  const QStringList names = invent_teacher_names(count, school_.random);
  std::vector<RosterTeacher> roster;
  for (const TeacherPlan& plan : school_.plan.teachers) {
    const QString site = plan.home_site.isEmpty() ? school_.plan.sites.front().key : plan.home_site;
    for (int i = 0; i < plan.count; ++i) {
      // The roster grows by one per teacher, so its size is the index of the next unused name. The
      // teacher's id is derived from that name, so names have to differ from each other.
      const QString& name = names.at(static_cast<qsizetype>(roster.size()));
      // Hours are doubled to match the half-lesson unit of weekly_halves: 26 lessons a week become
      // 52.
      roster.push_back(RosterTeacher{school_.id("teacher", name), name, plan.specialties,
                                     school_.site_index.at(site_ids_.at(site)), 2 * plan.max_hours});
    }
  }
  // Listed by name, as the staff list of the school office would be.
  std::vector<const RosterTeacher*> by_name;
  // Sorting pointers leaves the roster itself in plan order. The roster must not grow from here
  // on, or the pointers would dangle.
  for (const RosterTeacher& teacher : roster) by_name.push_back(&teacher);
  std::sort(by_name.begin(), by_name.end(), [](const RosterTeacher* a, const RosterTeacher* b) {
    return code_point_less(a->name, b->name);
  });
  int order = 0;
  for (const RosterTeacher* entry : by_name) {
    Teacher teacher;
    teacher.id = entry->id;
    teacher.name = entry->name;
    teacher.specialty = entry->specialties.join(QStringLiteral(", "));
    teacher.sort_order = order++;
    teacher.created_at = teacher.updated_at = school_.stamp;
    school_.project.teachers.insert_or_assign(teacher.id, make_teacher(teacher));
  }
  // Moved only now, after the loop above has finished reading through the pointers.
  school_.roster = TeacherRoster(std::move(roster));
}

}  // namespace zorvek::demo
