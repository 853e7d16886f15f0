/*
 * Fills an empty week so that no class has a gap: lessons shared by several classes are placed
 * first, then each class's own lessons in order of time. Each placement updates the busy tables of
 * classes, teachers and rooms, and these decide what is still usable next. Where a class has no
 * usable lesson, another class's lesson in the same slot may be exchanged, and as a last resort a
 * remedial lesson is planted; if that finds no free teacher, std::logic_error is thrown. Lessons
 * that were never placed are taken off the activity counts at the end.
 */
#include "tools/tight_school/week_planting.h"

#include "domain/deterministic_random.h"
#include "tools/tight_school/int_index.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace zorvek::tight_school {
namespace {

bool weeks_meet(Week first, Week second) { return first == Week::Every || second == Week::Every || first == second; }

// Keeps a reference to the input, which must outlive the planter, and changes the counts in its
// own copy of the activities. An instance serves for one run, since run() moves the result out.
class WeekPlanter {
 public:
  explicit WeekPlanter(const PlantingInput& input)
      : input_(input), random_(input.seed), week_slots_(input.days * input.periods) {
    result_.activities = input.activities;
    const auto span = static_cast<std::size_t>(week_slots_);
    const std::size_t teachers = input.teacher_limits.size();
    teacher_busy_.assign(teachers, std::vector<bool>(span, false));
    teacher_day_load_.assign(teachers, std::vector<int>(static_cast<std::size_t>(input.days), 0));
    load_.assign(teachers, 0);
    demand_.assign(teachers, 0);
    room_busy_.assign(static_cast<std::size_t>(input.room_count), std::vector<bool>(span, false));
    const std::size_t classes = input.day_lengths.size();
    class_busy_.assign(classes, std::vector<bool>(span, false));
    day_subjects_.assign(classes, std::vector<std::uint64_t>(static_cast<std::size_t>(input.days), 0));
    own_activities_.resize(classes);
    for (std::size_t a = 0; a < result_.activities.size(); ++a) {
      const Activity& activity = result_.activities[a];
      // remaining_ runs parallel to the activities by index, so whatever appends an activity must
      // append here too.
      remaining_.push_back(activity.count);
      if (activity.classes.size() == 1) at(own_activities_, activity.classes.front()).push_back(static_cast<int>(a));
      for (const CardPart& part : activity.parts) {
        // Demand counts slots, not lessons: two double lessons add 4 for every teacher on the
        // card.
        for (const int teacher : part.teachers) at(demand_, teacher) += activity.count * activity.span;
      }
    }
  }

  PlantingResult run() {
    plant_blocks();
    plant_class_lessons();
    for (std::size_t a = 0; a < result_.activities.size(); ++a) {
      // After this step each activity's count equals the number of its planted lessons. A count of
      // 3 with one lesson unplanted ends at 2 and adds 1 to the dropped occurrences.
      result_.dropped_occurrences += remaining_[a];
      result_.activities[a].count -= remaining_[a];
    }
    return std::move(result_);
  }

 private:
  struct Choice {
    int activity;
    // One entry for each part of the activity, in the same order; -1 stands for a card without a
    // room.
    std::vector<int> rooms;
  };
  struct Assignment {
    int class_index;
    int lesson;  // into result_.lessons
  };

  int length(int c, int day) const { return at(at(input_.day_lengths, c), day); }
  // With 9 periods a day, period 3 of day 2 is slot 2 * 9 + 3 = 21.
  int slot(int day, int period) const { return day * input_.periods + period; }

  bool teacher_free(int teacher, int day, int period, int span) const {
    // Each day has one bit: a value of 23 (binary 10111) means that the teacher is away on day 3,
    // counted from 0.
    if ((at(input_.teacher_days, teacher) >> day & 1U) == 0) return false;
    const auto& busy = at(teacher_busy_, teacher);
    for (int k = 0; k < span; ++k) {
      if (busy[static_cast<std::size_t>(slot(day, period + k))]) return false;
    }
    // A card that runs only in week A or B still counts with its full span here, and its teacher
    // is busy in both weeks.
    return at(load_, teacher) + span <= at(input_.teacher_limits, teacher) &&
           at(at(teacher_day_load_, teacher), day) + span <= input_.teacher_daily_max;
  }

  bool room_free(int room, int at_slot, int span) const {
    for (int k = 0; k < span; ++k) {
      if (at(at(room_busy_, room), at_slot + k)) return false;
    }
    return true;
  }

  // The rooms of the activity's cards at the slot, or none when a pool has no free room. Two
  // cards share a room only when they run in different weeks.
  std::optional<std::vector<int>> rooms_for(const Activity& activity, int at_slot) const {
    std::vector<int> rooms(activity.parts.size(), -1);
    const auto taken = [&](int room, std::size_t part) {
      for (std::size_t k = 0; k < part; ++k) {
        // The two cards of a week pair may both get the home room, since A and B do not meet. Two
        // cards that run every week are refused the same room.
        if (rooms[k] == room && weeks_meet(activity.parts[k].week, activity.parts[part].week)) return true;
      }
      return false;
    };
    for (std::size_t k = 0; k < activity.parts.size(); ++k) {
      const CardPart& part = activity.parts[k];
      if (part.pool == NO_ROOM) continue;
      if (part.pool == HOME_ROOM) {
        const int room = at(input_.home_rooms, at(activity.classes, part.home_class));
        if (taken(room, k) || !room_free(room, at_slot, activity.span)) return std::nullopt;
        rooms[k] = room;
        continue;
      }
      // Takes the first free room in the pool's order, and earlier cards pick first. If one card
      // finds none, the whole activity is refused, because its groups run at the same time.
      for (const int room : at(input_.pools, part.pool)) {
        if (!taken(room, k) && room_free(room, at_slot, activity.span)) {
          rooms[k] = room;
          break;
        }
      }
      if (rooms[k] < 0) return std::nullopt;
    }
    return rooms;
  }

  // Only tests and reserves nothing, so a choice can go stale as soon as another lesson is
  // assigned.
  std::optional<Choice> usable(int a, int day, int period) const {
    if (at(remaining_, a) <= 0) return std::nullopt;
    const Activity& activity = at(result_.activities, a);
    for (const int c : activity.classes) {
      // Checked before the busy tables are read, so that a double lesson cannot reach past the end
      // of the day. On a day of 7 lessons it may start at period 6 (6 + 2 - 1 = 7) but not at 7.
      if (period < 1 || period + activity.span - 1 > length(c, day)) return std::nullopt;
      for (int k = 0; k < activity.span; ++k) {
        if (at(class_busy_, c)[static_cast<std::size_t>(slot(day, period + k))]) return std::nullopt;
      }
      // One lesson of a subject a day: the schools' own rule for a class.
      const std::uint64_t used = at(at(day_subjects_, c), day);
      for (const CardPart& part : activity.parts) {
        // Every subject of the activity counts, so an elective block of eight subjects keeps the
        // class's own lessons in all eight off that day.
        if ((used >> part.subject & 1U) != 0) return std::nullopt;
      }
    }
    for (const CardPart& part : activity.parts) {
      for (const int teacher : part.teachers) {
        if (!teacher_free(teacher, day, period, activity.span)) return std::nullopt;
      }
    }
    std::optional<std::vector<int>> rooms = rooms_for(activity, slot(day, period));
    if (!rooms) return std::nullopt;
    return Choice{a, std::move(*rooms)};
  }

  std::vector<Choice> usable_own(int c, int day, int period) const {
    std::vector<Choice> choices;
    for (const int a : at(own_activities_, c)) {
      if (std::optional<Choice> choice = usable(a, day, period)) choices.push_back(std::move(*choice));
    }
    return choices;
  }

  // Marks the slots of a lesson taken (or free again) for the classes, its teachers and the
  // rooms, and moves its length onto (or off) its teachers' loads.
  void occupy(const Activity& activity, const std::vector<int>& classes, int day, int period,
              const std::vector<int>& rooms, bool taken) {
    // Marking and clearing share this code, so that an undo mirrors the placement. Load and demand
    // move in opposite directions: a double adds 2 to what the teacher has and takes 2 from what
    // is still to come. This happens once per lesson, outside the loop over its slots.
    const int change = taken ? activity.span : -activity.span;
    for (int k = 0; k < activity.span; ++k) {
      const auto s = static_cast<std::size_t>(slot(day, period + k));
      for (const int c : classes) at(class_busy_, c)[s] = taken;
      for (const CardPart& part : activity.parts) {
        for (const int teacher : part.teachers) at(teacher_busy_, teacher)[s] = taken;
      }
      for (const int room : rooms) {
        if (room >= 0) at(room_busy_, room)[s] = taken;
      }
    }
    for (const CardPart& part : activity.parts) {
      for (const int teacher : part.teachers) {
        at(load_, teacher) += change;
        at(demand_, teacher) -= change;
        at(at(teacher_day_load_, teacher), day) += change;
      }
    }
  }

  void assign(const Choice& choice, int day, int period) {
    const Activity& activity = at(result_.activities, choice.activity);
    occupy(activity, activity.classes, day, period, choice.rooms, true);
    for (const CardPart& part : activity.parts) {
      for (const int c : activity.classes) at(at(day_subjects_, c), day) |= 1ULL << part.subject;
    }
    --at(remaining_, choice.activity);
    result_.lessons.push_back({.activity = choice.activity, .day = day, .period = period, .rooms = choice.rooms});
    // Lessons of several classes stay out of this list, because unassign() frees a single class
    // only.
    if (activity.classes.size() == 1) {
      assigned_.push_back({activity.classes.front(), static_cast<int>(result_.lessons.size()) - 1});
    }
  }

  // Undoes a lesson of one class that this slot planted.
  void unassign(const Assignment& assignment) {
    const PlantedLesson lesson = at(result_.lessons, assignment.lesson);
    const Activity& activity = at(result_.activities, lesson.activity);
    occupy(activity, {assignment.class_index}, lesson.day, lesson.period, lesson.rooms, false);
    // With the bits cleared the class may take the subject again today, which the return of the
    // lesson to its slot depends on.
    for (const CardPart& part : activity.parts) {
      at(at(day_subjects_, assignment.class_index), lesson.day) &= ~(1ULL << part.subject);
    }
    ++at(remaining_, lesson.activity);
    result_.lessons.erase(result_.lessons.begin() + assignment.lesson);
    std::erase_if(assigned_, [&](const Assignment& a) { return a.lesson == assignment.lesson; });
    for (Assignment& other : assigned_) other.lesson -= other.lesson > assignment.lesson ? 1 : 0;
  }

  // The blocks with the most cards first, each occurrence at a random slot that all of its
  // classes, teachers and rooms have free.
  void plant_blocks() {
    std::vector<int> blocks;
    for (std::size_t a = 0; a < result_.activities.size(); ++a) {
      if (result_.activities[a].classes.size() > 1) blocks.push_back(static_cast<int>(a));
    }
    // The shuffle decides the order among blocks with equally many cards, and the stable sort
    // keeps it. A block written as one card counts as 1, however many teachers it needs, so it
    // comes after those with separate cards.
    random_.shuffle(blocks);
    std::stable_sort(blocks.begin(), blocks.end(), [&](int first, int second) {
      return at(result_.activities, first).parts.size() > at(result_.activities, second).parts.size();
    });
    for (const int a : blocks) {
      // Each occurrence searches the whole week anew, because the one before took teachers and
      // rooms and closed its day to this block.
      while (at(remaining_, a) > 0) {
        std::vector<Choice> choices;
        std::vector<std::pair<int, int>> cells;
        for (int day = 0; day < input_.days; ++day) {
          for (int period = 1; period < input_.periods; ++period) {
            if (std::optional<Choice> choice = usable(a, day, period)) {
              choices.push_back(std::move(*choice));
              cells.emplace_back(day, period);
            }
          }
        }
        // What remains is counted as dropped in run(), and the slots it would have taken are left
        // to the classes' own or remedial lessons.
        if (choices.empty()) break;
        const auto k = static_cast<std::size_t>(random_.below(static_cast<int>(choices.size())));
        assign(choices[k], cells[k].first, cells[k].second);
      }
    }
    assigned_.clear();
  }

  void plant_class_lessons() {
    const auto classes = static_cast<int>(input_.day_lengths.size());
    for (int day = 0; day < input_.days; ++day) {
      for (int period = 1; period < input_.periods; ++period) {
        std::vector<int> pending;
        for (int c = 0; c < classes; ++c) {
          // Leaves out classes already held by a block or by the second half of a double. Each
          // class that stays in gets a lesson or the planting throws, which is what keeps its day
          // filled from period 1 to its length.
          if (period <= length(c, day) && !at(class_busy_, c)[static_cast<std::size_t>(slot(day, period))]) {
            pending.push_back(c);
          }
        }
        random_.shuffle(pending);
        // Only lessons that start in this slot may be exchanged, since a moved lesson is planted
        // again at the same day and period.
        assigned_.clear();
        while (!pending.empty()) {
          // The class with the fewest usable lessons chooses first.
          std::size_t chosen = 0;
          std::size_t fewest = SIZE_MAX;
          for (std::size_t k = 0; k < pending.size(); ++k) {
            // Counted again after every placement, since each one can take teachers and rooms from
            // the classes still waiting.
            const std::size_t options = usable_own(pending[k], day, period).size();
            if (options < fewest) {
              fewest = options;
              chosen = k;
            }
          }
          const int c = pending[chosen];
          pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(chosen));
          if (!place_best(c, day, period) && !place_by_moving_another(c, day, period)) {
            place_remedial(c, day, period);
          }
        }
      }
    }
  }

  // Lessons that must come every remaining day first, then the busiest teachers' lessons.
  double urgency(const Choice& choice, int day, int period) const {
    const Activity& activity = at(result_.activities, choice.activity);
    // Counts occurrences rather than slots: a subject comes at most once a day, so a double lesson
    // needs only one day.
    const int left = at(remaining_, choice.activity);
    const double days_left = input_.days - day;
    double pressure = 0;
    const int slots_left = week_slots_ - slot(day, period);
    for (const CardPart& part : activity.parts) {
      for (const int teacher : part.teachers) {
        pressure = std::max(pressure, static_cast<double>(at(demand_, teacher)) / slots_left);
      }
    }
    const double jitter = static_cast<double>(random_.below(1000)) / 20000.0;
    // Two lessons left with two days to go give 2.0 * 2 / 2 = 2.0, one left with five days to go
    // only 0.4. The jitter stays below 0.05, so it decides only between nearly equal scores.
    return 2.0 * left / days_left + pressure + jitter;
  }

  bool place_best(int c, int day, int period) {
    const std::vector<Choice> choices = usable_own(c, day, period);
    if (choices.empty()) return false;
    const Choice* best = nullptr;
    double best_score = -1;
    for (const Choice& choice : choices) {
      const double score = urgency(choice, day, period);
      if (score > best_score) {
        best_score = score;
        best = &choice;
      }
    }
    assign(*best, day, period);
    return true;
  }

  // Another class of this slot gives up its single-slot lesson for one of its other usable
  // lessons, so that this class can take the lesson that was blocked.
  bool place_by_moving_another(int c, int day, int period) {
    std::vector<int> others;
    // Copied first, because the undoing and planting in the loop below change assigned_.
    for (const Assignment& assignment : assigned_) others.push_back(assignment.class_index);
    for (const int other_class : others) {
      if (other_class == c) continue;
      // Looked up anew: every undo renumbers the lessons after it.
      const auto found = std::find_if(assigned_.begin(), assigned_.end(),
                                      [&](const Assignment& assignment) { return assignment.class_index == other_class; });
      if (found == assigned_.end()) continue;
      const Assignment other = *found;
      const PlantedLesson lesson = at(result_.lessons, other.lesson);
      if (at(result_.activities, lesson.activity).span != 1) continue;
      unassign(other);
      // The teachers and rooms just given up may make a lesson of class c usable. Its first usable
      // lesson is tried, without scoring the others.
      const std::vector<Choice> mine = usable_own(c, day, period);
      if (!mine.empty()) {
        assign(mine.front(), day, period);
        std::vector<Choice> theirs = usable_own(other.class_index, day, period);
        std::erase_if(theirs, [&](const Choice& choice) { return choice.activity == lesson.activity; });
        if (!theirs.empty()) {
          assign(theirs.front(), day, period);
          return true;
        }
        unassign(assigned_.back());
      }
      // The lesson's class, teachers and rooms should all be free again here. An empty result
      // means that the busy tables no longer match the planted lessons.
      const std::optional<Choice> back = usable(lesson.activity, day, period);
      if (!back) throw std::logic_error("a planted lesson cannot return to its slot");
      assign(*back, day, period);
    }
    return false;
  }

  // A remedial lesson of the least loaded free teacher, in the class's home room.
  void place_remedial(int c, int day, int period) {
    int chosen = -1;
    for (int teacher = 0; teacher < static_cast<int>(input_.teacher_limits.size()); ++teacher) {
      // The teacher's specialty plays no part, but working days and the daily and weekly limits
      // still hold. On equal loads the lowest index wins.
      if (!teacher_free(teacher, day, period, 1)) continue;
      if (chosen < 0 || at(load_, teacher) < at(load_, chosen)) chosen = teacher;
    }
    const int home = at(input_.home_rooms, c);
    if (chosen < 0 || !room_free(home, slot(day, period), 1)) {
      throw std::logic_error("a class slot of the planted week finds no free teacher");
    }
    std::vector<int>& own = at(own_activities_, c);
    const auto found = std::find_if(own.begin(), own.end(), [&](int a) {
      const Activity& activity = at(result_.activities, a);
      return activity.parts.front().subject == input_.remedial_subject && activity.parts.front().teachers == std::vector{chosen};
    });
    int a = 0;
    // Remedial lessons of one class with the same teacher share an activity, so a second one
    // raises its count from 1 to 2. A new activity starts at 0 because the count is raised below
    // in both cases.
    if (found == own.end()) {
      result_.activities.push_back({.kind = ActivityKind::Whole,
                                    .classes = {c},
                                    .span = 1,
                                    .parts = {{.subject = input_.remedial_subject, .teachers = {chosen}}},
                                    .count = 0});
      remaining_.push_back(0);
      a = static_cast<int>(result_.activities.size()) - 1;
      own.push_back(a);
    } else {
      a = *found;
    }
    // The remedial lesson is added to the curriculum as it is planted.
    ++at(result_.activities, a).count;
    // Remaining and demand go up by one first because assign() takes one off both. The lesson thus
    // leaves neither an open occurrence nor a change in the teacher's demand.
    ++at(remaining_, a);
    at(demand_, chosen) += 1;
    at(at(day_subjects_, c), day) &= ~(1ULL << input_.remedial_subject);
    assign({a, {home}}, day, period);
    ++result_.remedial_lessons;
  }

  const PlantingInput& input_;
  // Mutable because the const scoring draws its jitter from it; each score therefore moves the
  // sequence on and affects later draws.
  mutable DeterministicRandom random_;
  int week_slots_;
  PlantingResult result_;
  std::vector<std::vector<bool>> teacher_busy_;
  std::vector<std::vector<int>> teacher_day_load_;
  std::vector<std::vector<bool>> room_busy_;
  std::vector<std::vector<bool>> class_busy_;
  // Slots already planted per teacher. Together with demand_ it adds up to the teacher's slots in
  // all activities until run() trims the counts.
  std::vector<int> load_;
  std::vector<int> demand_;  // slots still to plant per teacher
  std::vector<int> remaining_;
  std::vector<std::vector<std::uint64_t>> day_subjects_;
  std::vector<std::vector<int>> own_activities_;  // [class] activities of that class alone
  std::vector<Assignment> assigned_;              // this slot's lessons
};

}  // namespace

PlantingResult plant_week(const PlantingInput& input) { return WeekPlanter(input).run(); }

}  // namespace zorvek::tight_school
