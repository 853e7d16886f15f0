#include "tools/tight_school/tight_school.h"

#include "data/project_factory.h"
#include "domain/ids.h"
#include "domain/deterministic_random.h"
#include "tools/demo_builder/generator/teacher_names.h"
#include "tools/tight_school/tight_school_curriculum.h"
#include "tools/tight_school/week_planting.h"

#include <QJsonObject>

#include <algorithm>
#include <array>
#include <map>
#include <stdexcept>
#include <tuple>

namespace zorvek::tight_school {
namespace {

constexpr int DAYS = 5;
constexpr int LOWER_PERIODS = 7;
constexpr int UPPER_PERIODS = 8;
constexpr int TEACHER_MAX = 26;
// Both profiles ring the same bells, so that one slot index is one clock time for teachers
// and rooms that serve both.
constexpr std::array<std::pair<const char*, const char*>, UPPER_PERIODS> BELLS{{{"08:00", "08:45"},
                                                                               {"08:55", "09:40"},
                                                                               {"09:50", "10:35"},
                                                                               {"10:50", "11:35"},
                                                                               {"11:45", "12:30"},
                                                                               {"12:40", "13:25"},
                                                                               {"13:35", "14:20"},
                                                                               {"14:30", "15:15"}}};

struct ClassShape {
  QString name;
  int grade;
  bool upper;
  int students;
};

struct ProfileIds {
  QString profile;
  std::vector<QString> days;
  std::vector<QString> periods;
};

int cards_of(const CurriculumItem& item) {
  return item.kind == LessonKind::Split || item.kind == LessonKind::WeekPair ? 2 : 1;
}

int slots_of(const CurriculumItem& item) { return item.kind == LessonKind::Double ? 2 : 1; }

class TightSchoolBuilder {
 public:
  explicit TightSchoolBuilder(const TightSchoolSpec& spec)
      : spec_(spec), random_(spec.seed), stamp_(QStringLiteral("2026-08-24T08:00:00+00:00")) {}

  TightSchool build() {
    shape_classes();
    choose_teachers();
    size_room_pools();
    PlantingResult planted = plant_week(planting_input());
    curricula_ = std::move(planted.curricula);
    lessons_ = std::move(planted.lessons);
    trim_to_card_count();
    write_header();
    write_profiles();
    write_subjects_and_teachers();
    write_rooms_and_classes();
    write_cards_and_placements();
    write_unavailable_times();
    project_.validate();
    TightSchool school{.planted = project_, .cleared = project_, .remedial_lessons = planted.remedial_lessons};
    school.cleared.placements = {};
    return school;
  }

 private:
  QString id(const char* kind, const QString& value) const {
    return stable_id(QString::fromLatin1(kind), spec_.key + u':' + value);
  }

  int periods_of(std::size_t c) const { return classes_[c].upper ? UPPER_PERIODS : LOWER_PERIODS; }

  void shape_classes() {
    const auto add = [&](int count, int first_grade, bool upper) {
      for (int i = 0; i < count; ++i) {
        const int grade = first_grade + i % 4;
        const QChar letter(u'a' + i / 4);
        classes_.push_back({QStringLiteral("%1.%2").arg(grade).arg(letter), grade, upper, random_.between(24, 32)});
        const int periods = upper ? UPPER_PERIODS : LOWER_PERIODS;
        // 80–95 % of the week.
        const int week = DAYS * periods;
        const int lessons = random_.between((week * 80 + 99) / 100, week * 95 / 100);
        lengths_.push_back(day_lengths(lessons, periods, random_));
        curricula_.push_back(class_curriculum(grade, lessons));
      }
    };
    add(spec_.lower_classes, 5, false);
    add(spec_.upper_classes, 9, true);
  }

  // Every teacher of a specialty takes classes until a load of 20 to 26 slots of their own;
  // a class keeps the teacher it already has for a specialty when that teacher has room.
  void choose_teachers() {
    const std::vector<SubjectInfo>& list = subjects();
    std::map<std::pair<std::size_t, int>, int> class_teacher;  // (class, specialty) → teacher
    for (std::size_t c = 0; c < curricula_.size(); ++c) {
      for (CurriculumItem& item : curricula_[c]) {
        const int pool = list[static_cast<std::size_t>(item.subjects[0])].pool;
        if (pool < 0) continue;  // the homeroom lesson: below
        const int needed = item.count * slots_of(item);
        const int teachers = item.kind == LessonKind::Split || item.kind == LessonKind::WeekPair ? 2 : 1;
        for (int k = 0; k < teachers; ++k) {
          const int specialty = list[static_cast<std::size_t>(item.subjects[static_cast<std::size_t>(k)])].pool;
          const int other = k == 1 ? item.teachers[0] : -1;
          int chosen = -1;
          if (const auto kept = class_teacher.find({c, specialty}); kept != class_teacher.end()) {
            const int t = kept->second;
            if (t != other && loads_[static_cast<std::size_t>(t)] + needed <= caps_[static_cast<std::size_t>(t)]) chosen = t;
          }
          for (std::size_t t = 0; chosen < 0 && t < specialties_.size(); ++t) {
            if (specialties_[t] == specialty && static_cast<int>(t) != other &&
                loads_[t] + needed <= caps_[t]) {
              chosen = static_cast<int>(t);
            }
          }
          if (chosen < 0) {
            chosen = static_cast<int>(specialties_.size());
            specialties_.push_back(specialty);
            loads_.push_back(0);
            caps_.push_back(random_.between(20, TEACHER_MAX - 1));
          }
          item.teachers[static_cast<std::size_t>(k)] = chosen;
          loads_[static_cast<std::size_t>(chosen)] += needed;
          if (k == 0) class_teacher.emplace(std::make_pair(c, specialty), chosen);
        }
      }
      // The form teacher is the class's teacher with the most of its lessons who has room.
      std::map<int, int> taught;
      for (const CurriculumItem& item : curricula_[c]) {
        for (const int t : item.teachers) {
          if (t >= 0) taught[t] += item.count * slots_of(item);
        }
      }
      int form = -1;
      for (const auto& [t, count] : taught) {
        if (loads_[static_cast<std::size_t>(t)] < TEACHER_MAX && (form < 0 || count > taught[form])) form = t;
      }
      if (form < 0) throw std::logic_error("a generated class finds no form teacher");
      homeroom_teachers_.push_back(form);
      for (CurriculumItem& item : curricula_[c]) {
        if (list[static_cast<std::size_t>(item.subjects[0])].pool >= 0) continue;
        item.teachers[0] = form;
        loads_[static_cast<std::size_t>(form)] += item.count;
      }
    }
  }

  // Few special rooms: as many as the lessons that need them fill to about 85 %.
  void size_room_pools() {
    std::array<int, POOL_COUNT> demand{};
    for (const std::vector<CurriculumItem>& items : curricula_) {
      for (const CurriculumItem& item : items) {
        for (const int pool : item.pools) {
          if (pool >= 0) demand[static_cast<std::size_t>(pool)] += item.count * slots_of(item);
        }
      }
    }
    const int capacity = DAYS * UPPER_PERIODS * 85 / 100;
    for (std::size_t pool = 0; pool < demand.size(); ++pool) {
      pool_sizes_[pool] = std::max(pool == PoolComputer ? 2 : 1, (demand[pool] + capacity - 1) / capacity);
    }
  }

  PlantingInput planting_input() const {
    PlantingInput input{.days = DAYS, .periods = UPPER_PERIODS, .day_lengths = lengths_, .curricula = curricula_};
    int room = 0;
    for (std::size_t c = 0; c < classes_.size(); ++c) input.home_rooms.push_back(room++);
    for (const int size : pool_sizes_) {
      std::vector<int> rooms;
      for (int k = 0; k < size; ++k) rooms.push_back(room++);
      input.pools.push_back(std::move(rooms));
    }
    input.room_count = room;
    input.teacher_limits.assign(specialties_.size(), TEACHER_MAX);
    input.remedial_subject = remedial_subject();
    input.seed = spec_.seed ^ 0x9E3779B97F4A7C15ULL;
    return input;
  }

  int card_total() const {
    int total = 0;
    for (const PlantedLesson& lesson : lessons_) {
      total += cards_of(curricula_[static_cast<std::size_t>(lesson.class_index)][static_cast<std::size_t>(lesson.item)]);
    }
    return total;
  }

  // Single lessons at the end of a class's day go until the card count is exact; the class
  // days only get shorter, never gapped, and stay at least four lessons long.
  void trim_to_card_count() {
    int surplus = card_total() - spec_.card_count;
    if (surplus < 0) {
      throw std::logic_error("the generated school has " + std::to_string(card_total()) + " cards, fewer than " +
                             std::to_string(spec_.card_count));
    }
    while (surplus > 0) {
      std::vector<std::size_t> last;
      for (std::size_t k = 0; k < lessons_.size(); ++k) {
        const PlantedLesson& lesson = lessons_[k];
        const auto c = static_cast<std::size_t>(lesson.class_index);
        const CurriculumItem& item = curricula_[c][static_cast<std::size_t>(lesson.item)];
        int& length = lengths_[c][static_cast<std::size_t>(lesson.day)];
        if (item.kind == LessonKind::Single && lesson.period == length - 1 && length > 4) last.push_back(k);
      }
      if (last.empty()) throw std::logic_error("the generated school cannot lose a card");
      const std::size_t k = last[static_cast<std::size_t>(random_.below(static_cast<int>(last.size())))];
      const PlantedLesson lesson = lessons_[k];
      --lengths_[static_cast<std::size_t>(lesson.class_index)][static_cast<std::size_t>(lesson.day)];
      --curricula_[static_cast<std::size_t>(lesson.class_index)][static_cast<std::size_t>(lesson.item)].count;
      lessons_.erase(lessons_.begin() + static_cast<std::ptrdiff_t>(k));
      --surplus;
    }
  }

  void write_header() {
    ProjectMetadata& metadata = project_.metadata;
    metadata.id = stable_id(QStringLiteral("project"), spec_.key);
    metadata.institution_name = QStringLiteral("Szűkös Órarendű Próbaiskola");
    metadata.display_name = QStringLiteral("Tervezési próba: %1 órakártya").arg(spec_.card_count);
    metadata.school_year = QStringLiteral("2026/2027");
    metadata.created_at = metadata.updated_at = stamp_;
    metadata.ab_week_enabled = true;
    Institution institution{.id = id("institution", QStringLiteral("institution")),
                            .name = metadata.institution_name,
                            .short_name = QStringLiteral("Próbaiskola"),
                            .created_at = stamp_,
                            .updated_at = stamp_};
    project_.institution = institution;
    project_.import_mapping_state.project_secret = QByteArray(32, '\x5a');
    project_.import_mapping_state.created_at = project_.import_mapping_state.updated_at = stamp_;
    site_id_ = id("site", QStringLiteral("main"));
    project_.sites.insert_or_assign(site_id_, Site{.id = site_id_,
                                                   .institution_id = institution.id,
                                                   .name = QStringLiteral("Székhely"),
                                                   .short_name = QStringLiteral("SZH"),
                                                   .address = QStringLiteral("Iskola utca 1."),
                                                   .created_at = stamp_,
                                                   .updated_at = stamp_});
  }

  void write_profiles() {
    const std::array<std::tuple<const char*, const char16_t*, const char16_t*, int, int, int>, 2> plans{
        {{"lower", u"Felső tagozat", u"FT", LOWER_PERIODS, 5, 8}, {"upper", u"Gimnázium", u"GIM", UPPER_PERIODS, 9, 12}}};
    int order = 0;
    for (const auto& [key, name, short_name, periods, grade_from, grade_to] : plans) {
      const QString profile_key = QString::fromLatin1(key);
      ScheduleProfile profile{.id = id("schedule-profile", profile_key),
                              .institution_id = project_.institution->id,
                              .name = QString::fromUtf16(name),
                              .short_name = QString::fromUtf16(short_name),
                              .week_cycle_mode = QStringLiteral("AB"),
                              .first_week_type = QStringLiteral("A"),
                              .sort_order = order,
                              .created_at = stamp_,
                              .updated_at = stamp_};
      ProfileIds ids{.profile = profile.id, .days = {}, .periods = {}};
      TeachingPeriod period{.id = id("teaching-period", profile_key),
                            .name = QStringLiteral("Egész tanév"),
                            .schedule_profile_id = profile.id,
                            .short_name = QStringLiteral("TANÉV"),
                            .created_at = stamp_,
                            .updated_at = stamp_};
      std::tie(period.start_date, period.end_date) = school_year_period_dates(project_.metadata.school_year);
      project_.teaching_periods.insert_or_assign(period.id, period);
      for (int day = 0; day < DAYS; ++day) {
        TeachingDay record{.id = id("day", profile_key + u':' + QString::number(day + 1)),
                           .schedule_profile_id = profile.id,
                           .weekday_key = day + 1,
                           .name = QString::fromUtf8(WEEKDAY_NAMES[static_cast<std::size_t>(day)]),
                           .sort_order = day};
        ids.days.push_back(record.id);
        project_.teaching_days.insert_or_assign(record.id, record);
      }
      for (int lesson = 1; lesson <= periods; ++lesson) {
        const auto& [start, end] = BELLS[static_cast<std::size_t>(lesson - 1)];
        BellPeriod record{.id = id("period", profile_key + u':' + QString::number(lesson)),
                          .schedule_profile_id = profile.id,
                          .slot_type = QStringLiteral("lesson"),
                          .lesson_number = lesson,
                          .period_index = lesson,
                          .timetable_row = lesson - 1,
                          .label = QStringLiteral("%1.").arg(lesson),
                          .start_time = QString::fromLatin1(start),
                          .end_time = QString::fromLatin1(end),
                          .sort_order = lesson,
                          .created_at = stamp_,
                          .updated_at = stamp_};
        ids.periods.push_back(record.id);
        project_.bell_periods.insert_or_assign(record.id, record);
      }
      project_.schedule_profiles.insert_or_assign(profile.id, profile);
      EducationBranch branch{.id = id("education-branch", profile_key),
                             .institution_id = project_.institution->id,
                             .name = QString::fromUtf16(name),
                             .short_name = QString::fromUtf16(short_name),
                             .grade_from = grade_from,
                             .grade_to = grade_to,
                             .grade_label = QStringLiteral("%1–%2. évfolyam").arg(grade_from).arg(grade_to),
                             .schedule_profile_id = profile.id,
                             .sort_order = order,
                             .created_at = stamp_,
                             .updated_at = stamp_};
      project_.education_branches.insert_or_assign(branch.id, branch);
      project_.education_branch_sites.push_back({branch.id, site_id_, true});
      branch_ids_.push_back(branch.id);
      profiles_.push_back(std::move(ids));
      ++order;
    }
    std::sort(project_.education_branch_sites.begin(), project_.education_branch_sites.end(),
              [](const EducationBranchSite& a, const EducationBranchSite& b) {
                return a.education_branch_id < b.education_branch_id;
              });
    project_.selected_schedule_profile_id = profiles_.front().profile;
  }

  void write_subjects_and_teachers() {
    int order = 0;
    for (const SubjectInfo& info : subjects()) {
      NamedEntity subject{.id = id("subject", QString::fromUtf16(info.code)),
                          .name = QString::fromUtf16(info.name),
                          .code = QString::fromUtf16(info.code),
                          .created_at = stamp_,
                          .updated_at = stamp_,
                          .sort_order = order++};
      subject_ids_.push_back(subject.id);
      project_.subjects.insert_or_assign(subject.id, make_named_entity(subject));
    }
    const QStringList names = demo::invent_teacher_names(static_cast<int>(specialties_.size()), random_);
    const QStringList specialties = specialty_names();
    for (std::size_t t = 0; t < specialties_.size(); ++t) {
      Teacher teacher{.id = id("teacher", QString::number(t)),
                      .name = names.at(static_cast<qsizetype>(t)),
                      .specialty = specialties.at(specialties_[t]),
                      .created_at = stamp_,
                      .updated_at = stamp_,
                      .sort_order = static_cast<int>(t)};
      teacher_ids_.push_back(teacher.id);
      project_.teachers.insert_or_assign(teacher.id, make_teacher(teacher));
    }
  }

  void write_rooms_and_classes() {
    int order = 0;
    const auto add_room = [&](const QString& name, const QString& type, int capacity,
                              const std::optional<QString>& home_class) {
      Room room{.id = id("room", name),
                .name = name,
                .code = name,
                .site_id = site_id_,
                .room_type = type,
                .capacity = capacity,
                .created_at = stamp_,
                .updated_at = stamp_,
                .sort_order = order++,
                .home_class_id = home_class};
      project_.room_site_assignments.insert_or_assign(room.id, room.site_id);
      project_.rooms.insert_or_assign(room.id, room);
      room_ids_.push_back(room.id);
    };
    for (std::size_t c = 0; c < classes_.size(); ++c) {
      const ClassShape& shape = classes_[c];
      NamedEntity school_class{.id = id("class", shape.name),
                               .name = shape.name,
                               .code = shape.name,
                               .created_at = stamp_,
                               .updated_at = stamp_,
                               .sort_order = static_cast<int>(c),
                               .grade_label = QString::number(shape.grade),
                               .site_id = site_id_,
                               .homeroom_teacher_id = teacher_ids_[static_cast<std::size_t>(homeroom_teachers_[c])],
                               .student_count = shape.students};
      class_ids_.push_back(school_class.id);
      project_.classes.insert_or_assign(school_class.id, make_named_entity(school_class));
      project_.class_branch_assignments.insert_or_assign(school_class.id, branch_ids_[shape.upper ? 1 : 0]);
    }
    for (std::size_t c = 0; c < classes_.size(); ++c) {
      add_room(QString::number((classes_[c].upper ? 200 : 100) + static_cast<int>(c) + 1), QStringLiteral("Tanterem"),
               classes_[c].students + 2, class_ids_[c]);
    }
    const std::array<std::pair<const char16_t*, const char16_t*>, POOL_COUNT> pools{
        {{u"Tornaterem", u"Tornaterem"}, {u"Kémia labor", u"Labor"}, {u"Informatika", u"Számítógépterem"},
         {u"Nyelvi", u"Nyelvi terem"}}};
    for (std::size_t pool = 0; pool < pools.size(); ++pool) {
      for (int k = 0; k < pool_sizes_[pool]; ++k) {
        add_room(QStringLiteral("%1 %2").arg(QString::fromUtf16(pools[pool].first)).arg(k + 1),
                 QString::fromUtf16(pools[pool].second), pool == PoolGym ? 64 : 32, std::nullopt);
      }
    }
  }

  QString group_of(std::size_t c, int item, int half) {
    const CurriculumItem& entry = curricula_[c][static_cast<std::size_t>(item)];
    const QString subject = QString::fromUtf16(subjects()[static_cast<std::size_t>(entry.subjects[0])].name);
    const QString name = QStringLiteral("%1 %2 %3. csoport").arg(classes_[c].name, subject.toLower()).arg(half + 1);
    const QString group_id = id("group", name);
    if (!project_.groups.contains(group_id)) {
      project_.groups.insert_or_assign(group_id, Group{.id = group_id,
                                                       .class_id = class_ids_[c],
                                                       .name = name,
                                                       .code = QStringLiteral("%1 %2%3").arg(classes_[c].name, QString::fromUtf16(subjects()[static_cast<std::size_t>(entry.subjects[0])].code)).arg(half + 1),
                                                       .created_at = stamp_,
                                                       .updated_at = stamp_,
                                                       .sort_order = static_cast<int>(project_.groups.size()),
                                                       .group_type = QStringLiteral("Bontott csoport"),
                                                       .subject_id = subject_ids_[static_cast<std::size_t>(entry.subjects[0])],
                                                       .teacher_id = teacher_ids_[static_cast<std::size_t>(entry.teachers[static_cast<std::size_t>(half)])],
                                                       .student_count = classes_[c].students / 2});
    }
    return group_id;
  }

  LessonCard card(const QString& key, std::size_t c, int subject, int teacher, int room, int duration,
                  const QString& week_mode, const std::optional<QString>& group) const {
    LessonCard fields{.id = id("lesson-card", key),
                      .subject_id = subject_ids_[static_cast<std::size_t>(subject)],
                      .group_id = group,
                      .colour_key = QString::fromUtf16(subjects()[static_cast<std::size_t>(subject)].name),
                      .duration_units = duration,
                      .week_mode = week_mode,
                      .created_at = stamp_,
                      .updated_at = stamp_};
    fields.teacher_ids = {teacher_ids_[static_cast<std::size_t>(teacher)]};
    fields.class_ids = {class_ids_[c]};
    if (room >= 0) fields.room_ids = {room_ids_[static_cast<std::size_t>(room)]};
    fields.room_id = room >= 0 ? std::optional<QString>(room_ids_[static_cast<std::size_t>(room)]) : std::nullopt;
    return make_lesson_card(fields);
  }

  void place(const LessonCard& lesson_card, std::size_t c, int day, int period) {
    const ProfileIds& profile = profiles_[classes_[c].upper ? 1 : 0];
    const QString& day_id = profile.days[static_cast<std::size_t>(day)];
    const QString& period_id = profile.periods[static_cast<std::size_t>(period)];
    project_.lesson_cards.insert_or_assign(lesson_card.id, lesson_card);
    project_.placements.insert_or_assign(lesson_card.id, Placement{.id = id("placement", lesson_card.id),
                                                                    .lesson_card_id = lesson_card.id,
                                                                    .teaching_day_id = day_id,
                                                                    .bell_period_id = period_id,
                                                                    .stack_order = stack_[{day_id, period_id}]++,
                                                                    .created_at = stamp_,
                                                                    .updated_at = stamp_});
  }

  void write_cards_and_placements() {
    // The lessons of a split in time order; the parallel rule pairs the two groups' cards in
    // ascending id order, so the j-th id of each group gets the j-th lesson.
    std::map<std::pair<std::size_t, int>, std::vector<const PlantedLesson*>> splits;
    std::map<std::pair<std::size_t, int>, int> occurrence;
    for (const PlantedLesson& lesson : lessons_) {
      const auto c = static_cast<std::size_t>(lesson.class_index);
      const CurriculumItem& item = curricula_[c][static_cast<std::size_t>(lesson.item)];
      const QString key = QStringLiteral("%1:%2:%3").arg(classes_[c].name).arg(lesson.item).arg(occurrence[{c, lesson.item}]++);
      const int duration = slots_of(item);
      switch (item.kind) {
        case LessonKind::Single:
        case LessonKind::Double:
          place(card(key, c, item.subjects[0], item.teachers[0], lesson.rooms[0], duration, QStringLiteral("every"),
                     std::nullopt),
                c, lesson.day, lesson.period);
          break;
        case LessonKind::WeekPair:
          place(card(key + QStringLiteral(":A"), c, item.subjects[0], item.teachers[0], lesson.rooms[0], 1,
                     QStringLiteral("A"), std::nullopt),
                c, lesson.day, lesson.period);
          place(card(key + QStringLiteral(":B"), c, item.subjects[1], item.teachers[1], lesson.rooms[1], 1,
                     QStringLiteral("B"), std::nullopt),
                c, lesson.day, lesson.period);
          break;
        case LessonKind::Split:
          splits[{c, lesson.item}].push_back(&lesson);
          break;
      }
    }
    for (const auto& [key, lessons] : splits) {
      const auto& [c, item_index] = key;
      const CurriculumItem& item = curricula_[c][static_cast<std::size_t>(item_index)];
      QStringList groups;
      for (int half = 0; half < 2; ++half) {
        const QString group = group_of(c, item_index, half);
        groups.push_back(group);
        std::vector<LessonCard> cards;
        for (std::size_t k = 0; k < lessons.size(); ++k) {
          cards.push_back(card(QStringLiteral("%1:%2:%3:%4").arg(classes_[c].name).arg(item_index).arg(k).arg(half), c,
                               item.subjects[0], item.teachers[static_cast<std::size_t>(half)],
                               lessons[k]->rooms[static_cast<std::size_t>(half)], 1, QStringLiteral("every"), group));
        }
        std::sort(cards.begin(), cards.end(), [](const LessonCard& a, const LessonCard& b) { return a.id < b.id; });
        for (std::size_t k = 0; k < lessons.size(); ++k) place(cards[k], c, lessons[k]->day, lessons[k]->period);
      }
      const QString subject = QString::fromUtf16(subjects()[static_cast<std::size_t>(item.subjects[0])].name);
      const QString name = QStringLiteral("Párhuzamos csoportok: %1 %2").arg(classes_[c].name, subject.toLower());
      add_rule(name, QStringLiteral("parallel_groups_same_time"), QJsonObject(), {.groups = groups});
    }
  }

  void add_rule(const QString& name, const QString& type, const QJsonObject& config, const RuleTargets& targets) {
    TimetableRule rule{.id = id("rule", name),
                       .name = name,
                       .rule_type = type,
                       .requirement_level = QStringLiteral("mandatory"),
                       .config = config,
                       .targets = targets.normalized(),
                       .created_at = stamp_,
                       .updated_at = stamp_};
    if (project_.timetable_rules.contains(rule.id)) throw std::logic_error("two generated rules share a name");
    project_.timetable_rules.insert_or_assign(rule.id, rule);
  }

  // 10–25 % of each teacher's week, drawn from the free hours of the planted timetable in
  // runs of a day's free lessons (the first or last hours of a day, a free afternoon).
  void write_unavailable_times() {
    std::vector<std::vector<bool>> busy(specialties_.size(), std::vector<bool>(DAYS * UPPER_PERIODS, false));
    for (const PlantedLesson& lesson : lessons_) {
      const CurriculumItem& item =
          curricula_[static_cast<std::size_t>(lesson.class_index)][static_cast<std::size_t>(lesson.item)];
      for (const int t : item.teachers) {
        if (t < 0) continue;
        for (int k = 0; k < slots_of(item); ++k) {
          busy[static_cast<std::size_t>(t)][static_cast<std::size_t>(lesson.day * UPPER_PERIODS + lesson.period + k)] = true;
        }
      }
    }
    QStringList profile_ids;
    for (const ProfileIds& profile : profiles_) profile_ids.push_back(profile.profile);
    for (std::size_t t = 0; t < specialties_.size(); ++t) {
      struct Run {
        int day;
        int first;
        int last;
      };
      std::vector<Run> runs;
      for (int day = 0; day < DAYS; ++day) {
        for (int period = 0; period < UPPER_PERIODS;) {
          if (busy[t][static_cast<std::size_t>(day * UPPER_PERIODS + period)]) {
            ++period;
            continue;
          }
          int last = period;
          while (last + 1 < UPPER_PERIODS && !busy[t][static_cast<std::size_t>(day * UPPER_PERIODS + last + 1)]) ++last;
          runs.push_back({day, period, last});
          period = last + 1;
        }
      }
      random_.shuffle(runs);
      int wanted = DAYS * UPPER_PERIODS * random_.between(10, 25) / 100;
      for (const Run& run : runs) {
        if (wanted <= 0) break;
        const int last = std::min(run.last, run.first + wanted - 1);
        wanted -= last - run.first + 1;
        const QJsonObject config{{QStringLiteral("weekday"), run.day + 1},
                                 {QStringLiteral("start_time"), QString::fromLatin1(BELLS[static_cast<std::size_t>(run.first)].first)},
                                 {QStringLiteral("end_time"), QString::fromLatin1(BELLS[static_cast<std::size_t>(last)].second)}};
        add_rule(QStringLiteral("%1 nem ér rá: %2. nap %3–%4. óra")
                     .arg(project_.teachers.at(teacher_ids_[t]).name)
                     .arg(run.day + 1)
                     .arg(run.first + 1)
                     .arg(last + 1),
                 QStringLiteral("teacher_unavailable_time"), config,
                 {.teachers = {teacher_ids_[t]}, .schedule_profiles = profile_ids});
      }
    }
  }

  const TightSchoolSpec& spec_;
  DeterministicRandom random_;
  QString stamp_;
  std::vector<ClassShape> classes_;
  std::vector<std::vector<int>> lengths_;
  std::vector<std::vector<CurriculumItem>> curricula_;
  std::vector<int> specialties_;  // per teacher
  std::vector<int> loads_;
  std::vector<int> caps_;
  std::vector<int> homeroom_teachers_;
  std::array<int, POOL_COUNT> pool_sizes_{};
  std::vector<PlantedLesson> lessons_;
  ProjectAggregate project_;
  QString site_id_;
  std::vector<QString> branch_ids_, subject_ids_, teacher_ids_, class_ids_, room_ids_;
  std::vector<ProfileIds> profiles_;
  std::map<std::pair<QString, QString>, int> stack_;
};

}  // namespace

TightSchoolSpec tight_school_760() {
  return {.key = QStringLiteral("tight760"), .seed = 0x7160, .lower_classes = 10, .upper_classes = 10, .card_count = 760};
}

TightSchoolSpec tight_school_1400() {
  return {.key = QStringLiteral("tight1400"), .seed = 0x71400, .lower_classes = 18, .upper_classes = 18, .card_count = 1400};
}

TightSchool build_tight_school(const TightSchoolSpec& spec) { return TightSchoolBuilder(spec).build(); }

}  // namespace zorvek::tight_school
