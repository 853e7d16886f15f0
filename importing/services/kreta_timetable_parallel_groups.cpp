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

// The group lessons of one cell that share a class, through any chain of such lessons: the
// lessons that the checks must see as one unit. Only sets of two or more groups.
struct SideBySide {
  std::vector<const GroupLesson*> lessons;
  QStringList groups;  // sorted, distinct
};

std::vector<SideBySide> side_by_side_sets(const std::vector<GroupLesson>& lessons) {
  std::map<QString, std::vector<const GroupLesson*>> by_cell;
  for (const GroupLesson& lesson : lessons) by_cell[lesson.cell].push_back(&lesson);
  std::vector<SideBySide> sets;
  for (const auto& [cell, members] : by_cell) {
    if (members.size() < 2) continue;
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
    std::map<std::size_t, SideBySide> components;
    for (std::size_t i = 0; i < members.size(); ++i) components[root(i)].lessons.push_back(members[i]);
    for (auto& [key, component] : components) {
      for (const GroupLesson* lesson : component.lessons) component.groups.append(*lesson->card->group_id);
      component.groups = sorted_distinct(component.groups);
      if (component.groups.size() >= 2) sets.push_back(std::move(component));
    }
  }
  return sets;
}

bool matches(const LessonCard& card, const RuleTargets& targets) {
  const auto shares = [](const QStringList& wanted, const QStringList& own) {
    return std::any_of(own.begin(), own.end(), [&wanted](const QString& id) { return wanted.contains(id); });
  };
  if (!targets.subjects.isEmpty() && !targets.subjects.contains(card.subject_id)) return false;
  if (!targets.teachers.isEmpty() && !shares(targets.teachers, card.all_teacher_ids())) return false;
  return targets.rooms.isEmpty() || shares(targets.rooms, card.all_room_ids());
}

using LessonsByGroup = QHash<QString, std::vector<const GroupLesson*>>;

// The lessons of each of a rule's groups that its targets take, by group in target order.
std::vector<std::vector<const GroupLesson*>> matched_lessons(const LessonsByGroup& lessons, const RuleTargets& targets) {
  std::vector<std::vector<const GroupLesson*>> matched;
  for (const QString& group : targets.groups) {
    std::vector<const GroupLesson*>& own = matched.emplace_back();
    for (const GroupLesson* lesson : lessons.value(group)) {
      if (matches(*lesson->card, targets)) own.push_back(lesson);
    }
  }
  return matched;
}

using ChosenRules = std::map<QStringList, RuleTargets>;

// Whether one of the chosen rules other than the one for `targets` joins the lesson with a
// lesson beside it of a group outside `targets`: the checks then leave the lesson out of this
// rule, since it has its partner there (halves that rotate their subjects).
bool held_by_another_rule(const LessonsByGroup& lessons, const ChosenRules& chosen, const RuleTargets& targets,
                          const GroupLesson& lesson) {
  const QString& group = *lesson.card->group_id;
  for (const auto& [groups, other] : chosen) {
    if (groups == targets.groups || !groups.contains(group) || !matches(*lesson.card, other)) continue;
    for (const QString& partner : groups) {
      if (partner == group || targets.groups.contains(partner)) continue;
      for (const GroupLesson* beside : lessons.value(partner)) {
        if (beside->cell == lesson.cell && beside->card->duration_units == lesson.card->duration_units &&
            matches(*beside->card, other)) {
          return true;
        }
      }
    }
  }
  return false;
}

// Whether a rule with these targets pairs only lessons that the timetable holds together.
// The checks pair the lessons of a rule's groups that share a cell first, then the rest of
// each week in their order, one of every group a unit: so nothing is paired across times
// when in each week some group has nothing left over. A rule of two groups also pairs a
// week-A lesson left over in one with a week-B one of the other, so there only one group may
// have lessons left over. A group with the fewest lessons must have all of them paired, or
// the checks find the rule incomplete. A lesson that another chosen rule holds beside its
// partner is left out, as the checks leave it out.
bool pairs_only_side_by_side(const LessonsByGroup& lessons, const ChosenRules& chosen, const RuleTargets& targets) {
  const std::vector<std::vector<const GroupLesson*>> matched = matched_lessons(lessons, targets);
  const std::size_t groups = matched.size();
  std::map<QString, std::vector<int>> per_cell;  // cell -> lessons of each group there
  std::map<QString, std::vector<int>> held_per_cell;  // cell -> of them, those held by another rule
  std::vector<int> totals(groups, 0);
  for (std::size_t group = 0; group < groups; ++group) {
    for (const GroupLesson* lesson : matched[group]) {
      std::vector<int>& counts = per_cell[lesson->cell];
      counts.resize(groups, 0);
      ++counts[group];
      ++totals[group];
      std::vector<int>& held = held_per_cell[lesson->cell];
      held.resize(groups, 0);
      if (held_by_another_rule(lessons, chosen, targets, *lesson)) ++held[group];
    }
  }
  if (std::find(totals.begin(), totals.end(), 0) != totals.end()) return false;
  // week -> leftovers of each group
  std::map<QString, std::vector<int>> leftovers;
  for (std::size_t group = 0; group < groups; ++group) {
    for (const GroupLesson* lesson : matched[group]) leftovers[lesson->card->week_mode].resize(groups, 0);
  }
  for (std::size_t group = 0; group < groups; ++group) {
    for (const GroupLesson* lesson : matched[group]) ++leftovers[lesson->card->week_mode][group];
  }
  for (const auto& [cell, counts] : per_cell) {
    const int units = *std::min_element(counts.begin(), counts.end());
    std::vector<int>& week = leftovers[cell.section(u'\x1f', 2)];
    const std::vector<int>& held = held_per_cell.at(cell);
    for (std::size_t group = 0; group < groups; ++group) {
      week[group] -= units + std::min(counts[group] - units, held[group]);
    }
  }
  std::vector<int> left_total(groups, 0);
  for (const auto& [week, counts] : leftovers) {
    if (std::none_of(counts.begin(), counts.end(), [](int count) { return count == 0; })) return false;
    for (std::size_t group = 0; group < groups; ++group) left_total[group] += counts[group];
  }
  if (groups == 2 && left_total[0] > 0 && left_total[1] > 0) return false;
  const int fewest = *std::min_element(totals.begin(), totals.end());
  for (std::size_t group = 0; group < groups; ++group) {
    if (totals[group] == fewest && left_total[group] > 0) return false;
  }
  return true;
}

// Whether a rule pairs these lessons of one cell: each of them is taken by its targets.
bool takes(const RuleTargets& targets, const std::vector<const GroupLesson*>& lessons) {
  return std::all_of(lessons.begin(), lessons.end(), [&targets](const GroupLesson* lesson) {
    return !targets.groups.contains(*lesson->card->group_id) || matches(*lesson->card, targets);
  });
}

// The subjects, teachers and rooms of lessons, for rules narrowed to them.
struct LessonTraits {
  QSet<QString> subjects;
  QSet<QString> teachers;
  QSet<QString> rooms;

  void add(const LessonCard& card) {
    subjects.insert(card.subject_id);
    for (const QString& teacher : card.all_teacher_ids()) teachers.insert(teacher);
    for (const QString& room : card.all_room_ids()) rooms.insert(room);
  }
};

// The targets to try for a set of groups, from the widest to the narrowest.
std::vector<RuleTargets> candidate_targets(const QStringList& groups, const LessonTraits& traits) {
  const QStringList subjects = sorted_texts(traits.subjects);
  const QStringList teachers = sorted_texts(traits.teachers);
  std::vector<RuleTargets> candidates{
      RuleTargets{.groups = groups},
      RuleTargets{.groups = groups, .subjects = subjects},
      RuleTargets{.teachers = teachers, .groups = groups, .subjects = subjects},
  };
  if (!traits.rooms.isEmpty()) {
    candidates.push_back(RuleTargets{.teachers = teachers, .groups = groups, .subjects = subjects, .rooms = sorted_texts(traits.rooms)});
  }
  return candidates;
}

// Chooses the rules. The checks keep one rule per set of groups, and share the lessons of a
// group that several two-group rules name out among them when it has as many as all its
// partners together, each lesson to the first rule; a rule is only added where neither
// would undo the pairs it stands for.
class RulePlan {
 public:
  explicit RulePlan(const LessonsByGroup& lessons) : lessons_(lessons) {}

  // The rule for these groups that takes the lessons, added when none exists for them yet
  // and one of the candidates fits; whether the lessons are now paired.
  bool cover(const QStringList& groups, const LessonTraits& traits, const std::vector<const GroupLesson*>& lessons) {
    if (const auto existing = chosen_.find(groups); existing != chosen_.end()) return takes(existing->second, lessons);
    // The traits are those of every cell that holds the groups together, so a set that
    // found no rule once finds none in its other cells either.
    if (refused_.contains(groups)) return false;
    for (const RuleTargets& targets : candidate_targets(groups, traits)) {
      if (!takes(targets, lessons) || !pairs_only_side_by_side(lessons_, chosen_, targets)) continue;
      if (groups.size() == 2 && shares_out(targets)) continue;
      chosen_.emplace(groups, targets);
      return true;
    }
    refused_.insert(groups);
    return false;
  }

  const ChosenRules& chosen() const { return chosen_; }

  // Forgets the sets that found no rule, so that they are tried again beside the rules
  // chosen since.
  void retry_refused() { refused_.clear(); }

 private:
  // Whether, with this two-group rule added, the checks would share the lessons of one of its
  // groups out among its two-group rules.
  bool shares_out(const RuleTargets& candidate) const {
    for (const QString& group : candidate.groups) {
      std::vector<const RuleTargets*> rules{&candidate};
      for (const auto& [groups, targets] : chosen_) {
        if (groups.size() == 2 && groups.contains(group)) rules.push_back(&targets);
      }
      if (rules.size() < 2) continue;
      // week -> (the group's lessons each rule takes, and their partners' count)
      std::map<QString, std::vector<std::pair<QSet<const LessonCard*>, int>>> entries;
      for (const RuleTargets* targets : rules) {
        const QString& partner = targets->groups.front() == group ? targets->groups.back() : targets->groups.front();
        std::map<QString, std::pair<QSet<const LessonCard*>, int>> by_week;
        for (const GroupLesson* lesson : lessons_.value(group)) {
          if (matches(*lesson->card, *targets)) by_week[lesson->card->week_mode].first.insert(lesson->card);
        }
        std::map<QString, int> partner_weeks;
        for (const GroupLesson* lesson : lessons_.value(partner)) {
          if (matches(*lesson->card, *targets)) ++partner_weeks[lesson->card->week_mode];
        }
        for (auto& [week, entry] : by_week) {
          if (!partner_weeks.contains(week)) continue;
          entry.second = partner_weeks.at(week);
          entries[week].push_back(std::move(entry));
        }
      }
      for (const auto& [week, list] : entries) {
        if (list.size() < 2) continue;
        const bool same = std::all_of(list.begin(), list.end(), [&list](const auto& entry) { return entry.first == list.front().first; });
        int partners = 0;
        for (const auto& entry : list) partners += entry.second;
        if (same && list.front().first.size() >= qsizetype{partners}) return true;
      }
    }
    return false;
  }

  const LessonsByGroup& lessons_;
  ChosenRules chosen_;
  std::set<QStringList> refused_;
};

LessonTraits traits_of(const std::vector<const GroupLesson*>& lessons) {
  LessonTraits traits;
  for (const GroupLesson* lesson : lessons) traits.add(*lesson->card);
  return traits;
}

}  // namespace

QList<TimetableRule> timetable_parallel_group_rules(const ProjectAggregate& project, const QString& stamp) {
  const std::vector<GroupLesson> lessons = group_lessons(project);
  LessonsByGroup by_group;
  for (const GroupLesson& lesson : lessons) by_group[*lesson.card->group_id].push_back(&lesson);
  const std::vector<SideBySide> sets = side_by_side_sets(lessons);

  // The lessons of each set of groups wherever the timetable holds that set together, and of
  // each pair of groups wherever they sit in one set.
  std::map<QStringList, std::vector<const GroupLesson*>> of_set;
  std::map<QStringList, std::vector<const GroupLesson*>> of_pair;
  for (const SideBySide& set : sets) {
    std::vector<const GroupLesson*>& whole = of_set[set.groups];
    whole.insert(whole.end(), set.lessons.begin(), set.lessons.end());
    for (qsizetype i = 0; i < set.groups.size(); ++i) {
      for (qsizetype j = i + 1; j < set.groups.size(); ++j) {
        std::vector<const GroupLesson*>& pair = of_pair[{set.groups[i], set.groups[j]}];
        for (const GroupLesson* lesson : set.lessons) {
          if (*lesson->card->group_id == set.groups[i] || *lesson->card->group_id == set.groups[j]) pair.push_back(lesson);
        }
      }
    }
  }

  // A set held together as a whole gets one rule. Where that would pair lessons at other
  // times (a block that also meets beside other groups, halves that rotate their subjects),
  // its groups are joined pair by pair, the pairs that meet most often first: the checks
  // treat lessons joined through any chain of parallel pairs as one unit.
  // A rule chosen later can leave out lessons that a refused set could not pair, so the sets
  // are gone through again while rules are added.
  RulePlan plan(by_group);
  const auto cover_set = [&](const SideBySide& set) {
    if (plan.cover(set.groups, traits_of(of_set.at(set.groups)), set.lessons)) return;
    std::vector<QStringList> pairs;
    for (qsizetype i = 0; i < set.groups.size(); ++i) {
      for (qsizetype j = i + 1; j < set.groups.size(); ++j) pairs.push_back({set.groups[i], set.groups[j]});
    }
    std::stable_sort(pairs.begin(), pairs.end(), [&of_pair](const QStringList& left, const QStringList& right) {
      return of_pair.at(left).size() > of_pair.at(right).size();
    });
    QHash<QString, QString> joined;  // group -> representative
    for (const QString& group : set.groups) joined.insert(group, group);
    const auto root = [&joined](QString group) {
      while (joined.value(group) != group) group = joined.value(group);
      return group;
    };
    for (const QStringList& pair : pairs) {
      const QString first = root(pair.front());
      const QString second = root(pair.back());
      if (first == second) continue;
      std::vector<const GroupLesson*> here;
      for (const GroupLesson* lesson : set.lessons) {
        if (pair.contains(*lesson->card->group_id)) here.push_back(lesson);
      }
      if (plan.cover(pair, traits_of(of_pair.at(pair)), here)) joined.insert(second, first);
    }
  };
  for (std::size_t chosen = 0;; chosen = plan.chosen().size()) {
    plan.retry_refused();
    for (const SideBySide& set : sets) cover_set(set);
    if (plan.chosen().size() == chosen) break;
  }

  QList<TimetableRule> rules;
  for (const auto& [groups, targets] : plan.chosen()) {
    QStringList names;
    for (const QString& group : groups) names.append(project.groups.at(group).name);
    TimetableRule rule{.id = new_id(),
                       .name = QStringLiteral("Párhuzamos csoportok – %1").arg(names.join(QStringLiteral(", "))),
                       .rule_type = QStringLiteral("parallel_groups_same_time"),
                       .requirement_level = QStringLiteral("mandatory"),
                       .config = {},
                       .targets = targets.normalized(),
                       .notes = RULE_NOTE,
                       .created_at = stamp,
                       .updated_at = stamp};
    validate_rule_definition(rule);
    rules.append(std::move(rule));
  }
  return rules;
}

}  // namespace zorvek
