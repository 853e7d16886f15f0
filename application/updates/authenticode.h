#pragma once

#include <QString>

namespace zorvek {

enum class AuthenticodeStatus { Valid, NoSignature, Invalid };

struct AuthenticodeResult {
  AuthenticodeStatus status = AuthenticodeStatus::Invalid;
  QString detail;  // a diagnostic, never shown
};

// The Authenticode result of a WinVerifyTrust return code.
AuthenticodeResult authenticode_from_trust_result(long result);
// Checks the file's Authenticode signature through the Windows trust API; never raises. Off
// Windows the answer is Invalid, so an installer is never trusted there.
AuthenticodeResult verify_authenticode(const QString& path);

}  // namespace zorvek
