/*
 * Sorts the return code of WinVerifyTrust into valid, unsigned or invalid. Checking a file makes
 * the trust call and hands its code to the mapping, which needs no file and can be used alone.
 */
#include "application/updates/authenticode.h"

#include "application/updates/windows_trust.h"

namespace zorvek {

AuthenticodeResult authenticode_from_trust_result(long result) {
  // On Windows a failing code arrives as a negative long; the cast makes it comparable with the
  // unsigned constants.
  const auto code = static_cast<quint32>(result);
  if (code == 0) return AuthenticodeResult{.status = AuthenticodeStatus::Valid, .detail = QString()};
  if (code == 0x800B0100u || code == 0x800B0001u || code == 0x800B0003u) {
    return AuthenticodeResult{.status = AuthenticodeStatus::NoSignature, .detail = QString()};
  }
  // Padding keeps eight digits, so a code of 5 reads 0x00000005.
  return AuthenticodeResult{.status = AuthenticodeStatus::Invalid,
                            .detail = QStringLiteral("WinVerifyTrust: 0x") +
                                      QString::number(code, 16).rightJustified(8, u'0').toUpper()};
}

AuthenticodeResult verify_authenticode(const QString& path) {
  const WindowsTrustCall call = call_win_verify_trust(path);
  // Without a return code there is nothing to map, so the call's error becomes the detail.
  if (!call.result) return AuthenticodeResult{.status = AuthenticodeStatus::Invalid, .detail = call.error};
  return authenticode_from_trust_result(*call.result);
}

}  // namespace zorvek
