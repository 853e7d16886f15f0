#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace zorvek::demo {

struct RosterTeacher {
  QString id;
  QString name;
  QStringList specialties;
  int site = 0;                           // the site where the teacher mostly works
  int max_load = 52;                      // the weekly weight the teacher may take
  int load = 0;                           // weekly weight in half lessons
  std::map<QString, int> load_by_class{};  // class id → weekly weight
  bool homeroom = false;
};

// The teaching staff of a demo school and the hand-out of teaching tasks: each task goes to
// the qualified teacher with the smallest share of their capacity in use, preferring one who
// already teaches the class and works at the class's site, so that classes meet few teachers
// and teachers seldom travel. Part-timers have a smaller capacity.
class TeacherRoster {
 public:
  TeacherRoster() = default;
  explicit TeacherRoster(std::vector<RosterTeacher> teachers);

  // The index of the chosen teacher; raises std::logic_error when nobody qualified has room
  // left, which means the school's staff table does not fit its curriculum.
  int pick(const QString& specialty, int weight, const QString& class_id, int site,
           const std::vector<int>& excluded = {}) const;
  void assign(int teacher, int weight, const QStringList& class_ids);
  bool has_room(int teacher, int weight) const {
    const RosterTeacher& entry = teachers_[static_cast<std::size_t>(teacher)];
    return entry.load + weight <= entry.max_load;
  }

  // The teacher who teaches the class most, among those who are no form teacher yet.
  int pick_homeroom(const QString& class_id, int weight) const;
  void mark_homeroom(int teacher) { teachers_[static_cast<std::size_t>(teacher)].homeroom = true; }

  const std::vector<RosterTeacher>& teachers() const { return teachers_; }
  const RosterTeacher& at(int teacher) const { return teachers_[static_cast<std::size_t>(teacher)]; }

 private:
  std::vector<RosterTeacher> teachers_;
};

}  // namespace zorvek::demo
