/*
 * Lets a whole editing session stand in for the five references by forwarding its parts, copying
 * none.
 */
#include "editing_session/grid_model_session.h"

#include "editing_session/editing_session.h"

namespace zorvek {

GridModelSession::GridModelSession(EditingSession& session)
    : GridModelSession(session.events(), session.commands(), session.grid(), session.previews(),
                       session.manual_placement()) {}

}  // namespace zorvek
