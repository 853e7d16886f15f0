/*
 * Checks whether the chosen lesson cards can go into automatic planning and gathers the problems
 * in one report. run_planning_preflight compiles the relation graph of the whole project, then
 * takes issues from three sources in turn: that graph, planning_capacity_issues and check_card for
 * the single cards. Alongside the issue list it builds up a set of blocked ids. Once the sources
 * are done the issues are sorted, and quarantine spreads the blocked set over linked units before
 * it is cut back to the selection.
 */
#include "application/planning/readiness/planning_preflight.h"

#include "application/timetable/timetable_view_state.h"
#include "domain/sorted_texts.h"
#include "domain/text_rules.h"

#include <QSet>

#include <algorithm>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

// Compares id by id in code point order; a list that is the start of a longer one comes first, so
// an empty list precedes all others.
bool code_point_list_less(const QStringList& left, const QStringList& right) {
  return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end(), code_point_less);
}

struct CardCheck {
  const char16_t* code;
  const char16_t* blocker;
  const char16_t* guidance;
};

// The card's data checks in their order; every failed one adds its issue.
void check_card(const ProjectAggregate& project, const LessonCard& card, std::vector<PlanningPreflightIssue>& issues) {
  const auto fail = [&](const CardCheck& check) {
    issues.push_back({.code = QString::fromUtf16(check.code),
                      .what_happened_hu = u"Az órakártya adatai hiányosak vagy nem használhatók."_s,
                      .blocker_hu = QString::fromUtf16(check.blocker),
                      .guidance_hu = QString::fromUtf16(check.guidance),
                      .card_ids = {card.id}});
  };
  const QStringList teachers = card.all_teacher_ids();
  const QStringList classes = card.all_class_ids();
  // An empty id list counts as missing too, so a card with no teacher or class at all fails just
  // like one that names an unknown id.
  const auto missing = [](const auto& map, const QStringList& ids) {
    return ids.isEmpty() || std::any_of(ids.begin(), ids.end(), [&](const QString& id) { return !map.contains(id); });
  };
  if (card.week_mode == u"pending") {
    fail({u"pending_week", u"Az A/B hét még nincs eldöntve.", u"Nyisd meg az órakártyát, és válaszd ki az A vagy B hetet."});
  }
  if (missing(project.teachers, teachers)) {
    fail({u"teacher_missing", u"Az órakártyához tartozó tanár nem található.",
          u"Nyisd meg az órakártyát, és válassz létező tanárt."});
  }
  if (missing(project.classes, classes)) {
    fail({u"class_missing", u"Az órakártyához tartozó osztály nem található.",
          u"Nyisd meg az órakártyát, és válassz létező osztályt."});
  }
  if (!project.subjects.contains(card.subject_id)) {
    fail({u"subject_missing", u"Az órakártyához tartozó tantárgy nem található.",
          u"Nyisd meg az órakártyát, és válassz létező tantárgyat."});
  }
  // The group is optional: a card without one passes, and only an id that is set must exist.
  if (card.group_id && !project.groups.contains(*card.group_id)) {
    fail({u"group_missing", u"Az órakártyához tartozó csoport nem található.",
          u"Nyisd meg az órakártyát, és válassz létező csoportot."});
  }
  const QString profile = card_profile_id(project, card);
  if (profile.isEmpty() || !project.schedule_profiles.contains(profile)) {
    fail({u"profile_missing", u"Az osztályhoz nincs használható órarendi profil rendelve.",
          u"Nyisd meg az osztály intézményi besorolását, és rendelj hozzá órarendi profilt."});
  }
  const QStringList rooms = card.all_room_ids();
  // Unlike teachers and classes, an empty room list passes here; only a named room that the
  // project lacks is an issue.
  if (std::any_of(rooms.begin(), rooms.end(), [&](const QString& id) { return !project.rooms.contains(id); })) {
    fail({u"room_missing", u"Az órakártyához rendelt terem nem található.",
          u"Nyisd meg az órakártyát, és válassz létező termet."});
  }
}

// The blocked cards grown by every linked unit (ready or not) that they touch, until no unit
// is left half inside.
QSet<QString> quarantine(const CompoundPlanningGraph& graph, QSet<QString> blocked) {
  // Repeats whole passes because a unit seen early may be touched only by a card added later. With
  // units {A,B} and {B,C} and C blocked, the first pass skips {A,B} and adds B, the second adds A,
  // the third adds nothing and ends the loop. The set only grows, so the loop must end.
  bool grown = true;
  while (grown) {
    grown = false;
    for (const CompoundPlanningComponent& component : graph.components) {
      const bool touches = std::any_of(component.card_ids.begin(), component.card_ids.end(),
                                       [&](const QString& id) { return blocked.contains(id); });
      if (!touches) continue;
      for (const QString& id : component.card_ids) {
        if (!blocked.contains(id)) {
          blocked.insert(id);
          grown = true;
        }
      }
    }
  }
  return blocked;
}

}  // namespace

PlanningPreflightReport run_planning_preflight(const ProjectAggregate& project,
                                               const std::optional<QStringList>& card_ids) {
  QStringList selected;
  // A list that is given but empty stays empty; only an absent one widens to the whole project.
  if (card_ids) {
    selected = *card_ids;
  } else {
    for (const auto& [id, card] : project.lesson_cards) selected.push_back(id);
  }
  selected = sorted_distinct(selected);
  const QSet<QString> selected_set(selected.begin(), selected.end());

  // The graph covers the whole project, not just the selection, so units that reach outside the
  // selected cards are still seen whole.
  PlanningPreflightReport report{.graph = compile_compound_planning_graph(project), .selected_card_ids = selected};
  std::vector<PlanningPreflightIssue> issues;
  QSet<QString> blocked;
  const auto block_selected = [&](const QStringList& ids) {
    for (const QString& id : ids) {
      if (selected_set.contains(id)) blocked.insert(id);
    }
  };

  for (const CompoundGraphIssue& issue : report.graph.issues) {
    const bool names_selected = std::any_of(issue.card_ids.begin(), issue.card_ids.end(),
                                            [&](const QString& id) { return selected_set.contains(id); });
    // An issue that names no card is kept whatever the selection is, but it blocks nothing by
    // itself. One that names cards is kept when at least one of them is selected.
    if (!issue.card_ids.isEmpty() && !names_selected) continue;
    issues.push_back({.code = issue.code,
                      .what_happened_hu = u"A kapcsolódó órák beállítása hiányos"_s,
                      .blocker_hu = issue.message_hu,
                      .guidance_hu = u"A Kapcsolatok oldalon javítsd a megnevezett órakártyákat vagy szabályt."_s,
                      .card_ids = issue.card_ids,
                      .rule_ids = issue.rule_ids});
    block_selected(issue.card_ids);
  }

  for (PlanningPreflightIssue& issue : planning_capacity_issues(project, selected, report.graph)) {
    // Must come before the move below, which may leave the issue's card_ids empty.
    block_selected(issue.card_ids);
    issues.push_back(std::move(issue));
  }

  for (const QString& id : selected) {
    const LessonCard* card = project.lesson_cards.find(id);
    // Ids unknown to the project stay in the selection up to here, so they are reported and
    // blocked instead of being dropped silently. check_card needs an existing card, hence the
    // continue.
    if (!card) {
      issues.push_back({.code = u"lesson_card_missing"_s,
                        .what_happened_hu = u"A kapcsolat egyik órakártyája hiányzik."_s,
                        .blocker_hu = u"A szabály olyan órakártyára hivatkozik, amely már nincs a projektben."_s,
                        .guidance_hu = u"Nyisd meg a Kapcsolatok oldalt, és válassz létező órakártyát."_s,
                        .card_ids = {id}});
      blocked.insert(id);
      continue;
    }
    // check_card returns nothing; a longer issue list afterwards is the sign that the card failed.
    const std::size_t before = issues.size();
    check_card(project, *card, issues);
    if (issues.size() > before) blocked.insert(id);
  }

  // The stable sort keeps issues with equal code, cards and rules in the order found: graph,
  // capacity, then cards.
  std::stable_sort(issues.begin(), issues.end(), [](const PlanningPreflightIssue& a, const PlanningPreflightIssue& b) {
    if (a.code != b.code) return code_point_less(a.code, b.code);
    if (a.card_ids != b.card_ids) return code_point_list_less(a.card_ids, b.card_ids);
    return code_point_list_less(a.rule_ids, b.rule_ids);
  });
  report.issues = std::move(issues);
  // The cut to the selection must follow the spreading, since a block may travel through an
  // unselected card. With A and C selected, units {A,B} and {B,C} and A blocked, C is reached only
  // through B; B itself is then removed.
  const QSet<QString> quarantined = quarantine(report.graph, blocked) & selected_set;
  report.blocked_card_ids = sorted_distinct(QStringList(quarantined.begin(), quarantined.end()));
  return report;
}

}  // namespace zorvek
