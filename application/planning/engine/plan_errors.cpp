#include "application/planning/engine/plan_errors.h"

#include <algorithm>

namespace zorvek {

using namespace Qt::StringLiterals;

QSet<QString> preview_error_fingerprints(const PlacementPreview& preview) {
  QSet<QString> fingerprints;
  for (const CheckIssue& issue : preview.errors) {
    // A fingerprint is 64 hex digits; the prefix keeps the stand-in from ever equalling one.
    fingerprints.insert(issue.fingerprint.isEmpty() ? u"unfingerprinted:"_s + issue.check_type + u'\x1f' +
                                                          issue.description
                                                    : issue.fingerprint);
  }
  return fingerprints;
}

bool errors_within(const PlacementPreview& preview, const QSet<QString>& allowed) {
  const QSet<QString> errors = preview_error_fingerprints(preview);
  return std::all_of(errors.begin(), errors.end(),
                     [&](const QString& fingerprint) { return allowed.contains(fingerprint); });
}

}  // namespace zorvek
