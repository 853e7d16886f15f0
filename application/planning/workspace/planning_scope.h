#pragma once

#include "application/timetable/timetable_view_state.h"
#include "domain/project_aggregate.h"
#include "fingerprints/canonical_data.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace zorvek {

// The state of the timetable view from which an automatic planning run was asked for.
struct PlanningViewContext {
  QString profile_id{};                      // the viewed profile; empty when none
  QString week_scope = QStringLiteral("all");  // "all", "A", "B", "every" or "auto"
  QDate week_start{};                        // the viewed Monday; required for "auto"
  TimetableViewFilters filters{};
  QStringList selected_card_ids{};
  QString view_kind = QStringLiteral("class");
  bool assign_rooms = false;  // the run also keeps every planned lesson room-feasible

  bool operator==(const PlanningViewContext&) const = default;
};

// Which lesson cards a run may touch, all given by stable ids; a card must satisfy every
// non-empty dimension. Build it with make_planning_scope, which normalises the ids.
struct PlanningScope {
  bool whole_project = false;
  bool current_view = true;  // the view's filters and profile restrict the cards
  QStringList profile_ids{};
  QStringList class_ids{};    // group cards drawing on one of these classes match too
  QStringList group_ids{};
  QStringList teacher_ids{};
  QStringList room_ids{};
  QStringList site_ids{};
  QStringList day_ids{};      // placed cards on one of these teaching days
  QStringList card_ids{};
  bool unplaced_only = true;

  bool operator==(const PlanningScope&) const = default;
};

// Each id list made distinct and sorted; a whole-project scope never follows the view.
// Raises ValidationError "A(z) {field} csak nem üres stabil ID-kat tartalmazhat."
// for an empty id.
PlanningScope make_planning_scope(PlanningScope fields);

// A scope resolved against one project into sorted card lists. Build it with
// make_materialized_planning_scope, which normalises the class ids.
struct MaterializedPlanningScope {
  QStringList card_ids{};           // every matched card, sorted
  QStringList placed_card_ids{};    // in the order of card_ids
  QStringList unplaced_card_ids{};  // in the order of card_ids
  QStringList profile_ids{};        // distinct non-empty profiles of the matches, sorted
  QStringList week_modes{};         // distinct week modes of the matches, sorted
  QString explanation_hu{};
  QStringList class_ids{};  // the classes the result concerns
  int planning_disabled_count = 0;  // cards of the whole project with planning switched off
  bool explicit_card_scope = false;

  bool operator==(const MaterializedPlanningScope&) const = default;
};

// Raises ValidationError "A feloldott hatókör csak nem üres stabil osztály-ID-kat
// tartalmazhat." for an empty class id.
MaterializedPlanningScope make_materialized_planning_scope(MaterializedPlanningScope fields);

CanonicalData canonical_data(const PlanningViewContext& context);
CanonicalData canonical_data(const PlanningScope& scope);
CanonicalData canonical_data(const MaterializedPlanningScope& scope);

// The cards of the project that the scope selects in the view of the context, with the
// ordinary lessons of the source classes added when an after-source group activity of the
// anchor classes waits for them. Reads only. Raises ValidationError for an unknown
// week scope and for "auto" without a week start.
MaterializedPlanningScope materialize_planning_scope(const ProjectAggregate& project, const PlanningScope& scope,
                                                     const PlanningViewContext& context);

// The card's classes together with its group's source classes (or the group's own class).
QStringList planning_card_class_ids(const ProjectAggregate& project, const LessonCard& card);

// Whether the card belongs to the context's week scope: "all" keeps every card, pending ones
// too; any other scope keeps the week modes it shows. Raises ValidationError
// "Ismeretlen hét-hatókör: '{scope}'." and, for "auto" without a week start, "Az automatikus
// hét-hatókörhöz meg kell adni a hét kezdőnapját.".
bool card_matches_planning_week_scope(const ProjectAggregate& project, const LessonCard& card,
                                      const PlanningViewContext& context);

}  // namespace zorvek
