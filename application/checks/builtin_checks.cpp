// The checks that hold for every project whatever its rules: overlaps, references, slots,
// profiles and end-of-day activities.

#include "application/checks/builtin_checks.h"

#include "application/checks/check_derivation_cache.h"
#include "application/checks/fact_issue.h"
#include "application/checks/group_scheduling_intent.h"
#include "application/checks/placement_feasibility_index.h"
#include "domain/text_rules.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace zorvek {
namespace {

// Not named SEVERITY_OF_ERRORS: Windows headers define that as a macro.
const QString SEVERITY_OF_ERRORS = QStringLiteral("error");
const QString COLLISION = QStringLiteral("Ütközés");
const QString MISSING_DATA = QStringLiteral("Tantárgyfelosztás / hiányzó adat");
const QString OTHER = QStringLiteral("Egyéb");
const QString GROUP_PLACEMENT = QStringLiteral("Csoport elhelyezése");
const QString AUDIENCE_OVERLAP = QStringLiteral("Az osztály vagy csoport egy időben több órán szerepel.");
const QString SIBLING_GROUPS_OVERLAP = QStringLiteral(
    "Az osztály két csoportja egy időben tanul, de nincsenek párhuzamos csoportként összekapcsolva. Ha valóban "
    "egyszerre tanulnak, kapcsold össze őket: Adatok › Csoportok, jelöld ki a két csoportot, majd Összekapcsolás.");

// Facts grouped by (key, weekday) in order of first appearance, each group in the facts' order.
class FactGroups {
 public:
  using Key = std::pair<QString, int>;

  // A missing weekday counts as 0. The weekday is part of the key, so a teacher's Monday and
  // Tuesday lessons form two groups and are never compared with each other.
  void add(const QString& key, const PlacementFact* fact) {
    const Key day_key{key, fact->weekday.value_or(0)};
    auto found = index_.constFind(day_key);
    if (found == index_.constEnd()) {
      // The group's position is its index before the push_back below, so the two lines must keep
      // this order.
      found = index_.insert(day_key, groups_.size());
      groups_.push_back({key, {}});
    }
    groups_[*found].second.push_back(fact);
  }
  // Each group with its key (without the weekday).
  const std::vector<std::pair<QString, std::vector<const PlacementFact*>>>& groups() const { return groups_; }

 private:
  // Positions in groups_, which stay true when the vector grows and moves its elements. The hash
  // serves for lookup only, so its order never shows in the findings.
  QHash<Key, std::size_t> index_;
  std::vector<std::pair<QString, std::vector<const PlacementFact*>>> groups_;
};

// Looks the pair up with the smaller id first in code point order, so the answer does not depend
// on which fact comes first; the set has to hold its pairs in the same form. Both facts need a
// card.
bool declared_parallel(const CardPairSet& pairs, const PlacementFact& first, const PlacementFact& second) {
  const QString& a = first.card->id;
  const QString& b = second.card->id;
  return pairs.contains(code_point_less(a, b) ? std::pair{a, b} : std::pair{b, a});
}

bool share_any(const QStringList& first, const QStringList& second) {
  return std::any_of(first.begin(), first.end(), [&second](const QString& id) { return second.contains(id); });
}

template <class Record>
bool missing_or_inactive(const OrderedMap<QString, Record>& records, const QString& id) {
  const Record* record = records.find(id);
  return record == nullptr || !record->active;
}

// Every teacher, class and room id the card names must lead to an active record, and so must its
// subject. The group is optional: a card without one passes that test, as a card without rooms
// passes the room test.
bool card_reference_broken(const ProjectAggregate& project, const LessonCard& card) {
  const QStringList teachers = card.all_teacher_ids();
  const QStringList classes = card.all_class_ids();
  const QStringList rooms = card.all_room_ids();
  return std::any_of(teachers.begin(), teachers.end(), [&](const QString& id) { return missing_or_inactive(project.teachers, id); }) ||
         std::any_of(classes.begin(), classes.end(), [&](const QString& id) { return missing_or_inactive(project.classes, id); }) ||
         missing_or_inactive(project.subjects, card.subject_id) ||
         std::any_of(rooms.begin(), rooms.end(), [&](const QString& id) { return missing_or_inactive(project.rooms, id); }) ||
         (card.group_id && missing_or_inactive(project.groups, *card.group_id));
}

// Needs the day and the slot to be there, so placement_record_issues calls it only after
// has_card_day_and_slot. A slot of another profile than the day's is refused even when both are
// active.
bool slot_outside_profile(const PlacementFact& fact) {
  return !fact.day->active || !fact.slot->active || fact.slot->slot_type != u"lesson" ||
         fact.slot->schedule_profile_id != fact.day->schedule_profile_id || fact.invalid_span;
}

// Follows the path from the card's class to its branch and on to the branch's profile. A class
// without a branch, or with an unknown one, counts as broken. Only class_id is followed, not the
// further ids of all_class_ids().
bool profile_mapping_broken(const ProjectAggregate& project, const PlacementFact& fact) {
  const QString* branch_id = project.class_branch_assignments.find(fact.card->class_id);
  const EducationBranch* branch = branch_id ? project.education_branches.find(*branch_id) : nullptr;
  return branch == nullptr || branch->schedule_profile_id != fact.day->schedule_profile_id;
}

}  // namespace

// Builds the finding for one shared resource. Audience resources carry a "class:" or "group:"
// prefix, which helps to decide the text below; teachers and rooms come as bare ids.
// surely_overlaps_placed_card looks up this finding's fingerprint among the suppressions, so it
// has to build its findings here just as builtins() does.
CheckIssue BuiltinChecks::overlap_issue(OverlapKind kind, const PlacementFact& first, const PlacementFact& second,
                                       const QString& resource) {
  if (kind == OverlapKind::Audience) {
    // Two groups of one class at the same time are mostly a split lesson whose groups were
    // never linked as parallel: the finding says how to link them.
    const bool sibling_groups = resource.startsWith(u"class:") && first.card && second.card &&
                                first.card->group_id && second.card->group_id &&
                                *first.card->group_id != *second.card->group_id;
    return fact_issue({.check_type = QStringLiteral("class_or_group_time_overlap"),
                  .severity = SEVERITY_OF_ERRORS,
                  .category = COLLISION,
                  .description = sibling_groups ? SIBLING_GROUPS_OVERLAP : AUDIENCE_OVERLAP,
                  .facts = {&first, &second},
                  .affected_ids = {resource}});
  }
  const bool teacher = kind == OverlapKind::Teacher;
  return fact_issue({.check_type = teacher ? QStringLiteral("teacher_time_overlap") : QStringLiteral("room_time_overlap"),
                .severity = SEVERITY_OF_ERRORS,
                .category = COLLISION,
                .description = QStringLiteral("%1: ugyanaz az erőforrás egy időben több órán szerepel.")
                                   .arg(teacher ? QStringLiteral("Tanári ütközés") : QStringLiteral("Teremütközés")),
                .facts = {&first, &second},
                .affected_ids = {resource}});
}

// For a single question: the pairs are derived at most once and dropped with the call. A caller
// with many facts can pass its own optional to the overload below and keep them, as long as the
// project does not change in between.
bool BuiltinChecks::surely_overlaps_placed_card(const PlacementFact& fact, PlacementFeasibilityIndex* index) {
  std::optional<CardPairSet> live_pairs;
  return surely_overlaps_placed_card(fact, index, live_pairs);
}

// Answers whether the fact clashes with a placed card, stopping at the first clash that is not
// suppressed. The answer is one-sided: true means a sure overlap, while false can also mean that
// the index is missing or of another revision, or that the fact lacks a record.
bool BuiltinChecks::surely_overlaps_placed_card(const PlacementFact& fact, PlacementFeasibilityIndex* index,
                                                std::optional<CardPairSet>& live_pairs) {
  // An index of another revision says nothing about the owner's project as it stands.
  if (index == nullptr || index->revision() != owner_.domain_revision() || !fact.has_card_day_and_slot()) return false;
  const ProjectAggregate& live = owner_.project();
  // The parallel pairs follow the placements of the paired cards, and refreshing them costs a
  // scan of those placements: they are read only once a placed card collides with the fact.
  const auto declared_unit = [&](const PlacementFact& other) {
    if (!live_pairs) live_pairs = derivations_.parallel_card_pairs(live);
    return declared_parallel(*live_pairs, fact, other);
  };
  const LessonCard& card = *fact.card;
  const QStringList teachers = card.all_teacher_ids();
  const QStringList rooms = card.all_room_ids();
  const QStringList& classes = fact_class_ids(live, fact);
  for (const PlacementFact* other : index->overlap_candidates(fact)) {
    // The candidates may include the card's own present placement, which must not clash with its
    // new one, and facts of other weekdays.
    if (!other->has_card_day_and_slot() || other->card->id == card.id || other->weekday != fact.weekday) continue;
    // A declared pair is passed over whole here, whereas builtins() still reports its shared
    // teacher when the rooms differ, and its shared group; this is another case where false does
    // not rule out a finding.
    if (!facts_collide(fact, *other) || declared_unit(*other)) continue;
    // Outside a declared unit every shared resource is reported; one is enough.
    std::optional<std::pair<OverlapKind, QString>> shared;
    const LessonCard& other_card = *other->card;
    const QStringList other_teachers = other_card.all_teacher_ids();
    const QStringList other_rooms = other_card.all_room_ids();
    const QStringList& other_classes = fact_class_ids(live, *other);
    if (const auto teacher = std::find_if(teachers.begin(), teachers.end(),
                                          [&](const QString& id) { return other_teachers.contains(id); });
        teacher != teachers.end()) {
      shared.emplace(OverlapKind::Teacher, *teacher);
    } else if (const auto room = std::find_if(rooms.begin(), rooms.end(),
                                              [&](const QString& id) { return other_rooms.contains(id); });
               room != rooms.end()) {
      shared.emplace(OverlapKind::Room, *room);
    } else if (const auto class_id = std::find_if(classes.begin(), classes.end(),
                                                  [&](const QString& id) { return other_classes.contains(id); });
               class_id != classes.end()) {
      shared.emplace(OverlapKind::Audience, QStringLiteral("class:") + *class_id);
    } else if (card.group_id && other_card.group_id == card.group_id) {
      shared.emplace(OverlapKind::Audience, QStringLiteral("group:") + *card.group_id);
    }
    if (!shared) continue;
    // With no suppressions at all the finding need not be built just to get its fingerprint. A
    // suppressed one does not count, and the search goes on with the next candidate.
    if (live.issue_suppressions.empty() ||
        !live.issue_suppressions.contains(overlap_issue(shared->first, *other, fact, shared->second).fingerprint)) {
      return true;
    }
  }
  return false;
}

// Gives the findings that one placement earns by itself. The three tests after the first are
// independent, so a card in an inactive slot with an inactive teacher gets two findings.
std::vector<CheckIssue> BuiltinChecks::placement_record_issues(const ProjectAggregate& project, const PlacementFact& fact) {
  // Without its card, day or slot the placement cannot go through the tests below, which
  // dereference them. The affected id comes from the placement, because the card may be null.
  if (!fact.has_card_day_and_slot()) {
    return {fact_issue({.check_type = QStringLiteral("inactive_or_missing_required_reference"),
                   .severity = SEVERITY_OF_ERRORS,
                   .category = MISSING_DATA,
                   .description = QStringLiteral("Az elhelyezés egyik kötelező hivatkozása hiányzik."),
                   .facts = {&fact},
                   .affected_ids = {fact.placement.lesson_card_id}})};
  }
  std::vector<CheckIssue> issues;
  if (slot_outside_profile(fact)) {
    issues.push_back(fact_issue(
        {.check_type = QStringLiteral("placement_outside_active_profile_slot"),
         .severity = SEVERITY_OF_ERRORS,
         .category = OTHER,
         .description = fact.invalid_span
                            ? QStringLiteral("Az órakártya teljes hossza nem fér el az aktív, érvényes profil-idősávokban.")
                            : QStringLiteral("Az órakártya nem aktív, érvényes profil-idősávban van."),
         .facts = {&fact},
         .affected_ids = {fact.card->id}}));
  }
  if (card_reference_broken(project, *fact.card)) {
    issues.push_back(fact_issue({.check_type = QStringLiteral("inactive_or_missing_required_reference"),
                            .severity = SEVERITY_OF_ERRORS,
                            .category = MISSING_DATA,
                            .description = QStringLiteral("Az órakártya inaktív vagy hiányzó törzsadatra hivatkozik."),
                            .facts = {&fact},
                            .affected_ids = {fact.card->id}}));
  }
  if (profile_mapping_broken(project, fact)) {
    issues.push_back(fact_issue(
        {.check_type = QStringLiteral("invalid_profile_time_mapping"),
         .severity = SEVERITY_OF_ERRORS,
         .category = OTHER,
         .description = QStringLiteral("Az óra profilja nem egyezik az osztály intézménytípusának profiljával."),
         .facts = {&fact},
         .affected_ids = fact.card->all_class_ids()}));
  }
  return issues;
}

std::vector<CheckIssue> BuiltinChecks::builtins(const ProjectAggregate& project, const std::vector<PlacementFact>& facts) {
  std::vector<const PlacementFact*> pointers;
  pointers.reserve(facts.size());
  for (const PlacementFact& fact : facts) pointers.push_back(&fact);
  return builtins(project, pointers);
}

// Runs all checks in a fixed order: teachers, rooms, audiences, single placements, end-of-day
// activities; the findings come out in that order. Overlaps are sought within each resource's
// group for a weekday, so two lessons that share two teachers can give two findings.
std::vector<CheckIssue> BuiltinChecks::builtins(const ProjectAggregate& project,
                                               const std::vector<const PlacementFact*>& facts) {
  std::vector<const PlacementFact*> valid;
  for (const PlacementFact* fact : facts) {
    // Comparing pairs needs card, day and slot. Facts without them are left out here but still
    // reach placement_record_issues through `facts` further down, which reports them.
    if (fact->has_card_day_and_slot()) valid.push_back(fact);
  }
  const CardPairSet pairs = derivations_.parallel_card_pairs(project);
  std::vector<CheckIssue> issues;

  // Teachers first, then rooms.
  for (const bool teachers : {true, false}) {
    FactGroups groups;
    for (const PlacementFact* fact : valid) {
      for (const QString& id : teachers ? fact->card->all_teacher_ids() : fact->card->all_room_ids()) {
        groups.add(id, fact);
      }
    }
    for (const auto& [resource, members] : groups.groups()) {
      for (std::size_t i = 0; i < members.size(); ++i) {
        for (std::size_t j = i + 1; j < members.size(); ++j) {
          const PlacementFact& first = *members[i];
          const PlacementFact& second = *members[j];
          if (!facts_collide(first, second)) continue;
          if (declared_parallel(pairs, first, second)) {
            // A parallel unit may share a room, and a teacher when it does not need two rooms.
            if (!teachers) continue;
            const QStringList first_rooms = first.card->all_room_ids();
            const QStringList second_rooms = second.card->all_room_ids();
            // Two parallel cards with one teacher are fine in the same room or when one has no
            // room; in rooms A and B the teacher would have to be in two places, so the clash is
            // reported.
            if (first_rooms.isEmpty() || second_rooms.isEmpty() || share_any(first_rooms, second_rooms)) continue;
          }
          issues.push_back(
              overlap_issue(teachers ? OverlapKind::Teacher : OverlapKind::Room, first, second, resource));
        }
      }
    }
  }

  FactGroups audiences;
  for (const PlacementFact* fact : valid) {
    for (const QString& class_id : fact_class_ids(project, *fact)) {
      // The prefixes keep a class and a group with the same id apart, and overlap_issue reads
      // them. A card with a group is entered under both its class and its group.
      audiences.add(QStringLiteral("class:") + class_id, fact);
    }
    if (fact->card->group_id) audiences.add(QStringLiteral("group:") + *fact->card->group_id, fact);
  }
  for (const auto& [audience, members] : audiences.groups()) {
    const bool class_key = audience.startsWith(u"class:");
    for (std::size_t i = 0; i < members.size(); ++i) {
      for (std::size_t j = i + 1; j < members.size(); ++j) {
        const PlacementFact& first = *members[i];
        const PlacementFact& second = *members[j];
        if (!facts_collide(first, second)) continue;
        // A declared link excuses two groups of one class, but not the same group being in two
        // lessons at once.
        if (class_key && declared_parallel(pairs, first, second)) continue;
        issues.push_back(overlap_issue(OverlapKind::Audience, first, second, audience));
      }
    }
  }

  for (const PlacementFact* fact : facts) {
    std::vector<CheckIssue> own = placement_record_issues(project, *fact);
    issues.insert(issues.end(), std::make_move_iterator(own.begin()), std::make_move_iterator(own.end()));
  }

  const std::vector<CheckIssue> terminal = terminal_activity_issues(project, valid);
  issues.insert(issues.end(), terminal.begin(), terminal.end());
  return issues;
}

// Checks each end-of-day activity against the ordinary lessons of its classes on the same weekday.
// At least one lesson must have ended by its start, and no lesson may end after that start, apart
// from the group exceptions below. Terminal cards are never held against each other.
std::vector<CheckIssue> BuiltinChecks::terminal_activity_issues(const ProjectAggregate& project,
                                                               const std::vector<const PlacementFact*>& facts) {
  std::vector<const PlacementFact*> kept;
  for (const PlacementFact* fact : facts) {
    if (fact->has_card_day_and_slot()) kept.push_back(fact);
  }
  QHash<QString, bool> terminal_cards;
  const auto terminal = [&](const PlacementFact& fact) {
    auto found = terminal_cards.constFind(fact.card->id);
    if (found == terminal_cards.constEnd()) {
      found = terminal_cards.insert(fact.card->id, card_is_terminal_activity(project, fact.card));
    }
    return *found;
  };
  QHash<int, std::vector<const PlacementFact*>> by_weekday;
  for (const PlacementFact* fact : kept) by_weekday[fact->weekday.value_or(0)].push_back(fact);

  std::vector<CheckIssue> issues;
  CardPairSet pairs;
  // The pairs are derived only when two groups turn out to share the exact same time, and then
  // once for the whole call.
  bool pairs_loaded = false;
  QSet<std::pair<QString, QString>> reported;
  for (const PlacementFact* activity : kept) {
    if (!terminal(*activity)) continue;
    const QStringList& classes = fact_class_ids(project, *activity);
    const std::vector<const PlacementFact*>& same_day = by_weekday.value(activity->weekday.value_or(0));
    // Tells whether both facts concern a common class in a common week. The time of day is not
    // part of it: the users compare start and end themselves, one for lessons before the activity,
    // the other for later ones.
    const auto meets = [&](const PlacementFact& other) {
      return fact_periods_overlap(*activity, other) && weeks_overlap(activity->week_mode, other.week_mode) &&
             share_any(classes, fact_class_ids(project, other));
    };
    // Ending exactly at the start counts as before: for an activity from 13:00 a lesson until
    // 13:00 clears it and one until 13:10 does not.
    const bool lesson_before = std::any_of(same_day.begin(), same_day.end(), [&](const PlacementFact* other) {
      return other->card->id != activity->card->id && !terminal(*other) && meets(*other) && other->end <= activity->start;
    });
    if (!lesson_before) {
      issues.push_back(fact_issue({.check_type = QStringLiteral("terminal_activity_before_source"),
                              .severity = SEVERITY_OF_ERRORS,
                              .category = GROUP_PLACEMENT,
                              .description = QStringLiteral("A napközi vagy tanulószoba csak az érintett osztály aznapi tanórái után kezdődhet."),
                              .facts = {activity},
                              .affected_ids = classes}));
    }
    for (const PlacementFact* other : same_day) {
      const LessonCard& own = *activity->card;
      const LessonCard& card = *other->card;
      if (card.id == own.id || terminal(*other)) continue;
      if (own.group_id && card.group_id && *own.group_id == *card.group_id) continue;
      // Another group of the class may run alongside only when both start and end together and the
      // cards are declared parallel; a declared pair with a different start or end is still
      // examined.
      if (own.group_id && card.group_id && activity->start == other->start && activity->end == other->end) {
        if (!pairs_loaded) {
          pairs = derivations_.parallel_card_pairs(project);
          pairs_loaded = true;
        }
        if (declared_parallel(pairs, *activity, *other)) continue;
      }
      const std::pair<QString, QString> pair = code_point_less(own.id, card.id) ? std::pair{own.id, card.id}
                                                                                : std::pair{card.id, own.id};
      // Anything that ends after the activity starts is reported, so overlapping lessons are
      // included: with an activity from 13:00 to 15:00, a lesson from 12:30 to 13:15 is a finding
      // and one from 12:00 to 13:00 is not.
      if (reported.contains(pair) || !meets(*other) || other->end <= activity->start) continue;
      reported.insert(pair);
      QStringList shared;
      for (const QString& class_id : fact_class_ids(project, *other)) {
        if (classes.contains(class_id)) shared << QStringLiteral("class:") + class_id;
      }
      issues.push_back(fact_issue(
          {.check_type = QStringLiteral("terminal_activity_not_last"),
           .severity = SEVERITY_OF_ERRORS,
           .category = GROUP_PLACEMENT,
           .description = QStringLiteral("A napközi vagy tanulószoba után az érintett osztálynak már nem lehet más órája vagy foglalkozása."),
           .facts = {activity, other},
           .affected_ids = shared,
           .context = {{QStringLiteral("terminal_group_id"), own.group_id},
                       {QStringLiteral("other_card_id"), card.id}}}));
    }
  }
  return issues;
}

// Judges one card at a new place without checking the whole project: it collects the facts sharing
// a class with it, adds the moving fact, and runs terminal_activity_issues on that small list.
std::vector<CheckIssue> BuiltinChecks::terminal_activity_issues_for_moving_fact(
    const ProjectAggregate& project, const PlacementFact& moving, const std::vector<const PlacementFact*>& baseline,
    const PlacementFeasibilityIndex* index) {
  if (!moving.has_card_day_and_slot()) return {};
  const QStringList& classes = fact_class_ids(project, moving);
  const auto terminal = [&](const LessonCard* card) {
    return index ? index->terminal_card_ids().contains(card->id) : card_is_terminal_activity(project, card);
  };
  std::vector<const PlacementFact*> kept;
  const auto consider = [&](const PlacementFact* other) {
    // Drops the moving card's old placement, which would otherwise stand beside the new one and
    // could pass for an earlier lesson.
    if (other->card == nullptr || other->card->id == moving.card->id) return;
    if (share_any(classes, fact_class_ids(project, *other))) kept.push_back(other);
  };
  // With an index the baseline is not read at all. The candidates have to cover the classes' whole
  // day and not just the same hour, because an earlier lesson is what clears an activity. Facts of
  // other weekdays do no harm, as terminal_activity_issues compares within one weekday.
  if (index) {
    for (const PlacementFact* other : index->overlap_candidates(moving)) consider(other);
  } else {
    for (const PlacementFact* other : baseline) {
      if (other->has_card_day_and_slot() && other->weekday == moving.weekday) consider(other);
    }
  }
  // Without an end-of-day activity among the moving card and its neighbours no finding can arise,
  // so the check stops here.
  const bool involved = terminal(moving.card) || std::any_of(kept.begin(), kept.end(), [&](const PlacementFact* other) {
                          return terminal(other->card);
                        });
  if (!involved) return {};
  kept.push_back(&moving);
  std::vector<CheckIssue> issues;
  for (CheckIssue& found : terminal_activity_issues(project, kept)) {
    // Findings that do not name the moving card belong to the other facts alone and are left out
    // of the answer for this move.
    if (found.lesson_card_ids.contains(moving.card->id)) issues.push_back(std::move(found));
  }
  return issues;
}

}  // namespace zorvek
