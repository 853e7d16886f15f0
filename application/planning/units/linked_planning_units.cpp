/*
 * Derives what a planner needs to know about cards before placing them: which rules cover them,
 * the periods they may take, a signature of their constraints, and the units that linked cards
 * form. The explicit-layout check and the signatures both rest on the same rule matcher, so a
 * change to it moves both. BatchSignatures filters rules and conflict pairs once at construction,
 * but walks the project's placements on each call, so signatures are comparable only while the
 * placements stay the same. The linked units come from the compound planning graph, where a
 * component that cannot be planned still yields a unit that carries an issue code.
 */
#include "application/planning/units/linked_planning_units.h"

#include "application/checks/compound_planning_graph.h"
#include "application/planning/workspace/id_overlap.h"
#include "application/timetable/card_profile_lookup.h"
#include "application/timetable/timetable_view_state.h"
#include "domain/sorted_texts.h"
#include "domain/text_rules.h"

#include <QHashFunctions>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

const QString CROSS_PROFILE_CONSECUTIVE_MESSAGE = QStringLiteral(
    "A csoportszintű egymást követő szabály több profil külön órarácsát kapcsolná össze; ehhez külön "
    "megadott, egyértelmű órakapcsolat szükséges.");
const QString SCOPE_INCOMPLETE_MESSAGE =
    QStringLiteral("A hatókör nem tartalmazza a kapcsolt egység minden órakártyáját.");

}  // namespace

bool batch_card_matches_rule(const ProjectAggregate& project, const LessonCard& card, const TimetableRule& rule,
                             const QString& profile_id) {
  // The kinds of target combine with "and", the ids within one kind with "or". A rule naming
  // teachers T1 and T2 and subject S covers an S card taught by T1, but not a T1 card of another
  // subject.
  const RuleTargets& targets = rule.targets;
  if (!targets.schedule_profiles.isEmpty() && !targets.schedule_profiles.contains(profile_id)) return false;
  if (!targets.teachers.isEmpty() && !shares_any(card.all_teacher_ids(), targets.teachers)) return false;
  if (!targets.subjects.isEmpty() && !targets.subjects.contains(card.subject_id)) return false;
  // A card without a group fails a rule that names groups, even when its class would match.
  if (!targets.groups.isEmpty() && (!card.group_id || !targets.groups.contains(*card.group_id))) return false;
  if (!targets.rooms.isEmpty() && !shares_any(card.all_room_ids(), targets.rooms)) return false;
  if (!targets.classes.isEmpty() && !shares_any(card_and_group_class_ids(project, card), targets.classes)) return false;
  return true;
}

bool batch_group_has_explicit_layout_rule(const ProjectAggregate& project, const QList<TimetableRule>& active_rules,
                                          const LessonCard& card, const QString& profile_id) {
  if (!card.group_id) return false;
  for (const TimetableRule& rule : active_rules) {
    // The group has to be named outright. A rule without group targets would pass the matcher
    // below, since an empty list restricts nothing, but it is not an explicit rule for this group.
    if (!rule.active || !rule.targets.groups.contains(*card.group_id)) continue;
    if (!batch_card_matches_rule(project, card, rule, profile_id)) continue;
    const bool mandatory = rule.requirement_level == u"mandatory";
    if (rule.rule_type == u"group_placement_policy") {
      // A policy without a week counts as "every". An "A" policy governs an "A" or an "every"
      // card; for a "B" card the search moves on to the next rule. Unlike the rule types below, a
      // policy counts whatever its requirement level.
      const QString week = rule.config.value(u"week_mode"_s).toString(QStringLiteral("every"));
      if (week == u"every" || card.week_mode == u"every" || week == card.week_mode) return true;
      continue;
    }
    if (mandatory && (rule.rule_type == u"parallel_groups_same_time" || rule.rule_type == u"consecutive_lessons_required")) {
      return true;
    }
    if (mandatory && rule.rule_type == STUDENT_CONFLICT_GROUP_RULE_TYPE && valid_student_conflict_rule(rule, project.groups)) {
      return true;
    }
  }
  return false;
}

std::vector<std::optional<QString>> batch_member_period_ids(const ProjectAggregate& project, const QString& lesson_id) {
  const LessonCard& card = project.lesson_cards.at(lesson_id);
  if (card.period_scope_kind == u"all_periods") return {std::nullopt};
  if (card.period_scope_kind == u"specific_period") return {card.teaching_period_id};
  std::vector<std::optional<QString>> periods;
  // A profile without teaching periods gives an empty list, which differs from the single absent
  // entry of an all-periods card: the first offers no period, the second needs none.
  for (const QString& id : ordered_teaching_period_ids(project, card_profile_id(project, card))) periods.emplace_back(id);
  return periods;
}

std::pair<QString, std::optional<QString>> batch_member_context(const ProjectAggregate& project,
                                                                const QString& lesson_id) {
  const std::vector<std::optional<QString>> periods = batch_member_period_ids(project, lesson_id);
  // The absent period has two meanings here: the card belongs to every period, or its profile has
  // none to offer. Callers that must tell them apart need batch_member_period_ids.
  return {card_profile_id(project, project.lesson_cards.at(lesson_id)),
          periods.empty() ? std::nullopt : periods.front()};
}

size_t qHash(const BatchConstraintSignature& s, size_t seed) {
  // Covers the same fields as the defaulted equality. A compared field missing here would only
  // cause collisions, but hashing something that equality ignores would make equal signatures land
  // in different buckets.
  return qHashMulti(seed, s.duration_units, s.week_mode, s.period_scope_kind, s.period_ids, s.rule_ids,
                    s.related_lesson_ids, s.subject_id, s.teacher_ids, s.class_ids, s.group_id, s.room_ids,
                    s.counts_towards_class_daily_max, s.title_override);
}

BatchSignatures::BatchSignatures(const ProjectAggregate& project, const QList<TimetableRule>& active_rules) {
  for (const TimetableRule& rule : active_rules) {
    if (rule.active && rule.requirement_level == u"mandatory") mandatory_rules_.push_back(rule);
  }
  // Only the group pairs are kept, as the signatures ask whether two groups conflict and not which
  // rule says so.
  for (const auto& [pair, rules] : build_student_conflict_pair_lookup(active_rules, project.groups)) {
    conflict_pairs_.insert(pair);
  }
}

BatchConstraintSignature BatchSignatures::signature(const ProjectAggregate& project, const LessonCard& card,
                                                    const QString& profile_id) const {
  // Teachers are sorted and made distinct so that their order on the card cannot separate two
  // otherwise equal cards. Rooms stay in the order the card gives them.
  BatchConstraintSignature signature{.duration_units = card.duration_units,
                                     .week_mode = card.week_mode,
                                     .period_scope_kind = card.period_scope_kind,
                                     .subject_id = card.subject_id,
                                     .teacher_ids = sorted_distinct(card.all_teacher_ids()),
                                     .group_id = card.group_id.value_or(QString()),
                                     .room_ids = card.all_room_ids(),
                                     .counts_towards_class_daily_max = card.counts_towards_class_daily_max,
                                     .title_override = card.title_override};
  for (const std::optional<QString>& period : batch_member_period_ids(project, card.id)) {
    signature.period_ids.push_back(period.value_or(QString()));
  }
  for (const TimetableRule& rule : mandatory_rules_) {
    if (batch_card_matches_rule(project, card, rule, profile_id)) signature.rule_ids.push_back(rule.id);
  }
  signature.rule_ids = sorted_distinct(signature.rule_ids);
  const QStringList classes = card_and_group_class_ids(project, card);
  signature.class_ids = sorted_distinct(classes);
  const QStringList teachers = card.all_teacher_ids();
  const QStringList rooms = card.all_room_ids();
  for (const auto& [placed_id, placement] : project.placements) {
    const LessonCard* placed = project.lesson_cards.find(placed_id);
    // The card's own placement is no constraint on itself, and a placement whose card is not in
    // the project has nothing to compare.
    if (placed == nullptr || placed_id == card.id) continue;
    bool related = shares_any(placed->all_teacher_ids(), teachers) || (!rooms.isEmpty() && shares_any(placed->all_room_ids(), rooms));
    if (!related) {
      // A placed group lesson also occupies the classes behind its group, so these join its own
      // class before the comparison with the card's classes.
      QStringList placed_classes{placed->class_id};
      append_missing_ids(placed_classes, group_class_ids(project, placed->group_id));
      related = shares_any(placed_classes, classes);
    }
    // Groups can be related without sharing a teacher, room or class: through being the same group
    // or through a student conflict. The pair is put in canonical order first, so one lookup
    // covers both directions.
    if (!related && card.group_id && placed->group_id) {
      related = *card.group_id == *placed->group_id ||
                conflict_pairs_.contains(canonical_group_pair(*card.group_id, *placed->group_id));
    }
    if (related) signature.related_lesson_ids.push_back(placed_id);
  }
  signature.related_lesson_ids = sorted_distinct(signature.related_lesson_ids);
  return signature;
}

std::pair<std::vector<LinkedPlanningUnit>, QSet<QString>> linked_planning_units(
    const ProjectAggregate& project, const QList<TimetableRule>& active_rules, const QStringList& lesson_ids,
    const std::optional<QString>& profile_id) {
  const QSet<QString> requested(lesson_ids.begin(), lesson_ids.end());
  const CompoundPlanningGraph graph = compile_compound_planning_graph(project, RuleSequence(active_rules));
  QHash<QString, const TimetableRule*> rules_by_id;
  // The map points into active_rules, so that list must stay unchanged while the map is in use.
  for (const TimetableRule& rule : active_rules) rules_by_id.insert(rule.id, &rule);

  std::vector<LinkedPlanningUnit> units;
  QSet<QString> claimed;
  for (const CompoundPlanningComponent& component : graph.components) {
    QHash<QString, QString> profiles;
    QSet<QString> distinct_profiles;
    for (const QString& id : component.card_ids) {
      const QString profile = card_profile_id_or_empty(project, id);
      profiles.insert(id, profile);
      distinct_profiles.insert(profile);
    }
    // With a profile given, a component that spans several profiles is passed over whole. Its
    // cards are not claimed either, so the caller sees them as belonging to no unit.
    if (profile_id && distinct_profiles.size() > 1) continue;
    QStringList members;
    QList<int> offsets;
    // The index runs over the component's full card list because the offsets are parallel to that
    // list, not to the members kept. With offsets 0, 1, 2 and the first card not requested, the
    // members keep 1 and 2. A card beyond the end of the offsets gets 0.
    for (qsizetype position = 0; position < component.card_ids.size(); ++position) {
      const QString& id = component.card_ids[position];
      if (!requested.contains(id) || (profile_id && profiles.value(id) != *profile_id)) continue;
      members.push_back(id);
      offsets.push_back(position < component.start_offsets.size() ? component.start_offsets[position] : 0);
    }
    if (members.isEmpty()) continue;

    QString code;
    QString message;
    // One code is reported per unit, by precedence: the component's first own issue, then an
    // ambiguous cross-profile sequence, then an incomplete scope.
    if (!component.issues.isEmpty()) {
      code = component.issues.front().code;
      message = component.issues.front().message_hu;
    } else {
      for (const CompoundRelation& relation : component.relations) {
        if (relation.kind != u"consecutive") continue;
        QSet<QString> relation_profiles;
        for (const QString& id : relation.card_ids) relation_profiles.insert(profiles.value(id));
        const TimetableRule* rule = project.timetable_rules.find(relation.rule_id);
        // Consecutive cards in different profiles have no common row numbering to follow each
        // other in. Only a lesson_relation rule is accepted across profiles; a rule missing from
        // the project counts as ambiguous too.
        if (relation_profiles.size() > 1 && (rule == nullptr || rule->rule_type != u"lesson_relation")) {
          code = QStringLiteral("compound_cross_profile_consecutive_ambiguous");
          message = CROSS_PROFILE_CONSECUTIVE_MESSAGE;
          break;
        }
      }
      // A component of three cards of which two were requested ends up here: planning the two
      // alone would ignore their link to the third.
      if (code.isEmpty() && members.size() != component.card_ids.size()) {
        code = QStringLiteral("compound_scope_incomplete");
        message = SCOPE_INCOMPLETE_MESSAGE;
      }
    }

    QString kind = QStringLiteral("invalid");
    if (code.isEmpty()) {
      QSet<QString> kinds;
      for (const CompoundRelation& relation : component.relations) kinds.insert(relation.kind);
      // A unit takes the name of its relations' kind only when they all share one of the three
      // known kinds. Parallel and consecutive relations together, an unknown kind, or no relations
      // at all give "compound".
      kind = kinds.size() == 1 && (kinds.contains(u"parallel"_s) || kinds.contains(u"alternating"_s) ||
                                   kinds.contains(u"consecutive"_s))
                 ? *kinds.begin()
                 : QStringLiteral("compound");
    }
    QStringList names;
    for (const QString& rule_id : component.rule_ids) {
      const TimetableRule* rule = rules_by_id.value(rule_id);
      // A rule that is not in active_rules is shown by its id, so the joined name still has one
      // part per rule.
      names.push_back(rule ? rule->name : rule_id);
    }
    units.push_back(LinkedPlanningUnit{
        .identifier = component.identifier,
        .rule_id = component.rule_ids.isEmpty() ? QString() : component.rule_ids.front(),
        .kind = kind,
        .rule_name = names.isEmpty() ? QStringLiteral("Kapcsolt órák") : names.join(u" + "_s),
        .profile_id = profile_id.value_or(QString()),
        .lesson_ids = members,
        .start_offsets = offsets,
        .rule_ids = component.rule_ids,
        .relations = component.relations,
        .issue_code = code,
        .issue_message = message,
    });
    // Only the kept members are claimed; the component's cards that were not requested stay out of
    // the set.
    for (const QString& id : members) claimed.insert(id);
  }
  return {std::move(units), std::move(claimed)};
}

}  // namespace zorvek
