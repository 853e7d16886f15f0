/*
 * Sorts a group into an automation class that says whether, and in what manner, its lesson cards
 * may be scheduled without a person deciding, and supplies a default placement rule for groups
 * whose words name a study hall. The words come from the names and codes of the group and its
 * subjects and from its cards' titles, and an active placement policy that targets the group takes
 * precedence over them. The classifier first collects everything wrong with the group, then
 * gathers evidence from lesson structures and rules, and picks a class only at the end. Nothing
 * here changes the project; results are built from const references to it.
 */
#include "application/checks/group_scheduling_intent.h"

#include "application/checks/normalized_words.h"
#include "application/timetable/timetable_view_state.h"
#include "domain/errors.h"
#include "domain/sorted_texts.h"
#include "domain/text_rules.h"
#include "domain/time_text.h"

#include <QHash>
#include <QJsonArray>
#include <QSet>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace zorvek {
namespace {

const QString GROUP_PLACEMENT_POLICY = QStringLiteral("group_placement_policy");
const QString AFTER_SOURCE_CLASSES = QStringLiteral("after_source_classes");

// Compares whole words for equality, so a longer word that merely contains a wanted one does not
// match. The word lists passed in come from normalized_words, so an entry of `wanted` can match
// only if it is spelled in that same normalized form.
template <std::size_t N>
bool contains_any(const QStringList& words, const std::array<QStringView, N>& wanted) {
  return std::any_of(words.begin(), words.end(), [&wanted](const QString& word) {
    return std::find(wanted.begin(), wanted.end(), QStringView(word)) != wanted.end();
  });
}

template <std::size_t N>
bool listed(const std::array<QStringView, N>& values, const QString& value) {
  return std::find(values.begin(), values.end(), QStringView(value)) != values.end();
}

void add_words(QStringList& words, const QString& text) { words += normalized_words(text); }

// A subject id that is absent or unknown to the project adds no words and is not an error, so a
// dangling reference only weakens the match by name.
void add_subject_words(QStringList& words, const ProjectAggregate& project,
                       const std::optional<QString>& subject_id) {
  if (!subject_id) return;
  if (const NamedEntity* subject = project.subjects.find(*subject_id)) {
    add_words(words, subject->name);
    add_words(words, subject->code);
  }
}

QStringList group_own_words(const ProjectAggregate& project, const Group& group) {
  QStringList words;
  add_words(words, group.name);
  add_words(words, group.code);
  add_subject_words(words, project, group.subject_id);
  return words;
}

// The card's subject is read separately from the group's, so a card can mark its group as a study
// hall or choir even when the group's own name says nothing.
void add_card_own_words(QStringList& words, const ProjectAggregate& project, const LessonCard& card) {
  add_words(words, card.title_override);
  add_subject_words(words, project, card.subject_id);
}

// Returns pointers into project.lesson_cards, valid only while those cards stay in place. They
// come in the container's order; a caller whose output depends on the order has to sort them, as
// compile_group_scheduling_intent does.
std::vector<const LessonCard*> cards_of_group(const ProjectAggregate& project, const QString& group_id) {
  std::vector<const LessonCard*> cards;
  for (const auto& [id, card] : project.lesson_cards) {
    if (card.group_id == group_id) cards.push_back(&card);
  }
  return cards;
}

template <std::size_t N>
bool group_words_contain(const ProjectAggregate& project, const Group& group,
                         const std::vector<const LessonCard*>& cards, const std::array<QStringView, N>& wanted) {
  // The group's own few words are tried first, so card texts are collected only when they do not
  // already decide the answer.
  if (contains_any(group_own_words(project, group), wanted)) return true;
  QStringList words;
  for (const LessonCard* card : cards) add_card_own_words(words, project, *card);
  return contains_any(words, wanted);
}

// A study hall (or the choir) by name: the group exists, is active and its words say so.
template <std::size_t N>
bool active_group_named(const ProjectAggregate& project, const QString& group_id,
                        const std::vector<const LessonCard*>* known_cards, const std::array<QStringView, N>& wanted) {
  const Group* group = project.groups.find(group_id);
  if (group == nullptr || !group->active) return false;
  // A caller that already holds the group's cards passes them in to spare another scan over every
  // card of the project; null means they are looked up here.
  return group_words_contain(project, *group, known_cards ? *known_cards : cards_of_group(project, group_id), wanted);
}

// Declared ahead of its definition because the lambda in active_rules_of_group already calls it.
bool targets_group(const TimetableRule& rule, const QString& group_id);

// The active members of the given rules (else of the project's rules) that `keep` accepts,
// by id. Filtering before sorting keeps a per-group question cheap in a large project.
template <class Keep>
std::vector<const TimetableRule*> active_rules_where(const ProjectAggregate& project,
                                                     const std::optional<RuleSequence>& rules, Keep keep) {
  std::vector<const TimetableRule*> found;
  // The test is whether a sequence was given, not whether it holds rules: an empty sequence yields
  // no rules at all, and only nullopt falls back to the project's rules.
  if (rules) {
    for (const TimetableRule* rule : rules->by_id()) {
      if (rule->active && keep(*rule)) found.push_back(rule);
    }
    return found;
  }
  for (const auto& [id, rule] : project.timetable_rules) {
    if (rule.active && keep(rule)) found.push_back(&rule);
  }
  // The project's rules are sorted by id here so that the result does not depend on the
  // container's order. Rules from a given sequence keep the order that by_id() delivers.
  std::stable_sort(found.begin(), found.end(),
                   [](const TimetableRule* a, const TimetableRule* b) { return code_point_less(a->id, b->id); });
  return found;
}

std::vector<const TimetableRule*> active_rules(const ProjectAggregate& project,
                                               const std::optional<RuleSequence>& rules) {
  return active_rules_where(project, rules, [](const TimetableRule&) { return true; });
}

std::vector<const TimetableRule*> active_rules_of_group(const ProjectAggregate& project,
                                                        const std::optional<RuleSequence>& rules,
                                                        const QString& group_id) {
  return active_rules_where(project, rules,
                            [&group_id](const TimetableRule& rule) { return targets_group(rule, group_id); });
}

bool targets_group(const TimetableRule& rule, const QString& group_id) {
  return rule.targets.groups.contains(group_id);
}

// The requirement level plays no part: a merely recommended policy counts as explicit too. The
// active flag is not tested either, so callers must pass rules that are already filtered to active
// ones.
bool has_explicit_policy(const std::vector<const TimetableRule*>& rules, const QString& group_id) {
  return std::any_of(rules.begin(), rules.end(), [&group_id](const TimetableRule* rule) {
    return rule->rule_type == GROUP_PLACEMENT_POLICY && targets_group(*rule, group_id);
  });
}

// The default holds only while no policy in `rules` targets the group. For example, a study hall
// with one recommended policy no longer gets the default, although that policy is not binding. The
// rule test comes first because it is cheaper than collecting words.
bool uses_default_after_source(const ProjectAggregate& project, const QString& group_id,
                               const std::vector<const TimetableRule*>& rules,
                               const std::vector<const LessonCard*>* known_cards = nullptr) {
  return !has_explicit_policy(rules, group_id) &&
         active_group_named(project, group_id, known_cards, DEFAULT_AFTER_SOURCE_WORDS);
}

// Builds the rule in memory without adding it to the project. It describes a mandatory placement
// after the source classes' lessons, in every week and with no buffer periods.
TimetableRule default_rule(const ProjectAggregate& project, const QString& group_id, const QString& now) {
  // The set drops repeated weekdays and puts them in ascending order: active days with the keys 3,
  // 1 and 1 give the list [1, 3].
  std::set<int> weekdays;
  for (const auto& [id, day] : project.teaching_days) {
    if (day.active) weekdays.insert(day.weekday_key);
  }
  // With no active teaching day the rule would otherwise carry an empty weekday list, so weekdays
  // 1 to 5 stand in.
  if (weekdays.empty()) weekdays = {1, 2, 3, 4, 5};
  QJsonArray weekday_list;
  for (const int weekday : weekdays) weekday_list.append(weekday);
  // The id is the fixed prefix followed by the group id, so repeated calls give the same group the
  // same rule id; only the timestamps follow `now`.
  return TimetableRule{
      .id = DEFAULT_AFTER_SOURCE_RULE_PREFIX.toString() + group_id,
      .name = QStringLiteral("Tanórák utáni alapértelmezett elhelyezés"),
      .rule_type = GROUP_PLACEMENT_POLICY,
      .requirement_level = QStringLiteral("mandatory"),
      .config = QJsonObject{{QStringLiteral("mode"), AFTER_SOURCE_CLASSES},
                            {QStringLiteral("allowed_period_ids"), QJsonArray()},
                            {QStringLiteral("weekdays"), weekday_list},
                            {QStringLiteral("week_mode"), QStringLiteral("every")},
                            {QStringLiteral("buffer_periods"), 0}},
      .targets = RuleTargets{.groups = {group_id}},
      .active = true,
      .priority = 100,
      .config_version = 1,
      .notes = {},
      .created_at = now,
      .updated_at = now};
}

void sort_ids(QStringList& ids) { std::sort(ids.begin(), ids.end(), code_point_less); }

// Keeps the order of first appearance. The search is linear, which suits the short id lists of a
// single group.
void append_once(QStringList& ids, const QString& id) {
  if (!ids.contains(id)) ids << id;
}

// Which of the group's cards a rule covers (used only to classify the group).
QStringList covered_cards(const ProjectAggregate& project, const TimetableRule& rule, const QString& group_id,
                          const std::vector<const LessonCard*>& cards) {
  // An empty target list places no restriction, while the lists that are filled must all accept
  // the card. For teachers and rooms one shared id is enough. A rule that does not name the group
  // covers none of its cards, whatever its other targets say.
  if (!targets_group(rule, group_id)) return {};
  const RuleTargets& targets = rule.targets;
  // Only a placement policy is read for its week; other rule types count as applying every week. A
  // policy whose week_mode is missing or not a string also counts as "every".
  const QString policy_week = rule.rule_type == GROUP_PLACEMENT_POLICY
                                  ? rule.config.value(QStringLiteral("week_mode")).toString(QStringLiteral("every"))
                                  : QStringLiteral("every");
  const auto shares = [](const QStringList& wanted, const QStringList& own) {
    return std::any_of(own.begin(), own.end(), [&wanted](const QString& id) { return wanted.contains(id); });
  };
  QStringList covered;
  for (const LessonCard* card : cards) {
    if (!targets.schedule_profiles.isEmpty() &&
        !targets.schedule_profiles.contains(card_profile_id(project, *card))) continue;
    if (!targets.teachers.isEmpty() && !shares(targets.teachers, card->all_teacher_ids())) continue;
    if (!targets.subjects.isEmpty() && !targets.subjects.contains(card->subject_id)) continue;
    if (!targets.rooms.isEmpty() && !shares(targets.rooms, card->all_room_ids())) continue;
    // A card is dropped only when both sides name a specific week and the two differ. A policy for
    // "A" covers cards marked "A" and "every", but neither "B" nor "pending"; a policy for "every"
    // covers all four.
    if (policy_week != u"every" && card->week_mode != u"every" && card->week_mode != policy_week) continue;
    covered << card->id;
  }
  return covered;
}

GroupSchedulingReason reason(const char16_t* code, const char16_t* message, QStringList related) {
  return {QString::fromUtf16(code), QString::fromUtf16(message), std::move(related)};
}

// Even an unknown group gives a complete intent, with the class "invalid" and one reason, so
// callers can handle it like any other unplannable group and need no separate error path.
GroupSchedulingIntent missing_group_intent(const QString& group_id) {
  return make_group_scheduling_intent(
      {.group_id = group_id,
       .automation_class = QStringLiteral("invalid"),
       .reasons = {reason(u"group_missing", u"A hivatkozott csoport nem található.", {group_id})}});
}

}  // namespace

// Names the two classes that need a person and lets the rest through, so a class newly added to
// AUTOMATION_CLASSES counts as automatic unless it is excluded here as well.
bool GroupSchedulingIntent::automatic_allowed() const {
  return automation_class != u"invalid" && automation_class != u"manual_unknown";
}

// The first reason is the primary one, so the order of the checks in
// compile_group_scheduling_intent decides what is reported first. Intents compiled there have no
// reasons exactly when automatic_allowed() is true, and the result is then null. The pointer
// refers into `reasons` and does not outlive a change to that list.
const GroupSchedulingReason* GroupSchedulingIntent::primary_reason() const {
  return reasons.isEmpty() ? nullptr : &reasons.front();
}

// Takes the fields by value and hands them back unchanged once the class has been found in
// AUTOMATION_CLASSES; an unlisted class raises ValidationError. Both the missing group and the
// normal result pass through here, so a mistyped class name cannot leave this code unnoticed.
GroupSchedulingIntent make_group_scheduling_intent(GroupSchedulingIntent fields) {
  if (!listed(AUTOMATION_CLASSES, fields.automation_class)) {
    throw ValidationError(
        QStringLiteral("Ismeretlen csoportütemezési osztály: %1.").arg(fields.automation_class));
  }
  return fields;
}

// Judges by words alone and ignores rules, so it stays true for a study hall that has its own
// placement policy. group_uses_default_after_source turns false in that case.
bool group_is_terminal_activity(const ProjectAggregate& project, const QString& group_id) {
  return active_group_named(project, group_id, nullptr, DEFAULT_AFTER_SOURCE_WORDS);
}

bool group_is_remainder_activity(const ProjectAggregate& project, const QString& group_id) {
  return active_group_named(project, group_id, nullptr, DEFAULT_REMAINDER_ACTIVITY_WORDS);
}

bool group_uses_default_after_source(const ProjectAggregate& project, const QString& group_id,
                                     const std::optional<RuleSequence>& rules) {
  return uses_default_after_source(project, group_id, active_rules_of_group(project, rules, group_id));
}

// Returns a fresh rule stamped with the current time on each call, or nullopt when the group is
// unknown, inactive, not named as a study hall or already targeted by an active policy.
std::optional<TimetableRule> implicit_after_source_rule(const ProjectAggregate& project,
                                                        const QString& group_id,
                                                        const std::optional<RuleSequence>& rules) {
  if (!group_uses_default_after_source(project, group_id, rules)) return std::nullopt;
  return default_rule(project, group_id, utc_now());
}

// Lets the group's placement policies decide first and falls back to the words only when there are
// none. It reads the project's own rules, so a rule sequence under trial elsewhere has no
// influence here. A card without a group is judged by its own title and subject.
bool card_is_terminal_activity(const ProjectAggregate& project, const LessonCard* card) {
  if (card == nullptr) return false;
  const Group* group = card->group_id ? project.groups.find(*card->group_id) : nullptr;
  if (card->group_id && !card->group_id->isEmpty()) {
    bool any_policy = false;
    for (const auto& [id, rule] : project.timetable_rules) {
      if (!rule.active || rule.rule_type != GROUP_PLACEMENT_POLICY || !targets_group(rule, *card->group_id)) continue;
      // The loop goes on after a policy of another kind, because a later one may still be
      // mandatory with the after-source mode, and a single such rule is enough for a true result.
      any_policy = true;
      if (rule.requirement_level == u"mandatory" &&
          rule.config.value(QStringLiteral("mode")).toString() == AFTER_SOURCE_CLASSES) {
        return true;
      }
    }
    // Policies exist, but none of them is a mandatory after-source one. The explicit choice then
    // overrides the words, so a study hall with a mandatory "allowed_periods" policy is not a
    // terminal activity.
    if (any_policy) return false;
  }
  // The card's own texts, then its group's: the first text that names a study hall decides.
  std::vector<const QString*> texts{&card->title_override};
  const auto add_subject = [&](const std::optional<QString>& subject_id) {
    if (!subject_id) return;
    if (const NamedEntity* subject = project.subjects.find(*subject_id)) {
      texts.push_back(&subject->name);
      texts.push_back(&subject->code);
    }
  };
  add_subject(card->subject_id);
  if (group != nullptr) {
    texts.push_back(&group->name);
    texts.push_back(&group->code);
    add_subject(group->subject_id);
  }
  return std::any_of(texts.begin(), texts.end(), [](const QString* text) {
    return contains_any(normalized_words(*text), DEFAULT_AFTER_SOURCE_WORDS);
  });
}

// Returns copies of the active explicit rules together with a default rule for each active study
// hall that no policy names. It reaches the same decision as implicit_after_source_rule does for
// one group, but collects the words of all groups beforehand instead of scanning every card again
// for each group.
QList<TimetableRule> effective_planning_rules(const ProjectAggregate& project,
                                              const std::optional<RuleSequence>& rules) {
  const std::vector<const TimetableRule*> explicit_rules = active_rules(project, rules);
  // Groups named by any active policy, at whatever requirement level, matching
  // has_explicit_policy. The two must stay in step, or planning and classification would disagree
  // about which groups get the default.
  QSet<QString> configured;
  for (const TimetableRule* rule : explicit_rules) {
    if (rule->rule_type != GROUP_PLACEMENT_POLICY) continue;
    for (const QString& group_id : rule->targets.groups) configured.insert(group_id);
  }
  // The words of every group in one pass over groups and cards.
  QHash<QString, QStringList> words;
  for (const auto& [id, group] : project.groups) words.insert(id, group_own_words(project, group));
  for (const auto& [id, card] : project.lesson_cards) {
    if (!card.group_id) continue;
    const auto found = words.find(*card.group_id);
    // A card that refers to a group the project does not have is skipped, so no entry is created
    // for it.
    if (found != words.end()) add_card_own_words(*found, project, card);
  }

  QList<TimetableRule> result;
  for (const TimetableRule* rule : explicit_rules) result << *rule;
  // Taken once so that all default rules of one call carry the same timestamp.
  const QString now = utc_now();
  std::vector<QString> group_ids = project.groups.keys();
  std::sort(group_ids.begin(), group_ids.end(), code_point_less);
  for (const QString& group_id : group_ids) {
    const Group& group = project.groups.at(group_id);
    if (group.active && !configured.contains(group_id) &&
        contains_any(words.value(group_id), DEFAULT_AFTER_SOURCE_WORDS)) {
      result << default_rule(project, group_id, now);
    }
  }
  // Default rules were appended after the explicit ones, so one more sort merges both kinds into a
  // single order by id. Being stable, it keeps an explicit rule ahead of a default one should
  // their ids be equal.
  std::stable_sort(result.begin(), result.end(), [](const TimetableRule& a, const TimetableRule& b) {
    return code_point_less(a.id, b.id);
  });
  return result;
}

// Works in stages: check the group, its source classes and its cards; read the cards' templates;
// sort the rules that cover the cards; look for contradictions; then choose the class. Problems do
// not end the run early, so the intent lists all reasons found together with the evidence. Only an
// unknown group returns at once, as there is nothing to examine.
GroupSchedulingIntent compile_group_scheduling_intent(const ProjectAggregate& project,
                                                      const QString& group_id,
                                                      const std::optional<RuleSequence>& rules) {
  const Group* group = project.groups.find(group_id);
  if (group == nullptr) return missing_group_intent(group_id);

  GroupSchedulingIntent intent{.group_id = group_id, .declared_type = group->group_type};
  // A group without a source list falls back to its primary class, and to no source at all when
  // that is empty too. `listed_sources` keeps repetitions, while intent.source_class_ids drops
  // them; the duplicate check below compares the two sizes. Sources a, b, a give 3 against 2 and
  // so a reason.
  const QStringList listed_sources = !group->source_class_ids.isEmpty() ? group->source_class_ids
                                     : group->class_id.isEmpty()       ? QStringList{}
                                                                       : QStringList{group->class_id};
  for (const QString& source : listed_sources) append_once(intent.source_class_ids, source);
  std::vector<const LessonCard*> cards = cards_of_group(project, group_id);
  // Sorted so that card_ids, the related ids in the reasons and the order in which templates are
  // found do not depend on how the project stores its cards.
  std::sort(cards.begin(), cards.end(),
            [](const LessonCard* a, const LessonCard* b) { return code_point_less(a->id, b->id); });
  for (const LessonCard* card : cards) intent.card_ids << card->id;

  QList<GroupSchedulingEvidence> evidence{
      {QStringLiteral("declared_group_type"), group_id,
       QStringLiteral("Foglalkozás típusa: %1.").arg(group->group_type)}};
  QList<GroupSchedulingReason>& reasons = intent.reasons;

  if (!group->active) {
    reasons << reason(u"group_inactive", u"Az inaktív csoport nem tervezhető automatikusan.", {group_id});
  }
  if (intent.source_class_ids.size() != listed_sources.size()) {
    reasons << reason(u"group_source_duplicate", u"Egy forrásosztály többször szerepel a csoportban.",
                      listed_sources);
  }
  QStringList missing;
  QStringList inactive;
  QStringList without_profile;
  // A source class that does not exist is reported only as missing, since its profile cannot be
  // looked up. An inactive class is still checked for its profile and may therefore appear under
  // two reasons.
  for (const QString& source : intent.source_class_ids) {
    const NamedEntity* school_class = project.classes.find(source);
    if (school_class == nullptr) {
      missing << source;
      continue;
    }
    if (!school_class->active) inactive << source;
    const QString profile_id = class_profile_id(project, source);
    const ScheduleProfile* profile = project.schedule_profiles.find(profile_id);
    if (profile_id.isEmpty() || profile == nullptr || !profile->active) without_profile << source;
    // The profile id is recorded even when the profile is unknown or inactive; the reason for that
    // is raised separately through without_profile.
    if (!profile_id.isEmpty()) append_once(intent.profile_ids, profile_id);
  }
  sort_ids(intent.profile_ids);
  if (intent.source_class_ids.isEmpty()) {
    reasons << reason(u"group_source_missing", u"A csoporthoz nincs forrásosztály rendelve.", {group_id});
  }
  if (!missing.isEmpty()) {
    reasons << reason(u"group_source_missing", u"A csoport egyik forrásosztálya nem található.", missing);
  }
  if (!inactive.isEmpty()) {
    reasons << reason(u"group_source_inactive", u"A csoport egyik forrásosztálya inaktív.", inactive);
  }
  // Can apply only to a group with its own source list, because the fallback list is built from
  // class_id and always agrees with it.
  if (!listed_sources.isEmpty() && group->class_id != listed_sources.first()) {
    reasons << reason(u"group_primary_source_mismatch",
                      u"Az elsődleges osztály nem egyezik az első forrásosztállyal.",
                      {group->class_id, listed_sources.first()});
  }
  if (cards.empty()) {
    reasons << reason(u"group_has_no_cards", u"A csoporthoz nem tartozik elhelyezhető óra.", {group_id});
  }
  if (!without_profile.isEmpty()) {
    reasons << reason(u"group_source_profile_missing",
                      u"A forrásosztályhoz nincs aktív órarendi profil rendelve.", without_profile);
  }
  // An undecided week is the one problem that leads to "manual_unknown" instead of "invalid",
  // because choosing the week settles it. It therefore has its own reason code, which the
  // classification below tests for.
  QStringList pending;
  for (const LessonCard* card : cards) {
    if (card->week_mode == u"pending") pending << card->id;
  }
  if (!pending.isEmpty()) {
    reasons << reason(u"pending_week",
                      u"A csoport egyik órájánál még nincs kiválasztva az A vagy B hét.", pending);
  }

  // Templates of the cards' active structure occurrences (the last one of a card counts).
  QHash<QString, const LessonStructureOccurrence*> occurrence_of;
  // Every card gets an entry first, so the loop over occurrences can tell this group's cards from
  // all others, and a card without an active occurrence keeps its null pointer.
  for (const LessonCard* card : cards) occurrence_of.insert(card->id, nullptr);
  for (const auto& [id, occurrence] : project.lesson_structure_occurrences) {
    if (!occurrence.active) continue;
    const auto found = occurrence_of.find(occurrence.lesson_card_id);
    if (found != occurrence_of.end()) *found = &occurrence;
  }
  bool card_without_structure = false;
  for (const LessonCard* card : cards) {
    const LessonStructureOccurrence* occurrence = occurrence_of.value(card->id);
    const LessonStructure* structure =
        occurrence ? project.lesson_structures.find(occurrence->structure_id) : nullptr;
    // Reached both when the card has no active occurrence and when its occurrence names a
    // structure that the project lacks.
    if (structure == nullptr) {
      card_without_structure = true;
      continue;
    }
    append_once(intent.template_codes, structure->template_code);
    evidence << GroupSchedulingEvidence{QStringLiteral("lesson_structure"), structure->id,
                                        QStringLiteral("%1: %2 sablon.").arg(card->id, structure->template_code)};
  }
  sort_ids(intent.template_codes);

  // Only rules that target the group can cover its cards or set its policy.
  const std::vector<const TimetableRule*> active = active_rules_of_group(project, rules, group_id);
  // Uses the rules and cards already collected. The evidence is recorded even if the group later
  // turns out invalid, so it shows what was found, not what was decided.
  const bool default_after_source = uses_default_after_source(project, group_id, active, &cards);
  if (default_after_source) {
    evidence << GroupSchedulingEvidence{QStringLiteral("product_default"), group_id,
                                        QStringLiteral("A napközi vagy tanulószoba a rendes tanórák után kezdődik.")};
  }

  std::vector<const TimetableRule*> mandatory_policies;
  std::vector<const TimetableRule*> recommended_policies;
  std::vector<const TimetableRule*> parallel_rules;
  std::vector<const TimetableRule*> conflict_rules;
  std::vector<const TimetableRule*> consecutive_rules;
  // Covered ids are taken from `cards`, each at most once, so equal sizes mean that every card is
  // covered. An empty group never gets this far, because a rule that covers nothing is skipped.
  const auto covers_all = [&cards](const QStringList& covered) {
    return static_cast<std::size_t>(covered.size()) == cards.size();
  };
  // Mandatory policies, parallel rules and consecutive rules count only if they cover all cards;
  // recommended policies and student conflicts count from one card on. A mandatory policy that
  // covers 2 of 3 cards is thus left out of mandatory_policies, yet it still switches off the
  // default, since that looks only at the targeted group. The class then comes from the later
  // branches.
  for (const TimetableRule* rule : active) {
    const QStringList covered = covered_cards(project, *rule, group_id, cards);
    if (covered.isEmpty()) continue;
    const bool mandatory = rule->requirement_level == u"mandatory";
    const QString& type = rule->rule_type;
    if (type == GROUP_PLACEMENT_POLICY && mandatory && covers_all(covered)) mandatory_policies.push_back(rule);
    if (type == GROUP_PLACEMENT_POLICY && rule->requirement_level == u"recommended") {
      recommended_policies.push_back(rule);
    }
    if (type == u"parallel_groups_same_time" && mandatory && covers_all(covered)) parallel_rules.push_back(rule);
    if (type == STUDENT_CONFLICT_GROUP_RULE_TYPE && mandatory) conflict_rules.push_back(rule);
    if ((type == u"lesson_relation" || type == u"consecutive_lessons_required") && mandatory &&
        covers_all(covered)) {
      consecutive_rules.push_back(rule);
    }
  }
  // Writes each rule twice: its id into the intent's list for that kind, and a readable line into
  // the evidence.
  const auto record_rules = [&evidence](const std::vector<const TimetableRule*>& found, QStringList& ids) {
    for (const TimetableRule* rule : found) {
      ids << rule->id;
      evidence << GroupSchedulingEvidence{
          QStringLiteral("explicit_rule"), rule->id,
          QStringLiteral("%1 · %2 · %3.").arg(rule->name, rule->rule_type, rule->requirement_level)};
    }
  };
  record_rules(mandatory_policies, intent.mandatory_policy_rule_ids);
  record_rules(recommended_policies, intent.recommended_policy_rule_ids);
  record_rules(parallel_rules, intent.parallel_rule_ids);
  record_rules(conflict_rules, intent.conflict_rule_ids);
  record_rules(consecutive_rules, intent.consecutive_rule_ids);

  // A pair of groups that is both mandatorily parallel and kept apart cannot be planned. The
  // pair lookups are built only for a group that rules of both kinds name.
  const auto named_by = [&active, &group_id](QStringView type) {
    return std::any_of(active.begin(), active.end(), [&](const TimetableRule* rule) {
      return rule->rule_type == type && targets_group(*rule, group_id);
    });
  };
  QStringList contradiction_rules;
  if (named_by(u"parallel_groups_same_time") && named_by(STUDENT_CONFLICT_GROUP_RULE_TYPE)) {
    // Only rules that target this group can state a pair that contains it.
    QList<TimetableRule> active_records;
    for (const TimetableRule* rule : active) active_records << *rule;
    const GroupPairRules parallel_pairs = build_mandatory_parallel_pair_lookup(active_records);
    const GroupPairRules conflict_pairs = build_student_conflict_pair_lookup(active_records, project.groups);
    for (const auto& [pair, parallel] : parallel_pairs) {
      // The lookups can hold pairs of other groups that the same rules name, so pairs without this
      // group on either side are passed over.
      if (pair.first != group_id && pair.second != group_id) continue;
      const QList<TimetableRule>* conflicting = conflict_pairs.find(pair);
      if (conflicting == nullptr) continue;
      for (const TimetableRule& rule : parallel) contradiction_rules << rule.id;
      for (const TimetableRule& rule : *conflicting) contradiction_rules << rule.id;
    }
  }
  if (!contradiction_rules.isEmpty()) {
    reasons << reason(u"group_parallel_conflict_contradiction",
                      u"Ugyanaz a csoportpár egyszerre kötelezően párhuzamos és ütköző.",
                      sorted_distinct(contradiction_rules));
  }

  // True for an empty list as well, so the branches below also test whether there are any reasons.
  const bool only_pending = std::all_of(reasons.begin(), reasons.end(), [](const GroupSchedulingReason& found) {
    return found.code == u"pending_week";
  });
  const auto templates_in = [&intent](const auto& set) {
    return std::any_of(intent.template_codes.begin(), intent.template_codes.end(),
                       [&set](const QString& code) { return listed(set, code); });
  };
  QString automation;
  // The branches run from strongest to weakest: problems first, then mandatory policies, the study
  // hall default, other explicit rules, the choir default and finally the lesson templates. The
  // first match wins, so moving a branch changes the class of groups that fit more than one. An
  // inactive group with a pending card is "invalid", not "manual_unknown".
  if (!reasons.isEmpty() && !only_pending) {
    automation = QStringLiteral("invalid");
  } else if (!reasons.isEmpty()) {
    automation = QStringLiteral("manual_unknown");
  } else if (!mandatory_policies.empty()) {
    QStringList policy_ids;
    QSet<QString> modes;
    bool known_modes = true;
    for (const TimetableRule* rule : mandatory_policies) {
      policy_ids << rule->id;
      const QString mode = rule->config.value(QStringLiteral("mode")).toString();
      modes.insert(mode);
      // A policy without a mode yields an empty string here and so counts as unknown, which makes
      // the whole group invalid even if its other policies are well formed.
      if (mode != u"allowed_periods" && mode != AFTER_SOURCE_CLASSES) known_modes = false;
    }
    if (!known_modes) {
      automation = QStringLiteral("invalid");
      reasons << reason(u"group_policy_mode_invalid",
                        u"A csoporthoz ismeretlen kötelező elhelyezési mód tartozik.", policy_ids);
    } else if (modes.size() > 1) {
      // Several policies may coexist as long as they share one mode. Two with "allowed_periods"
      // give one entry in the set and the class "fixed_window"; one of each known mode gives two
      // entries and a contradiction.
      automation = QStringLiteral("invalid");
      reasons << reason(u"group_policy_contradiction",
                        u"A csoporthoz több, egymással nem egyező kötelező elhelyezési mód tartozik.",
                        policy_ids);
    } else {
      automation = modes.contains(AFTER_SOURCE_CLASSES) ? QStringLiteral("after_source")
                                                        : QStringLiteral("fixed_window");
    }
  } else if (default_after_source) {
    automation = QStringLiteral("after_source");
  } else if (!parallel_rules.empty()) {
    automation = QStringLiteral("parallel_partition");
  } else if (!consecutive_rules.empty()) {
    // The choir default ranks below parallel and consecutive rules, so an explicit rule of those
    // kinds that covers all cards decides before the name does.
    automation = QStringLiteral("compound");
  } else if (active_group_named(project, group_id, &cards, DEFAULT_REMAINDER_ACTIVITY_WORDS)) {
    automation = QStringLiteral("regular_safe");
    evidence << GroupSchedulingEvidence{
        QStringLiteral("product_default"), group_id,
        QStringLiteral("Az énekkar a rendes tanórák után fennmaradó szabad helyet használhatja.")};
  } else if (card_without_structure) {
    automation = QStringLiteral("regular_safe");
  } else if (templates_in(SPECIAL_INTENT_TEMPLATES)) {
    // One special template among several suffices, and it is tested before the parallel ones. The
    // safe branch further down instead requires each template to be listed as safe, so a mixture
    // with an unlisted code ends as ambiguous.
    automation = QStringLiteral("manual_unknown");
    reasons << reason(u"group_special_intent_policy_required",
                      u"Ennél a foglalkozásnál meg kell adni, hogy milyen időpontokban helyezhető el.",
                      intent.card_ids);
  } else if (templates_in(EXPLICIT_PARALLEL_TEMPLATES)) {
    automation = QStringLiteral("manual_unknown");
    reasons << reason(u"group_parallel_policy_required",
                      u"A bontott vagy párhuzamos óráknál meg kell adni, mely órák legyenek egy időben.",
                      intent.card_ids);
  } else if (!intent.template_codes.isEmpty() &&
             std::all_of(intent.template_codes.begin(), intent.template_codes.end(),
                         [](const QString& code) { return listed(SAFE_REGULAR_TEMPLATES, code); })) {
    automation = QStringLiteral("regular_safe");
  } else {
    automation = QStringLiteral("manual_unknown");
    reasons << reason(u"group_schedule_intent_ambiguous",
                      u"A csoportnál nincs kiválasztva, hogyan kerüljön az órarendbe.", intent.card_ids);
  }
  intent.automation_class = automation;

  // Compares kind, source id and detail in turn, so entries that still tie are identical in all
  // three and the order does not depend on when they were gathered.
  std::stable_sort(evidence.begin(), evidence.end(),
                   [](const GroupSchedulingEvidence& a, const GroupSchedulingEvidence& b) {
                     if (a.kind != b.kind) return code_point_less(a.kind, b.kind);
                     if (a.source_id != b.source_id) return code_point_less(a.source_id, b.source_id);
                     return code_point_less(a.detail_hu, b.detail_hu);
                   });
  intent.evidence = evidence;
  // Sorted after the classification, which works on the rule pointers and not on these id lists.
  for (QStringList* ids : {&intent.mandatory_policy_rule_ids, &intent.recommended_policy_rule_ids,
                           &intent.parallel_rule_ids, &intent.conflict_rule_ids, &intent.consecutive_rule_ids}) {
    sort_ids(*ids);
  }
  return make_group_scheduling_intent(std::move(intent));
}

}  // namespace zorvek
