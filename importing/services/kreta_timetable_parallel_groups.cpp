#include "importing/services/kreta_timetable_parallel_groups.h"

#include "application/checks/compound_planning_graph.h"
#include "domain/rule_validation.h"
#include "domain/sorted_texts.h"
#include "domain/text_rules.h"
#include "importing/services/joined_cards.h"

#include <QHash>
#include <QJsonArray>
#include <QSet>

#include <algorithm>
#include <map>
#include <numeric>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace zorvek {

namespace {

const QString RULE_NOTE = QStringLiteral("KRÉTA-import: a fájl ezeket a csoportokat egy időben tartja.");
const QString SAME_TIME_NOTE = QStringLiteral("KRÉTA-import: a fájl ezt a két órát egy időben tartja.");

// A group lesson where the timetable holds it: the cell and the week, since lessons of
// different weeks are not side by side.
struct GroupLesson {
  const LessonCard* card = nullptr;
  QString cell{};  // day, lesson slot and week
  QStringList class_ids{};

  QString slot() const { return cell.section(u'\x1f', 0, 1); }
};

QStringList audience_classes(const ProjectAggregate& project, const LessonCard& card) {
  QStringList ids = card.all_class_ids();
  if (const Group* group = project.groups.find(*card.group_id)) ids += group->class_ids();
  return sorted_distinct(ids);
}

// The cell in the week's order: the day's key, the slot's place in the day and the week. The ids of the
// day and the slot are new in every import, so cells keyed by them would be gone through in a
// different order each time, and the first set to claim a group would be chance.
QString cell_in_week_order(const ProjectAggregate& project, const Placement& placement, const QString& week_mode) {
  const TeachingDay* day = project.teaching_days.find(placement.teaching_day_id);
  const BellPeriod* period = project.bell_periods.find(placement.bell_period_id);
  return QStringLiteral("%1\x1f%2\x1f%3")
      .arg(day ? day->weekday_key : 0, 2, 10, QChar(u'0'))
      .arg(period ? period->sort_order : 0, 3, 10, QChar(u'0'))
      .arg(week_mode);
}

std::vector<GroupLesson> group_lessons(const ProjectAggregate& project) {
  std::vector<GroupLesson> lessons;
  for (const auto& [id, card] : project.lesson_cards) {
    const Placement* placement = project.placements.find(id);
    if (!card.group_id || placement == nullptr) continue;
    lessons.push_back({.card = &card,
                       .cell = cell_in_week_order(project, *placement, card.week_mode),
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

LessonTraits traits_of(const std::vector<const GroupLesson*>& lessons) {
  LessonTraits traits;
  for (const GroupLesson* lesson : lessons) traits.add(*lesson->card);
  return traits;
}


// Whether two lessons of one cell are one clash of a class unless a rule joins them.
bool share_a_class(const GroupLesson& first, const GroupLesson& second) {
  return std::any_of(first.class_ids.begin(), first.class_ids.end(),
                     [&second](const QString& id) { return second.class_ids.contains(id); });
}

// The rules chosen so far, each judged by the compound planning graph that the checks and the
// planner share. The checks compile it over the timetable, pairing the lessons that meet
// first; the planner compiles it over a cleared timetable, pairing a group's lessons in
// their order. A rule is kept only when the graph finds nothing wrong with it either way,
// every unit of the checks' graph lies in one cell of the imported timetable (so the
// timetable keeps the rule and its lessons are no clash), and every unit of the planner's
// graph lies in one cell too (so the timetable itself shows that the units fit). Where no
// rule can do that (a lesson that one half has alone beside lessons it shares, pairs alike
// in all they name), the lessons are joined one pair at a time afterwards (SameTimePairs).
class RuleSelection {
 public:
  RuleSelection(const ProjectAggregate& project, const std::vector<GroupLesson>& lessons)
      : project_(project), shell_(project) {
    shell_.lesson_cards = {};
    shell_.placements = {};
    for (const GroupLesson& lesson : lessons) slot_of_.insert(lesson.card->id, lesson.slot());
    for (const auto& [id, card] : project.lesson_cards) {
      if (card.group_id) cards_of_group_[*card.group_id].append(id);
    }
  }

  // Adds the rule when the units stay whole; whether it was added.
  bool try_add(const RuleTargets& targets) {
    const QStringList groups = sorted_distinct(targets.groups);
    if (chosen_groups_.contains(groups)) return false;
    TimetableRule candidate{.id = QStringLiteral("%1").arg(chosen_.size(), 8, 10, QChar(u'0')),
                            .name = QStringLiteral("Párhuzamos csoportok"),
                            .rule_type = QStringLiteral("parallel_groups_same_time"),
                            .requirement_level = QStringLiteral("mandatory"),
                            .config = {},
                            .targets = targets.normalized()};
    // Only the rules that reach the candidate's groups, through any chain of shared groups,
    // can pair its lessons otherwise; the others keep their units.
    QSet<QString> cluster(groups.begin(), groups.end());
    QList<TimetableRule> related{candidate};
    std::vector<bool> taken(chosen_.size(), false);
    for (bool grew = true; grew;) {
      grew = false;
      for (std::size_t i = 0; i < chosen_.size(); ++i) {
        if (taken[i]) continue;
        const QStringList& own = chosen_[i].targets.groups;
        if (std::none_of(own.begin(), own.end(), [&cluster](const QString& id) { return cluster.contains(id); })) continue;
        taken[i] = true;
        grew = true;
        related.append(chosen_[i]);
        for (const QString& id : own) cluster.insert(id);
      }
    }
    // The sets are gone through again while rules are added, and most candidates come back
    // with the same rules around them: the graphs would be the same, and so would the answer.
    Attempt attempt{.targets = candidate.targets, .related = {}};
    for (std::size_t i = 0; i < taken.size(); ++i) {
      if (taken[i]) attempt.related.push_back(i);
    }
    if (refused_.contains(attempt)) return false;
    const RuleSequence sequence(related);
    const CompoundPlanningGraph planned = compile_compound_planning_graph(cards_of(cluster, false), sequence);
    if (!planned.issues.isEmpty() || !units_in_one_cell(planned)) {
      refused_.insert(std::move(attempt));
      return false;
    }
    const CompoundPlanningGraph graph = compile_compound_planning_graph(cards_of(cluster, true), sequence);
    if (!graph.issues.isEmpty() || !units_in_one_cell(graph)) {
      refused_.insert(std::move(attempt));
      return false;
    }
    chosen_groups_.insert(groups);
    chosen_.push_back(std::move(candidate));
    for (const QString& group : cluster) {
      for (const QString& card : cards_of_group_.value(group)) unit_of_.remove(card);
    }
    for (const CompoundPlanningComponent& component : graph.components) {
      // The checks let only the cards of parallel relations meet.
      QHash<QString, QString> parent;
      const auto root = [&parent](QString card) {
        while (parent.contains(card) && parent.value(card) != card) card = parent.value(card);
        return card;
      };
      for (const CompoundRelation& relation : component.relations) {
        if (relation.kind != u"parallel") continue;
        for (const QString& card : relation.card_ids) {
          if (!parent.contains(card)) parent.insert(card, card);
          const QString first = root(relation.card_ids.front());
          const QString other = root(card);
          if (first != other) parent.insert(other, first);
        }
      }
      for (auto it = parent.cbegin(); it != parent.cend(); ++it) unit_of_.insert(it.key(), component.identifier + u'\x1f' + root(it.key()));
    }
    return true;
  }

  // Whether the chosen rules let the two lessons meet.
  bool joined(const GroupLesson& first, const GroupLesson& second) const {
    const QString unit = unit_of_.value(first.card->id);
    return !unit.isEmpty() && unit == unit_of_.value(second.card->id);
  }

  const std::vector<TimetableRule>& chosen() const { return chosen_; }

 private:
  // A candidate as it was judged: its targets and the chosen rules that reached its groups.
  struct Attempt {
    RuleTargets targets;
    std::vector<std::size_t> related;  // positions in chosen_

    bool operator<(const Attempt& other) const {
      const auto key = [](const Attempt& attempt) {
        const RuleTargets& wanted = attempt.targets;
        return std::tie(wanted.groups, wanted.subjects, wanted.teachers, wanted.rooms, wanted.classes,
                        wanted.schedule_profiles, attempt.related);
      };
      return key(*this) < key(other);
    }
  };

  // The project with only the cards of the groups, placed or not: the rules that reach these
  // groups reach no other card, so the graph over them is the whole project's graph, compiled
  // at the cost of the groups' lessons instead of the school's.
  ProjectAggregate cards_of(const QSet<QString>& groups, bool placed) const {
    ProjectAggregate part = shell_;
    for (const QString& group : groups) {
      for (const QString& card : cards_of_group_.value(group)) {
        part.lesson_cards.insert_or_assign(card, project_.lesson_cards.at(card));
        if (!placed) continue;
        if (const Placement* placement = project_.placements.find(card)) part.placements.insert_or_assign(card, *placement);
      }
    }
    return part;
  }

  bool units_in_one_cell(const CompoundPlanningGraph& graph) const {
    return std::all_of(graph.components.begin(), graph.components.end(), [this](const CompoundPlanningComponent& component) {
      const QString first = slot_of_.value(component.card_ids.front());
      return std::all_of(component.card_ids.begin(), component.card_ids.end(),
                         [&](const QString& card) { return !first.isEmpty() && slot_of_.value(card) == first; });
    });
  }

  const ProjectAggregate& project_;
  ProjectAggregate shell_;  // the project without its cards and placements
  QHash<QString, QString> slot_of_;  // card -> day and lesson slot
  QHash<QString, QStringList> cards_of_group_;
  std::vector<TimetableRule> chosen_;  // in the order of their ids
  std::set<QStringList> chosen_groups_;  // each chosen rule's groups, sorted
  std::set<Attempt> refused_;
  QHash<QString, QString> unit_of_;  // card -> its parallel unit
};

// The lessons of a set that share a class with another of its lessons and are not joined to it.
bool set_needs_rules(const RuleSelection& selection, const std::vector<const GroupLesson*>& lessons) {
  for (std::size_t i = 0; i < lessons.size(); ++i) {
    for (std::size_t j = i + 1; j < lessons.size(); ++j) {
      if (*lessons[i]->card->group_id != *lessons[j]->card->group_id && share_a_class(*lessons[i], *lessons[j]) &&
          !selection.joined(*lessons[i], *lessons[j])) {
        return true;
      }
    }
  }
  return false;
}

// Whether two lessons' weeks meet: a weekly lesson meets the lessons of either week, and
// lessons of weeks A and B never meet.
bool weeks_meet(const LessonCard& first, const LessonCard& second) {
  if (first.week_mode == u"pending" || second.week_mode == u"pending") return false;
  return first.week_mode == u"every" || second.week_mode == u"every" || first.week_mode == second.week_mode;
}

// Lessons that the timetable holds at one time beside lessons of their class, and that no group
// rule can join without joining lessons at other times: a half that meets a partner on some of
// its lessons and has others alone, or a lesson of one week beside a weekly one. Each such pair
// is joined by a relation of its two lessons, so that the checks and the planner both read
// exactly the unit the timetable shows. The pairs come in the order of their cards, whose ids
// follow the file's content; a pair already joined through others gets none, and neither does
// one whose unit would hold a group, a teacher or a room twice.
class SameTimePairs {
 public:
  SameTimePairs(const ProjectAggregate& project, const std::vector<GroupLesson>& lessons,
                const std::vector<TimetableRule>& group_rules)
      : project_(project) {
    const QList<TimetableRule> chosen(group_rules.begin(), group_rules.end());
    const RuleSequence rules(chosen);
    // The checks' reading says which lessons are joined already; the planner's, over the
    // timetable cleared, which lessons it places as one unit.
    for (const auto& [first, second] : mandatory_parallel_card_pairs(project, rules)) joined_.join(first, second);
    ProjectAggregate cleared = project;
    cleared.placements = {};
    for (const CompoundPlanningComponent& component : compile_compound_planning_graph(cleared, rules).components) {
      for (const QString& card : component.card_ids) unit_of_.insert(card, component.card_ids.front());
      cards_of_unit_.insert(component.card_ids.front(), component.card_ids);
    }
    for (const GroupLesson& lesson : lessons) by_slot_[lesson.slot()].push_back(&lesson);
    for (auto& [slot, members] : by_slot_) {
      std::stable_sort(members.begin(), members.end(), [](const GroupLesson* left, const GroupLesson* right) {
        return code_point_less(left->card->id, right->card->id);
      });
    }
  }

  // The pairs of lessons to join, each as its two card ids.
  std::vector<std::pair<QString, QString>> pairs() {
    std::vector<std::pair<QString, QString>> found;
    for (const auto& [slot, members] : by_slot_) {
      for (std::size_t i = 0; i < members.size(); ++i) {
        for (std::size_t j = i + 1; j < members.size(); ++j) {
          const GroupLesson& first = *members[i];
          const GroupLesson& second = *members[j];
          if (*first.card->group_id == *second.card->group_id || !share_a_class(first, second) ||
              !weeks_meet(*first.card, *second.card) || joined_.root(first.card->id) == joined_.root(second.card->id) ||
              !placeable_together(first.card->id, second.card->id)) {
            continue;
          }
          joined_.join(first.card->id, second.card->id);
          found.emplace_back(first.card->id, second.card->id);
        }
      }
    }
    // In the order of their cards, whose ids follow the content.
    std::sort(found.begin(), found.end(), [](const auto& left, const auto& right) {
      return code_point_less(left.first, right.first) ||
             (left.first == right.first && code_point_less(left.second, right.second));
    });
    return found;
  }

 private:
  // The cards of the lesson's unit as the planner would place it: its joined lessons and, for
  // each of them, the unit that the group rules give it.
  QSet<QString> unit_cards(const QString& card) {
    QSet<QString> cards{card};
    for (const QString& member : joined_.set_of(card)) cards.insert(member);
    QSet<QString> units;
    for (const QString& member : cards) units.insert(unit_of_.value(member, member));
    for (const QString& unit : units) {
      for (const QString& member : cards_of_unit_.value(unit)) cards.insert(member);
    }
    return cards;
  }

  // Whether the unit that joining the two lessons makes holds no group, teacher or room twice.
  bool placeable_together(const QString& first, const QString& second) {
    QSet<QString> cards = unit_cards(first);
    cards.unite(unit_cards(second));
    QSet<QString> taken;
    for (const QString& id : cards) {
      const LessonCard& card = project_.lesson_cards.at(id);
      QStringList own = card.all_teacher_ids() + card.all_room_ids();
      for (QString& resource : own) resource.prepend(u'r');
      if (card.group_id) own.append(u'g' + *card.group_id);
      for (const QString& resource : own) {
        if (taken.contains(resource)) return false;
        taken.insert(resource);
      }
    }
    return true;
  }

  const ProjectAggregate& project_;
  std::map<QString, std::vector<const GroupLesson*>> by_slot_;
  QHash<QString, QString> unit_of_;            // card -> first card of its unit under the group rules
  QHash<QString, QStringList> cards_of_unit_;  // first card of a unit -> the unit's cards
  JoinedCards joined_;                         // the lessons joined so far
};

}  // namespace

QList<TimetableRule> timetable_parallel_group_rules(const ProjectAggregate& project, const QString& stamp,
                                                    const ImportIdSource& new_ids) {
  const std::vector<GroupLesson> lessons = group_lessons(project);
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

  // A set held together gets one rule, from the widest targets to the narrowest. Where no
  // rule for the whole set keeps the units in their cells (a block that also meets beside
  // other groups), the groups that would clash are joined pair by pair, the pairs that meet
  // least often first: those are the lessons that meet one partner here and another there.
  // A rule chosen later can make room for one refused before, so the sets are gone through
  // again while rules are added.
  RuleSelection selection(project, lessons);
  const auto cover_set = [&](const SideBySide& set, bool pair_by_pair) {
    if (!set_needs_rules(selection, set.lessons)) return;
    for (const RuleTargets& targets : candidate_targets(set.groups, traits_of(of_set.at(set.groups)))) {
      if (takes(targets, set.lessons) && selection.try_add(targets)) break;
    }
    if (!pair_by_pair) return;
    std::vector<QStringList> pairs;
    for (qsizetype i = 0; i < set.groups.size(); ++i) {
      for (qsizetype j = i + 1; j < set.groups.size(); ++j) pairs.push_back({set.groups[i], set.groups[j]});
    }
    std::stable_sort(pairs.begin(), pairs.end(), [&of_pair](const QStringList& left, const QStringList& right) {
      return of_pair.at(left).size() < of_pair.at(right).size();
    });
    for (const QStringList& pair : pairs) {
      std::vector<const GroupLesson*> here;
      for (const GroupLesson* lesson : set.lessons) {
        if (pair.contains(*lesson->card->group_id)) here.push_back(lesson);
      }
      if (!set_needs_rules(selection, here)) continue;
      for (const RuleTargets& targets : candidate_targets(pair, traits_of(of_pair.at(pair)))) {
        if (takes(targets, here) && selection.try_add(targets)) break;
      }
    }
  };

  // Whole sets come first everywhere: a pair rule joins its two groups in every lesson they
  // share, and would keep a block's lessons from being shared out among the sets it meets.
  for (const bool pair_by_pair : {false, true}) {
    for (std::size_t chosen = 0;; chosen = selection.chosen().size()) {
      for (const SideBySide& set : sets) cover_set(set, pair_by_pair);
      if (selection.chosen().size() == chosen) break;
    }
  }

  // The ids ascend in the order the rules were chosen, which is the order they were judged in;
  // the relations of single lessons come after the group rules.
  const std::vector<std::pair<QString, QString>> same_time = SameTimePairs(project, lessons, selection.chosen()).pairs();
  const QStringList ids =
      import_ids_in_order(new_ids, static_cast<qsizetype>(selection.chosen().size() + same_time.size()));
  const auto group_name = [&project](const QString& card) {
    return project.groups.at(*project.lesson_cards.at(card).group_id).name;
  };
  QList<TimetableRule> rules;
  for (std::size_t index = 0; index < selection.chosen().size(); ++index) {
    const RuleTargets& targets = selection.chosen()[index].targets;
    QStringList names;
    for (const QString& group : targets.groups) names.append(project.groups.at(group).name);
    rules.append(TimetableRule{.id = ids[static_cast<qsizetype>(index)],
                               .name = QStringLiteral("Párhuzamos csoportok – %1").arg(names.join(QStringLiteral(", "))),
                               .rule_type = QStringLiteral("parallel_groups_same_time"),
                               .requirement_level = QStringLiteral("mandatory"),
                               .config = {},
                               .targets = targets,
                               .notes = RULE_NOTE,
                               .created_at = stamp,
                               .updated_at = stamp});
  }
  for (const auto& [first, second] : same_time) {
    rules.append(TimetableRule{
        .id = ids[rules.size()],
        .name = QStringLiteral("Egyidejű órák – %1, %2").arg(group_name(first), group_name(second)),
        .rule_type = QStringLiteral("lesson_relation"),
        .requirement_level = QStringLiteral("mandatory"),
        .config = {{QStringLiteral("relation"), QStringLiteral("same_time")},
                   {QStringLiteral("first_card_ids"), QJsonArray{first}},
                   {QStringLiteral("second_card_ids"), QJsonArray{second}},
                   {QStringLiteral("minimum_periods"), 0},
                   {QStringLiteral("minimum_minutes"), 0},
                   {QStringLiteral("directed"), true},
                   {QStringLiteral("same_day"), true},
                   {QStringLiteral("allowed_break_ids"), QJsonArray{}},
                   {QStringLiteral("week_mode"), QStringLiteral("every")}},
        .targets = {},
        .notes = SAME_TIME_NOTE,
        .created_at = stamp,
        .updated_at = stamp});
  }
  for (const TimetableRule& rule : rules) validate_rule_definition(rule);
  return rules;
}

}  // namespace zorvek
