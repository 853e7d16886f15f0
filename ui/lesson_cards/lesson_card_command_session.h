#pragma once

namespace zorvek {

class CardEdits;
class EditingSession;
class ManualPlacement;
class SessionCommands;
class SessionGrid;

// What the card and teaching-task commands use of the editing session: the project, the cards
// of the viewed grid, the card edits and the manual placement that takes a card back to the
// shelf. The whole session converts to it.
struct LessonCardCommandSession {
  LessonCardCommandSession(EditingSession& session);

  const SessionCommands& commands;
  const SessionGrid& grid;
  CardEdits& cards;
  ManualPlacement& placement;
};

}  // namespace zorvek
