/*
 * Takes all three pointers from one session, or leaves all three null for a null session; it owns
 * none.
 */
#include "ui/data/master_data_session.h"

#include "editing_session/editing_session.h"

namespace zorvek {

MasterDataSession::MasterDataSession(EditingSession* session)
    : commands(session ? &session->commands() : nullptr),
      rules(session ? &session->rule_edits() : nullptr),
      events(session ? &session->events() : nullptr) {}

}  // namespace zorvek
