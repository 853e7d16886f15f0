/*
 * Indexes placement facts so that previewing a move of one card reads few facts beyond those that
 * can matter. The index owns its facts and files them by resource and weekday, and files teacher
 * occurrences by teacher, weekday and week. Replacing a card takes its entries out of both, files
 * the new ones and then drops the caches that depend on placements. Lookups per rule or card start
 * from these stores, are worked out on first use and hand out raw pointers to the owned facts,
 * which end with the next replacement of that card.
 */
#include "application/checks/placement_feasibility_index.h"

#include "application/checks/facts_by_card.h"
#include "application/checks/group_scheduling_intent.h"
#include "application/checks/rule_scope.h"
#include "application/checks/travel_checks.h"
#include "domain/folded_text.h"
#include "domain/student_conflict_pairs.h"
#include "domain/text_rules.h"

#include <QJsonArray>

#include <algorithm>
#include <array>

namespace zorvek {
namespace {

using Facts = PlacementFeasibilityIndex::Facts;

// The types whose findings are counted per day: a move changes only the days it touches.
constexpr std::array<QStringView, 11> DAILY_RULE_TYPES{
    u"class_daily_max",         u"teacher_daily_max",       u"teacher_daily_min",
    u"class_daily_gaps_max",    u"isolated_late_lesson",    u"teacher_daily_gaps_max",
    u"teacher_consecutive_max", u"teacher_lunch_break_min", u"consecutive_lessons_avoid",
    u"consecutive_lessons_required", u"teacher_daily_site_transitions_max"};

// Types judged on the card's own placement alone.
constexpr std::array<QStringView, 6> CARD_LOCAL_RULE_TYPES{
    u"teacher_unavailable_time", u"room_unavailable_time", u"subject_time_window",
    u"target_latest_period",     u"block_start_window",    u"block_forbidden_break"};

// Types judged per targeted teacher, class or group.
constexpr std::array<QStringView, 7> ENTITY_PARTITIONED_RULE_TYPES{
    u"daily_load_balance", u"late_start_days_max",   u"afternoon_load_limit",    u"class_daily_gaps_max",
    u"isolated_late_lesson", u"time_window_weekly_max", u"teacher_lunch_break_min"};

// A lookup is worked out on first use and kept for the life of the index.
template <class Key, class Value, class Compute>
const Value& cached_or_computed(QHash<Key, Value>& cache, const Key& key, Compute compute) {
  // The entry is inserted after the computation has finished, so a computation may fill other
  // caches on its way, as the neighbourhood lookup does. The returned reference points into the
  // hash: a clear ends it, and a later insertion into the same cache may move it.
  const auto found = cache.constFind(key);
  if (found != cache.constEnd()) return *found;
  return *cache.insert(key, compute());
}

template <std::size_t N>
bool listed(const std::array<QStringView, N>& types, QStringView type) {
  return std::find(types.begin(), types.end(), type) != types.end();
}

// A configured id list; anything else (missing or damaged) is no list. The rule evaluation
// reports a damaged configuration itself.
QStringList configured_ids(const TimetableRule& rule, const QString& key) {
  QStringList ids;
  for (const QJsonValue& value : rule.config.value(key).toArray()) {
    if (value.isString()) ids << value.toString();
  }
  return ids;
}

// Singles out the one mode of the group placement policy that has to look at other cards' lessons;
// neighbourhood gives the other modes no facts.
bool after_source_policy(const TimetableRule& rule) {
  return rule.rule_type == u"group_placement_policy" &&
         rule.config.value(QStringLiteral("mode")).toString() == u"after_source_classes";
}

// An afternoon load limit counts as daily only when its metric is counted per day. With another
// metric a move can matter beyond the days it touches, so its facts must not be cut down to those
// days.
bool daily_rule(const TimetableRule& rule) {
  if (listed(DAILY_RULE_TYPES, rule.rule_type)) return true;
  return rule.rule_type == u"afternoon_load_limit" &&
         rule.config.value(QStringLiteral("metric")).toString() == u"daily_periods";
}

bool share_any(const QStringList& first, const QStringList& second) {
  return std::any_of(first.begin(), first.end(), [&second](const QString& id) { return second.contains(id); });
}

}  // namespace

// The terminal cards follow from the project's cards and not from their placements, so they are
// gathered once here and left alone by replace. Without a project the set stays empty.
PlacementFeasibilityIndex::PlacementFeasibilityIndex(int revision, const ProjectAggregate* project)
    : revision_(revision), project_(project) {
  if (project_ == nullptr) return;
  for (const auto& [id, card] : project_->lesson_cards) {
    if (card_is_terminal_activity(*project_, &card)) terminal_card_ids_.insert(id);
  }
}

// Copies each fact into the index, so the caller's vector may change or go away afterwards. The
// records that the facts point to still belong to the project.
PlacementFeasibilityIndex::PlacementFeasibilityIndex(int revision, const std::vector<PlacementFact>& facts,
                                                     const ProjectAggregate* project)
    : PlacementFeasibilityIndex(revision, project) {
  for (const PlacementFact& fact : facts) add_fact(fact);
  // The member function is called through this because the parameter of the same name hides it.
  if (project_ != nullptr) file_occurrences(teacher_occurrences(*project_, this->facts()));
}

Facts PlacementFeasibilityIndex::facts() const {
  Facts all;
  all.reserve(facts_.size());
  for (const std::unique_ptr<PlacementFact>& fact : facts_) all.push_back(fact.get());
  return all;
}

// Lists classes first and the group last: classes 5a and 5b with group g1 give "class:5a",
// "class:5b", "group:g1". The prefixes keep a class and a group with equal ids apart, as both are
// filed under the same kind of bucket. The result is stored in the fact on the first call.
const QStringList& PlacementFeasibilityIndex::class_resources(const PlacementFact& fact) const {
  if (fact.class_resources) return *fact.class_resources;
  QStringList resources;
  if (fact.card != nullptr) {
    QStringList classes;
    if (project_ != nullptr) {
      classes = fact_class_ids(*project_, fact);
    } else {
      // Without a project the group's source classes cannot be looked up, so the card's own
      // classes stand alone; sorting keeps them in ascending order as in the other branch.
      classes = fact.card->all_class_ids();
      std::sort(classes.begin(), classes.end(), code_point_less);
    }
    for (const QString& id : classes) resources << QStringLiteral("class:") + id;
    if (fact.card->group_id) resources << QStringLiteral("group:") + *fact.card->group_id;
  }
  fact.class_resources = std::move(resources);
  return *fact.class_resources;
}

// A card with teacher t1, room r1 and class 5a on weekday 1 gets (teacher, t1, 1), (room, r1, 1)
// and (class, class:5a, 1). The kind is part of the key so that a teacher and a room with equal
// ids stay apart. A missing weekday is filed under 0.
std::vector<PlacementFeasibilityIndex::BucketKey> PlacementFeasibilityIndex::bucket_keys(const PlacementFact& fact) const {
  std::vector<BucketKey> keys;
  if (fact.card == nullptr) return keys;
  const int weekday = fact.weekday.value_or(0);
  for (const QString& id : fact.card->all_teacher_ids()) keys.push_back({QStringLiteral("teacher"), id, weekday});
  for (const QString& id : fact.card->all_room_ids()) keys.push_back({QStringLiteral("room"), id, weekday});
  for (const QString& resource : class_resources(fact)) keys.push_back({QStringLiteral("class"), resource, weekday});
  return keys;
}

void PlacementFeasibilityIndex::add_fact(PlacementFact fact) {
  // Facts without a card never enter the index, which is why the loops over the stored facts may
  // use the card without a null test.
  if (fact.card == nullptr) return;
  const QString card_id = fact.card->id;
  // Keeps one fact per card: adding a card again takes the earlier fact out of the buckets first.
  if (by_card_.contains(card_id)) remove_fact(card_id);
  // Each fact has its own allocation, so its address stays the same when the vector grows; the
  // buckets and the card map rely on that address.
  facts_.push_back(std::make_unique<PlacementFact>(std::move(fact)));
  const PlacementFact* stored = facts_.back().get();
  by_card_.insert(card_id, stored);
  std::vector<BucketKey> keys = bucket_keys(*stored);
  for (const BucketKey& key : keys) buckets_[key].push_back(stored);
  // The keys are kept so that removal finds the buckets the fact was really filed in, without
  // deriving them again from the card.
  bucket_keys_by_card_.insert(card_id, std::move(keys));
}

void PlacementFeasibilityIndex::remove_fact(const QString& card_id) {
  const PlacementFact* old = by_card_.take(card_id);
  if (old == nullptr) return;
  // Every pointer to the fact leaves the buckets before the fact is destroyed below. Empty buckets
  // are dropped, so the lookup treats a missing bucket as no facts.
  for (const BucketKey& key : bucket_keys_by_card_.take(card_id)) {
    const auto bucket = buckets_.find(key);
    if (bucket == buckets_.end()) continue;  // a key the fact was filed under twice
    Facts& members = bucket.value();
    members.erase(std::remove(members.begin(), members.end(), old), members.end());
    if (members.empty()) buckets_.erase(bucket);
  }
  // The search always finds the fact, because the card map and the owning vector are changed
  // together; erasing at the end position would be undefined.
  facts_.erase(std::find_if(facts_.begin(), facts_.end(),
                            [old](const std::unique_ptr<PlacementFact>& fact) { return fact.get() == old; }));
}

// Files each occurrence under its key and notes the key once per card, even when the card has
// several occurrences there, so that removal visits each list once.
void PlacementFeasibilityIndex::file_occurrences(std::vector<TeacherOccurrence> occurrences) {
  for (TeacherOccurrence& occurrence : occurrences) {
    // The key is copied out before the occurrence is moved into its list.
    const TravelKey key{occurrence.teacher_id, occurrence.weekday, occurrence.effective_week};
    std::vector<TravelKey>& keys = occurrence_keys_by_card_[occurrence.card_id];
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    occurrences_by_key_[key].push_back(std::move(occurrence));
  }
}

// Goes through just the keys noted for the card and leaves other cards' occurrences in those
// lists. A card with no occurrences changes nothing.
void PlacementFeasibilityIndex::remove_travel_occurrences(const QString& card_id) {
  for (const TravelKey& key : occurrence_keys_by_card_.take(card_id)) {
    const auto found = occurrences_by_key_.find(key);
    if (found == occurrences_by_key_.end()) continue;
    std::vector<TeacherOccurrence>& occurrences = found->second;
    occurrences.erase(std::remove_if(occurrences.begin(), occurrences.end(),
                                     [&card_id](const TeacherOccurrence& occurrence) { return occurrence.card_id == card_id; }),
                      occurrences.end());
    if (occurrences.empty()) occurrences_by_key_.erase(found);
  }
}

// Moves, adds or, when given no fact, removes one card. Occurrences need their own removal,
// because taking out a fact touches only the buckets and the card map.
void PlacementFeasibilityIndex::replace(const QString& card_id, const std::optional<PlacementFact>& fact) {
  remove_fact(card_id);
  remove_travel_occurrences(card_id);
  if (fact) {
    add_fact(*fact);
    const PlacementFact* stored = by_card_.value(card_id);
    // Null when the fact had no card and add_fact turned it away; then there is nothing to file.
    if (stored != nullptr && project_ != nullptr) file_occurrences(teacher_occurrences(*project_, {stored}));
  }
  clear_caches();
}

// The active rules, the rules relevant to a card and the cards of a rule's structures follow
// the rules, cards and structures alone, which a placement change leaves as they are: kept,
// they spare every preview after a placement the walk over all rules and structures.
void PlacementFeasibilityIndex::clear_caches() {
  // The four fact caches hold pointers that would dangle once a replaced fact is destroyed, and a
  // newly added fact would be absent from them.
  rule_facts_.clear();
  neighbourhoods_.clear();
  travel_facts_.clear();
  conflict_facts_.clear();
  baseline_issues_by_card.clear();
  baseline_travel_issues_by_card.clear();
}

// The candidate need not be stored. The card's own stored fact is left out, so a lesson does not
// meet its old place. Sharing a resource and weekday is all that is tested here; clock times,
// weeks and dates are left to the caller.
Facts PlacementFeasibilityIndex::overlap_candidates(const PlacementFact& candidate) const {
  const QString own = candidate.card ? candidate.card->id : QString();
  FactsByCard found;
  // Every fact with a resource on a weekday is in that resource's bucket, so a missing
  // bucket means that no fact shares the resource that day.
  for (const BucketKey& key : bucket_keys(candidate)) {
    const auto bucket = buckets_.constFind(key);
    if (bucket == buckets_.constEnd()) continue;
    for (const PlacementFact* fact : *bucket) {
      if (fact->card->id != own) found.add(fact);
    }
  }
  return found.take();
}

bool PlacementFeasibilityIndex::rule_matches_fact(const PlacementFact& fact, const TimetableRule& rule) const {
  if (fact.card == nullptr) return false;
  if (project_ != nullptr) return rule_matches_fact_scope(*project_, rule, fact);
  // Without a project the classes are the card's own.
  return rule_matches_fact_scope(rule, fact, fact.card->all_class_ids());
}

// Collects the cards of the active occurrences of the rule's structures. The set is empty both
// when the rule names no structure and when the named ones have no active occurrence. It is cached
// by rule id and survives a placement change, so it holds only while rules and structures stay as
// they are.
const QSet<QString>& PlacementFeasibilityIndex::structure_card_ids(const TimetableRule& rule) {
  return cached_or_computed(structure_cards_, rule.id, [&] {
    QSet<QString> cards;
    const QStringList structures = configured_ids(rule, QStringLiteral("lesson_structure_ids"));
    if (project_ != nullptr && !structures.isEmpty()) {
      for (const auto& [id, occurrence] : project_->lesson_structure_occurrences) {
        if (occurrence.active && structures.contains(occurrence.structure_id)) cards.insert(occurrence.lesson_card_id);
      }
    }
    return cards;
  });
}

// A second filter after the scope match, for types that name their cards in the configuration.
// Other types answer true: a needless rule costs time, while a rule dropped by mistake would hide
// a finding.
bool PlacementFeasibilityIndex::rule_can_change_for_card(const TimetableRule& rule, const QString& card_id) {
  const QString& type = rule.rule_type;
  if (type == u"lesson_relation") {
    return configured_ids(rule, QStringLiteral("first_card_ids")).contains(card_id) ||
           configured_ids(rule, QStringLiteral("second_card_ids")).contains(card_id);
  }
  if (type == u"block_start_window" || type == u"block_forbidden_break") {
    return structure_card_ids(rule).contains(card_id);
  }
  if (type == u"weekly_distribution") {
    const QSet<QString>& cards = structure_card_ids(rule);
    // Here an empty set means no restriction to structures, whereas for the two block types above
    // it means that no card is concerned.
    return cards.isEmpty() || cards.contains(card_id);
  }
  return true;
}

const QList<TimetableRule>& PlacementFeasibilityIndex::relevant_rules(const PlacementFact& fact) {
  static const QList<TimetableRule> NONE;
  if (fact.card == nullptr || project_ == nullptr) return NONE;
  // The answer is shared by all candidates of a card within one profile, so trying its other days
  // there does not filter the rules again.
  const BaselineKey key{fact.card->id, fact.profile_id};
  return cached_or_computed(relevant_rules_, key, [&] {
    if (!active_rules_) {
      // Folding each name once before the sort avoids repeating it in every comparison.
      struct Keyed {
        int priority;
        QString folded_name;
        const TimetableRule* rule;
      };
      std::vector<Keyed> keyed;
      for (const auto& [id, rule] : project_->timetable_rules) {
        if (rule.active) keyed.push_back({rule.priority, folded_text(rule.name), &rule});
      }
      // Lower priority numbers come first, then folded name, then id. Priorities 1 "b", 1 "a" and
      // 0 "z" give z, a, b. The id settles equal names, so the order does not depend on how the
      // project lists its rules.
      std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.priority != b.priority) return a.priority < b.priority;
        if (a.folded_name != b.folded_name) return code_point_less(a.folded_name, b.folded_name);
        return code_point_less(a.rule->id, b.rule->id);
      });
      QList<TimetableRule> ordered;
      for (const Keyed& entry : keyed) ordered.push_back(*entry.rule);
      active_rules_ = std::move(ordered);
    }
    QList<TimetableRule> relevant;
    for (const TimetableRule& rule : *active_rules_) {
      if (rule_matches_fact(fact, rule) && rule_can_change_for_card(rule, fact.card->id)) relevant.push_back(rule);
    }
    return relevant;
  });
}

const Facts& PlacementFeasibilityIndex::facts_for_rule(const TimetableRule& rule) {
  return cached_or_computed(rule_facts_, rule.id, [&] {
    // The matcher is made once for the rule and then applied to each fact.
    const RuleScopeMatcher scope(rule);
    Facts matching;
    for (const std::unique_ptr<PlacementFact>& fact : facts_) {
      if (fact->card == nullptr) continue;
      // Without a project the classes are the card's own.
      if (project_ != nullptr ? scope.matches(*project_, *fact) : scope.matches(*fact, fact->card->all_class_ids())) {
        matching.push_back(fact.get());
      }
    }
    return matching;
  });
}

// Picks the facts that a move of the scope card can affect under the rule. The branches are tried
// from top to bottom and the first match decides, so their order matters: teacher_lunch_break_min,
// for one, is taken by the entity list and never reaches the teacher_ prefix test. The scope must
// have a card.
Facts PlacementFeasibilityIndex::neighbourhood(const TimetableRule& rule, const PlacementFact& scope) {
  const QString& type = rule.rule_type;
  const LessonCard& card = *scope.card;
  const auto rule_facts_where = [&](const auto& keep) {
    Facts kept;
    for (const PlacementFact* fact : facts_for_rule(rule)) {
      if (keep(*fact)) kept.push_back(fact);
    }
    return kept;
  };
  if (after_source_policy(rule)) {
    // This starts from all stored facts and not from those the rule matches, because lessons of
    // the source classes count even where the rule targets groups alone.
    const Group* group = project_ && card.group_id ? project_->groups.find(*card.group_id) : nullptr;
    if (group == nullptr) return {};
    QStringList source_resources;
    for (const QString& id : group->class_ids()) source_resources << QStringLiteral("class:") + id;
    Facts kept;
    for (const std::unique_ptr<PlacementFact>& fact : facts_) {
      // For group g1 with source class 5a, this keeps lessons of targeted groups and the lessons
      // of 5a that have no group. A lesson of an untargeted group is dropped even if it concerns
      // 5a.
      const std::optional<QString>& other_group = fact->card->group_id;
      if (other_group ? rule.targets.groups.contains(*other_group)
                      : share_any(class_resources(*fact), source_resources)) {
        kept.push_back(fact.get());
      }
    }
    return kept;
  }
  // The after-source mode was dealt with above, so the policies that reach this line need no other
  // lessons.
  if (listed(CARD_LOCAL_RULE_TYPES, type) || type == u"group_placement_policy") return {};
  if (type == u"lesson_relation") {
    const QStringList named = configured_ids(rule, QStringLiteral("first_card_ids")) +
                              configured_ids(rule, QStringLiteral("second_card_ids"));
    return rule_facts_where([&](const PlacementFact& fact) { return named.contains(fact.card->id); });
  }
  if (type == u"weekly_distribution") {
    const QSet<QString>& cards = structure_card_ids(rule);
    if (cards.isEmpty()) return facts_for_rule(rule);
    return rule_facts_where([&](const PlacementFact& fact) { return cards.contains(fact.card->id); });
  }
  if (type == u"parallel_groups_same_time") return facts_for_rule(rule);
  if (type == u"consecutive_lessons_avoid" || type == u"consecutive_lessons_required") {
    // Names the sequences a lesson belongs to, most specific first: a targeted group, then
    // targeted classes, then any group, then all its classes. For group g1 with classes 5a and 5b,
    // a rule targeting 5a gives "class:5a", while a rule without targets gives "group:g1". Both
    // sides must be partitioned the same way, or lessons of one sequence would not find each
    // other.
    const auto partition = [&](const PlacementFact& fact) {
      const std::optional<QString>& group = fact.card->group_id;
      if (group && rule.targets.groups.contains(*group)) return QStringList{QStringLiteral("group:") + *group};
      QStringList classes;
      for (const QString& resource : class_resources(fact)) {
        if (resource.startsWith(u"class:")) classes << resource;
      }
      if (!rule.targets.classes.isEmpty()) {
        QStringList targeted;
        for (const QString& resource : classes) {
          // Six is the length of "class:", so the rest is the bare class id that the rule's
          // targets hold.
          if (rule.targets.classes.contains(resource.mid(6))) targeted << resource;
        }
        if (!targeted.isEmpty()) return targeted;
      }
      if (group) return QStringList{QStringLiteral("group:") + *group};
      return classes;
    };
    const QStringList own = partition(scope);
    return rule_facts_where([&](const PlacementFact& fact) { return share_any(partition(fact), own); });
  }
  if (listed(ENTITY_PARTITIONED_RULE_TYPES, type)) {
    // Lists the rule's targets that a lesson touches. With targets t1 and 5a, a lesson of t1 in 5b
    // gives "teacher:t1" alone, so it is compared with other lessons of t1 and not with those of
    // 5a.
    const auto targets_of = [&](const PlacementFact& fact) {
      QStringList entities;
      for (const QString& teacher : fact.card->all_teacher_ids()) {
        if (rule.targets.teachers.contains(teacher)) entities << QStringLiteral("teacher:") + teacher;
      }
      for (const QString& resource : class_resources(fact)) {
        if (resource.startsWith(u"class:") && rule.targets.classes.contains(resource.mid(6))) entities << resource;
      }
      if (fact.card->group_id && rule.targets.groups.contains(*fact.card->group_id)) {
        entities << QStringLiteral("group:") + *fact.card->group_id;
      }
      return entities;
    };
    const QStringList own = targets_of(scope);
    // The scope touches no named target, for example when the rule names none, so there is nothing
    // to split by and the rule's whole set is kept.
    if (own.isEmpty()) return facts_for_rule(rule);
    return rule_facts_where([&](const PlacementFact& fact) { return share_any(targets_of(fact), own); });
  }
  // Only class resources are compared: a whole-class lesson and a group lesson of 5a share
  // "class:5a" and both stay, whatever their groups are.
  if (type == u"class_daily_max") {
    QStringList own;
    for (const QString& resource : class_resources(scope)) {
      if (resource.startsWith(u"class:")) own << resource;
    }
    return rule_facts_where([&](const PlacementFact& fact) { return share_any(class_resources(fact), own); });
  }
  if (type.startsWith(u"teacher_")) {
    const QStringList teachers = card.all_teacher_ids();
    return rule_facts_where([&](const PlacementFact& fact) {
      return fact.card->any_teacher_id([&teachers](const QString& id) { return teachers.contains(id); });
    });
  }
  // A type without a branch of its own gets all facts in the rule's scope, which may be more than
  // needed but leaves none out.
  return facts_for_rule(rule);
}

// The cache key holds the card and the rule but not the candidate's day, because the neighbourhood
// is chosen by the card's resources. One result therefore serves all candidate places of the card.
const Facts& PlacementFeasibilityIndex::preview_facts_for_rule(const TimetableRule& rule, const PlacementFact& scope) {
  static const Facts NONE;
  if (scope.card == nullptr) return NONE;
  const std::pair<QString, QString> key{scope.card->id, rule.id};
  return cached_or_computed(neighbourhoods_, key, [&] {
    Facts facts = neighbourhood(rule, scope);
    const QString& own = scope.card->id;
    // The card's stored fact is taken out so that its old place is not counted along with the
    // candidate.
    facts.erase(std::remove_if(facts.begin(), facts.end(), [&own](const PlacementFact* fact) { return fact->card->id == own; }),
                facts.end());
    return facts;
  });
}

// Cuts the preview facts of a daily rule down to the days a move touches; other rules get the full
// list.
Facts PlacementFeasibilityIndex::candidate_preview_facts_for_rule(const TimetableRule& rule, const PlacementFact& scope) {
  const Facts& facts = preview_facts_for_rule(rule, scope);
  if (scope.card == nullptr || !daily_rule(rule)) return facts;
  QSet<int> weekdays;
  QSet<QString> profiles;
  QSet<QString> periods;
  QSet<QString> weeks;
  // Both the old and the new place count: moving a card from weekday 1 to 3 changes both days, so
  // facts of 1 and 3 stay and those of 2 go. A card not yet placed has no stored fact and adds its
  // candidate alone.
  for (const PlacementFact* changed : {by_card_.value(scope.card->id), &scope}) {
    if (changed == nullptr) continue;
    weekdays.insert(changed->weekday.value_or(0));
    profiles.insert(changed->profile_id);
    periods.unite(changed->teaching_period_ids);
    for (const QString& week : effective_weeks(changed->week_mode)) weeks.insert(week);
  }
  Facts kept;
  for (const PlacementFact* fact : facts) {
    // Each property is tested on its own, so a fact may pass with the weekday of one place and the
    // profile of the other. That keeps some facts too many and loses none.
    if (!weekdays.contains(fact->weekday.value_or(0)) || !profiles.contains(fact->profile_id)) continue;
    // When neither place has a teaching period, this test is switched off; otherwise it would
    // reject every fact.
    if (!periods.isEmpty() && !fact->teaching_period_ids.intersects(periods)) continue;
    const QStringList fact_weeks = effective_weeks(fact->week_mode);
    if (std::none_of(fact_weeks.begin(), fact_weeks.end(), [&weeks](const QString& week) { return weeks.contains(week); })) {
      continue;
    }
    kept.push_back(fact);
  }
  return kept;
}

// Gathers the facts that share a teacher with the card, on any day. Unlike the preview facts,
// these include the card's own stored fact.
const Facts& PlacementFeasibilityIndex::travel_facts_for_card(const QString& card_id) {
  return cached_or_computed(travel_facts_, card_id, [&] {
    Facts facts;
    const LessonCard* card = project_ ? project_->lesson_cards.find(card_id) : nullptr;
    // The index can still answer from the stored fact's card when there is no project or the
    // project does not hold the id.
    if (card == nullptr) {
      if (const PlacementFact* own = by_card_.value(card_id)) card = own->card;
    }
    if (card != nullptr) {
      const QStringList teachers = card->all_teacher_ids();
      for (const std::unique_ptr<PlacementFact>& fact : facts_) {
        if (fact->card->any_teacher_id([&teachers](const QString& id) { return teachers.contains(id); })) {
          facts.push_back(fact.get());
        }
      }
    }
    return facts;
  });
}

// Builds the travel picture as if the card already stood at the candidate place, without changing
// the index. Moving t1's lesson from Monday to Tuesday in week A touches both keys, so the other
// lessons of both days are gathered, Monday's now without this card.
PlacementFeasibilityIndex::TravelContext PlacementFeasibilityIndex::candidate_travel_context(
    const ProjectAggregate& project, const QString& card_id, const PlacementFact& candidate_fact) const {
  std::vector<TeacherOccurrence> moved = teacher_occurrences(project, {&candidate_fact});
  std::vector<TravelKey> touched = occurrence_keys_by_card_.value(card_id);
  for (const TeacherOccurrence& occurrence : moved) {
    const TravelKey key{occurrence.teacher_id, occurrence.weekday, occurrence.effective_week};
    if (std::find(touched.begin(), touched.end(), key) == touched.end()) touched.push_back(key);
  }
  TravelContext context;
  FactsByCard facts;
  for (const TravelKey& key : touched) {
    const auto found = occurrences_by_key_.find(key);
    if (found == occurrences_by_key_.end()) continue;
    for (const TeacherOccurrence& occurrence : found->second) {
      // The card's filed occurrences belong to its old place; those of the candidate are appended
      // below instead.
      if (occurrence.card_id == card_id) continue;
      context.occurrences.push_back(occurrence);
      if (const PlacementFact* fact = by_card_.value(occurrence.card_id)) facts.add(fact);
    }
  }
  for (TeacherOccurrence& occurrence : moved) context.occurrences.push_back(std::move(occurrence));
  // Moving the elements out leaves the vector's size unchanged, so the test still tells whether
  // the candidate has occurrences. The context points at the candidate fact and must not outlive
  // it.
  if (!moved.empty()) facts.add(&candidate_fact);
  context.facts = facts.take();
  return context;
}

const Facts& PlacementFeasibilityIndex::student_conflict_facts_for_card(const QString& card_id) {
  return cached_or_computed(conflict_facts_, card_id, [&] {
    Facts facts;
    const LessonCard* card = project_ ? project_->lesson_cards.find(card_id) : nullptr;
    if (card != nullptr && card->group_id) {
      QList<TimetableRule> conflict_rules;
      for (const auto& [id, rule] : project_->timetable_rules) {
        if (rule.active && rule.rule_type == u"student_conflict_groups_not_same_time") conflict_rules.push_back(rule);
      }
      const GroupPairRules pairs = build_student_conflict_pair_lookup(conflict_rules, project_->groups);
      // Starts with the card's own group, so more than one entry means that at least one
      // conflicting group was found. Without one the result stays empty, even for lessons of the
      // own group.
      QSet<QString> groups{*card->group_id};
      for (const auto& [pair, rules] : pairs) {
        // A pair may name the card's group on either side, so both are looked at.
        if (pair.first == *card->group_id) groups.insert(pair.second);
        if (pair.second == *card->group_id) groups.insert(pair.first);
      }
      if (groups.size() > 1) {
        for (const std::unique_ptr<PlacementFact>& fact : facts_) {
          if (fact->card->group_id && groups.contains(*fact->card->group_id)) facts.push_back(fact.get());
        }
      }
    }
    return facts;
  });
}

std::vector<TeacherOccurrence> PlacementFeasibilityIndex::travel_occurrences() const {
  std::vector<TeacherOccurrence> all;
  for (const auto& [key, occurrences] : occurrences_by_key_) all.insert(all.end(), occurrences.begin(), occurrences.end());
  return all;
}

// Copies follow the order of the given keys, and a key with no occurrences adds nothing.
std::vector<TeacherOccurrence> PlacementFeasibilityIndex::travel_occurrences_under(const std::set<TravelKey>& keys) const {
  std::vector<TeacherOccurrence> under;
  for (const TravelKey& key : keys) {
    const auto found = occurrences_by_key_.find(key);
    if (found != occurrences_by_key_.end()) under.insert(under.end(), found->second.begin(), found->second.end());
  }
  return under;
}

// Makes an index over a copied project by pointing each fact at the copy's records. Weekday, clock
// times, periods and memos are carried over and not worked out again, which fits a copy holding
// the same placements and records. Cards or placements that the copy lacks are left out.
PlacementFeasibilityIndex PlacementFeasibilityIndex::clone_for_project(const ProjectAggregate& copy) const {
  std::vector<PlacementFact> rebound;
  rebound.reserve(facts_.size());
  for (const std::unique_ptr<PlacementFact>& fact : facts_) {
    const QString& card_id = fact->card->id;
    const Placement* placement = copy.placements.find(card_id);
    const LessonCard* card = copy.lesson_cards.find(card_id);
    if (placement == nullptr || card == nullptr) continue;
    PlacementFact moved = *fact;
    moved.placement = *placement;
    moved.card = card;
    moved.day = copy.teaching_days.find(placement->teaching_day_id);
    moved.slot = copy.bell_periods.find(placement->bell_period_id);
    // The copied list still points at the slots of the source project, so it is emptied and filled
    // again by id from the copy.
    moved.occupied_slots.clear();
    for (const BellPeriod* slot : fact->occupied_slots) {
      if (const BellPeriod* found = copy.bell_periods.find(slot->id)) moved.occupied_slots.push_back(found);
    }
    rebound.push_back(std::move(moved));
  }
  // The new index files the rebound facts itself and starts with empty caches, so no pointer into
  // this index passes over to it.
  return PlacementFeasibilityIndex(revision_, rebound, &copy);
}

}  // namespace zorvek
