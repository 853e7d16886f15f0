#pragma once

#include "tools/demo_builder/generator/demo_school_plan.h"
#include "tools/demo_builder/generator/demo_school_state.h"

#include <QString>
#include <QStringList>

#include <map>
#include <set>
#include <vector>

namespace zorvek::demo {

// The second step of a demonstration school: the lesson cards of every class line, the
// groups, parallel splits and alternating weeks they need, and the rules that bind them, as
// draft cards and units for the placement.
class DemoLessonWriter {
 public:
  explicit DemoLessonWriter(DemoSchoolState& school) : school_(school) {}

  void add_lessons();

 private:
  // The classes of one grade of one branch.
  struct Grade {
    const BranchPlan* branch;
    int number;
    std::vector<const ClassPlan*> classes;
  };
  // A group of a parallel split with the rooms it prefers.
  struct SplitGroup {
    QString group_id;
    int teacher;
    QString subject;
    std::vector<QString> rooms;
  };
  // The group ids of each split with the classes it draws on, for the conflict rules.
  struct ParallelSet {
    QStringList group_ids;
    QStringList class_ids;
    bool whole_grade;
  };

  std::vector<Grade> grades() const;
  void add_grade_lessons(const Grade& grade);
  void add_class_line(const ClassPlan& school_class, const SubjectLine& line);
  void add_gender_pairs(const Grade& grade, const SubjectLine& line);
  void add_grade_groups(const Grade& grade, const SubjectLine& line);
  void add_homeroom_lessons(const ClassPlan& school_class, const SubjectLine& line);
  void add_fillers();
  void add_parallel_split(const QString& rule_name, const std::vector<SplitGroup>& groups,
                          const QStringList& class_ids, const SubjectLine& line, int rank);
  void pair_alternating_weeks(const ClassPlan& school_class);
  QString add_group(const QString& name, const QStringList& class_ids, const QString& group_type,
                    const QString& subject, int teacher, int students);
  std::size_t add_card(const QString& key, const QString& subject, int teacher,
                       const QStringList& class_ids, const QString& group_id, int duration,
                       const QString& week_mode, const std::vector<QString>& rooms);
  void add_unit(std::vector<std::size_t> cards, int rank);
  void add_rule(const QString& name, const QString& type, const QStringList& group_ids);
  QString next_half_week(const QString& class_id);
  std::vector<QString> pool_rooms(const QString& pool, const QStringList& class_ids) const;
  int teacher_for(const SubjectLine& line, const QString& class_id, int weight,
                  const std::vector<int>& excluded = {});
  int site_index_of_class(const QString& class_id) const;

  DemoSchoolState& school_;
  std::map<QString, std::vector<int>> class_teachers_;  // class id → its form teachers (tanító)
  std::map<QString, int> half_week_toggle_;             // class id → next odd lesson is A (0)
  std::set<QString> card_ids_;
  std::vector<ParallelSet> parallel_sets_;
  std::map<QString, std::vector<std::size_t>> half_week_cards_;  // class id → unpaired A/B cards
};

}  // namespace zorvek::demo
