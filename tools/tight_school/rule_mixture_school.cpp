/*
 * Generates a school with a complete timetable and then derives mandatory rules from that
 * timetable. Curricula are drawn and staffed, the week is planted, teachers' gaps are narrowed and
 * some first lessons are removed; busy grids read from the final lessons then supply the limits
 * for the rules. The result is the same project twice, with and without placements. Types, lessons
 * and ids refer to each other by list position, so lists must be filled in matching order. The
 * choices made here come from one seeded generator, so adding, removing or reordering a draw
 * changes the school a seed gives.
 */
#include "tools/tight_school/rule_mixture_school.h"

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
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <stdexcept>
#include <tuple>

namespace zorvek::tight_school {
namespace {

// Parsing a name and the two mixtures with all kinds both go through this list. A new kind has to
// be added here as well as to `mandatory_kind_name`; otherwise its name is not recognised and
// those mixtures leave it out.
constexpr std::array<MandatoryKind, 10> EVERY_KIND{
    MandatoryKind::UnavailableTimes,  MandatoryKind::DistinctDays,      MandatoryKind::DaysApart,
    MandatoryKind::TeacherDaysMax,    MandatoryKind::TeacherDailyGaps,  MandatoryKind::TeacherWeeklyGaps,
    MandatoryKind::TeacherDailyMin,   MandatoryKind::ClassNoGaps,       MandatoryKind::LateStarts,
    MandatoryKind::DailyMax};

// Position of the gyms in the pools handed to the planting, which has this single pool.
constexpr int GYM_POOL = 0;
// Lesson p starts p steps after the first bell: lesson 0 runs from 08:00 to 08:45 and lesson 1
// from 08:55 to 09:40, which leaves ten minutes between lessons.
constexpr int FIRST_BELL_MINUTES = 8 * 60;
constexpr int BELL_STEP_MINUTES = 55;
constexpr int LESSON_MINUTES = 45;

// A class's subjects and how many lessons of each a week it would have in a full week of
// about 32 lessons; the week the class draws stretches or shrinks them. `double_ok`: one of
// the lessons may be a double lesson; `split_percent`: how often the class learns it in two
// groups.
struct SubjectPlan {
  // Must match a code in `subjects()`, or `subject_index` throws.
  const char16_t* code;
  int lessons;
  bool double_ok;
  int split_percent;
};
// The lessons add up to 32. A class whose drawn days hold 28 lessons loses four at random, and one
// with 34 gains two.
constexpr std::array<SubjectPlan, 16> SUBJECT_PLANS{{{u"MAG", 4, false, 0},
                                                     {u"MAT", 4, false, 0},
                                                     {u"ANG", 3, false, 50},
                                                     {u"NÉM", 2, false, 30},
                                                     {u"TÖR", 2, false, 0},
                                                     {u"TES", 3, true, 0},
                                                     {u"FIZ", 2, false, 0},
                                                     {u"KÉM", 2, true, 0},
                                                     {u"BIO", 2, false, 0},
                                                     {u"FÖL", 1, false, 0},
                                                     {u"DIG", 2, true, 30},
                                                     {u"ÉNE", 1, false, 0},
                                                     {u"VIZ", 1, true, 0},
                                                     {u"TEC", 1, true, 0},
                                                     {u"ETI", 1, false, 0},
                                                     {u"HIT", 1, false, 0}}};

// Finds the position of a code in the generated subject list. The codes are compared by content,
// since the two tables hold separate pointers. The exception leaves through `make_curricula`,
// outside the try block of `build`, so an unknown code is not mistaken for a week that cannot be
// planted.
int subject_index(const char16_t* code) {
  const std::vector<SubjectInfo>& list = subjects();
  for (std::size_t s = 0; s < list.size(); ++s) {
    if (QString::fromUtf16(list[s].code) == QString::fromUtf16(code)) return static_cast<int>(s);
  }
  throw std::logic_error("a mixture school's subject is not among the generated subjects");
}

// Pads both parts to two digits: 535 minutes give 8 and 55, so "08:55".
QString clock_text(int minutes) {
  return QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// Lesson p (0-based) of every day.
QString bell_start(int p) { return clock_text(FIRST_BELL_MINUTES + p * BELL_STEP_MINUTES); }
QString bell_end(int p) { return clock_text(FIRST_BELL_MINUTES + p * BELL_STEP_MINUTES + LESSON_MINUTES); }

// A day's busy lessons, 0-based.
using Day = std::vector<bool>;

int lessons_of(const Day& day) { return static_cast<int>(std::count(day.begin(), day.end(), true)); }

// For a day without lessons this is the size of the day, one past its last index, so callers test
// for lessons first where that matters.
int first_of(const Day& day) {
  return static_cast<int>(std::distance(day.begin(), std::find(day.begin(), day.end(), true)));
}

// Searches from the back and converts the distance to a forward index. In a day of seven with the
// last lesson at index 4 the distance is 2, so 7 - 1 - 2 = 4. An empty day gives -1.
int last_of(const Day& day) {
  return static_cast<int>(day.size()) - 1 - static_cast<int>(std::distance(day.rbegin(), std::find(day.rbegin(), day.rend(), true)));
}

// Free lessons between the first and the last busy one: lessons at 0, 2 and 5 span six places and
// fill three, so there are 3 gaps. An empty day is answered separately, because the bounds of such
// a day would give a negative number.
int gaps_of(const Day& day) {
  const int lessons = lessons_of(day);
  return lessons == 0 ? 0 : last_of(day) - first_of(day) + 1 - lessons;
}

struct MixtureTeacher {
  int specialty;
  int cap;        // lessons a week at most
  // Bit d stands for weekday d, counted from 0; a teacher available on all of five days has the
  // value 31.
  unsigned days;  // the weekdays they may teach
};

// Carries one attempt from the recipe to the finished project. Its lists only grow during a build
// and are not reset, so each builder serves a single `build` call, and a failed attempt needs a
// new one.
class MixtureSchoolBuilder {
 public:
  // `records_` is given the project and the stamp, which works because both are declared before it
  // and so are constructed first.
  MixtureSchoolBuilder(const MixtureSchoolRecipe& recipe, std::uint64_t seed)
      : recipe_(recipe), seed_(seed), random_(seed), stamp_(QStringLiteral("2026-08-24T08:00:00+00:00")),
        records_(project_, recipe.key, stamp_) {
    for (const MandatoryKind kind : recipe.mixture.kinds) kinds_.insert(kind);
  }

  // The school, or none when this draw's week cannot be planted (a class slot that finds
  // neither a lesson nor a free teacher).
  std::optional<MixtureSchool> build() {
    // Kept outside the try block: a logic error raised while drawing the curricula is passed on
    // and does not count as a week to be drawn again.
    make_curricula();
    PlantingResult planted;
    try {
      planted = plant_week(planting_input());
    } catch (const std::logic_error&) {
      return std::nullopt;
    }
    // The lessons name their activity by position, so the activities and the lessons are taken
    // from the same planting result together.
    activities_ = planted.activities;
    lessons_ = planted.lessons;
    // The order matters here. Closing gaps reads and updates the teachers' grid, so it has to be
    // filled first. Removing lessons for late starts leaves the grids stale, so they are read
    // again before the rules take their limits from them.
    read_grids();
    close_teacher_gaps();
    if (kinds_.contains(MandatoryKind::LateStarts)) start_some_days_late();
    read_grids();
    // Each step uses ids stored by the one before: resources need the site and the branch,
    // placements need days, periods, classes, teachers and rooms, and the rules need the targets.
    // Validation comes before the two copies are made, so both start from a project that passed
    // it.
    write_calendar();
    write_resources();
    write_cards_and_placements();
    write_rules();
    project_.validate();
    MixtureSchool school{.planted = project_, .cleared = project_};
    school.cleared.placements = {};
    return school;
  }

 private:
  QString id(const char* kind, const QString& value) const { return records_.id(kind, value); }

  // Every call is a new draw, so one school can mix exact and relaxed limits. A percentage of 100
  // makes each limit exact.
  bool tight() { return random_.chance(recipe_.mixture.tight_percent, 100); }

  int week_slots() const { return recipe_.days * recipe_.periods; }

  // Each class draws its days (two lessons short of the bells' day at most, three at least) and
  // its subjects' lessons to fill them, at most one lesson of a subject a day.
  // Two neighbouring classes now and then learn one of the one-lesson subjects together, on
  // one card of both classes, as schools join classes for ethics, faith or music.
  void make_curricula() {
    // -1 marks a class without a joint lesson.
    std::vector<int> joined(static_cast<std::size_t>(recipe_.classes), -1);  // [class] SUBJECT_PLANS index
    // Steps through the pairs (0, 1), (2, 3) and so on; with an odd number of classes the last one
    // has no partner.
    for (int c = 0; c + 1 < recipe_.classes; c += 2) {
      if (!random_.chance(1, 2)) continue;
      constexpr std::array<const char16_t*, 3> JOINABLE{u"ETI", u"HIT", u"ÉNE"};
      const QString code = QString::fromUtf16(JOINABLE[static_cast<std::size_t>(random_.below(static_cast<int>(JOINABLE.size())))]);
      // The search needs no check for a miss, because the three joinable codes are all in the plan
      // table. Adding a code above requires a plan for it as well.
      const auto plan = std::find_if(SUBJECT_PLANS.begin(), SUBJECT_PLANS.end(),
                                     [&](const SubjectPlan& known) { return QString::fromUtf16(known.code) == code; });
      const auto s = static_cast<std::size_t>(std::distance(SUBJECT_PLANS.begin(), plan));
      // Both classes remember the plan, so the loop below takes the lesson out of their own counts
      // while the single activity created here serves both.
      at(joined, c) = at(joined, c + 1) = static_cast<int>(s);
      const int subject = subject_index(SUBJECT_PLANS[s].code);
      activities_.push_back({.kind = ActivityKind::GradeCard,
                             .classes = {c, c + 1},
                             .span = 1,
                             .parts = {{.subject = subject, .specialty = subjects()[static_cast<std::size_t>(subject)].specialty}},
                             .count = SUBJECT_PLANS[s].lessons});
    }
    for (int c = 0; c < recipe_.classes; ++c) {
      // Half of the classes never have the longest day the bells allow.
      const int longest_day = recipe_.periods - (random_.chance(1, 2) ? 1 : 0);
      // With seven periods a day has 5 to 7 lessons, or 5 to 6 for a class that was denied the
      // longest day.
      const int shortest_day = std::max(3, recipe_.periods - 2);
      std::vector<int> lengths;
      for (int day = 0; day < recipe_.days; ++day) lengths.push_back(random_.between(shortest_day, longest_day));
      std::vector<int> counts;
      for (const SubjectPlan& plan : SUBJECT_PLANS) counts.push_back(plan.lessons);
      int weekly = std::accumulate(lengths.begin(), lengths.end(), 0);
      // The joint lesson already fills one place of the week, so the lessons still to be found
      // drop by it and the class gets no card of its own for that subject. With 30 lessons in the
      // week, 29 are left to fill.
      if (const int s = at(joined, c); s >= 0) {
        weekly -= SUBJECT_PLANS[static_cast<std::size_t>(s)].lessons;
        at(counts, s) = 0;
      }
      int total = std::accumulate(counts.begin(), counts.end(), 0);
      // Moves the total to the week's size one lesson at a time, at random subjects. A subject at
      // zero is never raised again, which keeps the joint subject out, and none grows beyond the
      // number of days, which leaves room for one lesson a day. Draws that hit an unsuitable
      // subject change nothing but still count towards the bound on the loop.
      for (int guard = 0; total != weekly && guard < 10000; ++guard) {
        const auto s = static_cast<std::size_t>(random_.below(static_cast<int>(counts.size())));
        if (total > weekly && counts[s] > 0) {
          --counts[s];
          --total;
        } else if (total < weekly && counts[s] > 0 && counts[s] < recipe_.days) {
          ++counts[s];
          ++total;
        }
      }
      if (total != weekly) throw std::logic_error("a mixture school's class cannot fill its week");
      // Lessons from slot 1: the planting's slot 0 stays empty.
      day_lengths_.push_back(lengths);
      // The stored lengths still include the joint lesson, since it takes up a place in the
      // class's day.
      for (std::size_t s = 0; s < counts.size(); ++s) add_subject(c, SUBJECT_PLANS[s], counts[s]);
    }
    // Staffing waits until the activities of all classes are known. Joint lessons stand first in
    // the list and so get their teachers first.
    for (Activity& activity : activities_) staff(activity);
  }

  void add_subject(int c, const SubjectPlan& plan, int count) {
    if (count == 0) return;
    const int subject = subject_index(plan.code);
    // Only this subject uses the gym pool; the others are taught in the class's home room.
    const int pool = QString::fromUtf16(plan.code) == u"TES" ? GYM_POOL : HOME_ROOM;
    const CardPart part{.subject = subject, .specialty = subjects()[static_cast<std::size_t>(subject)].specialty, .pool = pool};
    if (plan.split_percent > 0 && random_.chance(plan.split_percent, 100)) {
      // The second group gets the same subject without a room, as the class has just one home
      // room. Its teacher is chosen later by `staff`, separately from the first group's.
      CardPart second = part;
      second.pool = NO_ROOM;
      activities_.push_back({.kind = ActivityKind::Split, .classes = {c}, .span = 1, .parts = {part, second}, .count = count});
      return;
    }
    int singles = count;
    // At most one double lesson per subject, and only if two lessons are there to form it: three
    // lessons become one double and one single, and two become one double with no single left.
    if (plan.double_ok && count >= 2 && random_.chance(2, 5)) {
      activities_.push_back({.kind = ActivityKind::Whole, .classes = {c}, .span = 2, .parts = {part}, .count = 1});
      singles -= 2;
    }
    if (singles > 0) {
      activities_.push_back({.kind = ActivityKind::Whole, .classes = {c}, .span = 1, .parts = {part}, .count = singles});
    }
  }

  // A teacher of the subject's specialty with room; a new one when none has it. A quarter of
  // the teachers teach on fewer days than the school has.
  int teacher_for(int specialty, int needed, const std::vector<int>& taken) {
    // Takes the first suitable teacher in the order they were created, which fills the early ones
    // before a new one is added. `taken` keeps the parts of one activity from sharing a teacher,
    // since they are taught at the same time.
    for (std::size_t t = 0; t < teachers_.size(); ++t) {
      const int teacher = static_cast<int>(t);
      if (teachers_[t].specialty == specialty && std::find(taken.begin(), taken.end(), teacher) == taken.end() &&
          loads_[t] + needed <= teachers_[t].cap) {
        return teacher;
      }
    }
    // The cap is 70 to 90 percent of the week's slots, rounded down: with 5 days of 7 periods,
    // between 24 and 31 lessons. All days are allowed at first.
    MixtureTeacher shape{.specialty = specialty,
                       .cap = random_.between(week_slots() * 70 / 100, week_slots() * 90 / 100),
                       .days = (1U << recipe_.days) - 1};
    if (random_.chance(1, 4)) {
      // In a five-day week this leaves 3 or 4 days, and never fewer than 2. The shuffled order
      // picks which ones.
      const int days = std::max(2, recipe_.days - random_.between(1, 2));
      std::vector<int> order(static_cast<std::size_t>(recipe_.days));
      std::iota(order.begin(), order.end(), 0);
      random_.shuffle(order);
      shape.days = 0;
      for (int k = 0; k < days; ++k) shape.days |= 1U << at(order, k);
      // Fewer days also lower the cap, so that the lessons fit into them: 3 days of 7 periods
      // allow 17, which is 85 percent of 21 rounded down.
      shape.cap = std::min(shape.cap, days * recipe_.periods * 85 / 100);
    }
    // Has to come last: the new teacher is hired for this very activity, so the cap must cover it
    // even where the limits above came out lower.
    shape.cap = std::max(shape.cap, needed);
    teachers_.push_back(shape);
    loads_.push_back(0);
    return static_cast<int>(teachers_.size()) - 1;
  }

  void staff(Activity& activity) {
    std::vector<int> taken;
    for (CardPart& part : activity.parts) {
      // The load counts single lessons, so a double lesson given once weighs 2.
      const int needed = activity.count * activity.span;
      const int t = teacher_for(part.specialty, needed, taken);
      part.teachers = {t};
      taken.push_back(t);
      at(loads_, t) += needed;
    }
  }

  PlantingInput planting_input() const {
    // One period more than the bells have, because slot 0 stays empty. Planted periods therefore
    // count from 1, and the grids subtract 1 from them.
    PlantingInput input{.days = recipe_.days, .periods = recipe_.periods + 1, .day_lengths = day_lengths_, .activities = activities_};
    int room = 0;
    // Rooms are plain numbers: the class rooms come first, with room c belonging to class c, and
    // the gyms follow. `write_resources` has to create the records in this same order, as the
    // number is later used as an index.
    for (int c = 0; c < recipe_.classes; ++c) input.home_rooms.push_back(room++);
    int gym_lessons = 0;
    for (const Activity& activity : activities_) {
      for (const CardPart& part : activity.parts) gym_lessons += part.pool == GYM_POOL ? activity.count * activity.span : 0;
    }
    std::vector<int> gyms;
    // Enough gyms for about 70 percent use, rounded up and at least one. With 36 gym lessons and
    // 35 slots, 36 * 100 / 70 gives 51, and (51 + 34) / 35 gives 2 gyms.
    for (int k = 0; k < std::max(1, (gym_lessons * 100 / 70 + week_slots() - 1) / week_slots()); ++k) gyms.push_back(room++);
    input.pools = {gyms};
    input.room_count = room;
    for (const MixtureTeacher& teacher : teachers_) {
      input.teacher_limits.push_back(teacher.cap);
      input.teacher_days.push_back(teacher.days);
    }
    input.teacher_daily_max = recipe_.periods;
    input.remedial_subject = remedial_subject();
    // The constant gives the planting a seed that differs from this builder's own but still
    // follows from it, so the result stays repeatable.
    input.seed = seed_ ^ 0x9E3779B97F4A7C15ULL;
    return input;
  }

  // A school's own timetable keeps its teachers' days compact, so the gap limits it carries are
  // strict; the planting does not look at teachers' gaps. Two single lessons of a class on one
  // day trade places where their teachers are free and the teachers' gaps that day do not grow,
  // which keeps every class's day, every subject's days and every room as they were.
  void close_teacher_gaps() {
    const int rooms_of_classes = recipe_.classes;
    // A lesson may move if it is a single one of a single class and uses no gym. Home rooms belong
    // to one class, so two lessons of that class can trade places without meeting another class in
    // the room; in a gym that would not hold.
    const auto movable = [&](const PlantedLesson& lesson) {
      const Activity& activity = at(activities_, lesson.activity);
      return activity.span == 1 && activity.classes.size() == 1 &&
             std::all_of(lesson.rooms.begin(), lesson.rooms.end(), [&](int room) { return room < rooms_of_classes; });
    };
    // The lists hold positions in `lessons_`. They stay valid for the whole search, because trades
    // change only periods, never the class or the day, and nothing is erased here.
    std::map<std::pair<int, int>, std::vector<int>> class_days;  // (class, day) → movable lessons
    for (std::size_t k = 0; k < lessons_.size(); ++k) {
      const PlantedLesson& lesson = lessons_[k];
      if (movable(lesson)) {
        class_days[{at(activities_, lesson.activity).classes.front(), lesson.day}].push_back(static_cast<int>(k));
      }
    }
    std::vector<std::vector<int>> pairs_of_days;
    for (auto& [key, lessons] : class_days) {
      // A day with a single movable lesson offers no trade.
      if (lessons.size() >= 2) pairs_of_days.push_back(lessons);
    }
    if (pairs_of_days.empty()) return;
    const auto teachers_of = [&](const PlantedLesson& lesson) {
      std::vector<int> teachers;
      for (const CardPart& part : at(activities_, lesson.activity).parts) {
        teachers.insert(teachers.end(), part.teachers.begin(), part.teachers.end());
      }
      return teachers;
    };
    // The effort grows with the size of the week: 200 lessons give 40,000 tries. Tries that pick
    // the same lesson twice or meet a busy teacher count as well.
    const int rounds = 200 * static_cast<int>(lessons_.size());
    for (int round = 0; round < rounds; ++round) {
      const std::vector<int>& lessons = at(pairs_of_days, random_.below(static_cast<int>(pairs_of_days.size())));
      const int first = at(lessons, random_.below(static_cast<int>(lessons.size())));
      const int second = at(lessons, random_.below(static_cast<int>(lessons.size())));
      if (first == second) continue;
      PlantedLesson& one = at(lessons_, first);
      PlantedLesson& other = at(lessons_, second);
      const std::vector<int> one_teachers = teachers_of(one);
      const std::vector<int> other_teachers = teachers_of(other);
      const auto shared = [](const std::vector<int>& teachers, int t) {
        return std::find(teachers.begin(), teachers.end(), t) != teachers.end();
      };
      // A teacher must be free at the period they would move to. One who teaches both lessons
      // counts as free, because the lesson that occupies the slot is the one moving away. Both
      // lessons are on the same day, so `one.day` serves for either.
      const auto slot_free = [&](int t, int period, const std::vector<int>& there) {
        return shared(there, t) || !at(at(teacher_week_, t), one.day)[static_cast<std::size_t>(period - 1)];
      };
      bool free = true;
      for (const int t : one_teachers) free = free && slot_free(t, other.period, other_teachers);
      for (const int t : other_teachers) free = free && slot_free(t, one.period, one_teachers);
      if (!free) continue;
      // A union without repeats; a teacher of both lessons would otherwise have their gaps counted
      // twice.
      std::vector<int> involved = one_teachers;
      for (const int t : other_teachers) {
        if (!shared(involved, t)) involved.push_back(t);
      }
      const auto day_gaps = [&] {
        int total = 0;
        for (const int t : involved) total += gaps_of(at(at(teacher_week_, t), one.day));
        return total;
      };
      const int before = day_gaps();
      // Its own inverse: the periods are swapped at the end, so a second call clears the new slots
      // and restores the old ones. Teachers of both lessons are left out, since both of their
      // slots stay busy; clearing one of them would lose a lesson in the grid.
      const auto trade = [&] {
        for (const int t : one_teachers) {
          if (!shared(other_teachers, t)) {
            at(at(teacher_week_, t), one.day)[static_cast<std::size_t>(one.period - 1)] = false;
            at(at(teacher_week_, t), one.day)[static_cast<std::size_t>(other.period - 1)] = true;
          }
        }
        for (const int t : other_teachers) {
          if (!shared(one_teachers, t)) {
            at(at(teacher_week_, t), one.day)[static_cast<std::size_t>(other.period - 1)] = false;
            at(at(teacher_week_, t), one.day)[static_cast<std::size_t>(one.period - 1)] = true;
          }
        }
        std::swap(one.period, other.period);
      };
      trade();
      const int after = day_gaps();
      // A trade that adds gaps is undone, and one that leaves the number equal is kept one time in
      // four. Those sideways moves let the search reach arrangements that no directly improving
      // trade leads to.
      if (after > before || (after == before && !random_.chance(1, 4))) trade();
    }
  }

  // Some classes lose the first lesson of a day or two, so that their week has late starts
  // for the rule to count; the day keeps no gap and at least three lessons.
  void start_some_days_late() {
    for (int c = 0; c < recipe_.classes; ++c) {
      if (!random_.chance(3, 5)) continue;
      std::vector<int> days(static_cast<std::size_t>(recipe_.days));
      std::iota(days.begin(), days.end(), 0);
      random_.shuffle(days);
      int wanted = random_.between(1, 2);
      for (const int day : days) {
        // A day needs four lessons, so that three remain after the first is taken. The days come
        // shuffled, and the search stops removing once the wanted number is reached.
        if (wanted == 0 || at(at(day_lengths_, c), day) < 4) continue;
        // Only a single lesson of the whole class qualifies. Joint lessons, splits and doubles
        // stay, because removing them would also affect another class, the paired groups or a
        // second period. A day that starts with one of those is passed over without using up the
        // wanted number.
        const auto found = std::find_if(lessons_.begin(), lessons_.end(), [&](const PlantedLesson& lesson) {
          const Activity& activity = at(activities_, lesson.activity);
          return lesson.day == day && lesson.period == 1 && activity.classes.front() == c &&
                 activity.kind == ActivityKind::Whole && activity.span == 1;
        });
        if (found == lessons_.end()) continue;
        // The activity's count must fall with its lesson, and this has to happen before the erase,
        // which invalidates `found`.
        --at(activities_, found->activity).count;
        lessons_.erase(found);
        --wanted;
      }
    }
  }

  // [teacher][day] and [class][day] busy lessons of the planted week.
  void read_grids() {
    // Both grids are rebuilt from nothing, so the function can be called again after lessons have
    // moved or gone.
    const auto empty_week = [&] { return std::vector<Day>(static_cast<std::size_t>(recipe_.days), Day(static_cast<std::size_t>(recipe_.periods), false)); };
    teacher_week_.assign(teachers_.size(), empty_week());
    class_week_.assign(static_cast<std::size_t>(recipe_.classes), empty_week());
    for (const PlantedLesson& lesson : lessons_) {
      const Activity& activity = at(activities_, lesson.activity);
      // A double lesson marks two places: planted at period 3 it fills indexes 2 and 3.
      for (int k = 0; k < activity.span; ++k) {
        const auto p = static_cast<std::size_t>(lesson.period - 1 + k);
        for (const int c : activity.classes) at(at(class_week_, c), lesson.day)[p] = true;
        for (const CardPart& part : activity.parts) {
          for (const int t : part.teachers) at(at(teacher_week_, t), lesson.day)[p] = true;
        }
      }
    }
  }

  // Goes first among the writing steps, since it creates the institution and stores the ids of the
  // site, profile, branch, days and periods that the later ones use.
  void write_calendar() {
    ProjectMetadata& metadata = project_.metadata;
    metadata.id = stable_id(QStringLiteral("project"), recipe_.key);
    metadata.institution_name = QStringLiteral("Szabálykeverék Próbaiskola");
    metadata.display_name = QStringLiteral("Szabálykeverék: %1").arg(recipe_.mixture.name);
    metadata.school_year = QStringLiteral("2026/2027");
    metadata.created_at = metadata.updated_at = stamp_;
    site_id_ = records_.write_institution_and_site(QStringLiteral("Próbaiskola"));
    const QString& institution_id = project_.institution->id;
    ScheduleProfile profile{.id = id("schedule-profile", QStringLiteral("day")),
                            .institution_id = institution_id,
                            .name = QStringLiteral("Nappali tagozat"),
                            .short_name = QStringLiteral("NAP"),
                            .week_cycle_mode = QStringLiteral("single"),
                            .sort_order = 0,
                            .created_at = stamp_,
                            .updated_at = stamp_};
    profile_id_ = profile.id;
    records_.write_year_period(profile.id, QStringLiteral("year"));
    for (int day = 0; day < recipe_.days; ++day) {
      // Stored in weekday order, so that the planted day number can be used directly as an index.
      day_ids_.push_back(records_.add_teaching_day(profile.id, QString::number(day + 1), day));
    }
    // Lesson numbers and period indexes count from 1, timetable rows and the sort order from 0.
    // The ids are stored by the 0-based lesson, which `place` and the late-start rule rely on.
    for (int p = 0; p < recipe_.periods; ++p) {
      BellPeriod record{.id = id("period", QString::number(p + 1)),
                        .schedule_profile_id = profile.id,
                        .slot_type = QStringLiteral("lesson"),
                        .lesson_number = p + 1,
                        .period_index = p + 1,
                        .timetable_row = p,
                        .label = QStringLiteral("%1.").arg(p + 1),
                        .start_time = bell_start(p),
                        .end_time = bell_end(p),
                        .sort_order = p,
                        .created_at = stamp_,
                        .updated_at = stamp_};
      period_ids_.push_back(record.id);
      project_.bell_periods.insert_or_assign(record.id, record);
    }
    project_.schedule_profiles.insert_or_assign(profile.id, profile);
    EducationBranch branch{.id = id("education-branch", QStringLiteral("school")),
                           .institution_id = institution_id,
                           .name = QStringLiteral("Általános képzés"),
                           .short_name = QStringLiteral("ÁLT"),
                           .grade_from = 9,
                           .grade_to = 12,
                           .grade_label = QStringLiteral("9–12. évfolyam"),
                           .schedule_profile_id = profile.id,
                           .sort_order = 0,
                           .created_at = stamp_,
                           .updated_at = stamp_};
    project_.education_branches.insert_or_assign(branch.id, branch);
    project_.education_branch_sites.push_back({branch.id, site_id_, true});
    branch_id_ = branch.id;
    project_.selected_schedule_profile_id = profile_id_;
  }

  void write_resources() {
    // One entry per teacher in the order of `teachers_`, because the ids that come back are looked
    // up by the teacher's position.
    std::vector<int> specialties;
    for (const auto& teacher : teachers_) specialties.push_back(teacher.specialty);
    SchoolStaff staff = write_subjects_and_teachers(project_, recipe_.key, stamp_, specialties, random_);
    subject_ids_ = std::move(staff.subject_ids);
    teacher_ids_ = std::move(staff.teacher_ids);
    for (int c = 0; c < recipe_.classes; ++c) {
      // Spreads the classes over grades 9 to 12. With eight classes, numbers 0 and 1 are in grade
      // 9, 2 and 3 in grade 10, and 7 in grade 12. The letter follows the class number and does
      // not restart with a grade, so class 2 is "10.c".
      const int grade = 9 + c * 4 / std::max(1, recipe_.classes);
      const QString name = QStringLiteral("%1.%2").arg(grade).arg(QChar(u'a' + c % 26));
      NamedEntity school_class{.id = id("class", QString::number(c)),
                               .name = name,
                               .code = name,
                               .created_at = stamp_,
                               .updated_at = stamp_,
                               .sort_order = c,
                               .grade_label = QString::number(grade),
                               .site_id = site_id_,
                               .student_count = 28};
      class_ids_.push_back(school_class.id);
      class_names_.push_back(name);
      project_.classes.insert_or_assign(school_class.id, make_named_entity(school_class));
      project_.class_branch_assignments.insert_or_assign(school_class.id, branch_id_);
    }
    // The id is appended at the position that equals the planting's room number; calling this in
    // another order would put lessons into the wrong rooms.
    const auto add_room = [&](const QString& name, const QString& type, int capacity, const std::optional<QString>& home) {
      room_ids_.push_back(records_.add_room(site_id_, name, type, capacity, home, static_cast<int>(room_ids_.size())));
    };
    for (int c = 0; c < recipe_.classes; ++c) {
      add_room(QString::number(101 + c), QStringLiteral("Tanterem"), 30, at(class_ids_, c));
    }
    // Counts the rooms up to the highest number a lesson uses, so gyms above it get no record.
    // With 8 classes and 9 as the highest number there are 10 rooms, of which 8 and 9 are gyms.
    // Lessons without a room have a negative entry and do not affect the maximum.
    const int rooms_in_use = 1 + std::accumulate(lessons_.begin(), lessons_.end(), 0, [](int most, const PlantedLesson& lesson) {
                               return std::max(most, *std::max_element(lesson.rooms.begin(), lesson.rooms.end()));
                             });
    for (int k = recipe_.classes; k < rooms_in_use; ++k) {
      add_room(QStringLiteral("Tornaterem %1").arg(k - recipe_.classes + 1), QStringLiteral("Tornaterem"), 64, std::nullopt);
    }
  }

  LessonCard card(const QString& key, const Activity& activity, const CardPart& part, int room,
                  const std::optional<QString>& group) const {
    LessonCard fields{.id = id("lesson-card", key),
                      .subject_id = at(subject_ids_, part.subject),
                      .group_id = group,
                      .colour_key = QString::fromUtf16(subjects()[static_cast<std::size_t>(part.subject)].name),
                      .duration_units = activity.span,
                      .week_mode = QStringLiteral("every"),
                      .created_at = stamp_,
                      .updated_at = stamp_};
    for (const int t : part.teachers) fields.teacher_ids.push_back(at(teacher_ids_, t));
    for (const int c : activity.classes) fields.class_ids.push_back(at(class_ids_, c));
    // A negative number means no room. The list and the single field are set from the same value,
    // so they agree.
    if (room >= 0) fields.room_ids = {at(room_ids_, room)};
    fields.room_id = room >= 0 ? std::optional<QString>(at(room_ids_, room)) : std::nullopt;
    return make_lesson_card(fields);
  }

  // Periods count from 1 here.
  void place(const LessonCard& lesson_card, int day, int period) {
    records_.place(lesson_card, at(day_ids_, day), at(period_ids_, period - 1));
  }

  // A split's groups, one per part, which a mandatory rule keeps side by side.
  QStringList split_groups(int a, const Activity& activity) {
    // Creates the groups and the rule that ties them together. The rule is written for every split
    // activity, whatever kinds the mixture asks for. The group id joins the activity and part
    // numbers, so several splits of one class stay distinct.
    QStringList groups;
    const int c = activity.classes.front();
    const QString subject = QString::fromUtf16(subjects()[static_cast<std::size_t>(activity.parts.front().subject)].name).toLower();
    for (std::size_t k = 0; k < activity.parts.size(); ++k) {
      const QString name = QStringLiteral("%1 %2 %3. csoport").arg(at(class_names_, c), subject, QString::number(k + 1));
      Group group{.id = id("group", QStringLiteral("%1:%2").arg(a).arg(k)),
                  .class_id = at(class_ids_, c),
                  .name = name,
                  .code = QStringLiteral("%1 %2%3")
                              .arg(at(class_names_, c),
                                   QString::fromUtf16(subjects()[static_cast<std::size_t>(activity.parts[k].subject)].code),
                                   QString::number(k + 1)),
                  .created_at = stamp_,
                  .updated_at = stamp_,
                  .sort_order = static_cast<int>(project_.groups.size()),
                  .group_type = QStringLiteral("Bontott csoport"),
                  .subject_id = at(subject_ids_, activity.parts[k].subject),
                  .teacher_id = at(teacher_ids_, activity.parts[k].teachers.front()),
                  .student_count = 14};
      project_.groups.insert_or_assign(group.id, group);
      groups.push_back(group.id);
    }
    records_.add_rule(QStringLiteral("Párhuzamos csoportok: %1 %2").arg(at(class_names_, c), subject),
             QStringLiteral("parallel_groups_same_time"), QJsonObject(), {.groups = groups});
    return groups;
  }

  void write_cards_and_placements() {
    // The parallel rule pairs the groups' cards in ascending id order, so the j-th id of
    // each group gets the j-th lesson.
    std::map<int, std::vector<const PlantedLesson*>> split;
    // Numbers the lessons of each activity, so that repeated lessons get separate keys: activity
    // 12 gives "12:0", then "12:1".
    std::map<int, int> occurrence;
    for (const PlantedLesson& lesson : lessons_) {
      const Activity& activity = at(activities_, lesson.activity);
      // Split lessons are only collected here, as their cards can be paired with lessons only when
      // all of an activity's lessons are known. The pointers stay valid because `lessons_` does
      // not change during this function.
      if (activity.kind == ActivityKind::Split) {
        split[lesson.activity].push_back(&lesson);
        continue;
      }
      const QString key = QStringLiteral("%1:%2").arg(lesson.activity).arg(occurrence[lesson.activity]++);
      place(card(key, activity, activity.parts.front(), lesson.rooms.front(), std::nullopt), lesson.day, lesson.period);
    }
    for (const auto& [a, lessons] : split) {
      const Activity& activity = at(activities_, a);
      const QStringList groups = split_groups(a, activity);
      for (std::size_t k = 0; k < activity.parts.size(); ++k) {
        std::vector<LessonCard> cards;
        for (std::size_t j = 0; j < lessons.size(); ++j) {
          // Created without a room on purpose of order: after the sort below, card j need not be
          // the one generated for lesson j, so a room given now could end up with another lesson.
          cards.push_back(card(QStringLiteral("%1:%2:%3").arg(a).arg(j).arg(k), activity, activity.parts[k], -1,
                               groups.at(static_cast<qsizetype>(k))));
        }
        // Every part is sorted by id, so the j-th card of each group meets the same lesson and the
        // groups stay on the same day and period.
        std::sort(cards.begin(), cards.end(), [](const LessonCard& x, const LessonCard& y) { return x.id < y.id; });
        for (std::size_t j = 0; j < lessons.size(); ++j) {
          // The room comes from the lesson the card is now paired with, and from this part's place
          // in it; a part without a room is left as it is.
          if (const int room = lessons[j]->rooms[k]; room >= 0) cards[j].set_rooms({at(room_ids_, room)});
          place(cards[j], lessons[j]->day, lessons[j]->period);
        }
      }
    }
  }

  // One rule per limit for the teachers or classes that share it, as schools write them.
  void add_grouped(const std::map<int, QStringList>& by_limit, const QString& name, const QString& type,
                   const QString& key, bool teachers) {
    // Teachers with limits 1, 2 and 1 give two rules: one for the first and third, one for the
    // second. The map runs through the limits in ascending order, which keeps the order of the
    // rules repeatable.
    for (const auto& [limit, targets] : by_limit) {
      records_.add_rule(name.arg(limit), type, {{key, limit}}, teachers ? RuleTargets{.teachers = targets} : RuleTargets{.classes = targets});
    }
  }

  void write_rules() {
    if (kinds_.contains(MandatoryKind::UnavailableTimes)) write_unavailable_times();
    // Either kind leads to the same function, which decides between them for each class and
    // subject.
    if (kinds_.contains(MandatoryKind::DistinctDays) || kinds_.contains(MandatoryKind::DaysApart)) write_distributions();
    // Groups teachers by the limit that the given function reads from their week; an empty
    // optional leaves the teacher without this rule.
    const auto per_teacher = [&](const auto& limit_of) {
      std::map<int, QStringList> by_limit;
      for (std::size_t t = 0; t < teachers_.size(); ++t) {
        // A teacher whose lessons all went in the planting has no week to limit.
        const auto& week = teacher_week_[t];
        if (std::none_of(week.begin(), week.end(), [](const Day& day) { return lessons_of(day) > 0; })) continue;
        if (const std::optional<int> limit = limit_of(teacher_week_[t])) by_limit[*limit].push_back(teacher_ids_[t]);
      }
      return by_limit;
    };
    if (kinds_.contains(MandatoryKind::TeacherDaysMax)) {
      add_grouped(per_teacher([&](const std::vector<Day>& week) -> std::optional<int> {
                    const int days = static_cast<int>(std::count_if(week.begin(), week.end(), [](const Day& day) { return lessons_of(day) > 0; }));
                    // The days actually taught, plus one when relaxed. A limit that reaches the
                    // length of the week would forbid nothing and is dropped: 4 days taught in a
                    // five-day week give a rule when tight and none when relaxed.
                    const int limit = days + (tight() ? 0 : 1);
                    if (limit >= recipe_.days) return std::nullopt;
                    return limit;
                  }),
                  QStringLiteral("Legfeljebb %1 tanítási nap"), QStringLiteral("teacher_weekly_days_max"),
                  QStringLiteral("max_days_per_week"), true);
    }
    if (kinds_.contains(MandatoryKind::TeacherDailyGaps)) {
      add_grouped(per_teacher([&](const std::vector<Day>& week) -> std::optional<int> {
                    int most = 0;
                    for (const Day& day : week) most = std::max(most, gaps_of(day));
                    // Based on the teacher's worst day, so the planted week always stays within
                    // the limit; a relaxed one allows a gap more.
                    return most + (tight() ? 0 : 1);
                  }),
                  QStringLiteral("Tanár napi lyukasórái legfeljebb %1"), QStringLiteral("teacher_daily_gaps_max"),
                  QStringLiteral("max_gaps_per_day"), true);
    }
    if (kinds_.contains(MandatoryKind::TeacherWeeklyGaps)) {
      add_grouped(per_teacher([&](const std::vector<Day>& week) -> std::optional<int> {
                    int total = 0;
                    for (const Day& day : week) total += gaps_of(day);
                    return total + (tight() ? 0 : random_.between(1, 2));
                  }),
                  QStringLiteral("Tanár heti lyukasórái legfeljebb %1"), QStringLiteral("teacher_weekly_gaps_max"),
                  QStringLiteral("max_gaps_per_week"), true);
    }
    if (kinds_.contains(MandatoryKind::TeacherDailyMin)) {
      add_grouped(per_teacher([&](const std::vector<Day>& week) -> std::optional<int> {
                    // Starts at the highest possible number and looks only at days with lessons,
                    // as free days would pull the minimum down to zero.
                    int fewest = recipe_.periods;
                    for (const Day& day : week) {
                      if (lessons_of(day) > 0) fewest = std::min(fewest, lessons_of(day));
                    }
                    const int limit = fewest - (tight() ? 0 : 1);
                    // A day that is taught at all has at least one lesson, so a minimum below 2
                    // would demand nothing.
                    if (limit < 2) return std::nullopt;
                    return limit;
                  }),
                  QStringLiteral("Tanítási napon legalább %1 óra"), QStringLiteral("teacher_daily_min"),
                  QStringLiteral("min_lessons_per_day"), true);
    }
    if (kinds_.contains(MandatoryKind::DailyMax)) {
      add_grouped(per_teacher([&](const std::vector<Day>& week) -> std::optional<int> {
                    int most = 0;
                    for (const Day& day : week) most = std::max(most, lessons_of(day));
                    // A limit of the bells' whole day would limit nothing.
                    if (most == 0 || most >= recipe_.periods) return std::nullopt;
                    // The relaxed limit is held below the full day: with 7 periods and a longest
                    // day of 6, both the tight and the relaxed limit are 6; with a longest day of
                    // 5 they are 5 and 6.
                    return std::min(most + (tight() ? 0 : 1), recipe_.periods - 1);
                  }),
                  QStringLiteral("Tanár napi óráinak maximuma %1"), QStringLiteral("teacher_daily_max"),
                  QStringLiteral("max_lessons_per_day"), true);
    }
    // The counterpart of `per_teacher` for classes, without a test for empty weeks.
    const auto per_class = [&](const auto& limit_of) {
      std::map<int, QStringList> by_limit;
      for (int c = 0; c < recipe_.classes; ++c) {
        if (const std::optional<int> limit = limit_of(at(class_week_, c))) by_limit[*limit].push_back(at(class_ids_, c));
      }
      return by_limit;
    };
    if (kinds_.contains(MandatoryKind::DailyMax)) {
      add_grouped(per_class([&](const std::vector<Day>& week) -> std::optional<int> {
                    int most = 0;
                    for (const Day& day : week) most = std::max(most, lessons_of(day));
                    // A class that already fills the bells' whole day gets no rule, as a lower
                    // limit would contradict its own week.
                    if (most >= recipe_.periods) return std::nullopt;
                    return std::min(most + (tight() ? 0 : 1), recipe_.periods - 1);
                  }),
                  QStringLiteral("Osztály napi óráinak maximuma %1"), QStringLiteral("class_daily_max"),
                  QStringLiteral("max_lessons_per_day"), false);
    }
    if (kinds_.contains(MandatoryKind::ClassNoGaps)) {
      // Mostly none, as schools ask; a few classes may have one.
      add_grouped(per_class([&](const std::vector<Day>&) -> std::optional<int> { return random_.chance(1, 5) ? 1 : 0; }),
                  QStringLiteral("Osztály napi lyukasórái legfeljebb %1"), QStringLiteral("class_daily_gaps_max"),
                  QStringLiteral("max_gaps_per_day"), false);
    }
    if (kinds_.contains(MandatoryKind::LateStarts)) {
      // Counts the days that have lessons but none in the first period. Written without
      // `add_grouped`, because this rule carries the first period and the week mode besides its
      // limit.
      const std::map<int, QStringList> by_limit = per_class([&](const std::vector<Day>& week) -> std::optional<int> {
        const int late = static_cast<int>(std::count_if(week.begin(), week.end(), [](const Day& day) {
          return lessons_of(day) > 0 && first_of(day) > 0;
        }));
        return late + (tight() ? 0 : 1);
      });
      for (const auto& [limit, classes] : by_limit) {
        records_.add_rule(QStringLiteral("Késői kezdés legfeljebb %1 napon").arg(limit), QStringLiteral("late_start_days_max"),
                 {{QStringLiteral("earliest_period_id"), period_ids_.front()},
                  {QStringLiteral("max_days_per_week"), limit},
                  {QStringLiteral("week_mode"), QStringLiteral("every")}},
                 {.classes = classes});
      }
    }
  }

  // Teachers away at a day's start or end, or a whole day, where the planted week leaves them
  // free: reaching their first or last lesson (tight) or a lesson short of it.
  void write_unavailable_times() {
    const QStringList profile{profile_id_};
    for (std::size_t t = 0; t < teachers_.size(); ++t) {
      // One teacher in five, on average, gets no such rule at all.
      if (!random_.chance(4, 5)) continue;
      struct Away {
        // A range of lessons on one day, counted from 0 with both ends included.
        int day, first, last;
      };
      std::vector<Away> options;
      for (int day = 0; day < recipe_.days; ++day) {
        const Day& busy = teacher_week_[t][static_cast<std::size_t>(day)];
        // A day without lessons is offered as a whole. It must be handled before the bounds below,
        // which mean nothing for an empty day.
        if (lessons_of(busy) == 0) {
          options.push_back({day, 0, recipe_.periods - 1});
          continue;
        }
        // One draw decides for both ends of the day. With lessons at 3 to 5 of 8 periods, tight
        // gives the ranges 0 to 2 and 6 to 7; loose keeps one lesson of distance and gives 0 to 1
        // and 7 to 7. A range with no lesson left in it is not offered.
        const bool loose = !tight();
        if (const int before = first_of(busy) - (loose ? 1 : 0); before >= 1) options.push_back({day, 0, before - 1});
        if (const int after = last_of(busy) + 1 + (loose ? 1 : 0); after < recipe_.periods) {
          options.push_back({day, after, recipe_.periods - 1});
        }
      }
      random_.shuffle(options);
      // Takes one to four of the shuffled options, or as many as there are; a teacher with no free
      // edge gets none.
      const int wanted = std::min(static_cast<int>(options.size()), random_.between(1, 4));
      for (int k = 0; k < wanted; ++k) {
        const Away& away = at(options, k);
        // The text and the weekday count from 1, the stored range from 0. The times run from the
        // start of the first lesson to the end of the last: lessons 0 to 2 become 08:00 to 10:35.
        records_.add_rule(QStringLiteral("%1 nem ér rá: %2 %3–%4. óra")
                     .arg(project_.teachers.at(teacher_ids_[t]).name,
                          QString::fromUtf8(WEEKDAY_NAMES[static_cast<std::size_t>(away.day)]).toLower(),
                          QString::number(away.first + 1), QString::number(away.last + 1)),
                 QStringLiteral("teacher_unavailable_time"),
                 {{QStringLiteral("weekday"), away.day + 1},
                  {QStringLiteral("start_time"), bell_start(away.first)},
                  {QStringLiteral("end_time"), bell_end(away.last)}},
                 {.teachers = {teacher_ids_[t]}, .schedule_profiles = profile});
      }
    }
  }

  // A class's subject with two or more lessons a week: on at least as many distinct days as
  // the planted week has (tight) or one fewer, and as many free days between two of its days
  // as the planted week keeps (tight) or one fewer.
  void write_distributions() {
    std::map<std::pair<int, int>, std::set<int>> days_of;  // (class, subject) → days
    for (const PlantedLesson& lesson : lessons_) {
      const Activity& activity = at(activities_, lesson.activity);
      for (const CardPart& part : activity.parts) {
        // Subjects with a negative specialty are left out of the distribution rules.
        if (subjects()[static_cast<std::size_t>(part.subject)].specialty < 0) continue;
        // A set, so two lessons or two groups on the same day count as one day. A joint lesson is
        // entered for each of its classes.
        for (const int c : activity.classes) days_of[{c, part.subject}].insert(lesson.day);
      }
    }
    for (const auto& [key, days] : days_of) {
      const auto& [c, subject] = key;
      // With a single day there is neither a spread nor a distance to demand.
      if (days.size() < 2) continue;
      const QString target = QStringLiteral("%1 %2").arg(at(class_names_, c), QString::fromUtf16(subjects()[static_cast<std::size_t>(subject)].name).toLower());
      const RuleTargets targets{.classes = {at(class_ids_, c)}, .subjects = {at(subject_ids_, subject)}};
      const auto add = [&](const QString& metric, int value, const QString& name) {
        records_.add_rule(name, QStringLiteral("weekly_distribution"),
                 {{QStringLiteral("metric"), metric},
                  {QStringLiteral("value"), value},
                  {QStringLiteral("lesson_structure_ids"), QJsonArray()},
                  {QStringLiteral("week_mode"), QStringLiteral("every")}},
                 targets);
      };
      const bool distinct = kinds_.contains(MandatoryKind::DistinctDays);
      const bool apart = kinds_.contains(MandatoryKind::DaysApart);
      // The smallest number of free days between neighbouring days: days 0, 2 and 4 keep 1, while
      // 0, 1 and 4 keep 0. With at least two days in the set the starting value is always
      // replaced.
      int closest = recipe_.days;
      for (auto day = days.begin(); std::next(day) != days.end(); ++day) closest = std::min(closest, *std::next(day) - *day - 1);
      // Each class and subject gets at most one of the two rules. If both kinds are on and the
      // days are apart, a draw chooses; if two days touch, only the rule on distinct days remains
      // possible, and without that kind there is none.
      if (apart && closest >= 1 && (!distinct || random_.chance(1, 2))) {
        // A distance of 1 is kept even when the draw would relax it, because 0 would demand
        // nothing; the draw is not even made then.
        const int value = closest >= 2 && !tight() ? closest - 1 : closest;
        add(QStringLiteral("min_day_gap"), value, QStringLiteral("%1: %2 szabad nap az órák között").arg(target).arg(value));
      } else if (distinct) {
        // Three planted days demand 3 when tight and 2 when relaxed.
        const int value = static_cast<int>(days.size()) - (tight() ? 0 : 1);
        add(QStringLiteral("min_distinct_days"), value, QStringLiteral("%1: legalább %2 napon").arg(target).arg(value));
      }
    }
  }

  // A reference, so the caller's recipe has to outlive the builder.
  const MixtureSchoolRecipe& recipe_;
  std::uint64_t seed_;
  DeterministicRandom random_;
  QString stamp_;
  std::set<MandatoryKind> kinds_;
  std::vector<std::vector<int>> day_lengths_;  // [class][day] lessons, from slot 1
  std::vector<Activity> activities_;
  std::vector<MixtureTeacher> teachers_;
  // Lessons already assigned, parallel to `teachers_`. Used only while staffing; it is not lowered
  // when late starts remove lessons.
  std::vector<int> loads_;
  std::vector<PlantedLesson> lessons_;
  std::vector<std::vector<Day>> teacher_week_;
  std::vector<std::vector<Day>> class_week_;
  // Must stay declared before `records_`, which is constructed with it.
  ProjectAggregate project_;
  SchoolRecords records_;
  QString site_id_, profile_id_, branch_id_;
  // Each list is indexed by the number used in the planting: the position of the subject, teacher,
  // class, room, day or 0-based period.
  std::vector<QString> subject_ids_, teacher_ids_, class_ids_, class_names_, room_ids_, day_ids_, period_ids_;
};

}  // namespace

QString mandatory_kind_name(MandatoryKind kind) {
  switch (kind) {
    case MandatoryKind::UnavailableTimes:
      return QStringLiteral("unavailable");
    case MandatoryKind::DistinctDays:
      return QStringLiteral("distinct-days");
    case MandatoryKind::DaysApart:
      return QStringLiteral("days-apart");
    case MandatoryKind::TeacherDaysMax:
      return QStringLiteral("teacher-days");
    case MandatoryKind::TeacherDailyGaps:
      return QStringLiteral("teacher-daily-gaps");
    case MandatoryKind::TeacherWeeklyGaps:
      return QStringLiteral("teacher-weekly-gaps");
    case MandatoryKind::TeacherDailyMin:
      return QStringLiteral("teacher-daily-min");
    case MandatoryKind::ClassNoGaps:
      return QStringLiteral("class-gaps");
    case MandatoryKind::LateStarts:
      return QStringLiteral("late-starts");
    case MandatoryKind::DailyMax:
      return QStringLiteral("daily-max");
  }
  // Reached only for a value that is none of the enumerators; the result is then a null string.
  return {};
}

// Reuses `mandatory_kind_name`, so names and parsing cannot drift apart. The match is exact,
// including case, and an unknown name gives an empty optional.
std::optional<MandatoryKind> parse_mandatory_kind(QStringView name) {
  for (const MandatoryKind kind : EVERY_KIND) {
    if (mandatory_kind_name(kind) == name) return kind;
  }
  return std::nullopt;
}

const std::vector<RuleMixture>& rule_mixtures() {
  using enum MandatoryKind;
  // Built on the first call and kept until the program ends, so references to it stay valid. The
  // optional third value is the percentage of exact limits; entries without it take the default of
  // the type.
  static const std::vector<RuleMixture> mixtures{
      {QStringLiteral("spread"), {UnavailableTimes, DistinctDays, DaysApart}},
      {QStringLiteral("teacher-gaps"), {UnavailableTimes, TeacherDailyGaps, TeacherWeeklyGaps, ClassNoGaps}},
      {QStringLiteral("day-shape"), {LateStarts, TeacherDailyMin, ClassNoGaps, DailyMax}},
      {QStringLiteral("week-shape"), {UnavailableTimes, TeacherDaysMax, TeacherDailyMin, DistinctDays}},
      {QStringLiteral("gaps-spread"), {TeacherWeeklyGaps, DistinctDays, DaysApart, ClassNoGaps}},
      {QStringLiteral("all"), {EVERY_KIND.begin(), EVERY_KIND.end()}},
      // Every limit exactly what the planted week has: the least room a solvable school leaves.
      {QStringLiteral("all-tight"), {EVERY_KIND.begin(), EVERY_KIND.end()}, 100},
  };
  return mixtures;
}

MixtureSchool build_rule_mixture_school(const MixtureSchoolRecipe& recipe) {
  // A week that cannot be planted is drawn again from the next seed, so that the same recipe
  // still gives the same school.
  for (std::uint64_t attempt = 0; attempt < 8; ++attempt) {
    // The first attempt uses the recipe's seed itself, and the later ones add a fixed step that
    // may wrap around in unsigned arithmetic. Each attempt gets a fresh builder, as a failed one
    // is left partly filled.
    if (std::optional<MixtureSchool> school = MixtureSchoolBuilder(recipe, recipe.seed + attempt * 0x9E3779B97F4A7C15ULL).build()) {
      return std::move(*school);
    }
  }
  // Reached after eight failed weeks, so a recipe that leaves too little room ends with an error
  // instead of an endless search.
  throw std::logic_error("no week can be planted for the mixture school");
}

}  // namespace zorvek::tight_school
