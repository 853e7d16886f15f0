/*
 * Hashes a value's canonical JSON text with sha256_hex.
 */
#include "fingerprints/stable_fingerprint.h"

namespace zorvek {

QString stable_fingerprint(const CanonicalData& value) { return sha256_hex(value.json()); }

}  // namespace zorvek
