#include "application/planning/engine/plan_errors.h"

#include <QHash>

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

QSet<QString> cards_named_in_errors(const ProjectAggregate& project, const PlacementPreview& preview,
                                    const std::function<bool(const CheckIssue&)>& counts) {
  QHash<QString, QString> card_of_placement;
  for (const auto& [card_id, placement] : project.placements) card_of_placement.insert(placement.id, card_id);
  QSet<QString> cards;
  for (const CheckIssue& issue : preview.errors) {
    if (!counts(issue)) continue;
    for (const QString& id : issue.lesson_card_ids) cards.insert(id);
    for (const QString& placement_id : issue.placement_ids) cards.insert(card_of_placement.value(placement_id));
  }
  return cards;
}

}  // namespace zorvek
