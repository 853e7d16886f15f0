/*
 * Picks the cards to keep out of a placement run and explains each with a skip. The ids come
 * first, from linked components that are not ready and from the preflight's blocked list; then a
 * second pass over the sorted ids gathers the findings that mention each card. A preflight issue
 * has precedence as the explanation, then a component issue, then a fixed text, so each
 * quarantined card gets exactly one skip. The project is read only for rule names and the card's
 * profile.
 */
#include "application/planning/services/placement_quarantine.h"

#include "application/timetable/card_profile_lookup.h"
#include "application/timetable/timetable_view_state.h"
#include "domain/sorted_texts.h"
#include "domain/text_rules.h"

#include <algorithm>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

bool texts_less(const QStringList& a, const QStringList& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), code_point_less);
}

}  // namespace

PlacementQuarantine quarantine_broken_cards(const ProjectAggregate& project, const PlanningPreflightReport& report,
                                            const QStringList& unplaced_ids) {
  // A set, because membership is asked for repeatedly in the loops below.
  const QSet<QString> unplaced(unplaced_ids.begin(), unplaced_ids.end());
  std::vector<const CompoundPlanningComponent*> blocked_components;
  for (const CompoundPlanningComponent& component : report.graph.components) {
    if (component.ready()) continue;
    // A broken component matters only if it still has a card to place; one whose cards are all
    // placed is passed over.
    if (std::any_of(component.card_ids.begin(), component.card_ids.end(),
                    [&](const QString& id) { return unplaced.contains(id); })) {
      blocked_components.push_back(&component);
    }
  }
  PlacementQuarantine quarantine;
  for (const CompoundPlanningComponent* component : blocked_components) {
    for (const QString& id : component->card_ids) {
      // Only the unplaced members are held back. With a component of a, b and c that is not ready
      // and b and c unplaced, b and c go in and a stays out, unless the preflight blocks it below.
      if (unplaced.contains(id)) quarantine.card_ids.insert(id);
    }
  }
  // These ids are taken as the report gives them, without a check against the unplaced set; the
  // set absorbs a card already added above.
  for (const QString& id : report.blocked_card_ids) quarantine.card_ids.insert(id);

  // QSet iteration has no defined order, so sorting here is what makes the order of the skips
  // repeatable.
  QStringList ordered(quarantine.card_ids.begin(), quarantine.card_ids.end());
  std::sort(ordered.begin(), ordered.end(), code_point_less);
  for (const QString& id : ordered) {
    // Holds pointers into the report, which the caller keeps alive for the whole call; the
    // report's own order is kept, so the first match becomes the explanation.
    std::vector<const PlanningPreflightIssue*> preflight;
    for (const PlanningPreflightIssue& issue : report.issues) {
      if (issue.card_ids.contains(id)) preflight.push_back(&issue);
    }
    std::vector<const CompoundGraphIssue*> component_issues;
    for (const CompoundPlanningComponent* component : blocked_components) {
      if (!component->card_ids.contains(id)) continue;
      for (const CompoundGraphIssue& issue : component->issues) component_issues.push_back(&issue);
    }
    // Fixes which issue ends up at the front, since that one supplies the reason, code and title:
    // by code, then rule ids, then card ids. Full ties keep the order in which the components
    // listed them.
    std::stable_sort(component_issues.begin(), component_issues.end(),
                     [](const CompoundGraphIssue* a, const CompoundGraphIssue* b) {
                       if (a->code != b->code) return code_point_less(a->code, b->code);
                       if (a->rule_ids != b->rule_ids) return texts_less(a->rule_ids, b->rule_ids);
                       return texts_less(a->card_ids, b->card_ids);
                     });
    QStringList related;
    // Looks through every component, ready ones included, so related cards are not limited to the
    // broken links. A card met through two components is listed twice here and reduced by
    // sorted_distinct below.
    for (const CompoundPlanningComponent& component : report.graph.components) {
      if (!component.card_ids.contains(id)) continue;
      for (const QString& other : component.card_ids) {
        if (other != id && unplaced.contains(other)) related.push_back(other);
      }
    }
    QStringList rule_ids;
    for (const PlanningPreflightIssue* issue : preflight) rule_ids += issue->rule_ids;
    QStringList rule_names;
    for (const CompoundGraphIssue* issue : component_issues) {
      rule_ids += issue->rule_ids;
      for (const QString& rule_id : issue->rule_ids) {
        // A rule id that the project no longer holds adds no name, but it stays among the related
        // rule ids.
        if (const TimetableRule* rule = project.timetable_rules.find(rule_id)) rule_names.push_back(rule->name);
      }
    }
    BatchPlacementSkip skip{.lesson_id = id,
                            .profile_id = card_profile_id_or_empty(project, id),
                            .detail = u"Kapcsolat: "_s + rule_names.join(u", "_s),
                            .related_rule_ids = sorted_distinct(rule_ids),
                            .related_lesson_ids = sorted_distinct(related)};
    const QString checklist =
        u"Ellenőrizd a párhuzamos vagy egymást követő órákhoz tartozó órakártyákat a Kapcsolatok oldalon."_s;
    if (!preflight.empty()) {
      const PlanningPreflightIssue& first = *preflight.front();
      skip.reason = first.blocker_hu;
      skip.reason_code = first.code;
      skip.title = first.what_happened_hu;
      skip.guidance = first.guidance_hu;
      skip.target_kind = first.target_kind;
      skip.target_id = first.target_id;
    } else if (!component_issues.empty()) {
      const CompoundGraphIssue& first = *component_issues.front();
      // This code means that a group of the parallel link has no card, so the advice is to create
      // or assign one or to remove the group; other codes get the general checklist.
      const bool incomplete = first.code == u"parallel_unit_incomplete";
      skip.reason = first.message_hu;
      skip.reason_code = first.code;
      skip.title = incomplete ? u"A párhuzamos kapcsolat egyik csoportjához nincs órakártya"_s
                              : u"A kapcsolódó órák beállítása hiányos"_s;
      skip.guidance = incomplete ? u"Ha kell ez a foglalkozás, hozz létre vagy rendelj hozzá órakártyát az Adatok / "
                                   u"Órakártyák oldalon. Ha nincs rá szükség, töröld a csoportot a párhuzamos "
                                   u"kapcsolatból."_s
                                 : checklist;
    } else {
      // Reached when no issue names the card, for instance when its component is not ready but
      // lists no issues.
      skip.reason = u"A kapcsolódó órák beállítása még nem teljes."_s;
      skip.reason_code = u"parallel_unit_incomplete"_s;
      skip.title = u"A kapcsolódó órák beállítása hiányos"_s;
      skip.guidance = checklist;
    }
    quarantine.skips.push_back(std::move(skip));
  }
  return quarantine;
}

}  // namespace zorvek
