#pragma once

#include "ui_system/components/banners.h"

#include <functional>

namespace zorvek {

// The import wizard's one line for refused requests and refused step boundaries, on every
// step. A request run through it never ends the wizard: whatever it throws is said here in
// Hungarian and the wizard stays as it was.
class ImportWizardErrorLine : public ErrorBanner {
  Q_OBJECT

 public:
  explicit ImportWizardErrorLine(QWidget* parent = nullptr);

  // Shows the message and takes the focus, so that it is read out at once.
  void show_failure(const QString& message);
  // Runs a user request; any failure is shown in the line.
  void run_request(const char* where, const std::function<void()>& body);
  // Runs the owner's action as a request whenever the sender emits the signal; the
  // connection ends with the owner.
  template <typename Sender, typename Signal, typename Owner>
  void run_on(Sender* sender, Signal signal, Owner* owner, const char* where, void (Owner::*action)()) {
    connect(sender, signal, owner,
            [this, owner, where, action] { run_request(where, [owner, action] { (owner->*action)(); }); });
  }
};

}  // namespace zorvek
