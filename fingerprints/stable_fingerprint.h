#pragma once

#include "fingerprints/canonical_data.h"
#include "fingerprints/sha256.h"

#include <QString>

namespace zorvek {

// The fingerprint of any value: SHA-256 of the UTF-8 canonical JSON text of its canonical
// form. Plans, snapshots and results carry it to recognise stale work; it is stored in
// project files, so the text that is hashed must never change.
QString stable_fingerprint(const CanonicalData& value);

}  // namespace zorvek
