#include "importing/services/kreta_timetable_parallel_groups.h"

#include "domain/rule_validation.h"
#include "domain/ids.h"
#include "domain/sorted_texts.h"
#include "domain/text_rules.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>
#include <numeric>
#include <set>
#include <vector>

namespace zorvek {

namespace {

const QString RULE_NOTE = QStringLiteral("KRÉTA-import: a fájl ezeket a csoportokat egy időben tartja.");

// A group lesson where the timetable holds it: the cell and the week, since lessons of
// different weeks are not side by side.
struct GroupLesson {
  const LessonCard* card = nullptr;
  QString cell{};  // day, lesson slot and week
  QStringList class_ids{};
};

QStringList audience_classes(const ProjectAggregate& project, const LessonCard& card) {
  QStringList ids = card.all_class_ids();
  if (const Group* group = project.groups.find(*card.group_id)) ids += group->class_ids();
  return sorted_distinct(ids);
}

std::vector<GroupLesson> group_lessons(const ProjectAggregate& project) {
  std::vector<GroupLesson> lessons;
  for (const auto& [id, card] : project.lesson_cards) {
    const Placement* placement = project.placements.find(id);
    if (!card.group_id || placement == nullptr) continue;
    lessons.push_back({.card = &card,
                       .cell = placement->teaching_day_id + u'\x1f' + placement->bell_period_id + u'\x1f' + card.week_mode,
                       .class_ids = audience_classes(project, card)});
  }
  return lessons;
}

// The sets of two or more groups that share a class in one cell, each sorted, with the
// subjects and teachers of their lessons there.
struct GroupSet {
  QSet<QString> subjects;
  QSet<QString> teachers;
};

std::map<QStringList, GroupSet> side_by_side_sets(const std::vector<GroupLesson>& lessons) {
  std::map<QString, std::vector<const GroupLesson*>> by_cell;
  for (const GroupLesson& lesson : lessons) by_cell[lesson.cell].push_back(&lesson);
  std::map<QStringList, GroupSet> sets;
  for (const auto& [cell, members] : by_cell) {
    if (members.size() < 2) continue;
    // Lessons joined when they share a class, through any chain of such lessons.
    std::vector<std::size_t> parent(members.size());
    std::iota(parent.begin(), parent.end(), std::size_t{0});
    const auto root = [&parent](std::size_t index) {
      while (parent[index] != index) index = parent[index] = parent[parent[index]];
      return index;
    };
    QHash<QString, std::size_t> first_of_class;
    for (std::size_t i = 0; i < members.size(); ++i) {
      for (const QString& class_id : members[i]->class_ids) {
        const auto found = first_of_class.constFind(class_id);
        if (found == first_of_class.cend()) {
          first_of_class.insert(class_id, i);
        } else {
          parent[root(i)] = root(*found);
        }
      }
    }
    std::map<std::size_t, std::vector<const GroupLesson*>> components;
    for (std::size_t i = 0; i < members.size(); ++i) components[root(i)].push_back(members[i]);
    for (const auto& [key, component] : components) {
      QStringList groups;
      for (const GroupLesson* lesson : component) groups.append(*lesson->card->group_id);
      groups = sorted_distinct(groups);
      if (groups.size() < 2) continue;
      GroupSet& set = sets[groups];
      for (const GroupLesson* lesson : component) {
        set.subjects.insert(lesson->card->subject_id);
        for (const QString& teacher : lesson->card->all_teacher_ids()) set.teachers.insert(teacher);
      }
    }
  }
  return sets;
}

bool matches(const LessonCard& card, const RuleTargets& targets) {
  if (!targets.subjects.isEmpty() && !targets.subjects.contains(card.subject_id)) return false;
  if (targets.teachers.isEmpty()) return true;
  const QStringList teachers = card.all_teacher_ids();
  return std::any_of(teachers.begin(), teachers.end(), [&targets](const QString& id) { return targets.teachers.contains(id); });
}

// Whether a rule with these targets pairs only lessons that the timetable holds together.
// The checks pair the lessons of a rule's groups that share a cell first and the rest in
// their order; when at most one group has lessons left over, nothing is paired across times.
using LessonsByGroup = QHash<QString, std::vector<const GroupLesson*>>;

bool pairs_only_side_by_side(const LessonsByGroup& lessons, const RuleTargets& targets) {
  const QStringList& groups = targets.groups;
  std::map<QString, std::vector<int>> per_cell;  // cell -> lessons of each group there
  std::vector<int> totals(static_cast<std::size_t>(groups.size()), 0);
  for (std::size_t group = 0; group < totals.size(); ++group) {
    const auto found = lessons.constFind(groups[static_cast<qsizetype>(group)]);
    if (found == lessons.cend()) continue;
    for (const GroupLesson* lesson : *found) {
      if (!matches(*lesson->card, targets)) continue;
      std::vector<int>& counts = per_cell[lesson->cell];
      counts.resize(totals.size(), 0);
      ++counts[group];
      ++totals[group];
    }
  }
  std::vector<int> paired(totals.size(), 0);
  for (const auto& [cell, counts] : per_cell) {
    const int units = *std::min_element(counts.begin(), counts.end());
    for (int& count : paired) count += units;
  }
  int with_leftovers = 0;
  for (std::size_t group = 0; group < totals.size(); ++group) {
    if (totals[group] > paired[group]) ++with_leftovers;
  }
  return with_leftovers <= 1;
}

}  // namespace

QList<TimetableRule> timetable_parallel_group_rules(const ProjectAggregate& project, const QString& stamp) {
  const std::vector<GroupLesson> lessons = group_lessons(project);
  LessonsByGroup by_group;
  for (const GroupLesson& lesson : lessons) by_group[*lesson.card->group_id].push_back(&lesson);
  QList<TimetableRule> rules;
  for (const auto& [groups, set] : side_by_side_sets(lessons)) {
    const RuleTargets candidates[] = {
        RuleTargets{.groups = groups},
        RuleTargets{.groups = groups, .subjects = sorted_texts(set.subjects)},
        RuleTargets{.teachers = sorted_texts(set.teachers), .groups = groups, .subjects = sorted_texts(set.subjects)},
    };
    const auto fitting = std::find_if(std::begin(candidates), std::end(candidates), [&](const RuleTargets& targets) {
      return pairs_only_side_by_side(by_group, targets);
    });
    if (fitting == std::end(candidates)) continue;
    QStringList names;
    for (const QString& group : groups) names.append(project.groups.at(group).name);
    TimetableRule rule{.id = new_id(),
                       .name = QStringLiteral("Párhuzamos csoportok – %1").arg(names.join(QStringLiteral(", "))),
                       .rule_type = QStringLiteral("parallel_groups_same_time"),
                       .requirement_level = QStringLiteral("mandatory"),
                       .config = {},
                       .targets = fitting->normalized(),
                       .notes = RULE_NOTE,
                       .created_at = stamp,
                       .updated_at = stamp};
    validate_rule_definition(rule);
    rules.append(std::move(rule));
  }
  return rules;
}

}  // namespace zorvek
