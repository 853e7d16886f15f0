/*
 * Chooses teachers for lessons and for form duty from a fixed list and keeps count of their load.
 * The two pick methods only read and return an index; the load grows in assign, so a choice has to
 * be assigned before the next pick can take it into account. pick_homeroom relies on those earlier
 * calls, as it goes by the load already assigned in the class.
 */
#include "tools/demo_builder/generator/teacher_roster.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace zorvek::demo {

TeacherRoster::TeacherRoster(std::vector<RosterTeacher> teachers)
    : teachers_(std::move(teachers)) {}

int TeacherRoster::pick(const QString& specialty, int weight, const QString& class_id, int site,
                        const std::vector<int>& excluded) const {
  int best = -1;
  int best_score = std::numeric_limits<int>::max();
  for (std::size_t i = 0; i < teachers_.size(); ++i) {
    const RosterTeacher& teacher = teachers_[i];
    const int index = static_cast<int>(i);
    if (!teacher.specialties.contains(specialty) || !has_room(index, weight)) continue;
    if (std::find(excluded.begin(), excluded.end(), index) != excluded.end()) continue;
    // The lowest score wins, and a tie goes to the earlier teacher. A load of 12 out of 24 with
    // the class already taught scores 50 - 15 = 35 and beats 10 out of 25 without it, 40.
    const int score = teacher.load * 100 / teacher.max_load -
                      (teacher.load_by_class.count(class_id) ? 15 : 0) +
                      (teacher.site == site ? 0 : 30);
    if (score < best_score) {
      best = index;
      best_score = score;
    }
  }
  if (best < 0) {
    throw std::logic_error("no teacher left for " + specialty.toStdString() + " in " +
                           class_id.toStdString());
  }
  return best;
}

void TeacherRoster::assign(int teacher, int weight, const QStringList& class_ids) {
  RosterTeacher& target = teachers_[static_cast<std::size_t>(teacher)];
  target.load += weight;
  // A group drawn from several classes counts once in load but with its full weight in each class.
  for (const QString& class_id : class_ids) target.load_by_class[class_id] += weight;
}

int TeacherRoster::pick_homeroom(const QString& class_id, int weight) const {
  int best = -1;
  int best_load = 0;
  for (std::size_t i = 0; i < teachers_.size(); ++i) {
    const RosterTeacher& teacher = teachers_[i];
    const auto found = teacher.load_by_class.find(class_id);
    if (teacher.homeroom || found == teacher.load_by_class.end()) continue;
    if (!has_room(static_cast<int>(i), weight) || found->second <= best_load) continue;
    best = static_cast<int>(i);
    best_load = found->second;
  }
  if (best < 0) throw std::logic_error("no form teacher left for " + class_id.toStdString());
  return best;
}

}  // namespace zorvek::demo
