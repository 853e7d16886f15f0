/*
 * Ranks the verdicts of registered recognizers on one workbook and decides whether there is a
 * clear winner. Recognizers are registered first, keyed by their trimmed id; detect then asks each
 * of them, drops ineligible candidates, sorts the rest and compares the top two scores. The
 * builder functions check their ranges and put lists into a fixed order, so that equal findings
 * compare equal.
 */
#include "importing/detection.h"

#include <algorithm>
#include <stdexcept>
#include <tuple>

namespace zorvek {

RecognitionEvidence recognition_evidence(QString key, double weight, QString message_key, bool structural) {
  // The condition is written as a negated range because NaN fails both comparisons and is thereby
  // refused too; a test for below 0 or above 1 would let it through.
  if (!(weight >= 0.0 && weight <= 1.0)) throw std::logic_error("Recognition evidence weight must be between 0 and 1");
  return {.evidence_key = std::move(key), .weight = weight, .message_key = std::move(message_key), .structural = structural};
}

bool RecognitionCandidate::has_structural_evidence() const {
  return std::any_of(evidence.begin(), evidence.end(), [](const RecognitionEvidence& item) { return item.structural; });
}

RecognitionCandidate recognition_candidate(SourceContractId contract, double score, std::vector<RecognitionEvidence> evidence,
                                           QStringList missing_requirements, std::vector<ImportDiagnostic> warnings,
                                           QString recognizer_id) {
  if (!(score >= 0.0 && score <= 1.0)) throw std::logic_error("Recognition score must be between 0 and 1");
  // The stable sort leaves observations with the same key in the order they were given.
  std::stable_sort(evidence.begin(), evidence.end(),
                   [](const auto& left, const auto& right) { return left.evidence_key < right.evidence_key; });
  missing_requirements.sort();
  missing_requirements.removeDuplicates();
  return {.source_contract = std::move(contract),
          .score = score,
          .evidence = std::move(evidence),
          .missing_requirements = std::move(missing_requirements),
          .warnings = sorted_diagnostics(std::move(warnings)),
          .recognizer_id = std::move(recognizer_id)};
}

QString detection_status_text(DetectionStatus status) {
  switch (status) {
    case DetectionStatus::Matched: return QStringLiteral("matched");
    case DetectionStatus::Unknown: return QStringLiteral("unknown");
    case DetectionStatus::Ambiguous: return QStringLiteral("ambiguous");
  }
  return QString();
}

DetectionRegistry::DetectionRegistry(double ambiguity_margin) : margin_(ambiguity_margin) {
  if (!(ambiguity_margin >= 0.0 && ambiguity_margin <= 1.0)) {
    throw std::logic_error("ambiguity_margin must be between 0 and 1");
  }
}

void DetectionRegistry::register_recognizer(std::shared_ptr<const SourceRecognizer> recognizer) {
  // The trimmed id is the key, so ids that differ only in surrounding blanks count as duplicates.
  const QString id = recognizer->recognizer_id().trimmed();
  if (id.isEmpty()) throw std::logic_error("recognizer_id is required");
  if (recognizers_.contains(id)) throw std::logic_error("Duplicate recognizer_id: " + id.toStdString());
  const double minimum = recognizer->minimum_score();
  if (!(minimum >= 0.0 && minimum <= 1.0)) throw std::logic_error("minimum_score must be between 0 and 1");
  recognizers_.emplace(id, std::move(recognizer));
}

DetectionResult DetectionRegistry::detect(const WorkbookDescriptor& descriptor) const {
  std::vector<RecognitionCandidate> eligible;
  for (const auto& [id, recognizer] : recognizers_) {
    RecognitionCandidate candidate = recognizer->recognize(descriptor);
    if (!(candidate.source_contract == recognizer->supported_contract())) {
      throw std::logic_error("Recognizer returned a different source contract");
    }
    // The registered id replaces whatever the recognizer wrote, so the last tie-break below
    // compares ids that are unique.
    candidate.recognizer_id = id;
    if (candidate.score >= recognizer->minimum_score() && candidate.has_structural_evidence() &&
        candidate.missing_requirements.isEmpty()) {
      eligible.push_back(std::move(candidate));
    }
  }
  std::stable_sort(eligible.begin(), eligible.end(), [](const RecognitionCandidate& left, const RecognitionCandidate& right) {
    // Equal scores are ordered by source kind, contract version and id, so the ranking does not
    // depend on registration order.
    if (left.score != right.score) return left.score > right.score;
    return std::make_tuple(source_kind_text(left.source_contract.source_kind), left.source_contract.contract_version,
                           left.recognizer_id) <
           std::make_tuple(source_kind_text(right.source_contract.source_kind), right.source_contract.contract_version,
                           right.recognizer_id);
  });
  // The default result has the status Unknown and no candidates; ineligible ones are not reported.
  if (eligible.empty()) return {};
  // With a margin of 0.05, scores 0.90 and 0.87 are ambiguous, while 0.90 and 0.80 give a match. A
  // gap equal to the margin is still ambiguous, so even a margin of 0 catches ties.
  if (eligible.size() >= 2 && eligible[0].score - eligible[1].score <= margin_) {
    return {.status = DetectionStatus::Ambiguous, .matched = std::nullopt, .candidates = std::move(eligible)};
  }
  // The winner is copied before the list is moved, because it is returned both as the match and at
  // the head of the candidates.
  RecognitionCandidate first = eligible.front();
  return {.status = DetectionStatus::Matched, .matched = std::move(first), .candidates = std::move(eligible)};
}

}  // namespace zorvek
