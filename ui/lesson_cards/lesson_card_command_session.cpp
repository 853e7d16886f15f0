/*
 * Binds the references of LessonCardCommandSession to one EditingSession's parts; it owns nothing,
 * so the session must outlive it.
 */
#include "ui/lesson_cards/lesson_card_command_session.h"

#include "editing_session/editing_session.h"

namespace zorvek {

LessonCardCommandSession::LessonCardCommandSession(EditingSession& session)
    : commands(session.commands()),
      grid(session.grid()),
      cards(session.card_edits()),
      placement(session.manual_placement()) {}

}  // namespace zorvek
