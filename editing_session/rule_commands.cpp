/*
 * Wraps planned edits as undo entries whose redo puts the after side in place and whose undo puts
 * back the before side. Each command keeps its own copy of the plan, maps or projects it was built
 * with, and asks the session for the service when it runs. The work is handed to step as a
 * closure. Constraint, travel and conflict-group commands pass their plan to the matching service
 * or applier, rule edits swap the whole rule map, and whole-project edits are replayed onto the
 * project as it stands.
 */
#include "editing_session/rule_commands.h"

#include "application/editing/constraint_appliers.h"
#include "application/project/project_owner_access.h"
#include "domain/errors.h"
#include "editing_session/project_step_replay.h"
#include "editing_session/session_commands.h"
#include "fingerprints/semantic_project_fingerprint.h"

namespace zorvek {

// A namespace-level const has internal linkage by default; the extern declaration in the included
// header is what makes this one visible to other sources.
const QString STALE_PROJECT_SNAPSHOT_MESSAGE =
    QStringLiteral("Az órarend közben megváltozott; a lépés nem vonható vissza és nem ismételhető meg.");

namespace {

// The count appears for any number but one: three teachers give "3 tanár elérhetőségének
// módosítása".
QString teacher_constraints_text(const TeacherConstraintsPlan& plan) {
  if (plan.teacher_ids.size() == 1) return QStringLiteral("Tanári elérhetőség módosítása");
  return QStringLiteral("%1 tanár elérhetőségének módosítása").arg(plan.teacher_ids.size());
}

QString entity_constraints_text(const QString& kind) {
  if (kind == u"class") return QStringLiteral("Osztály órarendi korlátainak módosítása");
  if (kind == u"subject") return QStringLiteral("Tantárgy órarendi korlátainak módosítása");
  if (kind == u"group") return QStringLiteral("Párhuzamos csoportok módosítása");
  if (kind == u"group_placement") return QStringLiteral("Csoport automatikus elhelyezésének módosítása");
  if (kind == u"alternating_bundle") return QStringLiteral("Váltott A/B óracsoportok összekapcsolása");
  if (kind == u"room") return QStringLiteral("Terem elérhetőségének módosítása");
  // A kind not listed above still gets a usable undo text, so a new kind works without an entry
  // here but shows this general wording.
  return QStringLiteral("Órarendi korlát módosítása");
}

}  // namespace

// The text is built from the plan parameter, not from plan_, because the base class is constructed
// before the member exists.
EditTeacherConstraintsCommand::EditTeacherConstraintsCommand(SessionCommands& session,
                                                             const TeacherConstraintsPlan& plan)
    : SessionCommand(session, teacher_constraints_text(plan)), plan_(plan) {}

void EditTeacherConstraintsCommand::redo() {
  // The last argument picks the side of the plan: true applies the state after the edit, false in
  // undo the state before it.
  step([this] { apply_teacher_constraints(session_.rule_service(), plan_, true); });
}

void EditTeacherConstraintsCommand::undo() {
  step([this] { apply_teacher_constraints(session_.rule_service(), plan_, false); });
}

EditEntityConstraintsCommand::EditEntityConstraintsCommand(SessionCommands& session,
                                                           const EntityConstraintsPlan& plan)
    : SessionCommand(session, entity_constraints_text(plan.entity_kind)), plan_(plan) {}

void EditEntityConstraintsCommand::redo() {
  step([this] { apply_entity_constraints(session_.rule_service(), plan_, true); });
}

void EditEntityConstraintsCommand::undo() {
  step([this] { apply_entity_constraints(session_.rule_service(), plan_, false); });
}

EditGroupSchedulingConstraintsCommand::EditGroupSchedulingConstraintsCommand(
    SessionCommands& session, const QList<EntityConstraintsPlan>& plans)
    : SessionCommand(session, QStringLiteral("Csoport órarendi beállításainak módosítása")), plans_(plans) {}

void EditGroupSchedulingConstraintsCommand::redo() {
  // The list goes to the batch applier in one call, so the plans of one save are redone and undone
  // together.
  step([this] { apply_entity_constraints_batch(session_.rule_service(), plans_, true); });
}

void EditGroupSchedulingConstraintsCommand::undo() {
  step([this] { apply_entity_constraints_batch(session_.rule_service(), plans_, false); });
}

SiteTravelEditCommand::SiteTravelEditCommand(SessionCommands& session, const SiteTravelEditPlan& plan)
    : SessionCommand(session, plan.title), plan_(plan) {}

void SiteTravelEditCommand::redo() {
  step([this] { session_.site_travel_edit_service().apply_snapshot(plan_.before, plan_.after); });
}

void SiteTravelEditCommand::undo() {
  // The same pair as in redo with the roles swapped: the state being left comes first, the state
  // to reach second.
  step([this] { session_.site_travel_edit_service().apply_snapshot(plan_.after, plan_.before); });
}

EditConflictGroupCommand::EditConflictGroupCommand(SessionCommands& session, const ConflictGroupPlan& plan)
    : SessionCommand(session, QStringLiteral("Ütközési csoport módosítása")), plan_(plan) {}

void EditConflictGroupCommand::redo() {
  step([this] { session_.conflict_group_service().apply(plan_, true); });
}

void EditConflictGroupCommand::undo() {
  step([this] { session_.conflict_group_service().apply(plan_, false); });
}

// Both maps are complete rule maps, not differences, so either side can be restored without
// working out what the edit changed.
EditTimetableRulesCommand::EditTimetableRulesCommand(SessionCommands& session,
                                                     const OrderedMap<QString, TimetableRule>& before,
                                                     const OrderedMap<QString, TimetableRule>& after,
                                                     const QString& text)
    : SessionCommand(session, text), before_(before), after_(after) {}

namespace {

// Starts from the project as it is now and swaps in the whole rule map. The map is replaced, not
// merged, so rules absent from it disappear, while cards, rooms and other data keep their current
// values.
void commit_rule_map(SessionCommands& session, const OrderedMap<QString, TimetableRule>& rules) {
  ProjectAggregate candidate = session.project();
  candidate.timetable_rules = rules;
  session.rule_service().commit(std::move(candidate));
}

}  // namespace

void EditTimetableRulesCommand::redo() {
  step([this] { commit_rule_map(session_, after_); });
}

void EditTimetableRulesCommand::undo() {
  step([this] { commit_rule_map(session_, before_); });
}

EditProjectSnapshotCommand::EditProjectSnapshotCommand(SessionCommands& session, const ProjectAggregate& before,
                                                       const ProjectAggregate& after, const QString& text)
    : SessionCommand(session, text), before_(before), after_(after) {}

// Expected is the side the step leaves and replacement the side it goes to. An empty result from
// the replay means the step no longer fits the current project; the throw comes before publishing,
// so the project stays as it was.
void EditProjectSnapshotCommand::put_in_place(const ProjectAggregate& expected, const ProjectAggregate& replacement) {
  std::optional<ProjectAggregate> candidate = replay_project_step(session_.project(), expected, replacement);
  if (!candidate) throw ValidationError(STALE_PROJECT_SNAPSHOT_MESSAGE);
  ProjectServiceWriter(session_.projects()).publish_candidate(std::move(*candidate));
}

void EditProjectSnapshotCommand::redo() {
  step([this] { put_in_place(before_, after_); });
}

void EditProjectSnapshotCommand::undo() {
  // Undo expects the after side to be in place, the reverse of redo.
  step([this] { put_in_place(after_, before_); });
}

}  // namespace zorvek
