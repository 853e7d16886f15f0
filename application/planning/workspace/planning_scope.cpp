/*
 * Resolves a planning scope and the view it was asked from into sorted lists of card ids. The path
 * runs through materialize_planning_scope: it normalises the scope, puts the cards with planning
 * enabled through the per-card tests, and may widen the matches with ordinary lessons that group
 * activities wait for. Profiles, week modes and classes are then derived from the final matches,
 * so added cards count there too. The functions only read the project and share no mutable state.
 * Id lists are sorted early, because both the lookup of explicit card ids and a repeatable result
 * depend on that order.
 */
#include "application/planning/workspace/planning_scope.h"

#include "application/checks/group_scheduling_intent.h"
#include "application/planning/workspace/id_overlap.h"
#include "domain/errors.h"
#include "domain/sorted_texts.h"
#include "domain/text_rules.h"

#include <QSet>

#include <algorithm>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

// QSet has no dependable iteration order, so a set must pass through here before it becomes part
// of a result.
QStringList sorted_ids(const QSet<QString>& ids) { return sorted_distinct(QStringList(ids.begin(), ids.end())); }

// The name only fills the error message. An empty list passes and later means no restriction in
// that dimension, which is why an empty id inside a list is refused.
QStringList normalized_ids(const QStringList& ids, const char* name) {
  for (const QString& id : ids) {
    if (id.isEmpty()) {
      throw ValidationError(u"A(z) %1 csak nem üres stabil ID-kat tartalmazhat."_s.arg(QLatin1StringView(name)));
    }
  }
  return sorted_distinct(ids);
}

QSet<QString> id_set(const QStringList& ids) { return QSet<QString>(ids.begin(), ids.end()); }

// The sites of the card's existing classes and of its rooms (their own site, else the
// project's room-to-site assignment). Group source classes bring no site.
QStringList card_site_ids(const ProjectAggregate& project, const LessonCard& card) {
  QStringList sites;
  for (const QString& class_id : card.all_class_ids()) {
    if (const NamedEntity* class_record = project.classes.find(class_id)) {
      if (!class_record->site_id.isEmpty()) sites.push_back(class_record->site_id);
    }
  }
  for (const QString& room_id : card.all_room_ids()) {
    const Room* room = project.rooms.find(room_id);
    if (room && !room->site_id.isEmpty()) {
      // The room's own site wins. The project's assignment is consulted only when the room has no
      // site or no record under this id.
      sites.push_back(room->site_id);
    } else if (const std::optional<QString>* assigned = project.room_site_assignments.find(room_id)) {
      // An assignment entry can exist without naming a site, so both the missing value and the
      // empty text are ruled out before the dereference.
      if (*assigned && !(*assigned)->isEmpty()) sites.push_back(**assigned);
    }
  }
  return sites;
}

void validate_week_scope(const PlanningViewContext& context) {
  static const QSet<QString> known{u"all"_s, u"A"_s, u"B"_s, u"auto"_s, u"every"_s};
  if (!known.contains(context.week_scope)) {
    throw ValidationError(u"Ismeretlen hét-hatókör: '%1'."_s.arg(context.week_scope));
  }
  if (context.week_scope == u"auto" && !context.week_start.isValid()) {
    throw ValidationError(QStringLiteral("Az automatikus hét-hatókörhöz meg kell adni a hét kezdőnapját."));
  }
}

// Inactive rules and those below the mandatory level create no dependency here, even when their
// mode matches.
bool is_after_source_policy(const TimetableRule& rule) {
  return rule.active && rule.rule_type == u"group_placement_policy" && rule.requirement_level == u"mandatory" &&
         rule.config.value(u"mode"_s).toString() == u"after_source_classes";
}

// The classes whose ordinary lessons the matched after-source group activities wait for.
QSet<QString> required_after_source_dependencies(const ProjectAggregate& project, const QStringList& matches) {
  QSet<QString> collected;
  for (const QString& id : matches) {
    const LessonCard& card = project.lesson_cards.at(id);
    if (card.group_id) collected.insert(*card.group_id);
  }
  // Without group cards among the matches nothing can wait for source classes, so the walk through
  // the rules is spared.
  if (collected.isEmpty()) return {};
  QSet<QString> dependent;
  // A group becomes dependent in either of two ways: by its default, tested here, or by an
  // explicit mandatory rule, tested below. The set keeps a group found both ways from counting
  // twice.
  for (const QString& group_id : collected) {
    if (group_uses_default_after_source(project, group_id)) dependent.insert(group_id);
  }
  for (const auto& [rule_id, rule] : project.timetable_rules) {
    if (!is_after_source_policy(rule)) continue;
    for (const QString& group_id : rule.targets.groups) {
      if (collected.contains(group_id)) dependent.insert(group_id);
    }
  }
  QSet<QString> classes;
  for (const QString& group_id : dependent) {
    const Group* group = project.groups.find(group_id);
    if (!group) continue;
    for (const QString& class_id : group->class_ids()) {
      if (!class_id.isEmpty()) classes.insert(class_id);
    }
  }
  return classes;
}

// The per-card tests of the scope after the planning flag, in their order.
bool card_matches_scope(const ProjectAggregate& project, const LessonCard& card, const PlanningScope& scope,
                        const PlanningViewContext& context) {
  // Null means the card is unplaced; the unplaced_only test and the day test both read this.
  const Placement* placement = project.placements.find(card.id);
  if (scope.unplaced_only && placement) return false;
  if (!card_matches_planning_week_scope(project, card, context)) return false;
  // The binary search needs the list in code point order, so the scope must already have gone
  // through make_planning_scope. An unsorted list could miss cards that it contains.
  if (!scope.card_ids.isEmpty() && !std::binary_search(scope.card_ids.begin(), scope.card_ids.end(), card.id,
                                                       code_point_less)) {
    return false;
  }
  const QString profile = card_profile_id(project, card);
  if (!scope.profile_ids.isEmpty() && !scope.profile_ids.contains(profile)) return false;
  // Source classes of the card's group count here, unlike in the site test, which looks at the
  // card's own classes and rooms.
  if (!scope.class_ids.isEmpty() && !shares_any(planning_card_class_ids(project, card), id_set(scope.class_ids))) {
    return false;
  }
  if (!scope.group_ids.isEmpty() && !(card.group_id && scope.group_ids.contains(*card.group_id))) return false;
  if (!scope.teacher_ids.isEmpty() && !shares_any(card.all_teacher_ids(), id_set(scope.teacher_ids))) return false;
  if (!scope.room_ids.isEmpty() && !shares_any(card.all_room_ids(), id_set(scope.room_ids))) return false;
  if (!scope.site_ids.isEmpty() && !shares_any(card_site_ids(project, card), id_set(scope.site_ids))) return false;
  // An unplaced card has no teaching day and so fails any day filter.
  if (!scope.day_ids.isEmpty() && !(placement && scope.day_ids.contains(placement->teaching_day_id))) return false;
  if (scope.current_view && !card_matches_filters(project, card, context.filters)) return false;
  if (scope.current_view && !context.profile_id.isEmpty() && context.profile_id != profile) return false;
  return true;
}

}  // namespace

PlanningScope make_planning_scope(PlanningScope fields) {
  fields.profile_ids = normalized_ids(fields.profile_ids, "profile_ids");
  fields.class_ids = normalized_ids(fields.class_ids, "class_ids");
  fields.group_ids = normalized_ids(fields.group_ids, "group_ids");
  fields.teacher_ids = normalized_ids(fields.teacher_ids, "teacher_ids");
  fields.room_ids = normalized_ids(fields.room_ids, "room_ids");
  fields.site_ids = normalized_ids(fields.site_ids, "site_ids");
  fields.day_ids = normalized_ids(fields.day_ids, "day_ids");
  fields.card_ids = normalized_ids(fields.card_ids, "card_ids");
  // current_view defaults to true, so a caller who only switches on whole_project arrives with
  // both flags set. Whole project wins, and the view's filters and profile are then ignored.
  if (fields.whole_project && fields.current_view) fields.current_view = false;
  return fields;
}

MaterializedPlanningScope make_materialized_planning_scope(MaterializedPlanningScope fields) {
  for (const QString& id : fields.class_ids) {
    if (id.isEmpty()) throw ValidationError(QStringLiteral("A feloldott hatókör csak nem üres stabil osztály-ID-kat tartalmazhat."));
  }
  fields.class_ids = sorted_distinct(fields.class_ids);
  return fields;
}

QStringList planning_card_class_ids(const ProjectAggregate& project, const LessonCard& card) {
  QStringList classes = card.all_class_ids();
  if (card.group_id) {
    if (const Group* group = project.groups.find(*card.group_id)) classes += group->class_ids();
  }
  // An empty id left in the list would reach the matched classes and make
  // make_materialized_planning_scope raise. Duplicates may remain, as the callers here only test
  // membership or collect into sets.
  classes.removeAll(QString());
  return classes;
}

bool card_matches_planning_week_scope(const ProjectAggregate& project, const LessonCard& card,
                                      const PlanningViewContext& context) {
  // This branch accepts any mode listed in WEEK_MODES and needs neither profile nor date, so it
  // returns before those are looked up.
  if (context.week_scope == u"all") {
    return std::find(WEEK_MODES.begin(), WEEK_MODES.end(), card.week_mode) != WEEK_MODES.end();
  }
  validate_week_scope(context);
  const ScheduleProfile* profile = project.schedule_profiles.find(card_profile_id(project, card));
  return visible_week_modes(context.week_scope, profile, context.week_start, project.metadata.school_year)
      .contains(card.week_mode);
}

MaterializedPlanningScope materialize_planning_scope(const ProjectAggregate& project, const PlanningScope& raw_scope,
                                                     const PlanningViewContext& context) {
  // Checked up front so that a bad week scope raises even when the project has no card that would
  // reach the per-card test.
  validate_week_scope(context);
  const PlanningScope scope = make_planning_scope(raw_scope);

  QStringList card_ids;
  for (const auto& [id, card] : project.lesson_cards) card_ids.push_back(id);
  card_ids = sorted_distinct(card_ids);

  int planning_disabled = 0;
  QStringList matches;
  for (const QString& id : card_ids) {
    const LessonCard& card = project.lesson_cards.at(id);
    // Counted before the scope tests, so the number covers the whole project and not just the
    // chosen classes or view.
    if (!card.planning_enabled) {
      ++planning_disabled;
      continue;
    }
    if (card_matches_scope(project, card, scope, context)) matches.push_back(id);
  }

  // Anchors are the classes asked for explicitly. Without one the matches are never widened.
  QSet<QString> anchors = id_set(scope.class_ids);
  // The view's class filter serves as an anchor only when it is the sole active filter and no
  // cards are selected; otherwise the request is narrower than a whole class.
  const bool class_filter_only = scope.current_view && !context.filters.class_id.isEmpty() &&
                                 context.filters.active_count() == 1 && context.selected_card_ids.isEmpty();
  if (class_filter_only) anchors.insert(context.filters.class_id);

  QSet<QString> dependencies;
  bool widened = false;
  // Any of these dimensions turns widening off, so a choice of a teacher or of single cards is not
  // extended. Profile ids are not among them and leave widening possible.
  const bool other_dimensions = !scope.card_ids.isEmpty() || !scope.group_ids.isEmpty() ||
                                !scope.teacher_ids.isEmpty() || !scope.room_ids.isEmpty() ||
                                !scope.site_ids.isEmpty() || !scope.day_ids.isEmpty();
  if (!anchors.isEmpty() && !other_dimensions) {
    dependencies = required_after_source_dependencies(project, matches);
    // Widening needs a dependency outside the anchors. With anchor 5a and a waiting group drawn
    // from 5a and 5b, the difference is 5b, so ordinary lessons are added; with both classes as
    // anchors it is empty and the matches stay as they are.
    widened = !(dependencies - anchors).isEmpty();
    if (widened) {
      QSet<QString> expanded = id_set(matches);
      for (const QString& id : card_ids) {
        const LessonCard& card = project.lesson_cards.at(id);
        // Only ordinary lessons are added, so group cards cannot pull in further dependencies.
        // Added cards must still meet unplaced_only and the week scope, but the scope's profile
        // and the view's filters are not applied to them.
        if (!card.planning_enabled || card.group_id) continue;
        if (!shares_any(card.all_class_ids(), dependencies)) continue;
        if (scope.unplaced_only && project.placements.contains(id)) continue;
        if (!card_matches_planning_week_scope(project, card, context)) continue;
        expanded.insert(id);
      }
      matches = sorted_ids(expanded);
    }
  }

  MaterializedPlanningScope result{.card_ids = matches,
                                   .planning_disabled_count = planning_disabled,
                                   .explicit_card_scope = !scope.card_ids.isEmpty()};
  QSet<QString> profiles;
  QSet<QString> week_modes;
  QSet<QString> matched_classes;
  for (const QString& id : matches) {
    const LessonCard& card = project.lesson_cards.at(id);
    (project.placements.contains(id) ? result.placed_card_ids : result.unplaced_card_ids).push_back(id);
    const QString profile = card_profile_id(project, card);
    if (!profile.isEmpty()) profiles.insert(profile);
    week_modes.insert(card.week_mode);
    for (const QString& class_id : planning_card_class_ids(project, card)) matched_classes.insert(class_id);
  }
  result.profile_ids = sorted_ids(profiles);
  result.week_modes = sorted_ids(week_modes);
  // Classes named in the scope or the view are reported even when no card matched them, together
  // with the dependencies. Only without such a choice are the classes gathered from the matched
  // cards.
  if (!scope.class_ids.isEmpty()) {
    result.class_ids = sorted_ids(id_set(scope.class_ids) | dependencies);
  } else if (scope.current_view && !context.filters.class_id.isEmpty()) {
    result.class_ids = sorted_ids(QSet<QString>{context.filters.class_id} | dependencies);
  } else {
    result.class_ids = sorted_ids(matched_classes);
  }
  // The count is taken after widening, so it includes the added lessons.
  result.explanation_hu = u"A kiválasztott feltételeknek egyszerre megfelelő %1 órakártya."_s.arg(matches.size());
  if (widened) {
    result.explanation_hu +=
        u" A forrásosztályok után kezdődő közös foglalkozásokhoz szükséges rendes órák is a tervezés részei."_s;
  }
  return make_materialized_planning_scope(std::move(result));
}

// The keys are listed by hand, so a new member of PlanningScope stays out of the canonical form
// until it is added here.
CanonicalData canonical_data(const PlanningScope& scope) {
  return CanonicalData::record({{u"whole_project"_s, scope.whole_project},
                                {u"current_view"_s, scope.current_view},
                                {u"profile_ids"_s, scope.profile_ids},
                                {u"class_ids"_s, scope.class_ids},
                                {u"group_ids"_s, scope.group_ids},
                                {u"teacher_ids"_s, scope.teacher_ids},
                                {u"room_ids"_s, scope.room_ids},
                                {u"site_ids"_s, scope.site_ids},
                                {u"day_ids"_s, scope.day_ids},
                                {u"card_ids"_s, scope.card_ids},
                                {u"unplaced_only"_s, scope.unplaced_only}});
}

}  // namespace zorvek
