/*
 * Compiles a project's active mandatory rules into sets of lesson cards that must be placed
 * together, each card with a fixed start offset inside its set. Parallel rules are compiled first
 * and take their pairs from the current timetable where it already holds them; the consecutive and
 * lesson relation rules then add their links. The links go into one shared weighted union-find,
 * while problems are collected as issues instead of being raised. At the end the cards of each
 * issue are tied together, and the union-find's sets become sorted components with fingerprints.
 * The free functions at the end serialise the graph's parts, start the compilation and answer
 * questions about a finished graph.
 */
#include "application/checks/compound_planning_graph.h"

#include "application/checks/parallel_pairing_decisions.h"
#include "application/checks/weighted_union_find.h"
#include "application/timetable/timetable_view_state.h"
#include "domain/sorted_texts.h"
#include "domain/text_rules.h"
#include "fingerprints/stable_fingerprint.h"

#include <QHash>
#include <QJsonArray>

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <set>
#include <tuple>
#include <vector>

namespace zorvek {
namespace {

// These texts are stored as the kind of each relation and enter the graph's fingerprint through
// canonical_data, so changing one changes the fingerprint of every graph that has such a relation.
const QString PARALLEL = QStringLiteral("parallel");
const QString CONSECUTIVE = QStringLiteral("consecutive");
const QString ALTERNATING = QStringLiteral("alternating");

// The one ordering of ids in this compiler. Sorting by it wherever hash or rule order could leak
// into the result keeps equal projects at equal graphs and fingerprints.
bool id_less(const QString& a, const QString& b) { return code_point_less(a, b); }

QStringList sorted_ids(QStringList ids) {
  std::sort(ids.begin(), ids.end(), id_less);
  return ids;
}

// Compares element by element and returns -1, 0 or 1. When one list is the beginning of the other,
// the shorter comes first: {c1} is before {c1, c2}, and {c1, c9} is before {c2}.
int compare_lists(const QStringList& a, const QStringList& b) {
  for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) {
    if (code_point_less(a[i], b[i])) return -1;
    if (code_point_less(b[i], a[i])) return 1;
  }
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// (duration, period scope kind, teaching period id): a run's signature without its week.
struct StructureSignature {
  int duration = 0;
  QString scope{};
  std::optional<QString> period{};

  auto key() const { return std::tie(duration, scope, period); }
  bool operator==(const StructureSignature& other) const { return key() == other.key(); }
  bool operator<(const StructureSignature& other) const {
    if (duration != other.duration) return duration < other.duration;
    if (scope != other.scope) return code_point_less(scope, other.scope);
    // A missing period sorts before a present one. Past this line both sides have a period or
    // neither has; with neither, the last line returns false both ways, which makes the two equal,
    // as a std::map key needs.
    if (period.has_value() != other.period.has_value()) return !period.has_value();
    return period && code_point_less(*period, *other.period);
  }
};

// The full condition for two lessons to share a time by exact pairing: same length, same period
// scope and period, and same week mode. The structure part is kept apart because the alternating
// pairing compares it alone, with differing weeks.
struct Signature {
  StructureSignature structure{};
  QString week{};

  bool operator==(const Signature& other) const { return structure == other.structure && week == other.week; }
  // Ascending by duration, week mode, period scope kind and teaching period id.
  bool operator<(const Signature& other) const {
    if (structure.duration != other.structure.duration) return structure.duration < other.structure.duration;
    if (week != other.week) return code_point_less(week, other.week);
    // The week ranks between the duration and the scope, so the nested comparison cannot be used
    // as it is. Giving both sides the duration 0 makes it decide by scope and period only.
    return StructureSignature{0, structure.scope, structure.period} <
           StructureSignature{0, other.structure.scope, other.structure.period};
  }
};

// One interchangeable lesson occurrence of a group (one card).
struct ParallelRun {
  QString identifier{};
  QString card_id{};
  Signature signature{};
  // The identifier orders runs. Its parts are compared instead of its text so that a sort
  // order with more digits than the identifier pads to still orders by its value; the
  // structure part keeps the colon that ends it in the identifier, so that "s10:" sorts
  // before "s1:" exactly as the identifiers do.
  bool legacy = true;
  QString structure_key{};  // "{structure_id}:"
  int sort_order = 0;

  bool operator<(const ParallelRun& other) const {
    if (legacy != other.legacy) return legacy;
    if (structure_key != other.structure_key) return code_point_less(structure_key, other.structure_key);
    if (sort_order != other.sort_order) return sort_order < other.sort_order;
    return code_point_less(card_id, other.card_id);
  }
};

// The entries of by_signature point into runs of the same object. Moving a whole vector of groups
// keeps them valid, because its elements stay where they are, but a copied group would still point
// into the original's runs.
struct GroupRuns {
  QString group_id{};
  std::vector<const LessonCard*> cards{};  // matched cards by id
  std::vector<ParallelRun> runs{};         // by identifier
  std::map<Signature, std::vector<const ParallelRun*>> by_signature{};
};

struct ParallelRuleData {
  const TimetableRule* rule = nullptr;
  std::vector<GroupRuns> groups{};  // distinct target groups ascending
};

class GraphCompiler {
 public:
  // Keeps a reference to the project and pointers to its cards, so the project must outlive the
  // compiler and stay unchanged meanwhile. Without a given sequence the project's own timetable
  // rules are used. Inactive and non-mandatory rules are dropped here, so no later step tests for
  // them again.
  GraphCompiler(const ProjectAggregate& project, const std::optional<RuleSequence>& rules)
      : project_(project), cells_(project.placements) {
    const RuleSequence sequence = rules ? *rules : RuleSequence(project.timetable_rules);
    for (const TimetableRule* rule : sequence.by_id()) {
      if (rule->active && rule->requirement_level == u"mandatory") rules_.push_back(rule);
    }
    for (const auto& [id, card] : project.lesson_cards) {
      if (card.group_id) cards_by_group_[*card.group_id].push_back(&card);
    }
    // Sorting the cards by id makes the pairing of runs independent of the order in which the
    // project stores its cards.
    for (std::vector<const LessonCard*>& cards : cards_by_group_) {
      std::sort(cards.begin(), cards.end(),
                [](const LessonCard* a, const LessonCard* b) { return id_less(a->id, b->id); });
    }
  }

  // Callable only on an rvalue because it moves the pairing decisions out, so a compiler serves
  // one compilation. The order matters: the runs and the consecutive blocks read the occurrences
  // collected first, and the cards of issues must be tied before assemble reads the sets. Rule
  // types and relations that no branch names add nothing to the graph.
  CompoundGraphCompilation compile() && {
    collect_occurrences();
    compile_parallel_rules();
    for (const TimetableRule* rule : rules_) {
      if (rule->rule_type == u"consecutive_lessons_required") {
        compile_consecutive(*rule);
      } else if (rule->rule_type == u"lesson_relation") {
        const QString relation = rule->config.value(QStringLiteral("relation")).toString();
        if (relation == u"alternating_same_time") compile_alternating_relation(*rule);
        if (relation == u"immediately_follows") compile_immediate_follow(*rule);
        if (relation == u"same_time") compile_same_time(*rule);
      }
    }
    tie_issue_cards();
    CompoundPlanningGraph graph = assemble();
    // Built from the finished component list, because the indices must be those after the sorting
    // in assemble, and before the graph is moved into the result.
    QHash<QString, qsizetype> component_of_card;
    for (qsizetype index = 0; index < graph.components.size(); ++index) {
      for (const QString& card_id : graph.components[index].card_ids) component_of_card.insert(card_id, index);
    }
    // One offset contradiction anywhere marks the whole compilation as order sensitive, not just
    // the component it belongs to.
    const bool order_sensitive = std::any_of(graph.issues.begin(), graph.issues.end(), [](const CompoundGraphIssue& issue) {
      return issue.code == u"compound_offset_contradiction";
    });
    decisions_.set_components(std::move(component_of_card), order_sensitive);
    return {std::move(graph), std::move(decisions_)};
  }

 private:
  // --- Cards and rule scope -------------------------------------------------------------

  bool card_matches_rule(const LessonCard& card, const TimetableRule& rule) const {
    const RuleTargets& targets = rule.targets;
    const auto shares = [](const QStringList& wanted, const QStringList& own) {
      return std::any_of(own.begin(), own.end(), [&wanted](const QString& id) { return wanted.contains(id); });
    };
    if (!targets.schedule_profiles.isEmpty() && !targets.schedule_profiles.contains(card_profile_id(project_, card))) {
      return false;
    }
    // Once a rule names groups, a card without a group cannot match.
    if (!targets.groups.isEmpty() && !(card.group_id && targets.groups.contains(*card.group_id))) return false;
    if (!targets.subjects.isEmpty() && !targets.subjects.contains(card.subject_id)) return false;
    if (!targets.teachers.isEmpty() && !shares(targets.teachers, card.all_teacher_ids())) return false;
    if (!targets.rooms.isEmpty() && !shares(targets.rooms, card.all_room_ids())) return false;
    if (!targets.classes.isEmpty()) {
      QStringList classes = card.all_class_ids();
      // The classes of the card's group count as its own here. A rule for class k1 therefore
      // reaches a group lesson of k1 and k2 even when the card itself lists no class. A group id
      // that the project does not know adds no class.
      if (card.group_id) {
        if (const Group* group = project_.groups.find(*card.group_id)) classes += group->class_ids();
      }
      if (!shares(targets.classes, classes)) return false;
    }
    return true;
  }

  // Keeps the first active occurrence of each card, in the project's order, and counts the active
  // ones. A card with two is reported, yet the compilation goes on with its first, so the later
  // steps have at most one structure and sort order per card.
  void collect_occurrences() {
    QHash<QString, int> counts;
    for (const auto& [id, occurrence] : project_.lesson_structure_occurrences) {
      if (!occurrence.active) continue;
      if (!first_occurrence_.contains(occurrence.lesson_card_id)) {
        first_occurrence_.insert(occurrence.lesson_card_id, &occurrence);
      }
      ++counts[occurrence.lesson_card_id];
    }
    QStringList duplicated;
    for (auto it = counts.begin(); it != counts.end(); ++it) {
      if (it.value() > 1) duplicated << it.key();
    }
    // The counts come from a hash, whose iteration order is not fixed; sorting the ids makes the
    // issues appear in the same order on each run.
    for (const QString& card_id : sorted_ids(duplicated)) {
      add_issue(QStringLiteral("compound_occurrence_duplicate"),
                QStringLiteral("Ugyanaz az órakártya többször szerepel egy órablokkban."), {card_id}, {});
    }
  }

  // Builds the run of one card. With an active occurrence of structure s1 and sort order 12, card
  // c7 gets the identifier "occurrence:s1:00000012:c7"; without one it gets "legacy:c7". The card
  // id at the end keeps identifiers of different cards apart, which the sets of matched and
  // consumed runs rely on.
  ParallelRun run_of(const LessonCard& card) const {
    ParallelRun run{.card_id = card.id,
                    .signature = {{card.duration_units, card.period_scope_kind, card.teaching_period_id},
                                  card.week_mode}};
    if (const LessonStructureOccurrence* occurrence = first_occurrence_.value(card.id)) {
      run.legacy = false;
      run.structure_key = occurrence->structure_id + u':';
      run.sort_order = occurrence->sort_order;
      run.identifier = QStringLiteral("occurrence:%1:%2:%3")
                           .arg(occurrence->structure_id, QString::asprintf("%08d", occurrence->sort_order), card.id);
    } else {
      run.identifier = QStringLiteral("legacy:") + card.id;
    }
    return run;
  }

  // --- Parallel groups ------------------------------------------------------------------

  std::vector<const TimetableRule*> effective_parallel_rules() const {
    std::vector<const TimetableRule*> parallel;
    for (const TimetableRule* rule : rules_) {
      if (rule->rule_type == u"parallel_groups_same_time") parallel.push_back(rule);
    }
    const auto managed = [](const TimetableRule* rule) {
      return rule->notes.trimmed() == MANAGED_PARALLEL_RULE_NOTE;
    };
    QHash<QString, QSet<QString>> explicit_neighbours;
    for (const TimetableRule* rule : parallel) {
      if (managed(rule)) continue;
      for (const GroupPair& pair : direct_group_pairs(rule->targets.groups)) {
        explicit_neighbours[pair.first].insert(pair.second);
        explicit_neighbours[pair.second].insert(pair.first);
      }
    }
    // Walks the links of the explicit rules, but only through groups that the managed rule itself
    // names. With explicit rules {g1, g2} and {g2, g3}, a managed rule for {g1, g2, g3} reaches 3
    // of 3 groups and is redundant. With {g1, g4} and {g4, g2}, a managed rule for {g1, g2} stays,
    // since g4 is outside it.
    const auto connected = [&explicit_neighbours](const QStringList& groups) {
      if (groups.size() < 2) return false;
      QSet<QString> reached{groups.front()};
      std::vector<QString> frontier{groups.front()};
      while (!frontier.empty()) {
        const QString current = frontier.back();
        frontier.pop_back();
        for (const QString& next : explicit_neighbours.value(current)) {
          if (groups.contains(next) && !reached.contains(next)) {
            reached.insert(next);
            frontier.push_back(next);
          }
        }
      }
      // Comparing sizes is enough only because the caller passes a list without duplicates; a
      // repeated group would make the list longer than the set could become.
      return reached.size() == groups.size();
    };
    // The explicit rules go first so that, of two rules with the same groups, the explicit one is
    // kept. Among rules of the same sort the smaller id wins, as the sequence is already in id
    // order.
    std::vector<const TimetableRule*> ordered;
    for (const TimetableRule* rule : parallel) {
      if (!managed(rule)) ordered.push_back(rule);
    }
    for (const TimetableRule* rule : parallel) {
      if (managed(rule)) ordered.push_back(rule);
    }
    std::vector<const TimetableRule*> kept;
    std::vector<QStringList> kept_group_sets;
    for (const TimetableRule* rule : ordered) {
      const QStringList groups = sorted_distinct(rule->targets.groups);
      if (std::find(kept_group_sets.begin(), kept_group_sets.end(), groups) != kept_group_sets.end()) continue;
      if (managed(rule) && connected(groups)) continue;
      kept.push_back(rule);
      kept_group_sets.push_back(groups);
    }
    std::sort(kept.begin(), kept.end(),
              [](const TimetableRule* a, const TimetableRule* b) { return id_less(a->id, b->id); });
    return kept;
  }

  // Gathers for each distinct group of the rule the cards that pass all of its targets, and their
  // runs in order. A group without matching cards stays in the data with no runs, which lets the
  // caller report it by name.
  ParallelRuleData parallel_data(const TimetableRule& rule) const {
    ParallelRuleData data{.rule = &rule};
    for (const QString& group_id : sorted_distinct(rule.targets.groups)) {
      GroupRuns group{.group_id = group_id};
      for (const LessonCard* card : cards_by_group_.value(group_id)) {
        if (card_matches_rule(*card, rule)) group.cards.push_back(card);
      }
      for (const LessonCard* card : group.cards) group.runs.push_back(run_of(*card));
      std::sort(group.runs.begin(), group.runs.end());
      data.groups.push_back(std::move(group));
    }
    // A second pass, because the pointers may be taken only when the runs are sorted and the list
    // of groups has stopped growing. Taken earlier, they could point at other runs after the sort
    // or at freed memory after a reallocation.
    for (GroupRuns& group : data.groups) {
      for (const ParallelRun& run : group.runs) group.by_signature[run.signature].push_back(&run);
    }
    return data;
  }

  // Ids that the project does not know are left out, so the list can be empty even for a non-empty
  // input; one caller substitutes a general wording then.
  QString group_name_list(const QStringList& group_ids) const {
    QStringList names;
    for (const QString& group_id : group_ids) {
      if (const Group* group = project_.groups.find(group_id)) names << QStringLiteral("„%1”").arg(group->name);
    }
    return names.join(QStringLiteral(", "));
  }

  // The lessons of the partners that other rules join the group with, partners outside the
  // rule at `rule_index`, which the run could be held beside: when the timetable holds it
  // beside one of them, the run has its partner there and needs none in this rule. Halves
  // that rotate their subjects meet different partner groups on different days; pairing
  // their other lessons in order would join lessons that never meet. None: the group has no
  // other rule.
  std::optional<QStringList> partner_lessons(const std::vector<ParallelRuleData>& rules, std::size_t rule_index,
                                             const QString& group_id, const ParallelRun& run) const {
    const std::vector<std::size_t>& partners = rules_of_group_.value(group_id);
    // No value and an empty list differ: no value means that this is the group's only parallel
    // rule, an empty list that other rules exist but none offers a partner for this run.
    if (partners.size() < 2) return std::nullopt;
    const auto in_rule = [&rules, rule_index](const QString& id) {
      const std::vector<GroupRuns>& groups = rules[rule_index].groups;
      return std::any_of(groups.begin(), groups.end(), [&id](const GroupRuns& group) { return group.group_id == id; });
    };
    QStringList beside;
    for (const std::size_t other : partners) {
      if (other == rule_index) continue;
      const std::vector<GroupRuns>& groups = rules[other].groups;
      // The search cannot fail, as rules_of_group_ lists a rule only under the groups that are in
      // its data.
      const auto own = std::find_if(groups.begin(), groups.end(),
                                    [&group_id](const GroupRuns& group) { return group.group_id == group_id; });
      // The other rule may be limited to certain subjects, teachers or rooms. If it does not cover
      // this card, its partners say nothing about the card and are skipped.
      if (std::none_of(own->runs.begin(), own->runs.end(),
                       [&run](const ParallelRun& candidate) { return candidate.card_id == run.card_id; })) {
        continue;
      }
      for (const GroupRuns& partner : groups) {
        if (partner.group_id == group_id || in_rule(partner.group_id)) continue;
        // Only lessons with the full signature of the run, week included, are offered as partners,
        // since the units that these partners compete with are built by the same condition.
        const auto same = partner.by_signature.find(run.signature);
        if (same == partner.by_signature.end()) continue;
        for (const ParallelRun* candidate : same->second) beside << candidate->card_id;
      }
    }
    return beside;
  }

  // A group's partners in one of its rules: the one partner of a two-group rule (none for a
  // larger rule) and the units the rule can make, its other groups' fewest runs.
  struct PartnerRuns {
    QString group_id{};
    std::size_t count = 0;
  };

  // The classes of a group: its source classes, or its own class.
  QStringList classes_of_group(const QString& group_id) const {
    const Group* group = project_.groups.find(group_id);
    return group == nullptr ? QStringList{} : group->class_ids();
  }

  // Whether the partners of a group's two-group rules can never run at the same time: every
  // two of them share a class and no rule joins the two. The group's lessons are then shared
  // out among the rules, at least one each, even where they are fewer than the partners'
  // (halves that rotate their subjects meet one partner on one day and the other on another).
  bool partners_never_meet(const std::vector<std::pair<QSet<QString>, PartnerRuns>>& entries) const {
    for (std::size_t i = 0; i < entries.size(); ++i) {
      for (std::size_t j = i + 1; j < entries.size(); ++j) {
        const QString& first = entries[i].second.group_id;
        const QString& second = entries[j].second.group_id;
        // A partner of several groups is a block: whether it may meet is not this test's.
        if (first.isEmpty() || second.isEmpty() || first == second ||
            directly_joined_.contains(canonical_group_pair(first, second))) {
          return false;
        }
        const QStringList first_classes = classes_of_group(first);
        const QStringList second_classes = classes_of_group(second);
        if (std::none_of(first_classes.begin(), first_classes.end(),
                         [&second_classes](const QString& id) { return second_classes.contains(id); })) {
          return false;
        }
      }
    }
    return true;
  }

  void compile_parallel_rules() {
    std::vector<ParallelRuleData> rules;
    for (const TimetableRule* rule : effective_parallel_rules()) rules.push_back(parallel_data(*rule));
    // These two indexes must cover all effective rules before any pairing starts, since
    // partner_lessons and partners_never_meet look at rules other than the one being compiled.
    for (std::size_t index = 0; index < rules.size(); ++index) {
      for (const GroupRuns& group : rules[index].groups) rules_of_group_[group.group_id].push_back(index);
      for (const GroupPair& pair : direct_group_pairs(rules[index].rule->targets.groups)) directly_joined_.insert(pair);
    }

    // Runs of a group that several rules share out among them: each of them may serve one
    // relation only. A rule's claim on a group's runs is the number of units it can make, the
    // fewest runs among its other groups.
    using PartitionKey = std::pair<QString, Signature>;
    std::map<PartitionKey, std::vector<std::pair<QSet<QString>, PartnerRuns>>> records;
    for (const ParallelRuleData& data : rules) {
      // Starting from the first group's signatures is enough, because a signature that every group
      // has is among them.
      if (data.groups.size() < 2) continue;
      for (const auto& [signature, runs] : data.groups[0].by_signature) {
        const bool common = std::all_of(data.groups.begin(), data.groups.end(), [&signature](const GroupRuns& group) {
          return group.by_signature.contains(signature);
        });
        if (!common) continue;
        for (std::size_t side = 0; side < data.groups.size(); ++side) {
          QSet<QString> identifiers;
          for (const ParallelRun* run : data.groups[side].by_signature.at(signature)) identifiers.insert(run->identifier);
          // The count starts at the largest value so that the first other group replaces it. With
          // groups of 4, 3 and 2 runs, the first group's entry gets min(3, 2) = 2 and the third
          // group's min(4, 3) = 3.
          PartnerRuns partners{.group_id = {}, .count = std::numeric_limits<std::size_t>::max()};
          for (std::size_t other = 0; other < data.groups.size(); ++other) {
            if (other == side) continue;
            partners.count = std::min(partners.count, data.groups[other].by_signature.at(signature).size());
            if (data.groups.size() == 2) partners.group_id = data.groups[other].group_id;
          }
          records[{data.groups[side].group_id, signature}].emplace_back(identifiers, partners);
        }
      }
    }
    std::set<PartitionKey> partitioned;
    for (const auto& [key, entries] : records) {
      if (entries.size() < 2) continue;
      std::size_t partners = 0;
      bool same = true;
      for (const auto& entry : entries) {
        same = same && entry.first == entries.front().first;
        partners += entry.second.count;
      }
      // Sharing out makes sense only if the rules compete for exactly the same runs. When their
      // targets select different cards of the group, each rule keeps its own view and a run may
      // serve several of them.
      if (!same) continue;
      const auto runs = static_cast<std::size_t>(entries.front().first.size());
      // With 4 runs and partners that can make 2 units each, 4 >= 2 + 2, so each run serves one
      // rule. With 3 runs the sum is too large, but 3 covers the two rules, so the runs are still
      // shared out if the partners never meet. Otherwise one run may stand beside partners of
      // several rules at once.
      if (runs >= partners || (runs >= entries.size() && partners_never_meet(entries))) {
        partitioned.insert(key);
      }
    }
    // Lives across all rules, unlike the matched set, which starts empty for each rule. A run of a
    // shared-out group that an earlier rule used is thereby gone for the later ones.
    QSet<QString> consumed;

    for (std::size_t rule_index = 0; rule_index < rules.size(); ++rule_index) {
      const ParallelRuleData& data = rules[rule_index];
      const TimetableRule& rule = *data.rule;
      QStringList touched;
      QStringList without_cards;
      for (const GroupRuns& group : data.groups) {
        for (const LessonCard* card : group.cards) touched << card->id;
        if (group.cards.empty()) without_cards << group.group_id;
      }
      touched = sorted_distinct(touched);
      // A rule with one group or with a group that has no cards cannot form any unit, so it is
      // reported and left before the pairing. The issue names the cards of the other groups, which
      // ties them together later.
      if (data.groups.size() < 2 || !without_cards.isEmpty()) {
        const QString names = group_name_list(without_cards);
        add_issue(QStringLiteral("parallel_unit_incomplete"),
                  QStringLiteral("A %1 csoport szerepel a párhuzamos kapcsolatban, de nincs hozzá órakártya, ezért a "
                                 "kapcsolat nem használható. Ha a foglalkozásra nincs szükség, töröld a csoportot a "
                                 "kapcsolatból; ha szükség van rá, hozz létre vagy rendelj hozzá órakártyát. A hasonló "
                                 "nevű, de közvetlenül az osztályhoz tartozó órakártya nem ennek a csoportnak a része.")
                      .arg(names.isEmpty() ? QStringLiteral("a kapcsolat egyik csoportja") : names),
                  touched, {rule.id});
        continue;
      }

      // Holds the runs of this rule that need no further partner: those in a relation, and those
      // that the pairing step holds beside a partner of another rule.
      QSet<QString> matched;
      bool related = false;
      // Exact pairing over the signatures that every group has.
      std::set<Signature> common;
      for (const auto& [signature, runs] : data.groups.front().by_signature) common.insert(signature);
      // Narrows the first group's signatures group by group. A signature that even one group lacks
      // is dropped, because a unit takes one run from every group; in a two-group rule its runs
      // can still pair by alternating weeks.
      for (const GroupRuns& group : data.groups) {
        std::set<Signature> kept;
        for (const Signature& signature : common) {
          if (group.by_signature.contains(signature)) kept.insert(signature);
        }
        common = std::move(kept);
      }
      for (const Signature& signature : common) {
        std::vector<std::vector<const ParallelRun*>> available;
        for (const GroupRuns& group : data.groups) {
          // Only a shared-out group hides consumed runs. For the other groups an earlier use does
          // not matter, as one lesson may be parallel with lessons of several rules.
          const bool shared_out = partitioned.contains({group.group_id, signature});
          std::vector<const ParallelRun*> runs;
          for (const ParallelRun* run : group.by_signature.at(signature)) {
            if (!shared_out || !consumed.contains(run->identifier)) runs.push_back(run);
          }
          available.push_back(std::move(runs));
        }
        // Turns one unit, a run from each group in group order, into a relation with all offsets
        // 0, so all its cards start together. A run of a shared-out group is marked as consumed at
        // the same moment; without that a later rule could claim it a second time.
        const auto relate = [&](const std::vector<const ParallelRun*>& unit) {
          QStringList cards;
          for (std::size_t g = 0; g < data.groups.size(); ++g) {
            const ParallelRun* run = unit[g];
            matched.insert(run->identifier);
            if (partitioned.contains({data.groups[g].group_id, signature})) consumed.insert(run->identifier);
            cards << run->card_id;
          }
          add_relation(PARALLEL, rule.id, cards, QList<int>(cards.size(), 0));
          related = true;
        };
        // The timetable decides the pairs from here on: the units it holds in one cell
        // first, cards added to a group pairing with what is left over; then the runs left
        // pair in order, but for those that it holds beside a partner of another rule.
        std::vector<QStringList> runs;
        PairingPartners partners;
        for (std::size_t g = 0; g < available.size(); ++g) {
          QStringList& ids = runs.emplace_back();
          std::vector<std::optional<QStringList>>& beside = partners.emplace_back();
          for (const ParallelRun* run : available[g]) {
            ids << run->card_id;
            beside.push_back(partner_lessons(rules, rule_index, data.groups[g].group_id, *run));
          }
        }
        // The positions in the step's units and held lists index the available runs. The card ids,
        // the partners and the available runs must therefore be filled in the same order and keep
        // it until both loops below are done.
        PairingStep step = pair_runs(runs, partners, cells_);
        for (const std::vector<std::size_t>& positions : step.units) {
          std::vector<const ParallelRun*> unit;
          for (std::size_t g = 0; g < positions.size(); ++g) unit.push_back(available[g][positions[g]]);
          relate(unit);
        }
        // Held runs count as matched without getting a relation here. They are thus kept out of
        // the alternating pairing and are not reported as lacking a partner.
        for (std::size_t g = 0; g < step.held.size(); ++g) {
          for (const std::size_t position : step.held[g]) matched.insert(available[g][position]->identifier);
        }
        // The inputs and the outcome are kept together for the pairing decisions. The call moves
        // all three, so it has to follow their last use.
        decisions_.record(std::move(runs), std::move(partners), std::move(step));
      }

      // Alternating pairing: a week-A lesson of one group with a week-B lesson of the other.
      if (data.groups.size() == 2) {
        std::array<std::map<StructureSignature, std::vector<const ParallelRun*>>, 2> unmatched;
        for (std::size_t g = 0; g < 2; ++g) {
          for (const ParallelRun& run : data.groups[g].runs) {
            // Consumed runs are left out as well as matched ones: a run that another rule took is
            // not in this rule's matched set, but it is no longer free.
            if (!matched.contains(run.identifier) && !consumed.contains(run.identifier)) {
              unmatched[g][run.signature.structure].push_back(&run);
            }
          }
        }
        // The order is a priority: certain A/B pairs are made before a pending lesson is used as
        // the missing half. With runs A, A on one side and B, pending on the other, the first A
        // takes B and the second A takes the pending one. Two pending lessons are not paired.
        static const std::array<std::pair<QStringView, QStringView>, 6> MODE_PAIRS{{
            {u"A", u"B"}, {u"B", u"A"}, {u"A", u"pending"}, {u"B", u"pending"}, {u"pending", u"A"}, {u"pending", u"B"}}};
        for (const auto& [structure, first_runs] : unmatched[0]) {
          const auto second = unmatched[1].find(structure);
          if (second == unmatched[1].end()) continue;
          for (const auto& [first_mode, second_mode] : MODE_PAIRS) {
            std::vector<const ParallelRun*> firsts;
            std::vector<const ParallelRun*> seconds;
            for (const ParallelRun* run : first_runs) {
              // The matched set is asked again for each mode pair, since an earlier pair may have
              // used the run. A week A run that found its B must not take a pending lesson too.
              if (run->signature.week == first_mode && !matched.contains(run->identifier)) firsts.push_back(run);
            }
            for (const ParallelRun* run : second->second) {
              if (run->signature.week == second_mode && !matched.contains(run->identifier)) seconds.push_back(run);
            }
            // Pairs the runs in order, the first with the first and so on, and leaves the surplus
            // of the longer side for the next mode pair.
            for (std::size_t k = 0; k < std::min(firsts.size(), seconds.size()); ++k) {
              for (std::size_t g = 0; g < 2; ++g) {
                const ParallelRun* run = g == 0 ? firsts[k] : seconds[k];
                matched.insert(run->identifier);
                if (partitioned.contains({data.groups[g].group_id, run->signature})) consumed.insert(run->identifier);
              }
              add_relation(ALTERNATING, rule.id, {firsts[k]->card_id, seconds[k]->card_id}, {0, 0});
              related = true;
            }
          }
        }
      }

      // The smallest group limits how many units are possible, so only its runs must all have a
      // partner. With 3 runs against 5, all 3 must be matched while 2 of the 5 may stay free. If
      // several groups share the smallest size, each of them is tested.
      std::size_t smallest = data.groups.front().runs.size();
      for (const GroupRuns& group : data.groups) smallest = std::min(smallest, group.runs.size());
      bool smallest_unmatched = false;
      for (const GroupRuns& group : data.groups) {
        if (group.runs.size() != smallest) continue;
        // A run that another rule took from a shared-out group has its partner there.
        const auto matched_runs = std::count_if(group.runs.begin(), group.runs.end(), [&](const ParallelRun& run) {
          return matched.contains(run.identifier) || consumed.contains(run.identifier);
        });
        if (static_cast<std::size_t>(matched_runs) < group.runs.size()) smallest_unmatched = true;
      }
      // A rule that made no relation at all is reported too, even when the count of matched runs
      // finds nothing open.
      if (!related || smallest_unmatched) {
        QStringList group_ids;
        for (const GroupRuns& group : data.groups) group_ids << group.group_id;
        add_issue(QStringLiteral("parallel_unit_incomplete"),
                  QStringLiteral("A párhuzamos csoportok között nincs minden szükséges alkalomhoz összeillő óra: %1. "
                                 "Ellenőrizd, hogy a közösen tartandó órák hossza, A/B heti rendje (azonos hét vagy "
                                 "váltott A/B pár) és órarendi időszaka összeillik-e.")
                      .arg(group_name_list(group_ids)),
                  touched, {rule.id});
      }
    }
  }

  // --- Consecutive blocks and lesson relations --------------------------------------------

  void compile_consecutive(const TimetableRule& rule) {
    std::vector<const LessonCard*> cards;
    for (const auto& [id, card] : project_.lesson_cards) {
      if (card.duration_units == 1 && card_matches_rule(card, rule)) cards.push_back(&card);
    }
    std::sort(cards.begin(), cards.end(), [](const LessonCard* a, const LessonCard* b) { return id_less(a->id, b->id); });
    QStringList card_ids;
    for (const LessonCard* card : cards) {
      card_ids << card->id;
      members_.add(card->id);
    }
    const int block_size = rule.config.value(QStringLiteral("block_size")).toInt(0);
    const bool without_occurrence = std::any_of(cards.begin(), cards.end(), [this](const LessonCard* card) {
      return !first_occurrence_.contains(card->id);
    });
    // A card without an occurrence has no sort order and a block needs at least two cards. A
    // missing or non-numeric block size reads as 0 and ends here too, which also protects the
    // remainder below from a division by zero.
    if (without_occurrence || block_size < 2) {
      add_issue(QStringLiteral("consecutive_pairing_ambiguous"),
                QStringLiteral("Az egymást követő órák sorrendje nincs egyértelműen megadva."), card_ids, {rule.id});
      return;
    }
    // Structures in the order of their smallest card, each with its cards by occurrence order.
    std::vector<std::pair<QString, std::vector<const LessonCard*>>> by_structure;
    for (const LessonCard* card : cards) {
      // The pointer cannot be null here, because a rule with a card lacking an occurrence has
      // already returned.
      const QString& structure = first_occurrence_.value(card->id)->structure_id;
      auto found = std::find_if(by_structure.begin(), by_structure.end(),
                                [&structure](const auto& entry) { return entry.first == structure; });
      if (found == by_structure.end()) found = by_structure.insert(by_structure.end(), {structure, {}});
      found->second.push_back(card);
    }
    for (auto& [structure, members] : by_structure) {
      std::stable_sort(members.begin(), members.end(), [this](const LessonCard* a, const LessonCard* b) {
        const int order_a = first_occurrence_.value(a->id)->sort_order;
        const int order_b = first_occurrence_.value(b->id)->sort_order;
        if (order_a != order_b) return order_a < order_b;
        return id_less(a->id, b->id);
      });
      QStringList ordered;
      for (const LessonCard* card : members) ordered << card->id;
      // With block size 2, a structure of 5 cards is reported as a whole and gets no blocks, since
      // it is unknown which card is the extra one. The other structures of the rule are still
      // processed.
      if (members.size() % static_cast<std::size_t>(block_size) != 0) {
        add_issue(QStringLiteral("consecutive_unit_incomplete"),
                  QStringLiteral("Az órák száma nem illeszkedik a beállított blokkmérethez."), ordered, {rule.id});
        continue;
      }
      for (std::size_t start = 0; start < members.size(); start += static_cast<std::size_t>(block_size)) {
        QStringList block;
        QSet<QString> profiles;
        QList<int> offsets;
        for (int index = 0; index < block_size; ++index) {
          const LessonCard* card = members[start + static_cast<std::size_t>(index)];
          block << card->id;
          profiles.insert(card_profile_id(project_, *card));
          offsets << index;
        }
        // Offsets count teaching periods, and periods of different schedule profiles need not line
        // up, so such a block is reported instead of linked. The other blocks of the structure are
        // not affected.
        if (profiles.size() > 1) {
          add_issue(QStringLiteral("compound_cross_profile_consecutive_ambiguous"),
                    QStringLiteral("Az eltérő órarendi profilok óráit külön, egyértelmű párokban kell összekapcsolni."),
                    sorted_ids(block), {rule.id});
        } else {
          add_relation(CONSECUTIVE, rule.id, block, offsets);
        }
      }
    }
  }

  // A missing key or a value that is not an array gives an empty list, and entries that are not
  // texts are skipped. The callers then find the wrong number of cards and report the rule.
  static QStringList config_ids(const TimetableRule& rule, const QString& key) {
    QStringList ids;
    for (const QJsonValue& value : rule.config.value(key).toArray()) {
      if (value.isString()) ids << value.toString();
    }
    return ids;
  }

  // The two sides keep the configured order, while touched is their sorted union without
  // duplicates. With one id on each side, a touched size of 2 therefore proves that the two cards
  // differ.
  struct RelationSides {
    QStringList first;
    QStringList second;
    QStringList touched;
  };

  static RelationSides relation_sides(const TimetableRule& rule) {
    RelationSides sides{config_ids(rule, QStringLiteral("first_card_ids")),
                        config_ids(rule, QStringLiteral("second_card_ids")), {}};
    sides.touched = sorted_distinct(sides.first + sides.second);
    return sides;
  }

  // A rule that cannot become a unit: its issue, and its existing cards as members.
  void relation_setup_issue(const QString& code, const QString& message, const QStringList& touched,
                            const TimetableRule& rule) {
    add_issue(code, message, touched, {rule.id});
    for (const QString& card_id : touched) {
      // Unknown ids stay in the issue's text data but must not become members, since each member
      // ends up in a component as a card to be placed.
      if (project_.lesson_cards.contains(card_id)) members_.add(card_id);
    }
  }

  // Links exactly one week A card with one week B card at the same start. The checks run from the
  // selection to the weeks to the length and period, so a rule gets one issue, the first that
  // applies. A pending week is refused here, although the pairing of parallel groups accepts it as
  // the other half.
  void compile_alternating_relation(const TimetableRule& rule) {
    const RelationSides sides = relation_sides(rule);
    const LessonCard* first = sides.first.size() == 1 ? project_.lesson_cards.find(sides.first.front()) : nullptr;
    const LessonCard* second = sides.second.size() == 1 ? project_.lesson_cards.find(sides.second.front()) : nullptr;
    if (first == nullptr || second == nullptr || sides.touched.size() != 2) {
      relation_setup_issue(QStringLiteral("alternating_relation_pairing_ambiguous"),
                           QStringLiteral("A váltott A/B időkapcsolathoz két külön, egyértelműen kiválasztott órakártya szükséges."),
                           sides.touched, rule);
    } else if (!((first->week_mode == u"A" && second->week_mode == u"B") ||
                 (first->week_mode == u"B" && second->week_mode == u"A"))) {
      relation_setup_issue(QStringLiteral("alternating_relation_week_mismatch"),
                           QStringLiteral("A váltott időkapcsolat egyik órakártyájának A-, a másiknak B-hetesnek kell lennie."),
                           sides.touched, rule);
    } else if (first->duration_units != second->duration_units ||
               first->period_scope_kind != second->period_scope_kind ||
               first->teaching_period_id != second->teaching_period_id) {
      relation_setup_issue(QStringLiteral("alternating_relation_signature_mismatch"),
                           QStringLiteral("A váltott A/B órakártyák hossza és órarendi időszaka nem egyezik."),
                           sides.touched, rule);
    } else {
      add_relation(ALTERNATING, rule.id, {first->id, second->id}, {0, 0});
    }
  }

  void compile_immediate_follow(const TimetableRule& rule) {
    const RelationSides sides = relation_sides(rule);
    const QJsonObject& config = rule.config;
    const bool all_exist = std::all_of(sides.touched.begin(), sides.touched.end(),
                                       [this](const QString& id) { return project_.lesson_cards.contains(id); });
    // A missing setting counts as the harmless value: directed, on the same day, with no minimum
    // distance. Only a setting that explicitly asks for something else makes the rule unfit for a
    // fixed offset.
    if (!config.value(QStringLiteral("directed")).toBool(true)) {
      relation_setup_issue(QStringLiteral("lesson_relation_direction_ambiguous"),
                           QStringLiteral("A nem irányított közvetlen órakapcsolat két lehetséges sorrendet jelent."),
                           sides.touched, rule);
    } else if (!config.value(QStringLiteral("same_day")).toBool(true) ||
               config.value(QStringLiteral("minimum_periods")).toInt(0) != 0 ||
               config.value(QStringLiteral("minimum_minutes")).toInt(0) != 0) {
      relation_setup_issue(QStringLiteral("lesson_relation_semantics_ambiguous"),
                           QStringLiteral("A közvetlen órakapcsolat csak azonos napon és nulla külön minimumeltéréssel "
                                          "fordítható atomi sorrenddé."),
                           sides.touched, rule);
    } else if (sides.first.size() != 1 || sides.second.size() != 1 || !all_exist) {
      relation_setup_issue(QStringLiteral("lesson_relation_pairing_ambiguous"),
                           QStringLiteral("A közvetlen órakapcsolat két oldala nincs egyértelműen kiválasztva."),
                           sides.touched, rule);
    } else {
      const LessonCard& first = project_.lesson_cards.at(sides.first.front());
      // The second lesson starts where the first ends. A first lesson of 2 units gives the offsets
      // {0, 2}, one of 1 unit gives {0, 1}.
      add_relation(CONSECUTIVE, rule.id, {first.id, sides.second.front()}, {0, first.duration_units});
    }
  }

  // Two named lessons at one time: a parallel unit of exactly these two cards, whatever else
  // their groups have. A weekly lesson and a lesson of week A or B meet in that week, so they
  // may share a time; lessons of weeks A and B never meet, and such a pair is no unit.
  void compile_same_time(const TimetableRule& rule) {
    const RelationSides sides = relation_sides(rule);
    const LessonCard* first = sides.first.size() == 1 ? project_.lesson_cards.find(sides.first.front()) : nullptr;
    const LessonCard* second = sides.second.size() == 1 ? project_.lesson_cards.find(sides.second.front()) : nullptr;
    if (first == nullptr || second == nullptr || sides.touched.size() != 2) {
      relation_setup_issue(QStringLiteral("lesson_relation_pairing_ambiguous"),
                           QStringLiteral("Az egyidejű órakapcsolat két oldala nincs egyértelműen kiválasztva."),
                           sides.touched, rule);
      return;
    }
    const QSet<QString> weeks{first->week_mode, second->week_mode};
    // Two lessons with the same mode give a set of one element and pass, as does a weekly lesson
    // with one of week A. The sets {A, B} and any with a pending lesson fail.
    const bool weeks_meet = !weeks.contains(QStringLiteral("pending")) &&
                            weeks != QSet<QString>{QStringLiteral("A"), QStringLiteral("B")};
    if (!weeks_meet || first->duration_units != second->duration_units ||
        first->period_scope_kind != second->period_scope_kind || first->teaching_period_id != second->teaching_period_id) {
      relation_setup_issue(QStringLiteral("same_time_relation_mismatch"),
                           QStringLiteral("Az egyidejű órák hossza, órarendi időszaka vagy heti rendje nem illik össze: "
                                          "a két óra sosem lehet egy időben."),
                           sides.touched, rule);
      return;
    }
    add_relation(PARALLEL, rule.id, {first->id, second->id}, {0, 0});
  }

  // --- Relations, issues and components -------------------------------------------------

  void add_issue(const QString& code, const QString& message, const QStringList& cards, const QStringList& rules) {
    issues_.push_back({code, message, cards, rules});
  }

  // The single way into the union-find for a rule's link, so the members, the relation list and
  // the contradiction check stay in step. Cards and offsets must have the same length. The
  // relation is recorded even when its offsets contradict earlier ones; the issue added afterwards
  // is what marks the conflict.
  void add_relation(const QString& kind, const QString& rule_id, const QStringList& cards, const QList<int>& offsets) {
    bool consistent = true;
    for (const QString& card : cards) members_.add(card);
    for (qsizetype i = 1; i < cards.size(); ++i) {
      // The call stands before the "&&" on purpose: after a first contradiction the remaining
      // cards must still be joined to the set. Offsets are taken relative to the first card, so
      // {2, 3} constrains the second card to +1.
      consistent = members_.constrain(cards.front(), cards[i], offsets[i] - offsets.front()) && consistent;
    }
    relations_.push_back({kind, rule_id, cards, offsets});
    if (kind == PARALLEL && cards.size() > 1) parallel_resource_issue(rule_id, cards);
    if (!consistent) {
      add_issue(QStringLiteral("compound_offset_contradiction"),
                QStringLiteral("A kötelező kapcsolatok egymásnak ellentmondó kezdési eltérést írnak elő."),
                sorted_ids(cards), {rule_id});
    }
  }

  // Parallel lessons of one teacher must share a room; rooms that differ cannot both be used.
  void parallel_resource_issue(const QString& rule_id, const QStringList& cards) {
    std::vector<const LessonCard*> records;
    for (const QString& card_id : cards) records.push_back(project_.lesson_cards.find(card_id));
    // The pointer to member chooses which ids are compared, so one test serves teachers and rooms.
    // A card that was not found makes the answer false.
    const auto on_every_card = [&records](const QString& id, QStringList (LessonCard::*ids)() const) {
      return std::all_of(records.begin(), records.end(),
                         [&](const LessonCard* card) { return card && (card->*ids)().contains(id); });
    };
    QStringList common_teachers;
    QStringList all_rooms;
    bool every_card_has_room = true;
    for (const LessonCard* card : records) {
      const QStringList rooms = card ? card->all_room_ids() : QStringList();
      every_card_has_room = every_card_has_room && !rooms.isEmpty();
      all_rooms += rooms;
    }
    // A card without a room leaves the choice open, so nothing can be said yet. A card that was
    // not found counts as having no room, so it ends the check here as well.
    if (!every_card_has_room || records.front() == nullptr) return;
    // A teacher common to all cards must be among the first card's teachers, so only those are
    // tried. In a unit of three, a teacher who has just two of the cards does not count as common.
    for (const QString& teacher : records.front()->all_teacher_ids()) {
      if (on_every_card(teacher, &LessonCard::all_teacher_ids)) common_teachers << teacher;
    }
    const bool common_room = std::any_of(all_rooms.begin(), all_rooms.end(), [&](const QString& room) {
      return on_every_card(room, &LessonCard::all_room_ids);
    });
    if (common_teachers.isEmpty() || common_room) return;
    QStringList teacher_names;
    for (const QString& id : sorted_distinct(common_teachers)) {
      if (const Teacher* teacher = project_.teachers.find(id)) teacher_names << teacher->name;
    }
    QStringList room_names;
    for (const QString& id : sorted_distinct(all_rooms)) {
      if (const Room* room = project_.rooms.find(id)) room_names << room->name;
    }
    add_issue(QStringLiteral("parallel_shared_teacher_room_conflict"),
              QStringLiteral("A párhuzamos órákat %1 tartaná, de az órákhoz eltérő terem tartozik: %2. Állíts be közös "
                             "termet, vagy rendelj külön tanárt az egyik foglalkozáshoz.")
                  .arg(teacher_names.isEmpty() ? QStringLiteral("ugyanaz a tanár") : teacher_names.join(QStringLiteral(", ")),
                       room_names.isEmpty() ? QStringLiteral("eltérő termek") : room_names.join(QStringLiteral(", "))),
              sorted_ids(cards), {rule_id});
  }

  // Joins the existing cards of each issue so that assemble can attach the issue to one component.
  // The result of constrain is ignored, because the offset 0 only serves the joining and a set
  // with other offsets is no new problem. An issue with one existing card joins nothing, so its
  // card is in a component only if something else made it a member.
  void tie_issue_cards() {
    for (const CompoundGraphIssue& issue : issues_) {
      QStringList existing;
      for (const QString& card_id : issue.card_ids) {
        if (project_.lesson_cards.contains(card_id)) existing << card_id;
      }
      for (qsizetype i = 1; i < existing.size(); ++i) members_.constrain(existing.front(), existing[i], 0);
    }
  }

  CompoundPlanningGraph assemble() {
    // As the members are visited in ascending order, each component's card list comes out sorted
    // and its first card is its smallest, which the sorting below relies on.
    QStringList members = sorted_ids(members_.members());
    std::map<QString, std::vector<std::pair<QString, int>>> by_root;
    std::vector<QString> root_order;
    for (const QString& member : members) {
      const auto [root, offset] = members_.find(member);
      if (!by_root.contains(root)) root_order.push_back(root);
      by_root[root].emplace_back(member, offset);
    }
    CompoundPlanningGraph graph;
    QHash<QString, qsizetype> component_of_root;
    for (const QString& root : root_order) {
      const auto& entries = by_root.at(root);
      int smallest = entries.front().second;
      // The union-find's offsets are relative to an arbitrary root and can be negative.
      // Subtracting the smallest makes the earliest card start at 0: offsets 0, -1 and 2 become 1,
      // 0 and 3. The identifier would otherwise depend on which card became the root.
      for (const auto& entry : entries) smallest = std::min(smallest, entry.second);
      CompoundPlanningComponent component;
      for (const auto& [card, offset] : entries) {
        component.card_ids << card;
        component.start_offsets << offset - smallest;
      }
      component_of_root.insert(root, graph.components.size());
      graph.components << component;
    }
    // All member cards of one relation or issue lie in one component: find it by any of them.
    const auto component_naming = [&](const QStringList& card_ids) -> CompoundPlanningComponent* {
      for (const QString& card_id : card_ids) {
        if (members_.contains(card_id)) return &graph.components[component_of_root.value(members_.find(card_id).first)];
      }
      return nullptr;
    };
    for (const CompoundRelation& relation : relations_) {
      if (CompoundPlanningComponent* component = component_naming(relation.card_ids)) {
        component->relations << relation;
        component->rule_ids << relation.rule_id;
        component->relation_kinds << relation.kind;
      }
    }
    for (const CompoundGraphIssue& issue : issues_) {
      if (CompoundPlanningComponent* component = component_naming(issue.card_ids)) {
        component->issues << issue;
        component->rule_ids += issue.rule_ids;
      }
    }
    // The rule ids must be sorted and free of duplicates before they are hashed, or the same
    // component could get different identifiers. The identifier covers cards, offsets and rules,
    // but not issues or relation kinds.
    for (CompoundPlanningComponent& component : graph.components) {
      component.rule_ids = sorted_distinct(component.rule_ids);
      component.relation_kinds = sorted_distinct(component.relation_kinds);
      component.identifier = stable_fingerprint(CanonicalObjectBuilder::map(3)
                                                    .add(QStringLiteral("cards"), component.card_ids)
                                                    .add(QStringLiteral("offsets"), component.start_offsets)
                                                    .add(QStringLiteral("rules"), component.rule_ids)
                                                    .build());
    }
    // The identifiers have to exist by now, as they are the last tie-break.
    std::stable_sort(graph.components.begin(), graph.components.end(),
                     [](const CompoundPlanningComponent& a, const CompoundPlanningComponent& b) {
                       if (a.card_ids.front() != b.card_ids.front()) return id_less(a.card_ids.front(), b.card_ids.front());
                       if (a.card_ids.size() != b.card_ids.size()) return a.card_ids.size() < b.card_ids.size();
                       return id_less(a.identifier, b.identifier);
                     });
    // The overall list is sorted, whereas the issues inside a component keep the order in which
    // they were found.
    graph.issues = QList<CompoundGraphIssue>(issues_.begin(), issues_.end());
    std::stable_sort(graph.issues.begin(), graph.issues.end(), [](const CompoundGraphIssue& a, const CompoundGraphIssue& b) {
      if (a.code != b.code) return id_less(a.code, b.code);
      if (const int order = compare_lists(a.card_ids, b.card_ids)) return order < 0;
      return compare_lists(a.rule_ids, b.rule_ids) < 0;
    });
    // Read after all pairing is done, so that it covers each card whose cell was asked for. It is
    // not part of the fingerprint below, which describes the components and issues only.
    graph.pairing_card_ids = cells_.read_card_ids();
    graph.fingerprint = stable_fingerprint(CanonicalObjectBuilder::map(2)
                                               .add(QStringLiteral("components"), graph.components)
                                               .add(QStringLiteral("issues"), graph.issues)
                                               .build());
    return graph;
  }

  const ProjectAggregate& project_;
  std::vector<const TimetableRule*> rules_;
  QHash<QString, std::vector<const LessonCard*>> cards_by_group_;
  QHash<QString, std::vector<std::size_t>> rules_of_group_;  // indices of the effective parallel rules
  std::set<GroupPair> directly_joined_;                      // the group pairs that one of them names
  QHash<QString, const LessonStructureOccurrence*> first_occurrence_;
  // Holds the cards named by relations and by most rule issues, with each card's offset to the
  // root of its set; each set becomes one component.
  WeightedUnionFind members_;
  std::vector<CompoundGraphIssue> issues_;
  std::vector<CompoundRelation> relations_;
  PairingCellReader cells_;  // the cells of the placements, read for the pairing only
  ParallelPairingDecisions decisions_;
};

}  // namespace

// The Hungarian message is part of the data, so rewording an issue changes the fingerprint of each
// graph that contains it, although its cards and rules are the same.
CanonicalData canonical_data(const CompoundGraphIssue& issue) {
  return CanonicalObjectBuilder::map(4)
      .add(QStringLiteral("code"), issue.code)
      .add(QStringLiteral("message_hu"), issue.message_hu)
      .add(QStringLiteral("card_ids"), issue.card_ids)
      .add(QStringLiteral("rule_ids"), issue.rule_ids)
      .build();
}

CanonicalData canonical_data(const CompoundRelation& relation) {
  return CanonicalObjectBuilder::map(4)
      .add(QStringLiteral("kind"), relation.kind)
      .add(QStringLiteral("rule_id"), relation.rule_id)
      .add(QStringLiteral("card_ids"), relation.card_ids)
      .add(QStringLiteral("start_offsets"), relation.start_offsets)
      .build();
}

// Contains the identifier as well as the issues and relations that it leaves out, so two graphs
// whose components have equal identifiers can still differ in their fingerprints.
CanonicalData canonical_data(const CompoundPlanningComponent& component) {
  return CanonicalObjectBuilder::map(7)
      .add(QStringLiteral("identifier"), component.identifier)
      .add(QStringLiteral("card_ids"), component.card_ids)
      .add(QStringLiteral("start_offsets"), component.start_offsets)
      .add(QStringLiteral("rule_ids"), component.rule_ids)
      .add(QStringLiteral("relation_kinds"), component.relation_kinds)
      .add(QStringLiteral("issues"), component.issues)
      .add(QStringLiteral("relations"), component.relations)
      .build();
}

CompoundGraphCompilation compile_compound_graph_with_pairing(const ProjectAggregate& project,
                                                             const std::optional<RuleSequence>& rules) {
  // The compiler is a temporary, as compile requires; it is gone after this line and the caller
  // owns the result.
  return GraphCompiler(project, rules).compile();
}

// The pointers lead into the graph's own component list, so the map is usable only while that
// graph exists and its components are not changed. Passing a temporary graph would leave them
// dangling. Cards without a component are absent from the map.
QHash<QString, const CompoundPlanningComponent*> components_by_card(const CompoundPlanningGraph& graph) {
  QHash<QString, const CompoundPlanningComponent*> component_of;
  for (const CompoundPlanningComponent& component : graph.components) {
    for (const QString& id : component.card_ids) component_of.insert(id, &component);
  }
  return component_of;
}

CompoundPlanningGraph compile_compound_planning_graph(const ProjectAggregate& project,
                                                      const std::optional<RuleSequence>& rules) {
  return compile_compound_graph_with_pairing(project, rules).graph;
}

// Builds new sets from the parallel relations alone, since a component may also join consecutive
// lessons that do not run together. Parallelism carries over: relations {c1, c2} and {c2, c3} also
// give the pair c1, c3. Alternating relations are left out, as their lessons take place in
// different weeks.
CardPairSet mandatory_parallel_card_pairs(const CompoundPlanningGraph& graph) {
  WeightedUnionFind sets;
  for (const CompoundPlanningComponent& component : graph.components) {
    for (const CompoundRelation& relation : component.relations) {
      if (relation.kind != PARALLEL || relation.card_ids.isEmpty()) continue;
      sets.add(relation.card_ids.front());
      for (qsizetype i = 1; i < relation.card_ids.size(); ++i) sets.constrain(relation.card_ids.front(), relation.card_ids[i], 0);
    }
  }
  QHash<QString, QStringList> by_root;
  for (const QString& member : sets.members()) by_root[sets.find(member).first] << member;
  CardPairSet pairs;
  // Sorting first puts the smaller id first in each pair, so a pair has one form in the set. A set
  // of 3 cards gives 3 pairs, one of 4 gives 6.
  for (const QStringList& members : by_root) {
    const QStringList sorted = sorted_ids(members);
    for (qsizetype i = 0; i < sorted.size(); ++i) {
      for (qsizetype j = i + 1; j < sorted.size(); ++j) pairs.insert({sorted[i], sorted[j]});
    }
  }
  return pairs;
}

// Compiles the whole graph just for the pairs; a caller that already has the graph should use the
// other overload.
CardPairSet mandatory_parallel_card_pairs(const ProjectAggregate& project, const std::optional<RuleSequence>& rules) {
  return mandatory_parallel_card_pairs(compile_compound_planning_graph(project, rules));
}

}  // namespace zorvek
