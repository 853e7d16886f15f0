#include "tools/tight_school/week_planting.h"

#include "domain/deterministic_random.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace zorvek::tight_school {
namespace {

int slots_of(const CurriculumItem& item) { return item.kind == LessonKind::Double ? 2 : 1; }

int teacher_count_of(const PlantingInput& input) { return static_cast<int>(input.teacher_limits.size()); }

class WeekPlanter {
 public:
  explicit WeekPlanter(const PlantingInput& input)
      : input_(input), random_(input.seed), week_slots_(input.days * input.periods) {
    result_.curricula = input.curricula;
    const auto teachers = static_cast<std::size_t>(teacher_count_of(input));
    teacher_busy_.assign(teachers, std::vector<bool>(static_cast<std::size_t>(week_slots_), false));
    room_busy_.assign(static_cast<std::size_t>(input.room_count),
                      std::vector<bool>(static_cast<std::size_t>(week_slots_), false));
    load_.assign(teachers, 0);
    demand_.assign(teachers, 0);
    const std::size_t classes = input.curricula.size();
    remaining_.resize(classes);
    day_subjects_.assign(classes, std::vector<std::uint64_t>(static_cast<std::size_t>(input.days), 0));
    continues_.assign(classes, -1);
    for (std::size_t c = 0; c < classes; ++c) {
      for (const CurriculumItem& item : input.curricula[c]) {
        remaining_[c].push_back(item.count);
        for (const int teacher : item.teachers) {
          if (teacher >= 0) demand_[static_cast<std::size_t>(teacher)] += item.count * slots_of(item);
        }
      }
    }
  }

  PlantingResult run() {
    const auto classes = static_cast<int>(input_.curricula.size());
    for (int day = 0; day < input_.days; ++day) {
      for (int period = 0; period < input_.periods; ++period) {
        std::vector<int> pending;
        for (int c = 0; c < classes; ++c) {
          if (period >= length(c, day)) continue;
          if (continues_[static_cast<std::size_t>(c)] >= 0) {
            continues_[static_cast<std::size_t>(c)] = -1;  // the second half of a double
            continue;
          }
          pending.push_back(c);
        }
        random_.shuffle(pending);
        assigned_.clear();
        while (!pending.empty()) {
          // The class with the fewest usable lessons chooses first.
          std::size_t chosen = 0;
          std::size_t fewest = SIZE_MAX;
          for (std::size_t k = 0; k < pending.size(); ++k) {
            const std::size_t options = usable_items(pending[k], day, period).size();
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
    for (std::size_t c = 0; c < remaining_.size(); ++c) {
      for (const int left : remaining_[c]) result_.dropped_occurrences += left;
    }
    for (std::size_t c = 0; c < result_.curricula.size(); ++c) {
      for (std::size_t i = 0; i < result_.curricula[c].size(); ++i) {
        result_.curricula[c][i].count -= i < remaining_[c].size() ? remaining_[c][i] : 0;
      }
    }
    return std::move(result_);
  }

 private:
  struct Choice {
    int item;
    std::array<int, 2> rooms;
  };
  struct Assignment {
    int class_index;
    int lesson;  // into result_.lessons
  };

  int length(int c, int day) const {
    return input_.day_lengths[static_cast<std::size_t>(c)][static_cast<std::size_t>(day)];
  }
  int slot(int day, int period) const { return day * input_.periods + period; }

  bool teacher_free(int teacher, int at, int slots) const {
    const auto& busy = teacher_busy_[static_cast<std::size_t>(teacher)];
    for (int k = 0; k < slots; ++k) {
      if (busy[static_cast<std::size_t>(at + k)]) return false;
    }
    return load_[static_cast<std::size_t>(teacher)] + slots <= input_.teacher_limits[static_cast<std::size_t>(teacher)];
  }

  bool room_free(int room, int at, int slots) const {
    for (int k = 0; k < slots; ++k) {
      if (room_busy_[static_cast<std::size_t>(room)][static_cast<std::size_t>(at + k)]) return false;
    }
    return true;
  }

  // The rooms of the item's cards at the slot, or none when a pool has no free room.
  std::optional<std::array<int, 2>> rooms_for(int c, const CurriculumItem& item, int at, int slots) const {
    std::array<int, 2> rooms{-1, -1};
    const int cards = item.kind == LessonKind::Split || item.kind == LessonKind::WeekPair ? 2 : 1;
    for (int k = 0; k < cards; ++k) {
      const int pool = item.pools[static_cast<std::size_t>(k)];
      if (pool < 0) {
        rooms[static_cast<std::size_t>(k)] = input_.home_rooms[static_cast<std::size_t>(c)];
        // Two cards in the home room at once only when they run in different weeks.
        if (k == 1 && item.kind == LessonKind::Split && rooms[0] == rooms[1]) return std::nullopt;
        continue;
      }
      bool found = false;
      for (const int room : input_.pools[static_cast<std::size_t>(pool)]) {
        if (k == 1 && room == rooms[0] && item.kind == LessonKind::Split) continue;
        if (room_free(room, at, slots)) {
          rooms[static_cast<std::size_t>(k)] = room;
          found = true;
          break;
        }
      }
      if (!found) return std::nullopt;
    }
    return rooms;
  }

  std::optional<Choice> usable(int c, int i, int day, int period) const {
    const CurriculumItem& item = result_.curricula[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)];
    if (remaining_[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)] <= 0) return std::nullopt;
    const int slots = slots_of(item);
    if (period + slots > length(c, day)) return std::nullopt;
    // One lesson of a subject a day: the schools' own rule for a class.
    const std::uint64_t used = day_subjects_[static_cast<std::size_t>(c)][static_cast<std::size_t>(day)];
    for (const int subject : item.subjects) {
      if (subject >= 0 && (used >> subject & 1U) != 0) return std::nullopt;
    }
    const int at = slot(day, period);
    for (const int teacher : item.teachers) {
      if (teacher >= 0 && !teacher_free(teacher, at, slots)) return std::nullopt;
    }
    if (item.teachers[0] == item.teachers[1]) return std::nullopt;
    const std::optional<std::array<int, 2>> rooms = rooms_for(c, item, at, slots);
    if (!rooms) return std::nullopt;
    return Choice{i, *rooms};
  }

  std::vector<Choice> usable_items(int c, int day, int period) const {
    std::vector<Choice> choices;
    const auto count = static_cast<int>(result_.curricula[static_cast<std::size_t>(c)].size());
    for (int i = 0; i < count; ++i) {
      if (std::optional<Choice> choice = usable(c, i, day, period)) choices.push_back(*choice);
    }
    return choices;
  }

  // Lessons that must come every remaining day first, then the busiest teachers' lessons.
  double urgency(int c, const Choice& choice, int day, int period) const {
    const CurriculumItem& item =
        result_.curricula[static_cast<std::size_t>(c)][static_cast<std::size_t>(choice.item)];
    const int left = remaining_[static_cast<std::size_t>(c)][static_cast<std::size_t>(choice.item)];
    const double days_left = input_.days - day;
    double pressure = 0;
    const int slots_left = week_slots_ - slot(day, period);
    for (const int teacher : item.teachers) {
      if (teacher < 0) continue;
      pressure = std::max(pressure, static_cast<double>(demand_[static_cast<std::size_t>(teacher)]) / slots_left);
    }
    const double jitter = static_cast<double>(random_.below(1000)) / 20000.0;
    return 2.0 * left / days_left + pressure + jitter;
  }

  void assign(int c, const Choice& choice, int day, int period) {
    const CurriculumItem& item =
        result_.curricula[static_cast<std::size_t>(c)][static_cast<std::size_t>(choice.item)];
    const int slots = slots_of(item);
    const int at = slot(day, period);
    for (const int teacher : item.teachers) {
      if (teacher < 0) continue;
      for (int k = 0; k < slots; ++k) teacher_busy_[static_cast<std::size_t>(teacher)][static_cast<std::size_t>(at + k)] = true;
      load_[static_cast<std::size_t>(teacher)] += slots;
      demand_[static_cast<std::size_t>(teacher)] -= slots;
    }
    for (const int room : choice.rooms) {
      if (room < 0) continue;
      for (int k = 0; k < slots; ++k) room_busy_[static_cast<std::size_t>(room)][static_cast<std::size_t>(at + k)] = true;
    }
    --remaining_[static_cast<std::size_t>(c)][static_cast<std::size_t>(choice.item)];
    for (const int subject : item.subjects) {
      if (subject >= 0) day_subjects_[static_cast<std::size_t>(c)][static_cast<std::size_t>(day)] |= 1ULL << subject;
    }
    if (slots == 2) continues_[static_cast<std::size_t>(c)] = choice.item;
    result_.lessons.push_back({.class_index = c, .item = choice.item, .day = day, .period = period, .rooms = choice.rooms});
    assigned_.push_back({c, static_cast<int>(result_.lessons.size()) - 1});
  }

  void unassign(const Assignment& assignment) {
    const PlantedLesson lesson = result_.lessons[static_cast<std::size_t>(assignment.lesson)];
    const std::size_t c = static_cast<std::size_t>(lesson.class_index);
    const CurriculumItem& item = result_.curricula[c][static_cast<std::size_t>(lesson.item)];
    const int at = slot(lesson.day, lesson.period);
    for (const int teacher : item.teachers) {
      if (teacher < 0) continue;
      teacher_busy_[static_cast<std::size_t>(teacher)][static_cast<std::size_t>(at)] = false;
      load_[static_cast<std::size_t>(teacher)] -= 1;
      demand_[static_cast<std::size_t>(teacher)] += 1;
    }
    for (const int room : lesson.rooms) {
      if (room >= 0) room_busy_[static_cast<std::size_t>(room)][static_cast<std::size_t>(at)] = false;
    }
    ++remaining_[c][static_cast<std::size_t>(lesson.item)];
    for (const int subject : item.subjects) {
      if (subject >= 0) day_subjects_[c][static_cast<std::size_t>(lesson.day)] &= ~(1ULL << subject);
    }
    result_.lessons.erase(result_.lessons.begin() + assignment.lesson);
    std::erase_if(assigned_, [&](const Assignment& a) { return a.lesson == assignment.lesson; });
    for (Assignment& other : assigned_) other.lesson -= other.lesson > assignment.lesson ? 1 : 0;
  }

  bool place_best(int c, int day, int period) {
    const std::vector<Choice> choices = usable_items(c, day, period);
    if (choices.empty()) return false;
    const Choice* best = nullptr;
    double best_score = -1;
    for (const Choice& choice : choices) {
      const double score = urgency(c, choice, day, period);
      if (score > best_score) {
        best_score = score;
        best = &choice;
      }
    }
    assign(c, *best, day, period);
    return true;
  }

  // Another class of this slot gives up its single-slot lesson for one of its other usable
  // lessons, so that this class can take the lesson that was blocked.
  bool place_by_moving_another(int c, int day, int period) {
    const std::vector<Assignment> candidates = assigned_;
    for (const Assignment& other : candidates) {
      if (other.class_index == c) continue;
      const PlantedLesson lesson = result_.lessons[static_cast<std::size_t>(other.lesson)];
      const CurriculumItem& item = result_.curricula[static_cast<std::size_t>(lesson.class_index)]
                                                    [static_cast<std::size_t>(lesson.item)];
      if (slots_of(item) != 1) continue;
      unassign(other);
      if (const std::optional<Choice> mine = place_choice(c, day, period)) {
        assign(c, *mine, day, period);
        std::vector<Choice> theirs = usable_items(lesson.class_index, day, period);
        std::erase_if(theirs, [&](const Choice& choice) { return choice.item == lesson.item; });
        if (!theirs.empty()) {
          assign(lesson.class_index, theirs.front(), day, period);
          return true;
        }
        unassign(assigned_.back());
      }
      const std::optional<Choice> back = usable(lesson.class_index, lesson.item, day, period);
      if (!back) throw std::logic_error("a planted lesson cannot return to its slot");
      assign(lesson.class_index, *back, day, period);
    }
    return false;
  }

  std::optional<Choice> place_choice(int c, int day, int period) const {
    const std::vector<Choice> choices = usable_items(c, day, period);
    if (choices.empty()) return std::nullopt;
    return choices.front();
  }

  // A remedial lesson of the least loaded free teacher, in the class's home room.
  void place_remedial(int c, int day, int period) {
    const int at = slot(day, period);
    int chosen = -1;
    for (int teacher = 0; teacher < teacher_count_of(input_); ++teacher) {
      if (!teacher_free(teacher, at, 1)) continue;
      if (chosen < 0 || load_[static_cast<std::size_t>(teacher)] < load_[static_cast<std::size_t>(chosen)]) chosen = teacher;
    }
    if (chosen < 0 || !room_free(input_.home_rooms[static_cast<std::size_t>(c)], at, 1)) {
      throw std::logic_error("a class slot of the planted week finds no free teacher");
    }
    std::vector<CurriculumItem>& items = result_.curricula[static_cast<std::size_t>(c)];
    auto found = std::find_if(items.begin(), items.end(), [&](const CurriculumItem& item) {
      return item.subjects[0] == input_.remedial_subject && item.teachers[0] == chosen;
    });
    if (found == items.end()) {
      items.push_back({.kind = LessonKind::Single, .subjects = {input_.remedial_subject, -1}, .teachers = {chosen, -1}});
      remaining_[static_cast<std::size_t>(c)].push_back(0);
      found = items.end() - 1;
    }
    const int item = static_cast<int>(found - items.begin());
    // The remedial lesson is added to the curriculum as it is planted.
    ++found->count;
    ++remaining_[static_cast<std::size_t>(c)][static_cast<std::size_t>(item)];
    demand_[static_cast<std::size_t>(chosen)] += 1;
    day_subjects_[static_cast<std::size_t>(c)][static_cast<std::size_t>(day)] &= ~(1ULL << input_.remedial_subject);
    assign(c, {item, {input_.home_rooms[static_cast<std::size_t>(c)], -1}}, day, period);
    ++result_.remedial_lessons;
  }

  const PlantingInput& input_;
  mutable DeterministicRandom random_;
  int week_slots_;
  PlantingResult result_;
  std::vector<std::vector<bool>> teacher_busy_;
  std::vector<std::vector<bool>> room_busy_;
  std::vector<int> load_;
  std::vector<int> demand_;  // slots still to plant per teacher
  std::vector<std::vector<int>> remaining_;
  std::vector<std::vector<std::uint64_t>> day_subjects_;
  std::vector<int> continues_;  // per class: the double that goes on in the next period
  std::vector<Assignment> assigned_;  // this slot's lessons
};

}  // namespace

PlantingResult plant_week(const PlantingInput& input) { return WeekPlanter(input).run(); }

}  // namespace zorvek::tight_school
