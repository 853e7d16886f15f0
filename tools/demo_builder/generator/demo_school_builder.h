#pragma once

#include "domain/project_aggregate.h"
#include "domain/deterministic_random.h"
#include "tools/demo_builder/generator/demo_school_plan.h"
#include "tools/demo_builder/generator/teacher_roster.h"
#include "tools/demo_builder/generator/timetable_placer.h"

#include <QString>
#include <QStringList>

#include <map>
#include <set>
#include <vector>

namespace zorvek::demo {

// The working state of build_demo_school. Its parts live in three files: the school's
// structure (demo_school_structure.cpp), its lessons (demo_school_lessons.cpp) and their
// placement (demo_school_placement.cpp).
class DemoSchoolBuilder {
 public:
  explicit DemoSchoolBuilder(const SchoolPlan& plan);
  ProjectAggregate build();

 private:
  // A lesson card before its room is chosen.
  struct DraftCard {
    LessonCard card;
    std::vector<QString> room_choices;  // room ids
  };
  // Cards that start together, by their positions in cards_.
  struct DraftUnit {
    std::vector<std::size_t> cards;
    int rank;  // placement order: harder units first
    bool terminal = false;
    bool late = false;
    int earliest_lesson = 1;
  };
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

  QString id(const char* kind, const QString& value) const;

  // Structure.
  void add_header();
  void add_sites_and_travel();
  void add_profiles();
  void add_branches();
  void add_subjects();
  void add_rooms_and_classes();
  void add_teachers();

  // Lessons.
  void add_lessons();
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

  // Placement.
  void place_lessons();
  std::vector<PlacementUnit> placement_units(const std::map<QString, int>& resources) const;
  void thin_out(const std::vector<PlacementUnit>& units, std::vector<UnitPlacement>& placements);
  void write_placements(const std::vector<PlacementUnit>& units,
                        const std::vector<UnitPlacement>& placements,
                        const std::vector<QString>& resource_ids);
  int latest_lesson(const QStringList& class_ids) const;

  const SchoolPlan& plan_;
  DeterministicRandom random_;
  QString stamp_;
  ProjectAggregate project_;
  TeacherRoster roster_;
  std::map<QString, QString> site_ids_, profile_ids_, branch_ids_, subject_ids_;
  std::map<QString, QString> class_ids_, room_ids_;  // by name
  std::map<QString, const ClassPlan*> class_plans_;  // by id
  std::map<QString, std::vector<QString>> pools_;     // pool → room ids
  std::map<QString, std::vector<int>> class_teachers_;  // class id → its form teachers (tanító)
  std::map<QString, int> half_week_toggle_;             // class id → next odd lesson is A (0)
  std::set<QString> card_ids_;
  std::vector<DraftCard> cards_;
  std::vector<DraftUnit> units_;
  // The group ids of each split with the classes it draws on, for the conflict rules.
  struct ParallelSet {
    QStringList group_ids;
    QStringList class_ids;
    bool whole_grade;
  };
  std::vector<ParallelSet> parallel_sets_;
  std::map<QString, std::vector<std::size_t>> half_week_cards_;  // class id → unpaired A/B cards
  std::vector<DemoProfileGrid> grids_;
  std::map<QString, int> profile_index_;  // by profile id
  std::map<QString, int> site_index_;     // by site id
  std::vector<std::vector<int>> travel_;  // [from site][to site] minutes, -1 unknown
};

}  // namespace zorvek::demo
