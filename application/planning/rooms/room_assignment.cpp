/*
 * Rooms are proposed in stages for cards that already have a placement. recommend reduces the
 * request to target cards, ranks the rooms for each through ranked_candidates and drops those held
 * at an overlapping time by cards outside the targets. Targets under weekly minimums are then
 * decided together, and the others follow, one group of overlapping cards at a time. Two
 * containers carry the state between stages: chosen for decided cards and skips for the ones given
 * up, and a target has to end in one of them. recommend_related first widens a few affected cards
 * to their roomless neighbourhood and then hands over to recommend.
 */
#include "application/planning/rooms/room_assignment.h"

#include "application/checks/room_minimums.h"
#include "application/checks/rule_config.h"
#include "application/planning/rooms/room_assignment_texts.h"
#include "domain/folded_text.h"
#include "domain/rule_catalog.h"
#include "domain/text_rules.h"

#include <QSet>

#include <algorithm>
#include <deque>
#include <tuple>

namespace zorvek {

bool has_active_room(const ProjectAggregate& project) {
  return std::any_of(project.rooms.begin(), project.rooms.end(), [](const auto& entry) { return entry.second.active; });
}
namespace {

// The sorted targets set the order of both result lists, and sorted lists also keep the search
// independent of hash iteration order.
void sort_ids(QStringList& ids) { std::sort(ids.begin(), ids.end(), code_point_less); }

// False when either list is empty, so a caller that treats an empty target list as "no
// restriction" has to test for that itself.
bool lists_meet(const QStringList& wanted, const QStringList& have) {
  return std::any_of(have.begin(), have.end(), [&](const QString& id) { return wanted.contains(id); });
}

// The card's student count: its group's, else the sum of the group's source classes, else the
// sum of the card's classes; none as soon as one of the summed records has no count.
std::optional<int> student_count(const ProjectAggregate& project, const LessonCard& card) {
  // One class without a record or a count makes the whole sum unknown instead of too low: 24 plus
  // an unknown gives none, and the capacity check is then left out. An empty list would add up to
  // 0, which is why both calls below test for emptiness first.
  const auto sum_classes = [&](const QStringList& ids) -> std::optional<int> {
    int total = 0;
    for (const QString& id : ids) {
      const NamedEntity* school_class = project.classes.find(id);
      if (school_class == nullptr || !school_class->student_count) return std::nullopt;
      total += *school_class->student_count;
    }
    return total;
  };
  const Group* group = card.group_id ? project.groups.find(*card.group_id) : nullptr;
  if (group != nullptr && group->student_count) return group->student_count;
  // Once the group names source classes their sum is final: if it is unknown, the card's own
  // classes are not tried.
  if (group != nullptr && !group->source_class_ids.isEmpty()) return sum_classes(group->source_class_ids);
  const QStringList classes = card.all_class_ids();
  if (classes.isEmpty()) return std::nullopt;
  return sum_classes(classes);
}

}  // namespace

QHash<QString, QString> RoomAssignmentRecommendation::assignment_map() const {
  QHash<QString, QString> map;
  for (const RoomAssignment& assignment : assignments) map.insert(assignment.lesson_card_id, assignment.room_id);
  return map;
}

// A mandatory match ends the scan at once, while a recommended one is only remembered, because a
// later rule may still be mandatory. The rule must list both the room and the profile; here an
// empty target list matches nothing, unlike in ranked_candidates.
QString AutomaticRoomAssignmentService::room_unavailable(const QString& room_id, const PlacementFact& fact) const {
  QString result;
  for (const auto& [id, rule] : project_.timetable_rules) {
    if (!rule.active || rule.rule_type != u"room_unavailable_time") continue;
    if (!rule.targets.rooms.contains(room_id) || !rule.targets.schedule_profiles.contains(fact.profile_id)) continue;
    const RuleConfig config(rule.config);
    // A damaged configuration cannot say when the room is closed; it blocks nothing.
    const std::optional<int> weekday = json_integer(rule.config.value(u"weekday"));
    const QString start = config.text_or(u"start_time", {});
    const QString end = config.text_or(u"end_time", {});
    // Touching times do not overlap: a lesson from 08:00 to 08:45 is not hit by a closure starting
    // at 08:45. A fact without a weekday differs from any configured weekday and so matches no
    // closure.
    if (!weekday || fact.weekday != weekday || !(fact.start < end) || !(fact.end > start)) continue;
    if (rule.requirement_level == u"mandatory") return QStringLiteral("mandatory");
    result = QStringLiteral("recommended");
  }
  return result;
}

// Works in three steps: the matching preference rules are gathered into pools, the active rooms
// are cut down to those in every mandatory pool, and the rest are filtered and sorted by a key.
// Other lessons holding a room play no part here; recommend removes those rooms afterwards. The
// text in the result is filled only when the list is empty.
std::pair<std::vector<RoomCandidate>, QString> AutomaticRoomAssignmentService::ranked_candidates(
    const QString& card_id, const PlacementFact& fact) const {
  const LessonCard* card = project_.lesson_cards.find(card_id);
  if (card == nullptr) return {{}, room_assignment_texts::NO_SUITABLE_ROOM.toString()};
  const QStringList card_classes = card->all_class_ids();
  const QStringList card_teachers = card->all_teacher_ids();

  // Mandatory pools stay separate because a room has to be in all of them, whereas recommended
  // pools are merged, since one hit is enough to be preferred.
  std::vector<QSet<QString>> mandatory_pools;
  QSet<QString> subject_preferred;
  QSet<QString> teacher_preferred;
  bool mandatory_subject = false;
  bool mandatory_teacher = false;
  for (const auto& [id, rule] : project_.timetable_rules) {
    if (!rule.active || rule.rule_type != ROOM_PREFERENCE_RULE_TYPE) continue;
    const RuleTargets& targets = rule.targets;
    const bool subject_match = !targets.subjects.isEmpty() && targets.subjects.contains(card->subject_id);
    const bool teacher_match = !targets.teachers.isEmpty() && lists_meet(targets.teachers, card_teachers);
    const bool class_match = !targets.classes.isEmpty() && lists_meet(targets.classes, card_classes);
    const bool group_match = !targets.groups.isEmpty() && card->group_id && targets.groups.contains(*card->group_id);
    const bool profile_match = !targets.schedule_profiles.isEmpty() && targets.schedule_profiles.contains(fact.profile_id);
    // Empty lists count as unrestricted below, so without this test a rule with no target list at
    // all would apply to every card. Filled lists combine with "and": a rule naming a subject and
    // a class needs both to match.
    const bool any_list = !targets.subjects.isEmpty() || !targets.teachers.isEmpty() || !targets.classes.isEmpty() ||
                          !targets.groups.isEmpty() || !targets.schedule_profiles.isEmpty();
    const bool applies = any_list && (targets.subjects.isEmpty() || subject_match) &&
                         (targets.teachers.isEmpty() || teacher_match) && (targets.classes.isEmpty() || class_match) &&
                         (targets.groups.isEmpty() || group_match) &&
                         (targets.schedule_profiles.isEmpty() || profile_match);
    if (!applies) continue;
    // A mandatory rule without rooms yields an empty pool, which no room can satisfy, so the card
    // ends with the text for no common mandatory room.
    const QSet<QString> pool(targets.rooms.begin(), targets.rooms.end());
    if (rule.requirement_level == u"mandatory") {
      mandatory_pools.push_back(pool);
      mandatory_subject = mandatory_subject || subject_match;
      mandatory_teacher = mandatory_teacher || teacher_match;
    } else if (subject_match) {
      subject_preferred.unite(pool);
    } else {
      teacher_preferred.unite(pool);
    }
  }

  std::vector<const Room*> allowed;
  for (const auto& [id, room] : project_.rooms) {
    if (!room.active) continue;
    // With no mandatory pool the test holds for every active room.
    if (std::all_of(mandatory_pools.begin(), mandatory_pools.end(),
                    [&](const QSet<QString>& pool) { return pool.contains(room.id); })) {
      allowed.push_back(&room);
    }
  }
  // This text is kept for pools that leave nothing in common; a project without active rooms falls
  // through to the general text below.
  if (!mandatory_pools.empty() && allowed.empty()) return {{}, room_assignment_texts::NO_COMMON_MANDATORY_ROOM.toString()};

  const std::optional<int> students = student_count(project_, *card);
  // The group's classes are added so that a group lesson can also prefer the home room of a class
  // it is drawn from. The site, in contrast, comes from the card's primary class alone.
  QStringList home_classes = card_classes;
  if (const Group* group = card->group_id ? project_.groups.find(*card->group_id) : nullptr) home_classes += group->class_ids();
  const NamedEntity* primary_class = project_.classes.find(card->class_id);
  const QString class_site = primary_class != nullptr ? primary_class->site_id : QString();

  using Key = std::tuple<int, int, int, int, int, int, QString, QString>;
  // Lower keys come first: subject preference, home room, teacher preference, same site,
  // recommended closure, sort order, folded name, id. An earlier field outweighs all later ones,
  // so a subject room with a recommended closure (0,1,1,1,1) still precedes an open home room on
  // the same site (1,0,1,0,0).
  std::vector<std::pair<Key, RoomCandidate>> kept;
  for (const Room* room : allowed) {
    // The check needs both numbers; an unknown count or capacity excludes nothing. For 30 students
    // a room with 30 places stays and one with 29 goes.
    if (students && room->capacity && *room->capacity < *students) continue;
    const QString unavailable = room_unavailable(room->id, fact);
    if (unavailable == u"mandatory") continue;
    const QString site = project_.room_site_id(room->id).value_or(QString());
    const bool subject = subject_preferred.contains(room->id);
    const bool home = room->home_class_id && home_classes.contains(*room->home_class_id);
    const bool teacher = teacher_preferred.contains(room->id);
    // Two unknown sites would compare equal, hence the test for an empty one.
    const bool same_site = !class_site.isEmpty() && class_site == site;
    QString reason;
    // The label follows the order of the key. After a mandatory subject or teacher rule every room
    // left lies in its pool, so the flag alone justifies the label, although it does not change
    // the key.
    if (subject || mandatory_subject) reason = room_assignment_texts::SUBJECT_PREFERENCE.toString();
    else if (home) reason = room_assignment_texts::HOME_ROOM.toString();
    else if (teacher || mandatory_teacher) reason = room_assignment_texts::TEACHER_PREFERENCE.toString();
    else if (same_site) reason = room_assignment_texts::SAME_SITE_ROOM.toString();
    else reason = room_assignment_texts::FREE_ROOM.toString();
    kept.push_back({Key{subject ? 0 : 1, home ? 0 : 1, teacher ? 0 : 1, same_site ? 0 : 1,
                        unavailable == u"recommended" ? 1 : 0, room->sort_order, folded_text(room->name), room->id},
                    RoomCandidate{.room_id = room->id, .reason = reason}});
  }
  if (kept.empty()) return {{}, room_assignment_texts::NO_SUITABLE_ROOM.toString()};
  // The tuple's own comparison is not used because the name and id need code-point order; the six
  // numbers are compared first and the id settles equal names.
  std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) {
    const Key& x = a.first;
    const Key& y = b.first;
    if (std::tie(std::get<0>(x), std::get<1>(x), std::get<2>(x), std::get<3>(x), std::get<4>(x), std::get<5>(x)) !=
        std::tie(std::get<0>(y), std::get<1>(y), std::get<2>(y), std::get<3>(y), std::get<4>(y), std::get<5>(y))) {
      return std::tie(std::get<0>(x), std::get<1>(x), std::get<2>(x), std::get<3>(x), std::get<4>(x), std::get<5>(x)) <
             std::tie(std::get<0>(y), std::get<1>(y), std::get<2>(y), std::get<3>(y), std::get<4>(y), std::get<5>(y));
    }
    if (std::get<6>(x) != std::get<6>(y)) return code_point_less(std::get<6>(x), std::get<6>(y));
    return code_point_less(std::get<7>(x), std::get<7>(y));
  });
  std::vector<RoomCandidate> candidates;
  candidates.reserve(kept.size());
  for (auto& entry : kept) candidates.push_back(std::move(entry.second));
  return {std::move(candidates), QString()};
}

RoomAssignmentRecommendation AutomaticRoomAssignmentService::recommend(const QStringList& card_ids,
                                                                       const RecommendOptions& options) const {
  // Selection, locks and targets.
  QStringList selected;
  // Repeated ids count once. Unknown or unplaced cards are dropped here and appear neither in the
  // lists nor in the counts.
  QSet<QString> seen;
  for (const QString& id : card_ids) {
    if (seen.contains(id)) continue;
    seen.insert(id);
    if (project_.lesson_cards.contains(id) && project_.placements.contains(id)) selected.push_back(id);
  }
  RoomAssignmentRecommendation result;
  QStringList remaining;
  for (const QString& id : selected) {
    // A locked card is counted even if it has no room; with locks not respected it is handled like
    // any other card.
    if (options.respect_locks && project_.lesson_cards.at(id).is_locked) {
      ++result.locked_count;
    } else {
      remaining.push_back(id);
    }
  }
  QStringList targets;
  for (const QString& id : remaining) {
    if (options.overwrite_existing || project_.lesson_cards.at(id).all_room_ids().isEmpty()) targets.push_back(id);
  }
  // What the overwrite test left out: with four unlocked cards, three of which have a room, and
  // overwriting off, one target remains and three are preserved.
  result.preserved_count = static_cast<int>(remaining.size() - targets.size());
  sort_ids(targets);
  if (targets.isEmpty()) return result;

  // Facts: the caller's, else one per placement; a target the caller left out gets its own so
  // that a partial map cannot make the assignment fail.
  RoomAssignmentFacts own_facts;
  const bool given = options.placement_facts != nullptr && !options.placement_facts->empty();
  if (given) own_facts = *options.placement_facts;
  // Comparing sizes is a quick test for completeness: a given map with as many entries as there
  // are placements is taken as it is, so its keys must be the ids of the placed cards.
  if (!given || own_facts.size() != project_.placements.size()) {
    for (const auto& [id, placement] : project_.placements) {
      if (project_.lesson_cards.contains(id) && !own_facts.contains(id)) {
        own_facts.emplace(id, placement_fact(project_, id, placement));
      }
    }
  }
  const RoomAssignmentFacts& facts = own_facts;
  const QSet<QString> target_set(targets.begin(), targets.end());

  // Occupancy: the rooms held by every card that is not a target.
  std::vector<std::pair<const PlacementFact*, QStringList>> holders;
  // Targets are passed over, so when overwriting is on, the rooms they hold now can be handed out
  // again among them. Locked and preserved cards with a room do block it. The holders point into
  // the fact map, which must therefore keep its entries until the filtering below is done.
  for (const auto& [id, fact] : facts) {
    if (target_set.contains(id)) continue;
    const LessonCard* card = project_.lesson_cards.find(id);
    if (card == nullptr) continue;
    QStringList rooms = card->all_room_ids();
    if (!rooms.isEmpty()) holders.emplace_back(&fact, std::move(rooms));
  }

  std::map<QString, QString> skips;
  QHash<QString, std::vector<RoomCandidate>> candidates;
  for (const QString& id : targets) {
    const PlacementFact& fact = facts.at(id);
    auto [ranked, failure] = ranked_candidates(id, fact);
    if (ranked.empty()) {
      skips.emplace(id, failure);
      continue;
    }
    // Filtering keeps the ranking order, which matters later: a candidate's position is its rank
    // in the weekly model and its turn in the component search.
    std::vector<RoomCandidate> free;
    for (RoomCandidate& candidate : ranked) {
      const bool held = std::any_of(holders.begin(), holders.end(), [&](const auto& holder) {
        return holder.second.contains(candidate.room_id) && room_time_conflicts(fact, *holder.first);
      });
      if (!held) free.push_back(std::move(candidate));
    }
    if (free.empty()) {
      skips.emplace(id, room_assignment_texts::ALL_ROOMS_TAKEN.toString());
    } else {
      candidates.insert(id, std::move(free));
    }
  }

  QStringList viable;
  for (const QString& id : targets) {
    if (!skips.contains(id)) viable.push_back(id);
  }
  // Conflicts are entered on both sides, because the component walk and the search look up
  // neighbours from either card.
  QHash<QString, QStringList> neighbours;
  for (qsizetype i = 0; i < viable.size(); ++i) {
    for (qsizetype j = i + 1; j < viable.size(); ++j) {
      if (room_time_conflicts(facts.at(viable[i]), facts.at(viable[j]))) {
        neighbours[viable[i]].push_back(viable[j]);
        neighbours[viable[j]].push_back(viable[i]);
      }
    }
  }

  // Weekly minimums first: their cards decide together, the rest work around them.
  RoomChoice chosen;
  const std::vector<const TimetableRule*> rules = complete_weekly_minimum_rules(project_, targets, facts);
  if (!rules.empty()) {
    // Cards already skipped have no candidates, and the model demands exactly one room per card,
    // so they must stay out of it.
    const QSet<QString> viable_set(viable.begin(), viable.end());
    QSet<QString> quota_set;
    for (const TimetableRule* rule : rules) {
      for (const QString& id : matching_card_ids(project_, *rule)) {
        if (viable_set.contains(id)) quota_set.insert(id);
      }
    }
    QStringList quota(quota_set.begin(), quota_set.end());
    sort_ids(quota);
    if (!quota.isEmpty()) {
      if (std::optional<RoomChoice> solved =
              solve_weekly_room_minimums(project_, quota, candidates, facts, rules, WEEKLY_MINIMUM_TIME_LIMIT_SECONDS)) {
        chosen = std::move(*solved);
      } else {
        // The quota cards are solved as one model, so a failure gives up all of them, whichever
        // rule could not be met. The remaining cards still get their turn with their candidates
        // untouched.
        for (const QString& id : quota) skips.emplace(id, room_assignment_texts::WEEKLY_MINIMUM_FAILED.toString());
      }
    }
    if (!chosen.empty()) {
      for (const QString& id : viable) {
        if (chosen.contains(id) || skips.contains(id)) continue;
        std::vector<RoomCandidate>& list = candidates[id];
        // At this point chosen holds quota cards only. A room they took is removed just where the
        // times conflict; the same room at another time stays available.
        std::erase_if(list, [&](const RoomCandidate& candidate) {
          return std::any_of(chosen.begin(), chosen.end(), [&](const auto& entry) {
            return entry.second.room_id == candidate.room_id && room_time_conflicts(facts.at(id), facts.at(entry.first));
          });
        });
        if (list.empty()) skips.emplace(id, room_assignment_texts::ALL_ROOMS_TAKEN.toString());
      }
    }
  }

  // Components of time-overlapping cards, each solved on its own.
  const auto is_remaining = [&](const QString& id) { return !chosen.contains(id) && !skips.contains(id); };
  // Settled cards are left out of the neighbour lists: the rooms of chosen ones are already gone
  // from the candidates, and skipped ones take no room.
  QHash<QString, QStringList> remaining_neighbours;
  for (const QString& id : viable) {
    if (!is_remaining(id)) continue;
    QStringList list;
    for (const QString& other : neighbours.value(id)) {
      if (is_remaining(other)) list.push_back(other);
    }
    sort_ids(list);
    remaining_neighbours.insert(id, list);
  }
  QSet<QString> placed_in_component;
  for (const QString& start : viable) {
    if (!is_remaining(start) || placed_in_component.contains(start)) continue;
    QStringList component{start};
    placed_in_component.insert(start);
    // The list serves as its own queue and grows while it is walked. If A overlaps B and B
    // overlaps C, all three form one component even when A and C do not overlap. Cards of
    // different components have no conflict, so their solutions cannot clash.
    for (qsizetype head = 0; head < component.size(); ++head) {
      for (const QString& other : remaining_neighbours.value(component[head])) {
        if (placed_in_component.contains(other)) continue;
        placed_in_component.insert(other);
        component.push_back(other);
      }
    }
    if (std::optional<RoomChoice> solved =
            search_component_rooms(component, remaining_neighbours, candidates, COMPONENT_STEP_BUDGET)) {
      for (auto& [id, candidate] : *solved) chosen.insert_or_assign(id, std::move(candidate));
    } else {
      // No solution and a used-up step budget look the same here, and either one skips the whole
      // component, not just the card that got stuck.
      for (const QString& id : component) skips.emplace(id, room_assignment_texts::COMPONENT_FAILED.toString());
    }
  }

  for (const QString& id : targets) {
    if (const auto skip = skips.find(id); skip != skips.end()) {
      result.skipped.push_back({.lesson_card_id = id, .reason = skip->second});
    } else {
      // Relies on the stages above having put each target without a skip into chosen; a stage that
      // leaves a card in neither makes this lookup throw.
      const RoomCandidate& candidate = chosen.at(id);
      result.assignments.push_back({.lesson_card_id = id, .room_id = candidate.room_id, .reason = candidate.reason});
    }
  }
  return result;
}

RoomAssignmentRecommendation AutomaticRoomAssignmentService::recommend_related(const QStringList& affected_card_ids,
                                                                               const RelatedOptions& options) const {
  QStringList affected;
  for (const QString& id : affected_card_ids) {
    if (project_.placements.contains(id) && project_.lesson_cards.contains(id) && !affected.contains(id)) {
      affected.push_back(id);
    }
  }
  if (affected.isEmpty()) return {};
  sort_ids(affected);

  RoomAssignmentFacts facts;
  if (options.existing_facts != nullptr) {
    for (const PlacementFact& fact : *options.existing_facts) {
      // Without a card there is no id to file the fact under.
      if (fact.card == nullptr) continue;
      const QString& id = fact.card->id;
      if (project_.placements.contains(id) && project_.lesson_cards.contains(id)) facts.insert_or_assign(id, fact);
    }
  }
  // Runs after the caller's facts were copied, so that for affected cards the project's present
  // placement replaces whatever fact was given.
  for (const QString& id : affected) facts.insert_or_assign(id, placement_fact(project_, id, project_.placements.at(id)));
  if (facts.size() != project_.placements.size()) {
    for (const auto& [id, placement] : project_.placements) {
      if (project_.lesson_cards.contains(id) && !facts.contains(id)) facts.emplace(id, placement_fact(project_, id, placement));
    }
  }

  QStringList unassigned;
  for (const auto& [id, fact] : facts) {
    if (project_.lesson_cards.at(id).all_room_ids().isEmpty()) unassigned.push_back(id);
  }
  sort_ids(unassigned);
  const QSet<QString> unassigned_set(unassigned.begin(), unassigned.end());

  QStringList selected;
  // Affected cards count as visited from the start: the roomless ones are selected just below, and
  // those with a room are not selected but still spread the walk from the queue.
  QSet<QString> visited(affected.begin(), affected.end());
  for (const QString& id : affected) {
    if (unassigned_set.contains(id)) selected.push_back(id);
  }
  std::deque<QString> queue(affected.begin(), affected.end());
  while (!queue.empty()) {
    const QString current = queue.front();
    queue.pop_front();
    const PlacementFact& fact = facts.at(current);
    // The walk spreads through roomless cards only. If affected X has a room, roomless Y overlaps
    // X and roomless Z overlaps Y, then Y and Z are selected; a card with a room that is not
    // affected ends the chain.
    for (const QString& other : unassigned) {
      if (visited.contains(other) || !room_time_conflicts(fact, facts.at(other))) continue;
      visited.insert(other);
      selected.push_back(other);
      queue.push_back(other);
    }
  }
  // All selected cards are roomless, so turning overwriting off excludes none of them and the
  // preserved count stays 0.
  return recommend(selected, {.overwrite_existing = false, .respect_locks = options.respect_locks, .placement_facts = &facts});
}

}  // namespace zorvek
