/*
 * Reduces the errors of an evaluated plan to sets that can be compared, and traces them back to
 * lesson cards. A plan passes when its fingerprints all lie in an allowed set, whatever their
 * number. For the cards to blame, the index from placement to card is built once and each accepted
 * error is resolved through it.
 */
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

// A plan without errors passes against any set, even an empty one. Equal fingerprints collapse in
// the set, so a second copy of an allowed error passes too.
bool errors_within(const PlacementPreview& preview, const QSet<QString>& allowed) {
  const QSet<QString> errors = preview_error_fingerprints(preview);
  return std::all_of(errors.begin(), errors.end(),
                     [&](const QString& fingerprint) { return allowed.contains(fingerprint); });
}

QHash<QString, QString> cards_by_placement(const ProjectAggregate& project) {
  QHash<QString, QString> card_of_placement;
  for (const auto& [card_id, placement] : project.placements) card_of_placement.insert(placement.id, card_id);
  return card_of_placement;
}

// The list may name a card twice, by its own id and through its placement; cards_named_in_errors
// merges such repeats.
QStringList cards_named_in_error(const CheckIssue& issue, const QHash<QString, QString>& card_of_placement) {
  QStringList cards = issue.lesson_card_ids;
  for (const QString& placement_id : issue.placement_ids) {
    if (const auto found = card_of_placement.find(placement_id); found != card_of_placement.end()) {
      cards.push_back(*found);
    }
  }
  return cards;
}

QSet<QString> cards_named_in_errors(const ProjectAggregate& project, const PlacementPreview& preview,
                                    const std::function<bool(const CheckIssue&)>& counts) {
  const QHash<QString, QString> card_of_placement = cards_by_placement(project);
  QSet<QString> cards;
  for (const CheckIssue& issue : preview.errors) {
    if (!counts(issue)) continue;
    for (const QString& id : cards_named_in_error(issue, card_of_placement)) cards.insert(id);
  }
  return cards;
}

}  // namespace zorvek
