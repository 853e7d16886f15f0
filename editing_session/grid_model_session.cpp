#include "editing_session/grid_model_session.h"

#include "editing_session/editing_session.h"

namespace zorvek {

GridModelSession::GridModelSession(EditingSession& session)
    : events(session.events()),
      commands(session.commands()),
      grid(session.grid()),
      previews(session.previews()),
      placement(session.manual_placement()) {}

}  // namespace zorvek
