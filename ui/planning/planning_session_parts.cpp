/*
 * Binds references to the parts of one editing session, which therefore has to outlive this object
 * and those using it.
 */
#include "ui/planning/planning_session_parts.h"

#include "editing_session/editing_session.h"

namespace zorvek {

PlanningSessionParts::PlanningSessionParts(EditingSession& session)
    : events(session.events()),
      commands(session.commands()),
      grid(session.grid()),
      previews(session.previews()),
      cards(session.card_edits()),
      rules(session.rule_edits()),
      plans(session.batch_plans()) {}

}  // namespace zorvek
