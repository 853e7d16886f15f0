#pragma once

#include <vector>

namespace zorvek {

// A part of the program that has a say before the window closes and its own final stop after.
class ShutdownParticipant {
 public:
  virtual ~ShutdownParticipant() = default;
  // Asked once the project's unsaved changes are settled; false keeps the program running.
  virtual bool agree_to_shut_down() = 0;
  // The final stop, once every participant agreed.
  virtual void shut_down() = 0;
};

// The participants of the shutdown, asked in the order they registered: the first refusal ends
// the round, and the ones after it are not asked.
class ShutdownParticipants {
 public:
  // The participant stays registered for the list's whole life: it must outlive the list or
  // never be asked after it went.
  void add(ShutdownParticipant& participant) { participants_.push_back(&participant); }
  bool agree() const;
  void shut_down() const;

 private:
  std::vector<ShutdownParticipant*> participants_;
};

}  // namespace zorvek
