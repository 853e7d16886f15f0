/*
 * Turns the settings of the teacher, class, group, subject and room editors into plans that list
 * an editor's own rules before and after one save, and looks up the rules those editors show. A
 * plan method first refuses input that does not fit the project, then collects the stored rules
 * its predicate claims, indexes them by an identity text and builds new rules from the settings. A
 * new rule whose identity matches a stored one goes through reuse, so that an edit continues the
 * stored rule. Both sides are then sorted alike and compared by meaning; if they agree, after is
 * set back to before. Nothing is stored here: the plan is the only result, and an exception on the
 * way leaves the rules as they were.
 */
#include "application/editing/entity_constraint_planner.h"

#include "application/editing/managed_rule_building.h"
#include "application/editing/managed_rule_claims.h"
#include "domain/errors.h"
#include "domain/hungarian_article.h"
#include "domain/sorted_texts.h"
#include "domain/text_rules.h"
#include "domain/time_text.h"

#include <QJsonArray>
#include <QSet>
#include <QJsonDocument>

#include <algorithm>
#include <set>

namespace zorvek {
namespace {

using namespace Qt::StringLiterals;
using managed_rules::build;
using managed_rules::managed_name;
using managed_rules::reuse;

// Because this never returns, code below a check may rely on it, as with the entity_name pointer
// that is dereferenced after its null check.
[[noreturn]] void refuse(const QString& message) { throw ReferentialIntegrityError(message); }

// A JSON array keeps the borders between its parts, so ("a", "bc") and ("ab", "c") give different
// identity texts, which plain joining would not.
QString compact_form(const QJsonArray& form) { return QString::fromUtf8(QJsonDocument(form).toJson(QJsonDocument::Compact)); }

// The label is left out, so two intervals that differ only in label have equal configurations and
// the same identity.
QJsonObject interval_config(const UnavailableInterval& interval) {
  return {{u"weekday"_s, interval.weekday}, {u"start_time"_s, interval.start_time}, {u"end_time"_s, interval.end_time}};
}

// Takes its own copy because the settings are const. Equal intervals are not merged: the same time
// given twice leads to two rules.
std::vector<UnavailableInterval> sorted_intervals(std::vector<UnavailableInterval> intervals) {
  std::sort(intervals.begin(), intervals.end());
  return intervals;
}

// The set means that an id used by several settings is looked up once.
void require_profiles(const ProjectAggregate& project, const std::set<QString>& profile_ids) {
  for (const QString& profile_id : profile_ids) {
    if (!project.schedule_profiles.contains(profile_id)) refuse(u"Az órarendi profil nem található."_s);
  }
}

// The limits of the teacher editor other than the daily maximum, in the editor's order.
struct TeacherLimit {
  // A pointer to member lets one loop check, and another build, the limits in the table:
  // settings.*limit.value reads the field that the row names.
  std::optional<int> TeacherConstraintSettings::*value;
  const char16_t* rule_type;
  const char16_t* key;
  // Both bounds are inclusive. Where the minimum is 0, zero is a real limit and differs from an
  // absent value, which means no rule.
  int minimum;
  int maximum;
  const char16_t* label;
  const char16_t* level;
};

// A row's rule type must be one for which teacher_rule_identity finds the value key; otherwise the
// limit's number would be missing from the identity and two different limits would look the same.
// The array size must follow the number of rows.
const std::array<TeacherLimit, 7> TEACHER_LIMITS{{
    {&TeacherConstraintSettings::daily_min, u"teacher_daily_min", u"min_lessons_per_day", 1, 24, u"napi minimum",
     u"recommended"},
    {&TeacherConstraintSettings::max_days_per_week, u"teacher_weekly_days_max", u"max_days_per_week", 1, 7,
     u"heti tanítási nap maximum", u"mandatory"},
    {&TeacherConstraintSettings::max_consecutive_lessons, u"teacher_consecutive_max", u"max_consecutive_lessons", 1,
     24, u"egymást követő órák maximuma", u"mandatory"},
    {&TeacherConstraintSettings::max_gaps_per_day, u"teacher_daily_gaps_max", u"max_gaps_per_day", 0, 24,
     u"napi lyukasóra-maximum", u"recommended"},
    {&TeacherConstraintSettings::max_gaps_per_week, u"teacher_weekly_gaps_max", u"max_gaps_per_week", 0, 120,
     u"heti lyukasóra-maximum", u"recommended"},
    {&TeacherConstraintSettings::max_site_transitions_per_day, u"teacher_daily_site_transitions_max",
     u"max_site_transitions_per_day", 0, 24, u"napi helyszínváltás maximum", u"mandatory"},
    {&TeacherConstraintSettings::max_site_transitions_per_week, u"teacher_weekly_site_transitions_max",
     u"max_site_transitions_per_week", 0, 120, u"heti helyszínváltás maximum", u"mandatory"},
}};

// The identity of a class or group scheduling rule: its type and profiles, and for an
// unavailability the weekday and times.
QString target_identity(const TimetableRule& rule) {
  // Neither the level nor the limit is part of the identity. Raising a class's daily maximum from
  // 6 to 7 gives the same text, with the type and an empty profile list, so the stored rule is
  // reused with a new configuration.
  QJsonArray form{rule.rule_type, QJsonArray::fromStringList(rule.targets.schedule_profiles)};
  if (rule.rule_type == u"teacher_unavailable_time"_s) {
    form << rule.config.value(u"weekday"_s) << rule.config.value(u"start_time"_s) << rule.config.value(u"end_time"_s);
  }
  return compact_form(form);
}

// The rule type is left out because the room planner builds one type only. A rule without a
// profile contributes an empty text for it.
QString room_identity(const TimetableRule& rule) {
  return compact_form({rule.targets.schedule_profiles.value(0), rule.config.value(u"weekday"_s),
                  rule.config.value(u"start_time"_s), rule.config.value(u"end_time"_s)});
}

bool is_level(const QString& level) { return level == u"mandatory"_s || level == u"recommended"_s; }

// The availability editors show the active rules they own. An own rule the user switched off
// that no new rule takes the place of stays as the user left it: it is neither shown nor
// edited there, so a save must not delete it.
void keep_switched_off(const QList<TimetableRule>& before, QList<TimetableRule>& after) {
  // A reused rule carries the stored rule's id, so this set keeps a switched-off rule that a new
  // rule has taken over from entering after a second time. The call therefore has to come after
  // the last new rule is added, and before sorting and comparing.
  QSet<QString> taken;
  for (const TimetableRule& rule : after) taken.insert(rule.id);
  for (const TimetableRule& rule : before) {
    if (!rule.active && !taken.contains(rule.id)) after.push_back(rule);
  }
}

}  // namespace

// A rule the editor owns is returned whatever its type; the type list limits only the shared
// rules, which must also name the teacher among their targets.
QList<TimetableRule> EntityConstraintPlanner::teacher_constraint_rules(const QString& teacher_id,
                                                                       bool include_shared) const {
  QList<TimetableRule> found;
  for (const TimetableRule& rule : rules_.rules(false)) {
    const bool own = is_managed_teacher_rule(rule, teacher_id);
    const bool teacher_type = std::find(TEACHER_CONSTRAINT_RULE_TYPES.begin(), TEACHER_CONSTRAINT_RULE_TYPES.end(),
                                        QStringView(rule.rule_type)) != TEACHER_CONSTRAINT_RULE_TYPES.end();
    if (own || (include_shared && teacher_type && rule.targets.teachers.contains(teacher_id))) found.push_back(rule);
  }
  return found;
}

// The true argument brings in switched-off rules too. If several rules match, the first in the
// reader's order is returned.
std::optional<TimetableRule> EntityConstraintPlanner::class_constraint_rule(const QString& class_id) const {
  for (const TimetableRule& rule : rules_.rules(true)) {
    if (rule.rule_type == u"class_daily_max"_s && is_managed_class_rule(rule, class_id)) return rule;
  }
  return std::nullopt;
}

// The kind selects both the ownership predicate and the target list searched, so any text other
// than the two known kinds is refused before a rule is read.
QList<TimetableRule> EntityConstraintPlanner::target_constraint_rules(const QString& entity_kind,
                                                                      const QString& entity_id,
                                                                      bool include_shared) const {
  const bool is_class = entity_kind == u"class"_s;
  if (!is_class && entity_kind != u"group"_s) refuse(u"Ismeretlen órarendi célpont."_s);
  QList<TimetableRule> found;
  for (const TimetableRule& rule : rules_.rules(false)) {
    const bool own = is_class ? is_managed_class_rule(rule, entity_id) : is_managed_group_settings_rule(rule, entity_id);
    const bool scheduling_type = std::find(TARGET_SCHEDULING_RULE_TYPES.begin(), TARGET_SCHEDULING_RULE_TYPES.end(),
                                           QStringView(rule.rule_type)) != TARGET_SCHEDULING_RULE_TYPES.end();
    const QStringList& named = is_class ? rule.targets.classes : rule.targets.groups;
    if (own || (include_shared && scheduling_type && named.contains(entity_id))) found.push_back(rule);
  }
  return found;
}

// Unlike the teacher, target and room lookups, this one includes switched-off rules, and
// plan_subject_constraints uses it directly as its before side.
QList<TimetableRule> EntityConstraintPlanner::subject_constraint_rules(const QString& subject_id) const {
  return managed_rules::claimed(rules_.rules(true),
                                [&](const TimetableRule& rule) { return is_managed_subject_rule(rule, subject_id); });
}

// A shared rule may name further rooms as well; it is listed because this room is among them.
QList<TimetableRule> EntityConstraintPlanner::room_constraint_rules(const QString& room_id, bool include_shared) const {
  QList<TimetableRule> found;
  for (const TimetableRule& rule : rules_.rules(false)) {
    const bool own = is_managed_room_rule(rule, room_id);
    const bool shared = rule.rule_type == u"room_unavailable_time"_s && rule.targets.rooms.contains(room_id);
    if (own || (include_shared && shared)) found.push_back(rule);
  }
  return found;
}

// Applies one set of settings to all the selected teachers and returns a single plan for them. All
// checks run before the stored rules are read.
TeacherConstraintsPlan EntityConstraintPlanner::plan_teacher_constraints(
    const QStringList& teacher_ids, const TeacherConstraintSettings& settings) const {
  const ProjectAggregate& projects = project();
  // Selecting "b", "", "a", "a" leaves "a", "b", so no teacher gets the rules twice. A selection
  // of empty ids alone counts as no selection and is refused below.
  const QStringList teachers = sorted_distinct_non_empty(teacher_ids);
  if (teachers.isEmpty()) refuse(u"Legalább egy tanárt ki kell választani."_s);
  for (const QString& id : teachers) {
    if (!projects.teachers.contains(id)) refuse(u"A kiválasztott tanár nem található."_s);
  }
  // The daily maximum is not a row of TEACHER_LIMITS, so it needs its own range check here and its
  // own build step further down.
  if (settings.daily_max && (*settings.daily_max < 1 || *settings.daily_max > 24)) {
    refuse(u"A napi maximum 1 és 24 óra között lehet."_s);
  }
  for (const TeacherLimit& limit : TEACHER_LIMITS) {
    const std::optional<int>& value = settings.*limit.value;
    if (value && (*value < limit.minimum || *value > limit.maximum)) {
      const QString label = QString::fromUtf16(limit.label);
      refuse(u"%1 %2 értéke %3 és %4 között lehet."_s.arg(hungarian_article(label, true), label,
                                                           QString::number(limit.minimum),
                                                           QString::number(limit.maximum)));
    }
  }
  // Equal values pass: minimum 4 with maximum 4 is accepted, minimum 5 with maximum 4 is refused.
  // With only one of the two set there is nothing to compare.
  if (settings.daily_min && settings.daily_max && *settings.daily_min > *settings.daily_max) {
    refuse(u"A napi minimum nem lehet nagyobb a napi maximumnál."_s);
  }
  // A profile is checked even when its interval list is empty and would produce no rule.
  std::set<QString> profiles;
  for (const auto& entry : settings.unavailable_intervals) profiles.insert(entry.first);
  require_profiles(projects, profiles);

  // Switched-off rules have to be included: the before side must hold all claimed rules, because
  // applying a plan compares the claimed rules with it.
  QList<TimetableRule> before = managed_rules::claimed(rules_.rules(true), [&](const TimetableRule& rule) {
    return std::any_of(teachers.begin(), teachers.end(),
                       [&](const QString& id) { return is_managed_teacher_rule(rule, id); });
  });
  // If two stored rules share an identity, the first one is kept here; the other planners keep the
  // last. The one left out still stands in before, but no new rule can take its id.
  std::map<QString, TimetableRule> by_identity;
  for (const TimetableRule& rule : before) by_identity.try_emplace(teacher_rule_identity(rule), rule);

  // One time stamp serves the whole save, so its new rules do not differ by the moment each was
  // built.
  const QString stamp = utc_now();
  const QString marker = TEACHER_CONSTRAINT_EDITOR_NOTE.toString();
  QList<TimetableRule> after;
  const auto add = [&](TimetableRule rule) {
    // For a limit the identity contains the number. Changing a weekly maximum from 4 to 5 days
    // finds no stored match, so the 5-day rule is new and an active 4-day rule is missing from
    // after, which removes it when the plan is applied.
    const auto reused = by_identity.find(teacher_rule_identity(rule));
    if (reused != by_identity.end()) {
      // The identity looks only at the first teacher and profile and at selected configuration
      // keys, so equal identities do not prove equal rules. Targets are normalised first so that
      // their order does not count as a difference.
      const bool same = reused->second.config == rule.config &&
                        reused->second.targets.normalized() == rule.targets.normalized();
      reuse(rule, reused->second, same);
      by_identity.erase(reused);  // one stored rule lends its id to one new rule only
    }
    after.push_back(std::move(rule));
  };
  for (const QString& teacher_id : teachers) {
    const QString name = projects.teachers.at(teacher_id).name;
    const RuleTargets own{.teachers = {teacher_id}};
    for (const TeacherLimit& limit : TEACHER_LIMITS) {
      const std::optional<int>& value = settings.*limit.value;
      // This tests whether a value is present, not whether it is zero: a gap limit of 0 still
      // builds a rule. For an absent limit nothing is added, so an active stored rule for it drops
      // out of after.
      if (!value) continue;
      add(build(managed_name(name, QString::fromUtf16(limit.label)), QString::fromUtf16(limit.rule_type),
                QString::fromUtf16(limit.level), {{QString::fromUtf16(limit.key), *value}}, own, marker, stamp));
    }
    if (settings.daily_max) {
      add(build(managed_name(name, u"napi maximum"_s), u"teacher_daily_max"_s, u"mandatory"_s,
                {{u"max_lessons_per_day"_s, *settings.daily_max}}, own, marker, stamp));
    }
    // Profile ids come in map order and the intervals sorted, so the same settings build the rules
    // in the same order.
    for (const auto& [profile_id, intervals] : settings.unavailable_intervals) {
      for (const UnavailableInterval& interval : sorted_intervals(intervals)) {
        add(build(managed_name(name, interval.label + u" nem tanítható"_s), u"teacher_unavailable_time"_s,
                  u"mandatory"_s, interval_config(interval),
                  RuleTargets{.teachers = {teacher_id}, .schedule_profiles = {profile_id}}, marker, stamp));
      }
    }
  }
  // The order matters: carried-over rules must be in after before it is sorted and compared, or a
  // switched-off rule would make an unchanged save look like a change.
  keep_switched_off(before, after);
  managed_rules::sort_by(before, teacher_rule_identity);
  managed_rules::sort_by(after, teacher_rule_identity);
  // The forms compared hold identity, level and active flag but no rule names. Saving the same
  // limits after a teacher was renamed therefore gives an unchanged plan, and the stored rules
  // keep their old names.
  if (teacher_constraint_semantics(before) == teacher_constraint_semantics(after)) after = before;
  return {.teacher_ids = teachers, .before = before, .after = after};
}

// Plans classes and groups with the same steps; is_class selects the predicate, the marker note,
// the target list and the settings allowed.
EntityConstraintsPlan EntityConstraintPlanner::plan_target_constraints(const QString& entity_kind,
                                                                       const QString& entity_id,
                                                                       const TargetConstraintSettings& settings) const {
  const ProjectAggregate& projects = project();
  const bool is_class = entity_kind == u"class"_s;
  if (!is_class && entity_kind != u"group"_s) refuse(u"Ismeretlen órarendi célpont."_s);
  if (!is_class && settings.daily_max) refuse(u"A csoport napi maximuma a forrásosztályok terheléséből adódik."_s);
  // The kind written into the plan is not always the argument: "group" becomes "group_settings",
  // and the applying side has to be given that form.
  const QString plan_kind = is_class ? u"class"_s : u"group_settings"_s;
  const QStringView marker = is_class ? CLASS_CONSTRAINT_EDITOR_NOTE : GROUP_SETTINGS_EDITOR_NOTE;
  // Points at the name inside the project, without a copy, so it is valid only while that entity
  // stays in place. This method does not change the project.
  const QString* entity_name = nullptr;
  if (is_class) {
    if (const NamedEntity* found = projects.classes.find(entity_id)) entity_name = &found->name;
  } else if (const Group* found = projects.groups.find(entity_id)) {
    entity_name = &found->name;
  }
  if (!entity_name) refuse(u"A kiválasztott órarendi célpont nem található."_s);
  if (settings.daily_max && (*settings.daily_max < 1 || *settings.daily_max > 24)) {
    refuse(u"A napi maximum 1 és 24 óra között lehet."_s);
  }
  // Zero is accepted here, unlike for the daily maximum, whose range starts at 1.
  if (settings.daily_balance_max_difference &&
      (*settings.daily_balance_max_difference < 0 || *settings.daily_balance_max_difference > 24)) {
    refuse(u"A napi terhelés különbsége 0 és 24 óra között lehet."_s);
  }
  // Both levels are checked even if no setting in this save uses them, so an unknown level is
  // refused with otherwise empty settings too.
  if (!is_level(settings.daily_max_requirement_level) || !is_level(settings.quality_requirement_level)) {
    refuse(u"Ismeretlen szabályerősség."_s);
  }
  // Collects the keys of all five profile maps, including those whose value is absent, so an
  // unknown profile is refused even where no rule would be built.
  std::set<QString> profiles;
  for (const auto& entry : settings.unavailable_intervals) profiles.insert(entry.first);
  for (const auto& entry : settings.latest_period_ids) profiles.insert(entry.first);
  for (const auto& entry : settings.late_start_limits) profiles.insert(entry.first);
  for (const auto& entry : settings.afternoon_maximums) profiles.insert(entry.first);
  for (const auto& entry : settings.isolated_late_gaps) profiles.insert(entry.first);
  require_profiles(projects, profiles);

  const auto claims = [&](const TimetableRule& rule) {
    return is_class ? is_managed_class_rule(rule, entity_id) : is_managed_group_settings_rule(rule, entity_id);
  };
  QList<TimetableRule> before = managed_rules::claimed(rules_.rules(true), claims);
  // With two stored rules of the same identity the later one replaces the earlier in this index;
  // both remain in before.
  std::map<QString, TimetableRule> by_identity;
  for (const TimetableRule& rule : before) by_identity.insert_or_assign(target_identity(rule), rule);

  const QString stamp = utc_now();
  const RuleTargets own = is_class ? RuleTargets{.classes = {entity_id}} : RuleTargets{.groups = {entity_id}};
  // Copies the entity's targets and narrows the copy to one profile, leaving own usable for the
  // rules that hold in every profile.
  const auto in_profile = [&](const QString& profile_id) {
    RuleTargets targets = own;
    targets.schedule_profiles = {profile_id};
    return targets;
  };
  // A period id alone is not enough: an existing period that belongs to another profile is refused
  // just like an unknown one.
  const auto require_period_in_profile = [&](const QString& period_id, const QString& profile_id) {
    const BellPeriod* period = projects.bell_periods.find(period_id);
    if (!period || period->schedule_profile_id != profile_id) {
      refuse(u"A kijelölt tanóra nem tartozik az órarendi profilhoz."_s);
    }
  };
  QList<TimetableRule> after;
  const auto add = [&](const QString& suffix, const QString& type, const QString& level, const QJsonObject& config,
                       const RuleTargets& targets) {
    TimetableRule rule = build(managed_name(*entity_name, suffix), type, level, config, targets, marker, stamp);
    // Since the identity ignores the limit and the level, changing either keeps the link to the
    // stored rule. The flag passed to reuse then tells whether configuration and level both stayed
    // the same.
    const auto reused = by_identity.find(target_identity(rule));
    if (reused != by_identity.end()) {
      reuse(rule, reused->second,
            reused->second.config == rule.config && reused->second.requirement_level == rule.requirement_level);
      // Each stored rule may be taken over once. If the same interval is given twice, the second
      // rule finds no match and keeps the id it was built with.
      by_identity.erase(reused);
    }
    after.push_back(std::move(rule));
  };
  const QString quality = settings.quality_requirement_level;
  if (is_class && settings.daily_max) {
    add(u"napi tanóramaximum"_s, u"class_daily_max"_s, settings.daily_max_requirement_level,
        {{u"max_lessons_per_day"_s, *settings.daily_max}}, own);
  }
  // The setting counts for classes only. A class with false gets "ordinary_lessons", while a group
  // with false still gets "all_activities".
  const bool all_activities =
      !is_class || settings.availability_includes_terminal_activities.value_or(true);
  for (const auto& [profile_id, intervals] : settings.unavailable_intervals) {
    for (const UnavailableInterval& interval : sorted_intervals(intervals)) {
      QJsonObject config = interval_config(interval);
      // The scope is part of the configuration but not of the identity, so switching it updates
      // the rule for that time instead of creating another.
      config.insert(u"applies_to"_s, all_activities ? u"all_activities"_s : u"ordinary_lessons"_s);
      add(interval.label + u" nem elérhető"_s, u"teacher_unavailable_time"_s, u"mandatory"_s, config,
          in_profile(profile_id));
    }
  }
  for (const auto& [profile_id, period_id] : settings.latest_period_ids) {
    // An absent value skips the profile, and an active rule stored for it drops out of after.
    if (!period_id) continue;
    require_period_in_profile(*period_id, profile_id);
    add(u"legkésőbbi megengedett óra"_s, u"target_latest_period"_s, quality,
        {{u"period_id"_s, *period_id}, {u"limit_mode"_s, u"finish"_s}, {u"week_mode"_s, u"every"_s}},
        in_profile(profile_id));
  }
  for (const auto& [profile_id, limit] : settings.late_start_limits) {
    if (!limit) continue;
    // Must come after the absence check above, since it reads through the optional limit.
    require_period_in_profile(limit->earliest_period_id, profile_id);
    add(u"késői kezdések heti maximuma"_s, u"late_start_days_max"_s, quality,
        {{u"earliest_period_id"_s, limit->earliest_period_id},
         {u"max_days_per_week"_s, limit->max_days_per_week},
         {u"week_mode"_s, u"every"_s}},
        in_profile(profile_id));
  }
  for (const auto& [profile_id, maximum] : settings.afternoon_maximums) {
    if (!maximum) continue;
    add(u"délutáni órák napi maximuma"_s, u"afternoon_load_limit"_s, quality,
        {{u"metric"_s, u"daily_periods"_s}, {u"maximum"_s, *maximum}, {u"week_mode"_s, u"every"_s}},
        in_profile(profile_id));
  }
  // This rule has no profile: it aims at the entity alone and always lists weekdays 1 to 5,
  // although intervals may fall on days up to 7.
  if (settings.daily_balance_max_difference) {
    add(u"napi terhelés kiegyensúlyozása"_s, u"daily_load_balance"_s, quality,
        {{u"max_difference"_s, *settings.daily_balance_max_difference},
         {u"include_empty_days"_s, false},
         {u"weekdays"_s, QJsonArray{1, 2, 3, 4, 5}},
         {u"week_mode"_s, u"every"_s}},
        own);
  }
  for (const auto& [profile_id, gap] : settings.isolated_late_gaps) {
    // Only absence skips the rule; a gap of 0 is present and is written as given.
    if (!gap) continue;
    add(u"elszigetelt késői óra kerülése"_s, u"isolated_late_lesson"_s, quality,
        {{u"min_gap_periods"_s, *gap}, {u"week_mode"_s, u"every"_s}}, in_profile(profile_id));
  }
  keep_switched_off(before, after);
  managed_rules::sort_by(before, target_identity);
  managed_rules::sort_by(after, target_identity);
  // Stricter than the teacher comparison: the full configuration and the normalised targets count
  // as well, so a changed maximum or scope is seen as a change. A changed entity name alone is
  // not.
  if (rule_semantics(before) == rule_semantics(after)) after = before;
  return {.entity_kind = plan_kind, .entity_id = entity_id, .before = before, .after = after};
}

EntityConstraintsPlan EntityConstraintPlanner::plan_class_constraints(const QString& class_id,
                                                                      const TargetConstraintSettings& settings) const {
  TargetConstraintSettings for_class = settings;
  // Filling in the unset value here keeps the true default of plan_target_constraints from
  // applying to classes planned through this method. An explicit choice passes through unchanged.
  for_class.availability_includes_terminal_activities = settings.availability_includes_terminal_activities.value_or(false);
  return plan_target_constraints(u"class"_s, class_id, for_class);
}

// Yields at most two rules, a time window and a block arrangement, each covering all the selected
// classes and groups together instead of one rule per class.
EntityConstraintsPlan EntityConstraintPlanner::plan_subject_constraints(
    const QString& subject_id, const SubjectConstraintSettings& settings) const {
  const ProjectAggregate& projects = project();
  const NamedEntity* subject = projects.subjects.find(subject_id);
  if (!subject) refuse(u"A kiválasztott tantárgy nem található."_s);
  const QStringList classes = sorted_distinct_non_empty(settings.class_ids);
  const QStringList groups = sorted_distinct_non_empty(settings.group_ids);
  for (const QString& id : classes) {
    if (!projects.classes.contains(id)) refuse(u"Az egyik kiválasztott osztály nem található."_s);
  }
  for (const QString& id : groups) {
    if (!projects.groups.contains(id)) refuse(u"Az egyik kiválasztott csoport nem található."_s);
  }
  // Refuses exactly the case where one end is set and the other is not, so later code may test the
  // start alone and read both.
  if (settings.earliest_time.has_value() != settings.latest_time.has_value()) {
    refuse(u"Az idősáv kezdetét és végét együtt add meg."_s);
  }
  const QString& arrangement = settings.arrangement;
  if (arrangement != u"none"_s && arrangement != u"avoid"_s && arrangement != u"required"_s) {
    refuse(u"Ismeretlen tantárgyi óraelrendezés."_s);
  }
  const bool window = settings.earliest_time.has_value();
  // With no window and arrangement "none" an empty selection is allowed: after stays empty, which
  // is how the subject's rules are cleared.
  if ((window || arrangement != u"none"_s) && classes.isEmpty() && groups.isEmpty()) {
    refuse(u"Legalább egy érintett osztályt vagy csoportot válassz."_s);
  }

  QList<TimetableRule> before = subject_constraint_rules(subject_id);
  // The type is enough as a key because add runs at most once per type. For the same reason a
  // match need not be erased after use.
  std::map<QString, TimetableRule> by_type;
  for (const TimetableRule& rule : before) by_type.insert_or_assign(rule.rule_type, rule);
  const QString stamp = utc_now();
  const RuleTargets targets{.classes = classes, .groups = groups, .subjects = {subject_id}};
  QList<TimetableRule> after;
  const auto add = [&](const QString& suffix, const QString& type, const QJsonObject& config) {
    TimetableRule rule = build(managed_name(subject->name, suffix), type, settings.requirement_level, config, targets,
                               SUBJECT_CONSTRAINT_EDITOR_NOTE, stamp);
    const auto reused = by_type.find(type);
    // Always passes false, even if nothing changed; an unchanged save is caught by the comparison
    // at the end, which puts the stored rules back.
    if (reused != by_type.end()) reuse(rule, reused->second, false);
    after.push_back(std::move(rule));
  };
  if (window) {
    add(u"tanítási idősáv"_s, u"subject_time_window"_s,
        {{u"earliest_time"_s, *settings.earliest_time}, {u"latest_time"_s, *settings.latest_time}});
  }
  // The block size is not part of the key, so going from 2 to 3 reuses the stored rule. Going from
  // "required" to "avoid" changes the type, so the new rule does not take over the old one.
  if (arrangement == u"required"_s) {
    add(u"%1 egymást követő óra"_s.arg(settings.block_size), u"consecutive_lessons_required"_s,
        {{u"block_size"_s, settings.block_size}});
  } else if (arrangement == u"avoid"_s) {
    add(u"tömbösítés kerülése"_s, u"consecutive_lessons_avoid"_s, {{u"block_size"_s, settings.block_size}});
  }
  // Switched-off rules are not carried over here as in the other planners: one whose type the
  // settings no longer produce is missing from after.
  const auto by_rule_type = [](const TimetableRule& rule) { return rule.rule_type; };
  managed_rules::sort_by(before, by_rule_type);
  managed_rules::sort_by(after, by_rule_type);
  if (rule_semantics(before) == rule_semantics(after)) after = before;
  return {.entity_kind = u"subject"_s, .entity_id = subject_id, .before = before, .after = after};
}

// Builds one mandatory rule per interval and profile. An empty map is valid and leaves only the
// switched-off rules in after.
EntityConstraintsPlan EntityConstraintPlanner::plan_room_constraints(
    const QString& room_id, const UnavailableIntervals& unavailable_intervals) const {
  const ProjectAggregate& projects = project();
  const Room* room = projects.rooms.find(room_id);
  if (!room) refuse(u"A kiválasztott terem nem található."_s);
  QList<TimetableRule> before = managed_rules::claimed(
      rules_.rules(true), [&](const TimetableRule& rule) { return is_managed_room_rule(rule, room_id); });
  std::map<QString, TimetableRule> by_identity;
  for (const TimetableRule& rule : before) by_identity.insert_or_assign(room_identity(rule), rule);
  const QString stamp = utc_now();
  QList<TimetableRule> after;
  for (const auto& [profile_id, intervals] : unavailable_intervals) {
    // Checked while building, so a later profile may be refused after earlier rules were made;
    // those exist only in the local list and vanish with the exception.
    if (!projects.schedule_profiles.contains(profile_id)) refuse(u"Az órarendi profil nem található."_s);
    for (const UnavailableInterval& interval : sorted_intervals(intervals)) {
      TimetableRule rule = build(managed_name(room->name, interval.label + u" nem használható"_s),
                                 u"room_unavailable_time"_s, u"mandatory"_s, interval_config(interval),
                                 RuleTargets{.rooms = {room_id}, .schedule_profiles = {profile_id}},
                                 ROOM_CONSTRAINT_EDITOR_NOTE, stamp);
      const auto reused = by_identity.find(room_identity(rule));
      if (reused != by_identity.end()) {
        // The identity already fixes the first profile, weekday and times, so this comparison
        // catches any other difference in the stored configuration, such as an extra key.
        reuse(rule, reused->second, reused->second.config == rule.config);
        by_identity.erase(reused);
      }
      after.push_back(std::move(rule));
    }
  }
  // As in the teacher and target planners, the switched-off rules have to be added before the two
  // sides are sorted and compared.
  keep_switched_off(before, after);
  managed_rules::sort_by(before, room_identity);
  managed_rules::sort_by(after, room_identity);
  if (rule_semantics(before) == rule_semantics(after)) after = before;
  return {.entity_kind = u"room"_s, .entity_id = room_id, .before = before, .after = after};
}

}  // namespace zorvek
