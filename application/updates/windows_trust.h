#pragma once

#include <QString>

#include <optional>

namespace zorvek {

struct WindowsTrustCall {
  std::optional<long> result;  // the first WinVerifyTrust answer
  QString error;               // why the call could not be made
};

// Runs WinVerifyTrust with the generic Authenticode action on the file and releases its state.
WindowsTrustCall call_win_verify_trust(const QString& path);

}  // namespace zorvek
