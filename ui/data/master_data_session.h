#pragma once

#include <cstddef>

namespace zorvek {

class EditingSession;
class RuleEdits;
class SessionCommands;
class SessionEvents;

// The parts of the editing session that the master-data pages and their setting dialogs
// write through: the editing services with the undo stack, the rule and master-data edits,
// and the events on which a refused step is told. Empty when no timetable is open; a page
// then writes through its own service. The whole session converts to it.
struct MasterDataSession {
  MasterDataSession() = default;
  MasterDataSession(std::nullptr_t) {}
  MasterDataSession(EditingSession* session);
  MasterDataSession(EditingSession& session) : MasterDataSession(&session) {}

  // Equal to nullptr when empty, and to the session it was taken from.
  bool operator==(const MasterDataSession&) const = default;

  SessionCommands* commands = nullptr;
  RuleEdits* rules = nullptr;
  SessionEvents* events = nullptr;
};

}  // namespace zorvek
