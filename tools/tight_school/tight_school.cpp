/*
 * Plants a complete week first and writes the school around it. Classes, curricula and teachers
 * are drawn from one seeded random source, plant_week places the lessons, and single lessons are
 * trimmed from the days' edges until the card count is exact. Only then are the records,
 * placements and rules written, and the rules about absences, gaps and closed rooms are read off
 * what the planted week leaves free. The steps share vectors in which classes, teachers,
 * activities and rooms are plain indices, so they must run in the order build() gives. When a week
 * cannot be trimmed to the count, build_tight_school starts a new builder with a corrected aim.
 */
#include "tools/tight_school/tight_school.h"

#include "domain/deterministic_random.h"
#include "domain/ids.h"
#include "domain/weekday_names.h"
#include "tools/tight_school/int_index.h"
#include "tools/tight_school/school_records.h"
#include "tools/tight_school/school_staff.h"
#include "tools/tight_school/tight_school_curriculum.h"
#include "tools/tight_school/week_planting.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <array>
#include <bit>
#include <iterator>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <stdexcept>
#include <tuple>

namespace zorvek::tight_school {
namespace {

// The day lists written out as 0 to 4 in random_days and write_teacher_absences go with this
// value, as do the weekday bit masks, so it cannot be changed alone.
constexpr int DAYS = 5;
constexpr int PERIODS = 10;  // the zero lesson and lessons 1 to 9
// The two daily maxima bound the planned day lengths, set the last open lesson under closed hours
// and are written into the class rules. Lessons count from 1, so a day of seven lessons ends with
// lesson 7 and the number serves both as a length and as a last lesson.
constexpr int LOWER_DAILY_MAX = 7;
constexpr int UPPER_DAILY_MAX = 8;
// The floor for both the fitting of the curricula and the trimming after the planting; it comes to
// six lessons a day on average.
constexpr int MIN_WEEKLY_LESSONS = 30;
constexpr int TEACHER_DAILY_MAX = 7;
// The planting is given the daily maximum but not this minimum or the consecutive maximum below.
// Their rules therefore name just the teachers whose planted week happens to keep them.
constexpr int TEACHER_DAILY_MIN = 2;
constexpr int TEACHER_CONSECUTIVE_MAX = 6;
constexpr int MORNING_LAST = 4;  // lessons 1–4 are the morning, 5–9 the afternoon
constexpr int EDGE_HOURS_MAX = 2;  // lessons of one absence at a day's edge
// The index is the slot number used throughout, with 0 for the zero lesson. The bell periods and
// the times in the rules both come from this table, so a rule's edges fall exactly on lesson
// edges.
constexpr std::array<std::pair<const char*, const char*>, PERIODS> BELLS{{{"07:10", "07:55"},
                                                                          {"08:00", "08:45"},
                                                                          {"08:55", "09:40"},
                                                                          {"09:50", "10:35"},
                                                                          {"10:50", "11:35"},
                                                                          {"11:45", "12:30"},
                                                                          {"12:40", "13:25"},
                                                                          {"13:35", "14:20"},
                                                                          {"14:30", "15:15"},
                                                                          {"15:25", "16:10"}}};

// What is drawn for a class before the planting. The weekly lessons are changed while the
// curricula are fitted, but not by the trimming; after the planting class_lessons gives the true
// number.
struct ClassShape {
  QString name;
  int grade;
  bool upper;
  int students;
  int weekly_lessons;
  std::vector<int> open;  // [day] the last lesson the class may have
};

// Bit d of the days stands for weekday d, so Monday, Wednesday and Friday are 1 + 4 + 16 = 21. The
// cap is compared with loads_ at the same index.
struct TeacherShape {
  int specialty;
  int cap;        // lessons a week at most
  unsigned days;  // the weekdays they may teach
  bool part_time;
};

// The cards that one lesson of the activity becomes: a split into three groups makes three, a
// grade card makes one. The fitting, the trimming and the retry all count with this, so it must
// agree with what write_cards_and_placements writes.
int cards_of(const Activity& activity) {
  return activity.kind == ActivityKind::GradeCard ? 1 : static_cast<int>(activity.parts.size());
}

// The strings matter beyond the record: write_teacher_gap_limit compares the cards' week mode with
// "A" and "B" and takes anything else as every week.
QString week_mode_of(Week week) {
  switch (week) {
    case Week::A:
      return QStringLiteral("A");
    case Week::B:
      return QStringLiteral("B");
    case Week::Every:
      break;
  }
  return QStringLiteral("every");
}

QString subject_name(int subject) { return QString::fromUtf16(subjects()[static_cast<std::size_t>(subject)].name); }
QString subject_code(int subject) { return QString::fromUtf16(subjects()[static_cast<std::size_t>(subject)].code); }

// What a block or split is called: its subject, or for a block of several subjects what the
// school calls it.
QString title_of(const Activity& activity) {
  // The first part's subject decides the title of a mixed block, so the order of the parts
  // matters. The title goes into the parallel rule's name: two splits of one class, or two blocks
  // of one grade, with the same title would make add_rule throw.
  const int first = activity.parts.front().subject;
  const bool one_subject = std::all_of(activity.parts.begin(), activity.parts.end(),
                                       [&](const CardPart& part) { return part.subject == first; });
  if (one_subject) return subject_name(first).toLower();
  if (subject_code(first) == u"NÉM") return QStringLiteral("második idegen nyelv");
  if (subject_code(first) == u"ETI") return QStringLiteral("etika és hittan");
  return QStringLiteral("fakultáció");
}

// The comparisons repeat the literals of title_of; a title changed there without its twin here
// would fall through to the first subject's code.
QString code_of(const Activity& activity) {
  const QString title = title_of(activity);
  if (title == u"második idegen nyelv") return QStringLiteral("NY2-");
  if (title == u"etika és hittan") return QStringLiteral("ETH-");
  if (title == u"fakultáció") return QStringLiteral("FAK-");
  return subject_code(activity.parts.front().subject);
}

// The time of a rule from the first lesson's start to the last one's end on the day.
QJsonObject time_config(int day, int first, int last) {
  // For day 0 and lessons 8 to 9 this gives weekday 1 from 14:30 to 16:10: the start of the first
  // lesson and the end of the last, with the breaks between them included.
  return {{QStringLiteral("weekday"), day + 1},
          {QStringLiteral("start_time"), QString::fromLatin1(BELLS[static_cast<std::size_t>(first)].first)},
          {QStringLiteral("end_time"), QString::fromLatin1(BELLS[static_cast<std::size_t>(last)].second)}};
}

QString weekday_name(int day) { return QString::fromUtf8(WEEKDAY_NAMES[static_cast<std::size_t>(day)]).toLower(); }

int daily_max_of(const ClassShape& shape) { return shape.upper ? UPPER_DAILY_MAX : LOWER_DAILY_MAX; }

// What the planted timetable gives each teacher: [teacher][week A, B][day][slot] busy.
using WeekGrid = std::vector<std::array<std::vector<std::vector<bool>>, 2>>;
// Built from the lessons left after the trimming, so a slot whose lesson was trimmed counts as
// free. Co-teachers are marked like the main teacher, since both are in the part's list.
WeekGrid planted_teacher_grid(std::size_t teacher_count, const std::vector<PlantedLesson>& lessons,
                              const std::vector<Activity>& activities) {
  WeekGrid grid(teacher_count);
  for (auto& weeks : grid) {
    for (auto& days : weeks) days.assign(DAYS, std::vector<bool>(PERIODS, false));
  }
  for (const PlantedLesson& lesson : lessons) {
    const Activity& activity = at(activities, lesson.activity);
    for (const CardPart& part : activity.parts) {
      for (const int t : part.teachers) {
        for (int week = 0; week < 2; ++week) {
          // An every-week part marks both weeks. The comparison needs Week::A to be 1 and Week::B
          // to be 2, so that A falls on index 0 and B on index 1.
          if (part.week != Week::Every && static_cast<int>(part.week) != week + 1) continue;
          // A lesson of span 2 at period 3 keeps the teacher busy in slots 3 and 4.
          for (int k = 0; k < activity.span; ++k) {
            at(at(grid, t)[static_cast<std::size_t>(week)], lesson.day)[static_cast<std::size_t>(lesson.period + k)] = true;
          }
        }
      }
    }
  }
  return grid;
}

// Good for one attempt: build() moves the planting's results in, fills the project and uses up
// random draws, so a retry needs a new builder. After a failed build only next_aim is of use.
class TightSchoolBuilder {
 public:
  // The spec and its options are held by reference and must outlive the builder. The records
  // writer is bound to project_, which is declared before it and so exists by then.
  TightSchoolBuilder(const TightSchoolSpec& spec, int aim_percent)
      : spec_(spec),
        aim_percent_(aim_percent),
        options_(spec.options),
        curriculum_options_{.grade_blocks = spec.options.grade_blocks,
                            .one_card_block_percent = spec.options.one_card_block_percent,
                            .class_splits = spec.options.class_splits,
                            .three_group_split_percent = spec.options.three_group_split_percent,
                            .co_teaching_percent = spec.options.co_teaching_percent,
                            .double_lessons = spec.options.double_lessons},
        random_(spec.seed),
        stamp_(QStringLiteral("2026-08-24T08:00:00+00:00")),
        records_(project_, spec.key, stamp_) {}

  // The school, or none when the planted week has too few cards or more than the trimming can
  // take without a class week below 30 lessons; next_aim tells what to aim at then.
  std::optional<TightSchool> build() {
    // Each step reads what the earlier ones left, and the steps that draw share random_. Moving a
    // step or adding a draw therefore gives another school for the same seed, even where the
    // result is still valid.
    shape_classes();
    make_curricula();
    choose_teachers();
    size_room_pools();
    PlantingResult planted = plant_week(planting_input());
    activities_ = std::move(planted.activities);
    lessons_ = std::move(planted.lessons);
    // Counted before the trimming, because next_aim compares what the planting gave with what was
    // asked, and the trimming may have removed some lessons before it gives up.
    planted_cards_ = card_total();
    // Leaves before any record is written, so a failed attempt costs the planting but no writing.
    if (!trim_to_card_count()) return std::nullopt;
    write_header();
    write_profile();
    write_subjects_and_teachers();
    write_rooms_and_classes();
    write_cards_and_placements();
    leave_rooms_out();
    write_rules();
    // Runs after the last rule is written, since records refer to each other by id and are
    // complete only here.
    project_.validate();
    // Both copies hold the same records, ids and rules; the second then loses its placements and
    // nothing else.
    TightSchool school{.planted = project_, .cleared = project_, .remedial_lessons = planted.remedial_lessons};
    school.cleared.placements = {};
    return school;
  }

  // The aim of the next try: the planted week lost or gained cards against the curricula
  // (a block that found no slot leaves its classes' slots to single lessons).
  int next_aim() const {
    // The aim is scaled by asked over planted cards. With aim 102 and 760 asked, 700 planted give
    // 77520 / 700 = 110, plus 1 is 111, while 800 planted give 96 + 1 = 97. The lower bound of 1
    // on the divisor covers an empty planting.
    const int aim = aim_percent_ * spec_.card_count / std::max(1, planted_cards_) + 1;
    // The rounding can give the old aim back: 765 planted cards give 101 + 1 = 102 again. The same
    // seed and aim would only repeat the same school, so the aim then moves by one.
    if (aim != aim_percent_) return std::max(1, aim);
    return planted_cards_ > spec_.card_count ? aim_percent_ - 1 : aim_percent_ + 1;
  }

 private:
  QString id(const char* kind, const QString& value) const { return records_.id(kind, value); }

  // Classes fill their grades in turn (at least two a grade, so that small schools have blocks).
  void shape_classes() {
    const auto add = [&](int count, int first_grade, bool upper) {
      // The count is divided by four grades and rounded up, so a branch never runs past its fourth
      // grade. For 21 classes that is six a grade and three in the last; for 5 classes it is two,
      // two and one.
      const int per_grade = std::max(2, (count + 3) / 4);
      for (int i = 0; i < count; ++i) {
        const int grade = first_grade + i / per_grade;
        const QChar letter(u'a' + i % per_grade);
        ClassShape shape{.name = QStringLiteral("%1.%2").arg(grade).arg(letter),
                         .grade = grade,
                         .upper = upper,
                         .students = random_.between(24, 34),
                         .weekly_lessons = upper ? random_.between(32, 35) : random_.between(30, 32),
                         .open = {}};
        // Closed from the afternoon on, one day a week an hour later.
        const int last = options_.closed_hours ? (upper ? UPPER_DAILY_MAX : LOWER_DAILY_MAX) : PERIODS - 1;
        shape.open.assign(DAYS, last);
        // A lower class is then open to lesson 8 on one day and an upper class to lesson 9, which
        // is the last slot there is. Without closed hours every day is open to the last slot and
        // nothing is added.
        if (options_.closed_hours) ++shape.open[static_cast<std::size_t>(random_.below(DAYS))];
        classes_.push_back(std::move(shape));
      }
    };
    // The lower classes come first, so their indices precede the upper ones in every vector kept
    // by class.
    add(spec_.lower_classes, 5, false);
    add(spec_.upper_classes, 9, true);
  }

  std::vector<int> classes_of_grade(int grade) const {
    std::vector<int> found;
    for (std::size_t c = 0; c < classes_.size(); ++c) {
      if (classes_[c].grade == grade) found.push_back(static_cast<int>(c));
    }
    return found;
  }

  // Counts lessons as the curricula want them, before the planting; card_total counts those that
  // were really planted. It needs the blocks and the classes' own lessons still apart, as they are
  // until choose_teachers merges them.
  int expected_cards() const {
    int total = 0;
    for (const Activity& activity : blocks_) total += activity.count * cards_of(activity);
    for (const std::vector<Activity>& own : own_) {
      for (const Activity& activity : own) total += activity.count * cards_of(activity);
    }
    return total;
  }

  // The blocks of every grade, then each class's own lessons. The weeks are then fitted to the
  // card count: shorter for a school with far too many cards, longer (up to the open slots
  // less one) for one with too few, until it has a few more than asked; the surplus is trimmed
  // after the planting.
  void make_curricula() {
    // The blocks of all grades are fixed before any class's own lessons, because class_curriculum
    // is given them to work out what is left for the class alone.
    for (int grade = 5; grade <= 12; ++grade) {
      std::vector<Activity> blocks = grade_blocks(grade, classes_of_grade(grade), curriculum_options_, random_);
      for (Activity& block : blocks) blocks_.push_back(std::move(block));
    }
    own_.resize(classes_.size());
    // A class whose subjects cannot fill its drawn week (a lower grade's few lines, say, beside
    // many blocks) takes the longest week they can.
    for (std::size_t c = 0; c < classes_.size(); ++c) {
      // A drawn week of 32 that cannot be filled is tried again with 31 and with 30; a failure at
      // 30 raises the error.
      while (!rebuild_own(static_cast<int>(c))) {
        if (--classes_[c].weekly_lessons < MIN_WEEKLY_LESSONS) throw std::logic_error("a generated class has no week");
      }
    }
    // Shorter weeks (down to 30 lessons) for a school with far too many cards; a class whose
    // subjects cannot shrink further keeps its week.
    std::set<int> settled;
    // Both sides are multiplied out to avoid rounding. For 760 cards and aim 102 the weeks shrink
    // while more than 790 cards are expected, and the loop below stretches them while there are
    // fewer than 776. The band between the two is left alone.
    while (expected_cards() * 100 > spec_.card_count * (aim_percent_ + 2)) {
      int longest = -1;
      for (std::size_t c = 0; c < classes_.size(); ++c) {
        const int lessons = classes_[c].weekly_lessons;
        // The class with the longest week gives way first, the lowest index among equals, so the
        // weeks even out instead of one class losing all.
        if (lessons > MIN_WEEKLY_LESSONS && !settled.contains(static_cast<int>(c)) &&
            (longest < 0 || lessons > at(classes_, longest).weekly_lessons)) {
          longest = static_cast<int>(c);
        }
      }
      if (longest < 0) break;
      // Each round either shortens a week by one lesson or settles a class for good, so the loop
      // ends even when the card target cannot be reached.
      if (!rebuild_own(longest, -1)) settled.insert(longest);
    }
    // Longer weeks for one with too few; a class whose subjects cannot stretch further is full.
    settled.clear();
    while (expected_cards() * 100 < spec_.card_count * aim_percent_) {
      int shortest = -1;
      for (std::size_t c = 0; c < classes_.size(); ++c) {
        // Lessons start at 1, so the last open lessons add up to the number of open slots. A lower
        // class with closed hours has 4 × 7 + 8 = 36 and can grow to 35, which is also five days
        // of seven; an upper class has 41 and stops at 40.
        const int open = std::accumulate(classes_[c].open.begin(), classes_[c].open.end(), 0);
        const int lessons = classes_[c].weekly_lessons;
        if (lessons + 1 < open && lessons < DAYS * daily_max_of(classes_[c]) && !settled.contains(static_cast<int>(c)) &&
            (shortest < 0 || lessons < at(classes_, shortest).weekly_lessons)) {
          shortest = static_cast<int>(c);
        }
      }
      if (shortest < 0) break;
      if (!rebuild_own(shortest, 1)) settled.insert(shortest);
    }
    // Done after both loops, when the weekly lessons are final. The cap matters on the day that is
    // open an hour longer: a lower class may be open to lesson 8 there, but its day is still
    // planned with seven lessons at most, as its daily maximum asks.
    for (std::size_t c = 0; c < classes_.size(); ++c) {
      std::vector<int> longest = classes_[c].open;
      for (int& last : longest) last = std::min(last, daily_max_of(classes_[c]));
      lengths_.push_back(day_lengths(classes_[c].weekly_lessons, longest, random_));
    }
  }

  // The class's own lessons for its weekly lessons changed by `by`; false, and the week and
  // the lessons as they were, when its subjects cannot stretch or shrink to that many.
  bool rebuild_own(int c, int by = 0) {
    // The week is changed first and put back on failure, while the old lessons are replaced only
    // on success, so the class's week and lessons always match. With `by` at 0 it just tries the
    // current length.
    ClassShape& shape = at(classes_, c);
    shape.weekly_lessons += by;
    std::optional<std::vector<Activity>> own =
        class_curriculum(c, shape.grade, shape.weekly_lessons, blocks_, curriculum_options_, random_);
    if (!own) {
      shape.weekly_lessons -= by;
      return false;
    }
    at(own_, c) = std::move(*own);
    return true;
  }

  // The chances are taken in turn, so the limited-days percentage applies to those who did not
  // become part-time. A limited teacher's cap follows the days: three days give 12 to 15 lessons,
  // four give 16 to 20. Braced initialisers are evaluated from left to right, which keeps the
  // order of the draws fixed.
  TeacherShape new_teacher(int specialty) {
    if (random_.chance(options_.part_time_percent, 100)) {
      return {.specialty = specialty, .cap = random_.between(6, 12), .days = random_days(random_.between(2, 3)), .part_time = true};
    }
    if (random_.chance(options_.limited_days_percent, 100)) {
      const int days = random_.between(3, 4);
      return {.specialty = specialty, .cap = random_.between(days * 4, days * 5), .days = random_days(days), .part_time = false};
    }
    return {.specialty = specialty, .cap = random_.between(18, 22), .days = (1U << DAYS) - 1, .part_time = false};
  }

  // Takes the first days of a shuffled week, so they are distinct and the mask has exactly `count`
  // bits set; write_teacher_days reads its limit from that number. Days 3 and 0 give 8 + 1 = 9.
  unsigned random_days(int count) {
    std::vector<int> days{0, 1, 2, 3, 4};
    random_.shuffle(days);
    unsigned mask = 0;
    for (int k = 0; k < count; ++k) mask |= 1U << days[static_cast<std::size_t>(k)];
    return mask;
  }

  // A teacher of the specialty with room for the lessons, not yet on the activity; a class
  // keeps the teacher it already has for a specialty when that teacher has room. The teachers
  // of a block teach every day, so that the block's groups share at least its days.
  int teacher_for(int specialty, int needed, const std::vector<int>& taken, std::optional<int> preferred,
                  bool every_day) {
    // The teachers in `taken` are refused because the parts of one activity are taught together. A
    // load may reach the cap but not pass it: 17 lessons and 3 more do not fit a cap of 18.
    const unsigned week = (1U << DAYS) - 1;
    const auto fits = [&](int t) {
      return std::find(taken.begin(), taken.end(), t) == taken.end() && at(loads_, t) + needed <= at(teachers_, t).cap &&
             (!every_day || at(teachers_, t).days == week);
    };
    // The preferred teacher's specialty is not tested again, since the caller looks it up by
    // specialty. Otherwise the first teacher in index order who fits is taken, which fills
    // teachers up before a new one is made.
    if (preferred && fits(*preferred)) return *preferred;
    for (std::size_t t = 0; t < teachers_.size(); ++t) {
      if (teachers_[t].specialty == specialty && fits(static_cast<int>(t))) return static_cast<int>(t);
    }
    teachers_.push_back(every_day ? TeacherShape{.specialty = specialty, .cap = random_.between(18, 22), .days = week, .part_time = false}
                                  : new_teacher(specialty));
    // teachers_ and loads_ share their index and must grow together; the caller adds the lessons
    // to the new load.
    loads_.push_back(0);
    return static_cast<int>(teachers_.size()) - 1;
  }

  // A null map marks a grade block: no class has a claim on a teacher then, and a teacher of the
  // full week is asked for. With a map, the first class of the activity and the specialty are the
  // key under which a teacher is kept.
  void staff(Activity& activity, std::map<std::pair<int, int>, int>* class_teachers) {
    std::vector<int> taken;
    for (CardPart& part : activity.parts) {
      if (part.specialty < 0) continue;  // the form teacher's lesson: below
      // Whole lessons are counted whatever their week, so a part held only in week A weighs on the
      // cap like one held every week.
      const int needed = activity.count * activity.span;
      for (int k = 0; k <= part.co_teachers; ++k) {
        std::optional<int> preferred;
        const std::pair<int, int> key{activity.classes.front(), part.specialty};
        if (class_teachers != nullptr && k == 0 && class_teachers->contains(key)) preferred = class_teachers->at(key);
        const int t = teacher_for(part.specialty, needed, taken, preferred, class_teachers == nullptr);
        // emplace leaves an existing entry alone, so the class's first teacher of a specialty
        // stays the preferred one even when a full load sent a later activity to somebody else.
        // Co-teachers, k above 0, are not remembered.
        if (class_teachers != nullptr && k == 0) class_teachers->emplace(key, t);
        part.teachers.push_back(t);
        taken.push_back(t);
        at(loads_, t) += needed;
      }
    }
  }

  // The grade blocks go first, because their teachers must be there all week and should not be
  // used up by single classes. The homeroom lesson is staffed last in each class, as its teacher
  // depends on who teaches the class's other lessons.
  void choose_teachers() {
    for (Activity& block : blocks_) staff(block, nullptr);
    std::map<std::pair<int, int>, int> class_teachers;  // (class, specialty) → teacher
    for (std::size_t c = 0; c < classes_.size(); ++c) {
      for (Activity& activity : own_[c]) staff(activity, &class_teachers);
      // The form teacher is the class's full-time teacher with the most of its lessons who
      // has room for the homeroom lesson.
      std::map<int, int> taught;
      for (const Activity& activity : own_[c]) {
        for (const CardPart& part : activity.parts) {
          for (const int t : part.teachers) taught[t] += activity.count * activity.span;
        }
      }
      int form = -1;
      // Only teachers who already teach the class are looked at. The map runs in ascending index
      // order and the comparison is strict, so the lower index wins a tie.
      for (const auto& [t, count] : taught) {
        if (at(teachers_, t).part_time || at(loads_, t) >= at(teachers_, t).cap) continue;
        if (form < 0 || count > taught[form]) form = t;
      }
      if (form < 0) throw std::logic_error("a generated class finds no form teacher");
      form_teachers_.push_back(form);
      for (Activity& activity : own_[c]) {
        if (activity.parts.front().specialty >= 0) continue;
        activity.parts.front().teachers = {form};
        at(loads_, form) += activity.count;
      }
    }
    // The own lessons are appended class by class behind the grade blocks. From here on one list
    // holds every activity and goes to the planting, and own_ is empty, so rebuild_own and
    // expected_cards must not be used any more.
    for (std::vector<Activity>& own : own_) {
      for (Activity& activity : own) blocks_.push_back(std::move(activity));
    }
    own_.clear();
  }

  // Few special rooms: as many as the lessons that need them fill to about 85 %, and at least
  // as many as one block uses at once.
  void size_room_pools() {
    // `demand` adds up the lessons a pool has to hold in the week, while `together` keeps the most
    // rooms that one activity takes from it at once.
    std::array<int, POOL_COUNT> demand{};
    std::array<int, POOL_COUNT> together{};
    for (const Activity& activity : blocks_) {
      std::array<int, POOL_COUNT> here{};
      for (const CardPart& part : activity.parts) {
        if (part.pool < 0) continue;
        demand[static_cast<std::size_t>(part.pool)] += activity.count * activity.span;
        ++here[static_cast<std::size_t>(part.pool)];
      }
      for (std::size_t pool = 0; pool < here.size(); ++pool) together[pool] = std::max(together[pool], here[pool]);
    }
    // 5 × 8 × 85 / 100 is 34 lessons a room. Rounded up, a demand of 68 needs two rooms and 69
    // needs three. The lower bound gives even a pool without demand one room.
    const int capacity = DAYS * UPPER_DAILY_MAX * 85 / 100;
    for (std::size_t pool = 0; pool < demand.size(); ++pool) {
      pool_sizes_[pool] = std::max({1, together[pool], (demand[pool] + capacity - 1) / capacity});
    }
  }

  // Sets the numbering of the rooms: the home rooms by class index, then each pool's rooms in pool
  // order. With 25 classes the home rooms are 0 to 24 and the first pool starts at 25.
  // write_rooms_and_classes must add the rooms in this same order, because the planted room
  // numbers index room_ids_.
  PlantingInput planting_input() const {
    PlantingInput input{.days = DAYS, .periods = PERIODS, .day_lengths = lengths_, .activities = blocks_};
    int room = 0;
    for (std::size_t c = 0; c < classes_.size(); ++c) input.home_rooms.push_back(room++);
    for (const int size : pool_sizes_) {
      std::vector<int> rooms;
      for (int k = 0; k < size; ++k) rooms.push_back(room++);
      input.pools.push_back(std::move(rooms));
    }
    input.room_count = room;
    for (const TeacherShape& teacher : teachers_) {
      input.teacher_limits.push_back(teacher.cap);
      input.teacher_days.push_back(teacher.days);
    }
    input.teacher_daily_max = TEACHER_DAILY_MAX;
    input.remedial_subject = remedial_subject();
    // The planting gets a seed of its own derived from the school's, so it does not replay the
    // draws random_ has already made.
    input.seed = spec_.seed ^ 0x9E3779B97F4A7C15ULL;
    return input;
  }

  // Goes by the lessons planted, not by the activities' counts, as the planting may place fewer or
  // more than the curricula asked for.
  int card_total() const {
    int total = 0;
    for (const PlantedLesson& lesson : lessons_) total += cards_of(at(activities_, lesson.activity));
    return total;
  }

  // A double lesson counts as two, and a grade block counts for each class that takes part in it.
  int class_lessons(int c) const {
    int lessons = 0;
    for (const PlantedLesson& lesson : lessons_) {
      const Activity& activity = at(activities_, lesson.activity);
      if (std::find(activity.classes.begin(), activity.classes.end(), c) != activity.classes.end()) lessons += activity.span;
    }
    return lessons;
  }

  // Single whole-class lessons at the start or the end of a class's day go until the card
  // count is exact, from the classes with the longest weeks; the days only get shorter, never
  // gapped, stay at least four lessons long and the weeks at least 30. False when the cards
  // cannot be had so.
  bool trim_to_card_count() {
    int surplus = card_total() - spec_.card_count;
    // Cards can be taken away but not added, so too few of them is a case for another attempt with
    // a higher aim.
    if (surplus < 0) return false;
    // The first lesson left on each class's day. It starts at 1, the lesson a planned day begins
    // with, and together with lengths_ marks the two ends of the day.
    std::vector<std::vector<int>> first(classes_.size(), std::vector<int>(DAYS, 1));
    while (surplus > 0) {
      std::vector<std::size_t> ends;
      int longest_week = MIN_WEEKLY_LESSONS;
      for (std::size_t k = 0; k < lessons_.size(); ++k) {
        const PlantedLesson& lesson = lessons_[k];
        const Activity& activity = at(activities_, lesson.activity);
        // Only a single lesson of one class takes away one card and shortens one class's day by
        // one. Removing a split would drop several cards at once, and a block would shorten the
        // days of several classes. A day that ends with a double lesson can therefore lose a
        // lesson only at its start.
        if (activity.kind != ActivityKind::Whole || activity.span != 1) continue;
        const int c = activity.classes.front();
        const int start = at(at(first, c), lesson.day);
        const int last = at(at(lengths_, c), lesson.day);
        if ((lesson.period != start && lesson.period != last) || last - start + 1 <= 4) continue;
        const int week = class_lessons(c);
        // A longer week throws away the ends collected so far, so the draw is among the longest
        // weeks only: with weeks of 33 and 35 just the second class's ends remain. The search
        // starts from the minimum, and a week of exactly 30 lessons never enters.
        if (week > longest_week) {
          longest_week = week;
          ends.clear();
        }
        if (week == longest_week && week > MIN_WEEKLY_LESSONS) ends.push_back(k);
      }
      if (ends.empty()) return false;
      const std::size_t k = ends[static_cast<std::size_t>(random_.below(static_cast<int>(ends.size())))];
      const PlantedLesson lesson = lessons_[k];
      Activity& activity = at(activities_, lesson.activity);
      const int c = activity.classes.front();
      // The end that lost its lesson moves inwards, so the next round sees the neighbouring lesson
      // as the edge. A day of lessons 1 to 7 that loses lesson 1 runs from 2 to 7 and still has no
      // hole.
      if (lesson.period == at(at(first, c), lesson.day)) {
        ++at(at(first, c), lesson.day);
      } else {
        --at(at(lengths_, c), lesson.day);
      }
      --activity.count;
      lessons_.erase(lessons_.begin() + static_cast<std::ptrdiff_t>(k));
      --surplus;
    }
    return true;
  }

  // Must be the first writer: the institution takes its name from this metadata and the year's
  // teaching period its dates. The A/B weeks are switched on because cards may be held in one week
  // only.
  void write_header() {
    ProjectMetadata& metadata = project_.metadata;
    metadata.id = stable_id(QStringLiteral("project"), spec_.key);
    metadata.institution_name = QStringLiteral("Szűkös Órarendű Próbagimnázium");
    metadata.display_name = QStringLiteral("Tervezési próba: %1 órakártya").arg(spec_.card_count);
    metadata.school_year = QStringLiteral("2026/2027");
    metadata.created_at = metadata.updated_at = stamp_;
    metadata.ab_week_enabled = true;
    site_id_ = records_.write_institution_and_site(QStringLiteral("Próbagimnázium"));
  }

  // One bell schedule for the whole school, with a zero lesson; both branches use it.
  void write_profile() {
    const QString key = QStringLiteral("day-school");
    ScheduleProfile profile{.id = id("schedule-profile", key),
                            .institution_id = project_.institution->id,
                            .name = QStringLiteral("Nappali tagozat"),
                            .short_name = QStringLiteral("NAP"),
                            .week_cycle_mode = QStringLiteral("AB"),
                            .first_week_type = QStringLiteral("A"),
                            .sort_order = 0,
                            .created_at = stamp_,
                            .updated_at = stamp_};
    profile_id_ = profile.id;
    records_.write_year_period(profile.id, key);
    // Days and periods are pushed in index order, so day_ids_[d] and period_ids_[p] translate a
    // planted day and slot directly. The zero lesson is period_ids_[0].
    for (int day = 0; day < DAYS; ++day) {
      day_ids_.push_back(records_.add_teaching_day(profile.id, key + u':' + QString::number(day + 1), day));
    }
    for (int lesson = 0; lesson < PERIODS; ++lesson) {
      const auto& [start, end] = BELLS[static_cast<std::size_t>(lesson)];
      BellPeriod record{.id = id("period", key + u':' + QString::number(lesson)),
                        .schedule_profile_id = profile.id,
                        .slot_type = QStringLiteral("lesson"),
                        .lesson_number = lesson,
                        .period_index = lesson,
                        .timetable_row = lesson,
                        .label = QStringLiteral("%1.").arg(lesson),
                        .start_time = QString::fromLatin1(start),
                        .end_time = QString::fromLatin1(end),
                        .sort_order = lesson,
                        .created_at = stamp_,
                        .updated_at = stamp_};
      period_ids_.push_back(record.id);
      project_.bell_periods.insert_or_assign(record.id, record);
    }
    project_.schedule_profiles.insert_or_assign(profile.id, profile);
    // The order counts: the lower branch becomes entry 0 of branch_ids_ and the upper one entry 1,
    // which is how the classes pick theirs.
    const std::array<std::tuple<const char*, const char16_t*, const char16_t*, int, int>, 2> branches{
        {{"lower", u"Nyolcosztályos gimnázium alsó évfolyamai", u"GIM8", 5, 8},
         {"upper", u"Gimnázium", u"GIM", 9, 12}}};
    int order = 0;
    for (const auto& [branch_key, name, short_name, grade_from, grade_to] : branches) {
      EducationBranch branch{.id = id("education-branch", QString::fromLatin1(branch_key)),
                             .institution_id = project_.institution->id,
                             .name = QString::fromUtf16(name),
                             .short_name = QString::fromUtf16(short_name),
                             .grade_from = grade_from,
                             .grade_to = grade_to,
                             .grade_label = QStringLiteral("%1–%2. évfolyam").arg(grade_from).arg(grade_to),
                             .schedule_profile_id = profile.id,
                             .sort_order = order++,
                             .created_at = stamp_,
                             .updated_at = stamp_};
      project_.education_branches.insert_or_assign(branch.id, branch);
      project_.education_branch_sites.push_back({branch.id, site_id_, true});
      branch_ids_.push_back(branch.id);
    }
    // This list is put in the order of the branch ids, which need not be the order of creation.
    // branch_ids_ keeps the order of creation.
    std::sort(project_.education_branch_sites.begin(), project_.education_branch_sites.end(),
              [](const EducationBranchSite& a, const EducationBranchSite& b) {
                return a.education_branch_id < b.education_branch_id;
              });
    project_.selected_schedule_profile_id = profile_id_;
  }

  void write_subjects_and_teachers() {
    std::vector<int> specialties;
    for (const auto& teacher : teachers_) specialties.push_back(teacher.specialty);
    // The qualified name is needed, since the plain one would find this member function.
    // Specialties are passed in teacher order, so teacher_ids_[t] belongs to teachers_[t]. The
    // call is also handed random_, so its place among the steps affects later draws.
    SchoolStaff staff = tight_school::write_subjects_and_teachers(project_, spec_.key, stamp_, specialties, random_);
    subject_ids_ = std::move(staff.subject_ids);
    teacher_ids_ = std::move(staff.teacher_ids);
  }

  void write_rooms_and_classes() {
    int order = 0;
    const auto add_room = [&](const QString& name, const QString& type, int capacity,
                              const std::optional<QString>& home_class) {
      room_ids_.push_back(records_.add_room(site_id_, name, type, capacity, home_class, order++));
    };
    // The classes are written before the rooms because each home room names its class's id.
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
                               .homeroom_teacher_id = teacher_ids_[static_cast<std::size_t>(form_teachers_[c])],
                               .student_count = shape.students};
      class_ids_.push_back(school_class.id);
      project_.classes.insert_or_assign(school_class.id, make_named_entity(school_class));
      project_.class_branch_assignments.insert_or_assign(school_class.id, branch_ids_[shape.upper ? 1 : 0]);
    }
    for (std::size_t c = 0; c < classes_.size(); ++c) {
      // The number comes from the class's index over both branches, so with four lower classes
      // their rooms are 101 to 104 and the first upper one is 205. The names must differ, as the
      // room's id is made from them.
      add_room(QString::number((classes_[c].upper ? 200 : 100) + static_cast<int>(c) + 1), QStringLiteral("Tanterem"),
               classes_[c].students + 2, class_ids_[c]);
    }
    // Listed in the order of the pool indices, because pool_sizes_ is read at the same position.
    // Together with the home rooms above this follows the room numbers that planting_input gave
    // out.
    const std::array<std::tuple<const char16_t*, const char16_t*, int>, POOL_COUNT> pools{
        {{u"Tornaterem", u"Tornaterem", 64},
         {u"Labor", u"Labor", 32},
         {u"Számítógépterem", u"Számítógépterem", 20},
         {u"Csoportterem", u"Csoportterem", 16}}};
    for (std::size_t pool = 0; pool < pools.size(); ++pool) {
      const auto& [name, type, capacity] = pools[pool];
      for (int k = 0; k < pool_sizes_[pool]; ++k) {
        add_room(QStringLiteral("%1 %2").arg(QString::fromUtf16(name), QString::number(k + 1)), QString::fromUtf16(type),
                 capacity, std::nullopt);
      }
    }
  }

  QString audience_label(const Activity& activity) const {
    if (activity.kind == ActivityKind::GradeBlock || activity.kind == ActivityKind::GradeCard) {
      return QStringLiteral("%1. évfolyam").arg(at(classes_, activity.classes.front()).grade);
    }
    return at(classes_, activity.classes.front()).name;
  }

  QStringList class_ids_of(const Activity& activity) const {
    QStringList ids;
    for (const int c : activity.classes) ids.push_back(at(class_ids_, c));
    return ids;
  }

  // Writes the group of one part and returns its id. The name is made of the class or grade, the
  // title and the part's number, with the subject added when the block mixes subjects; a grade
  // card's group has no number.
  QString group_for(const Activity& activity, int part_index) {
    const CardPart& part = activity.parts[static_cast<std::size_t>(part_index)];
    const bool grade = activity.kind != ActivityKind::Split;
    const bool mixed = title_of(activity) != subject_name(part.subject).toLower();
    QString name = activity.kind == ActivityKind::GradeCard
                       ? QStringLiteral("%1 %2").arg(audience_label(activity), title_of(activity))
                       : QStringLiteral("%1 %2 %3. csoport").arg(audience_label(activity), title_of(activity), QString::number(part_index + 1));
    if (mixed) name += QStringLiteral(" (%1)").arg(subject_name(part.subject).toLower());
    const QString group_id = id("group", name);
    // The id is made from the name, so a repeated name would otherwise replace the earlier group
    // and leave two sets of cards on one group.
    if (project_.groups.contains(group_id)) throw std::logic_error("two generated groups share a name");
    // A grade card's group holds the students of all its classes. Otherwise they are shared evenly
    // over the parts and rounded down: 31 students in two groups give 15 each.
    const int students = std::accumulate(activity.classes.begin(), activity.classes.end(), 0,
                                         [&](int sum, int c) { return sum + at(classes_, c).students; });
    Group group{.id = group_id,
                .class_id = at(class_ids_, activity.classes.front()),
                .name = name,
                .code = QStringLiteral("%1 %2%3").arg(audience_label(activity), code_of(activity), QString::number(part_index + 1)),
                .created_at = stamp_,
                .updated_at = stamp_,
                .sort_order = static_cast<int>(project_.groups.size()),
                .group_type = grade ? QStringLiteral("Évfolyamcsoport") : QStringLiteral("Bontott csoport"),
                .source_class_ids = grade ? class_ids_of(activity) : QStringList{},
                .subject_id = subject_ids_[static_cast<std::size_t>(part.subject)],
                .teacher_id = teacher_ids_[static_cast<std::size_t>(part.teachers.front())],
                .student_count = activity.kind == ActivityKind::GradeCard
                                     ? students
                                     : students / static_cast<int>(activity.parts.size())};
    project_.groups.insert_or_assign(group_id, group);
    return group_id;
  }

  // A negative room means none. The room is written both as the single room and in the list, and
  // the two must agree. Teachers keep the part's order, with the main teacher first.
  LessonCard card(const QString& key, const Activity& activity, const CardPart& part, int room,
                  const std::optional<QString>& group) const {
    LessonCard fields{.id = id("lesson-card", key),
                      .subject_id = subject_ids_[static_cast<std::size_t>(part.subject)],
                      .group_id = group,
                      .colour_key = subject_name(part.subject),
                      .duration_units = activity.span,
                      .week_mode = week_mode_of(part.week),
                      .created_at = stamp_,
                      .updated_at = stamp_};
    for (const int t : part.teachers) fields.teacher_ids.push_back(teacher_ids_[static_cast<std::size_t>(t)]);
    fields.class_ids = class_ids_of(activity);
    if (room >= 0) fields.room_ids = {room_ids_[static_cast<std::size_t>(room)]};
    fields.room_id = room >= 0 ? std::optional<QString>(room_ids_[static_cast<std::size_t>(room)]) : std::nullopt;
    return make_lesson_card(fields);
  }

  // Periods count from the zero lesson here.
  void place(const LessonCard& lesson_card, int day, int period) {
    records_.place(lesson_card, day_ids_[static_cast<std::size_t>(day)], period_ids_[static_cast<std::size_t>(period)]);
  }

  void write_cards_and_placements() {
    // The lessons of a group activity in time order; the parallel rule pairs the groups'
    // cards in ascending id order, so the j-th id of each group gets the j-th lesson.
    std::map<int, std::vector<const PlantedLesson*>> grouped;
    std::map<int, int> occurrence;
    // The key counts an activity's lessons in the order they come, so the third lesson of activity
    // 12 is "12:2" and the card of its first part "12:2:0". The ids are stable as long as the
    // planting gives the same order.
    for (const PlantedLesson& lesson : lessons_) {
      const Activity& activity = at(activities_, lesson.activity);
      const QString key = QStringLiteral("%1:%2").arg(lesson.activity).arg(occurrence[lesson.activity]++);
      switch (activity.kind) {
        case ActivityKind::Whole:
        case ActivityKind::WeekPair:
          // The parts of a week pair are placed in the same cell, one above the other, each with
          // its own week mode.
          for (std::size_t k = 0; k < activity.parts.size(); ++k) {
            place(card(QStringLiteral("%1:%2").arg(key, QString::number(k)), activity, activity.parts[k], lesson.rooms[k], std::nullopt),
                  lesson.day, lesson.period);
          }
          break;
        case ActivityKind::GradeCard:
        case ActivityKind::Split:
        case ActivityKind::GradeBlock:
          // Pointers into lessons_ are kept, so that vector must not change before the loop below
          // is done.
          grouped[lesson.activity].push_back(&lesson);
          break;
      }
    }
    for (const auto& [a, lessons] : grouped) {
      const Activity& activity = at(activities_, a);
      QStringList groups;
      for (std::size_t k = 0; k < activity.parts.size(); ++k) {
        const QString group = group_for(activity, static_cast<int>(k));
        groups.push_back(group);
        std::vector<LessonCard> cards;
        for (std::size_t j = 0; j < lessons.size(); ++j) {
          // The cards are made without a room, because which lesson a card stands for is known
          // only after the sorting.
          cards.push_back(card(QStringLiteral("%1:%2:%3").arg(a).arg(j).arg(k), activity, activity.parts[k], -1, group));
        }
        // The ids do not follow j: the card made for the second lesson may have the lower id and
        // then takes the first lesson. As every group is sorted alike and walks the same lessons,
        // the j-th cards of all groups share a cell. Without the sorting the planted week could
        // break its own parallel rule.
        std::sort(cards.begin(), cards.end(), [](const LessonCard& x, const LessonCard& y) { return x.id < y.id; });
        for (std::size_t j = 0; j < lessons.size(); ++j) {
          // The card takes the room of the lesson it stands for.
          if (const int room = lessons[j]->rooms[k]; room >= 0) {
            cards[j].set_rooms({room_ids_[static_cast<std::size_t>(room)]});
          }
          place(cards[j], lessons[j]->day, lessons[j]->period);
        }
      }
      // A grade card has no parallel group to be paired with, so it gets no rule.
      if (activity.kind != ActivityKind::GradeCard) {
        records_.add_rule(QStringLiteral("Párhuzamos csoportok: %1 %2").arg(audience_label(activity), title_of(activity)),
                 QStringLiteral("parallel_groups_same_time"), QJsonObject(), {.groups = groups});
      }
    }
  }

  // A fifth of the cards without a room: whole-class lessons in the home room lose it first.
  void leave_rooms_out() {
    std::vector<QString> home_cards;
    int roomless = 0;
    // The first rooms written are the home rooms, one for each class, so this many ids from the
    // front are theirs.
    std::set<QString> home_rooms(room_ids_.begin(), room_ids_.begin() + static_cast<std::ptrdiff_t>(classes_.size()));
    for (const auto& [card_id, lesson_card] : project_.lesson_cards) {
      if (!lesson_card.room_id) {
        ++roomless;
      } else if (!lesson_card.group_id && home_rooms.contains(*lesson_card.room_id)) {
        home_cards.push_back(card_id);
      }
    }
    random_.shuffle(home_cards);
    // Cards that never had a room count towards the share: of 760 cards at 20 percent, 152 should
    // have none, and if 100 already lack one, 52 home-room cards lose theirs. When enough are
    // roomless already, or the home-room cards run out, the loop simply stops.
    const int wanted = static_cast<int>(project_.lesson_cards.size()) * options_.roomless_percent / 100;
    for (const QString& card_id : home_cards) {
      if (roomless >= wanted) break;
      LessonCard lesson_card = project_.lesson_cards.at(card_id);
      // Both the single room and the list are cleared, or the card would still carry a room in one
      // of them.
      lesson_card.room_id.reset();
      lesson_card.room_ids.clear();
      project_.lesson_cards.insert_or_assign(card_id, lesson_card);
      ++roomless;
    }
  }

  // Runs after the trimming and the placing, as several rules are read off the final week. The
  // absences and the room closures draw from random_, so their order is part of what the seed
  // gives.
  void write_rules() {
    const QStringList profile{profile_id_};
    const QStringList all_classes(class_ids_.begin(), class_ids_.end());
    if (options_.closed_hours) write_closed_hours(profile);
    if (options_.no_class_gaps) {
      records_.add_rule(QStringLiteral("Nincs lyukasóra a diákoknak"), QStringLiteral("class_daily_gaps_max"),
               {{QStringLiteral("max_gaps_per_day"), 0}}, {.classes = all_classes});
    }
    // One grid serves both the load limits and the absences, so they judge the same week.
    const WeekGrid grid = planted_teacher_grid(teachers_.size(), lessons_, activities_);
    if (options_.load_limits) write_load_limits(grid);
    if (options_.teacher_daily_gaps_max) write_teacher_gap_limit(*options_.teacher_daily_gaps_max);
    write_teacher_days();
    write_teacher_absences(grid, profile);
    if (options_.room_closures) write_room_closures(profile);
  }

  // The zero lesson is closed every day; the afternoon from the first lesson after the
  // class's open ones, one rule for the classes that close alike.
  void write_closed_hours(const QStringList& profile) {
    const QStringList all_classes(class_ids_.begin(), class_ids_.end());
    std::map<std::pair<int, int>, QStringList> afternoons;  // (day, first closed lesson) → classes
    for (std::size_t c = 0; c < classes_.size(); ++c) {
      for (int day = 0; day < DAYS; ++day) {
        const int first_closed = classes_[c].open[static_cast<std::size_t>(day)] + 1;
        // An upper class's longer day is open through lesson 9, so its first closed lesson would
        // be 10, which does not exist, and that day gets no afternoon rule. A lower class's normal
        // day closes from lesson 8.
        if (first_closed < PERIODS) afternoons[{day, first_closed}].push_back(class_ids_[c]);
      }
    }
    for (int day = 0; day < DAYS; ++day) {
      // The rule type speaks of teachers, but the targets decide whom it binds; here they are
      // classes.
      records_.add_rule(QStringLiteral("Nulladik óra zárva: %1").arg(weekday_name(day)), QStringLiteral("teacher_unavailable_time"),
               time_config(day, 0, 0), {.classes = all_classes, .schedule_profiles = profile});
    }
    for (const auto& [key, classes] : afternoons) {
      const auto& [day, first] = key;
      records_.add_rule(QStringLiteral("Délután zárva: %1 %2. órától").arg(weekday_name(day), QString::number(first)),
               QStringLiteral("teacher_unavailable_time"), time_config(day, first, PERIODS - 1),
               {.classes = classes, .schedule_profiles = profile});
    }
  }

  // Daily maximum of the classes by branch; the teachers' daily maximum, and the daily minimum
  // and consecutive maximum for the teachers whose planted week keeps them.
  void write_load_limits(const WeekGrid& grid) {
    QStringList lower;
    QStringList upper;
    for (std::size_t c = 0; c < classes_.size(); ++c) (classes_[c].upper ? upper : lower).push_back(class_ids_[c]);
    // A limit that only some of the school keep is written for those; when none keeps it
    // there is no rule at all.
    const auto add_rule_for_any = [this](const QString& name, const QString& type, const QJsonObject& config,
                                         const RuleTargets& targets) {
      // Empty targets mean that nobody is to be bound. A school without lower classes, like the
      // small one, thus gets no daily maximum for them.
      if (targets != RuleTargets{}) records_.add_rule(name, type, config, targets);
    };
    add_rule_for_any(QStringLiteral("Alsóbb évfolyamok napi maximuma"), QStringLiteral("class_daily_max"),
                     {{QStringLiteral("max_lessons_per_day"), LOWER_DAILY_MAX}}, {.classes = lower});
    add_rule_for_any(QStringLiteral("Felsőbb évfolyamok napi maximuma"), QStringLiteral("class_daily_max"),
                     {{QStringLiteral("max_lessons_per_day"), UPPER_DAILY_MAX}}, {.classes = upper});
    // Names all teachers without looking at the grid, since the planting was given this same daily
    // maximum as its limit.
    records_.add_rule(QStringLiteral("Tanárok napi maximuma"), QStringLiteral("teacher_daily_max"),
             {{QStringLiteral("max_lessons_per_day"), TEACHER_DAILY_MAX}},
             {.teachers = QStringList(teacher_ids_.begin(), teacher_ids_.end())});
    QStringList at_least_two;
    QStringList not_too_long;
    for (std::size_t t = 0; t < teachers_.size(); ++t) {
      // Week A and week B are judged separately, and one bad day in either takes the teacher off
      // the list. A day without lessons is no teaching day and does not break the minimum; a day
      // with a single lesson does. Lessons 1 to 7 in a row are a run of seven and break the
      // consecutive maximum, while a free lesson starts the run anew.
      bool minimum_kept = true;
      int longest_run = 0;
      for (const auto& days : grid[t]) {
        for (const std::vector<bool>& span : days) {
          const auto lessons = std::count(span.begin(), span.end(), true);
          if (lessons > 0 && lessons < TEACHER_DAILY_MIN) minimum_kept = false;
          int run = 0;
          for (const bool busy : span) {
            run = busy ? run + 1 : 0;
            longest_run = std::max(longest_run, run);
          }
        }
      }
      if (minimum_kept) at_least_two.push_back(teacher_ids_[t]);
      if (longest_run <= TEACHER_CONSECUTIVE_MAX) not_too_long.push_back(teacher_ids_[t]);
    }
    add_rule_for_any(QStringLiteral("Tanítási napon legalább két óra"), QStringLiteral("teacher_daily_min"),
                     {{QStringLiteral("min_lessons_per_day"), TEACHER_DAILY_MIN}}, {.teachers = at_least_two});
    add_rule_for_any(QStringLiteral("Legfeljebb hat óra egymás után"), QStringLiteral("teacher_consecutive_max"),
                     {{QStringLiteral("max_consecutive_lessons"), TEACHER_CONSECUTIVE_MAX}},
                     {.teachers = not_too_long});
  }

  // The teachers' daily gap limit, for those whose planted days have no more empty lessons
  // between their first and last lesson. The check counts a day's gaps among the lessons of
  // one week mode (every week, week A only, week B only), so they are counted so here, from
  // the placements written.
  void write_teacher_gap_limit(int most_gaps) {
    // Placements hold ids, so these maps lead back from a day or period id to its index.
    std::map<QString, int> day_of;
    std::map<QString, int> period_of;
    for (std::size_t d = 0; d < day_ids_.size(); ++d) day_of[day_ids_[d]] = static_cast<int>(d);
    for (std::size_t p = 0; p < period_ids_.size(); ++p) period_of[period_ids_[p]] = static_cast<int>(p);
    // [teacher][day][every week, week A, week B][slot] busy
    std::map<QString, std::vector<std::array<std::vector<bool>, 3>>> busy;
    for (const auto& [card_id, placement] : project_.placements) {
      const LessonCard& card = project_.lesson_cards.at(card_id);
      const int day = day_of.at(placement.teaching_day_id);
      const int first = period_of.at(placement.bell_period_id);
      for (const QString& teacher : card.all_teacher_ids()) {
        auto& days = busy[teacher];
        // The grid is made at a teacher's first card, so a teacher without cards has no entry and
        // is left out of the rule below.
        if (days.empty()) {
          days.resize(static_cast<std::size_t>(DAYS));
          for (auto& weeks : days) weeks.fill(std::vector<bool>(PERIODS, false));
        }
        for (int k = 0; k < card.duration_units; ++k) {
          const auto slot = static_cast<std::size_t>(first + k);
          auto& weeks = days[static_cast<std::size_t>(day)];
          // A lesson goes into one of the three modes only. With every-week lessons 1 and 3 and a
          // week A lesson 2, the every-week row still has one gap, because the week A lesson does
          // not fill it.
          weeks[card.week_mode == u"A" ? 1 : card.week_mode == u"B" ? 2 : 0][slot] = true;
        }
      }
    }
    // Counts the free slots between the first and the last busy one. For lessons 1, 2 and 5 the
    // range runs from 1 up to but not including 6, so 5 slots less 3 busy ones leave 2 gaps.
    // base() of the reverse iterator points one past the last busy slot. A day without lessons
    // returns early as 0L, as both returns must have the same type.
    const auto gaps = [](const std::vector<bool>& span) {
      const auto first = std::find(span.begin(), span.end(), true);
      if (first == span.end()) return 0L;
      const auto last = std::find(span.rbegin(), span.rend(), true).base();
      return static_cast<long>(std::distance(first, last) - std::count(first, last, true));
    };
    QStringList kept;
    for (const QString& teacher : teacher_ids_) {
      const auto found = busy.find(teacher);
      if (found == busy.end()) continue;
      bool within = true;
      for (const auto& weeks : found->second) {
        for (const std::vector<bool>& span : weeks) within = within && gaps(span) <= most_gaps;
      }
      if (within) kept.push_back(teacher);
    }
    // When no teacher keeps the limit there is no rule, rather than one without targets.
    if (kept.isEmpty()) return;
    records_.add_rule(QStringLiteral("Tanárok napi lyukasórái legfeljebb %1").arg(most_gaps), QStringLiteral("teacher_daily_gaps_max"),
             {{QStringLiteral("max_gaps_per_day"), most_gaps}}, {.teachers = kept});
  }

  void write_teacher_days() {
    for (std::size_t t = 0; t < teachers_.size(); ++t) {
      // The limit is the number of days the teacher may teach, not the number the planted week
      // uses: someone allowed three days who teaches on two gets a limit of three. Which weekdays
      // they are is not written into the rule.
      const int days = std::popcount(teachers_[t].days);
      if (days >= DAYS) continue;
      records_.add_rule(QStringLiteral("%1: legfeljebb %2 tanítási nap").arg(project_.teachers.at(teacher_ids_[t]).name, QString::number(days)),
               QStringLiteral("teacher_weekly_days_max"), {{QStringLiteral("max_days_per_week"), days}},
               {.teachers = {teacher_ids_[t]}});
    }
  }

  // Half days and hours at a day's edge, drawn from what the planted timetable leaves free.
  void write_teacher_absences(const WeekGrid& grid, const QStringList& profile) {
    // Each teacher gets at most one half day, then perhaps some hours at the edges of other days.
    // The rules' names hold the teacher's name, the weekday and the label, and two alike would
    // make add_rule throw.
    for (std::size_t t = 0; t < teachers_.size(); ++t) {
      const auto free = [&](int day, int period) {
        // A slot is free only if neither week has a lesson in it, because the absence holds in
        // both.
        return !grid[t][0][static_cast<std::size_t>(day)][static_cast<std::size_t>(period)] &&
               !grid[t][1][static_cast<std::size_t>(day)][static_cast<std::size_t>(period)];
      };
      const auto free_run = [&](int day, int first, int last) {
        for (int period = first; period <= last; ++period) {
          if (!free(day, period)) return false;
        }
        return true;
      };
      const QString name = project_.teachers.at(teacher_ids_[t]).name;
      const auto add_absence = [&](const QString& label, int day, int first, int last) {
        records_.add_rule(QStringLiteral("%1 nem ér rá: %2 %3").arg(name, weekday_name(day), label),
                 QStringLiteral("teacher_unavailable_time"), time_config(day, first, last),
                 {.teachers = {teacher_ids_[t]}, .schedule_profiles = profile});
      };
      std::set<int> away_days;
      if (random_.chance(options_.half_day_percent, 100)) {
        std::vector<std::pair<int, bool>> halves;  // (day, morning)
        for (int day = 0; day < DAYS; ++day) {
          // A day the teacher does not teach at all offers both halves, so it may be drawn for
          // either.
          if (free_run(day, 1, MORNING_LAST)) halves.emplace_back(day, true);
          if (free_run(day, MORNING_LAST + 1, PERIODS - 1)) halves.emplace_back(day, false);
        }
        if (!halves.empty()) {
          const auto [day, morning] = halves[static_cast<std::size_t>(random_.below(static_cast<int>(halves.size())))];
          add_absence(morning ? QStringLiteral("délelőtt") : QStringLiteral("délután"), day,
                      morning ? 0 : MORNING_LAST + 1, morning ? MORNING_LAST : PERIODS - 1);
          // The day is set aside so that no edge hour is added beside the half day.
          away_days.insert(day);
        }
      }
      // A first or last hour of a teaching day now and then.
      int wanted = DAYS * (PERIODS - 1) * random_.between(0, options_.edge_hours_percent) / 100;
      std::vector<int> days{0, 1, 2, 3, 4};
      random_.shuffle(days);
      for (const int day : days) {
        if (wanted <= 0) break;
        if (away_days.contains(day)) continue;
        // One edge is drawn for each day. If it is busy the day gives nothing and the other edge
        // is not tried, so fewer hours than wanted may come out.
        if (random_.chance(1, 2)) {
          // Grows from the start of the day while the next lesson is free, up to two lessons and
          // never past the hours still wanted. With one hour wanted it stops at lesson 1 even when
          // lesson 2 is free.
          int last = 0;
          while (last + 1 <= EDGE_HOURS_MAX && free(day, last + 1) && last + 1 <= wanted) ++last;
          if (last >= 1) {
            add_absence(QStringLiteral("%1. óráig").arg(last), day, 1, last);
            wanted -= last;
          }
        } else {
          // The mirror image from the day's end, with `first` one past the last slot as long as
          // nothing is taken. If lessons 9 and 8 are free and two hours are wanted, it ends at 8
          // and the absence covers both.
          int first = PERIODS;
          while (PERIODS - first < EDGE_HOURS_MAX && free(day, first - 1) && PERIODS - first + 1 <= wanted) --first;
          if (first < PERIODS) {
            add_absence(QStringLiteral("%1. órától").arg(first), day, first, PERIODS - 1);
            wanted -= PERIODS - first;
          }
        }
      }
    }
  }

  // Each gym and computer room is let for one afternoon a week, where the planted timetable
  // leaves it free.
  void write_room_closures(const QStringList& profile) {
    // One row for each room, with the days laid end to end: day 1, lesson 3 is entry 13. The rooms
    // come from the planted lessons, so the cards that leave_rooms_out stripped still count as
    // using theirs.
    std::vector<std::vector<bool>> busy(room_ids_.size(), std::vector<bool>(DAYS * PERIODS, false));
    for (const PlantedLesson& lesson : lessons_) {
      const Activity& activity = at(activities_, lesson.activity);
      for (const int room : lesson.rooms) {
        if (room < 0) continue;
        for (int k = 0; k < activity.span; ++k) {
          busy[static_cast<std::size_t>(room)][static_cast<std::size_t>(lesson.day * PERIODS + lesson.period + k)] = true;
        }
      }
    }
    // Walks the pool rooms in the numbering of planting_input, starting behind the home rooms. The
    // number is raised in the loop's head, so the rooms of the pools skipped below are counted too
    // and the later pools keep their right numbers.
    int room = static_cast<int>(classes_.size());
    for (std::size_t pool = 0; pool < pool_sizes_.size(); ++pool) {
      for (int k = 0; k < pool_sizes_[pool]; ++k, ++room) {
        if (pool != PoolGym && pool != PoolComputer) continue;
        std::vector<std::pair<int, int>> afternoons;  // (day, first lesson) free to the day's end
        for (int day = 0; day < DAYS; ++day) {
          // Moves back from the day's end while the room is free and stops at lesson 6 at the
          // earliest. A room last used in lesson 7 gives 8, so lessons 8 and 9 can be closed.
          int first = PERIODS;
          while (first - 1 > MORNING_LAST + 1 && !busy[static_cast<std::size_t>(room)][static_cast<std::size_t>(day * PERIODS + first - 1)]) --first;
          // A single free last lesson is not offered. A room without two free lessons at the end
          // of any day gets no closure.
          if (PERIODS - first >= 2) afternoons.emplace_back(day, first);
        }
        if (afternoons.empty()) continue;
        const auto [day, first] = afternoons[static_cast<std::size_t>(random_.below(static_cast<int>(afternoons.size())))];
        records_.add_rule(QStringLiteral("%1 nem használható: %2 %3. órától")
                     .arg(project_.rooms.at(room_ids_[static_cast<std::size_t>(room)]).name, weekday_name(day),
                          QString::number(first)),
                 QStringLiteral("room_unavailable_time"), time_config(day, first, PERIODS - 1),
                 {.rooms = {room_ids_[static_cast<std::size_t>(room)]}, .schedule_profiles = profile});
      }
    }
  }

  const TightSchoolSpec& spec_;
  int aim_percent_;  // of the card count: what the curricula aim at before the planting
  const TightSchoolOptions& options_;
  CurriculumOptions curriculum_options_;
  DeterministicRandom random_;
  QString stamp_;
  std::vector<ClassShape> classes_;
  // [class][day] the last lesson of the day; the trimming lowers it when it takes a lesson from
  // the end.
  std::vector<std::vector<int>> lengths_;
  std::vector<Activity> blocks_;             // the grade blocks, then (after the staffing) every activity
  std::vector<std::vector<Activity>> own_;   // [class] until the staffing
  std::vector<Activity> activities_;         // as planted
  std::vector<TeacherShape> teachers_;
  // [teacher] the weekly lessons handed out so far, held against the teacher's cap.
  std::vector<int> loads_;
  // [class] the index of the form teacher in teachers_.
  std::vector<int> form_teachers_;
  std::array<int, POOL_COUNT> pool_sizes_{};
  // Each lesson names its activity by its index in activities_, so the two must come from the same
  // planting.
  std::vector<PlantedLesson> lessons_;
  int planted_cards_ = 0;  // before the trimming
  // Must stay declared before records_, which keeps a reference to it.
  ProjectAggregate project_;
  SchoolRecords records_;
  QString site_id_;
  QString profile_id_;
  // The ids at the builder's own indices, in the order the records were written; every step from a
  // planted number to a record goes through these.
  std::vector<QString> branch_ids_, subject_ids_, teacher_ids_, class_ids_, room_ids_, day_ids_, period_ids_;
};

}  // namespace

TightSchoolSpec tight_school_760() {
  return {.key = QStringLiteral("tight760"), .seed = 0x7160, .lower_classes = 4, .upper_classes = 21, .card_count = 760};
}

TightSchoolSpec tight_school_1400() {
  return {.key = QStringLiteral("tight1400"), .seed = 0x71400, .lower_classes = 14, .upper_classes = 30, .card_count = 1400};
}

// Has the same seed as the 2800-card school below; the key and the numbers of classes and cards
// tell the two apart.
TightSchoolSpec tight_school_2100() {
  return {.key = QStringLiteral("tight2100"), .seed = 0x5ca1e, .lower_classes = 20, .upper_classes = 46, .card_count = 2100};
}

TightSchoolSpec tight_school_2800() {
  return {.key = QStringLiteral("tight2800"), .seed = 0x5ca1e, .lower_classes = 30, .upper_classes = 60, .card_count = 2800};
}

// Five upper classes make grades of two, two and one, so a grade with a single class occurs here
// as well.
TightSchoolSpec tight_school_small() {
  return {.key = QStringLiteral("tight-small"), .seed = 0x5a11, .lower_classes = 0, .upper_classes = 5, .card_count = 180};
}

// Raises std::logic_error when eight attempts do not reach the exact card count. Errors raised
// inside a builder are not caught here and end the search at once.
TightSchool build_tight_school(const TightSchoolSpec& spec) {
  // Starts two percent above the count asked, because the trimming can only take cards away.
  int aim = 102;
  for (int attempt = 0; attempt < 8; ++attempt) {
    // Every attempt starts from the same seed, so the aim is the only thing that makes it differ
    // from the one before.
    TightSchoolBuilder builder(spec, aim);
    if (std::optional<TightSchool> school = builder.build()) return std::move(*school);
    aim = builder.next_aim();
  }
  throw std::logic_error("no generated school has exactly " + std::to_string(spec.card_count) + " cards");
}

}  // namespace zorvek::tight_school
