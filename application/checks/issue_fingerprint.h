#pragma once

#include "fingerprints/canonical_data.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace zorvek {

// The named values that identify one finding, besides its check type.
using IssueMembers = std::vector<CanonicalData::Member>;

// The canonical JSON text of a finding: the map of "check_type" and the members, every map
// by key, every sequence at every depth sorted by its items' text form (so 12 sorts before
// 2 and a text before a number), no blanks, non-ASCII characters as they are.
QByteArray canonical_issue_payload(const QString& check_type, const IssueMembers& members);

// The stable identity of a finding across runs: SHA-256 (64 lower-case hex digits) of its
// canonical payload. Suppressions are stored under it, so the text hashed never changes.
QString issue_fingerprint(const QString& check_type, const IssueMembers& members);

}  // namespace zorvek
