/*
 * Asks the registered participants for consent and stops them in a separate pass, both in
 * registration order; stopping asks nobody again.
 */
#include "ui/shell/shutdown_participants.h"

#include <algorithm>

namespace zorvek {

bool ShutdownParticipants::agree() const {
  return std::ranges::all_of(participants_, [](ShutdownParticipant* participant) {
    return participant->agree_to_shut_down();
  });
}

void ShutdownParticipants::shut_down() const {
  for (ShutdownParticipant* participant : participants_) participant->shut_down();
}

}  // namespace zorvek
