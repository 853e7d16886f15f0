/*
 * Hashes bytes, or the canonical JSON of a value, with SHA-256 and returns 64 lower-case hex
 * digits.
 */
#include "importing/fingerprints/stable_fingerprint.h"

#include <QCryptographicHash>

namespace zorvek {

QString sha256_hex(const QByteArray& bytes) {
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QString stable_fingerprint(const CanonicalData& value) { return sha256_hex(value.json()); }

}  // namespace zorvek
