#pragma once

#include "importing/import_contracts.h"
#include "importing/import_diagnostics.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace zorvek {

// One observation behind a recognizer's score.
struct RecognitionEvidence {
  QString evidence_key{};
  double weight = 0.0;
  QString message_key{};
  bool structural = false;
  friend bool operator==(const RecognitionEvidence&, const RecognitionEvidence&) = default;
};
// Refuses (std::logic_error) a weight outside 0 to 1, "Recognition evidence weight must be between 0 and 1".
RecognitionEvidence recognition_evidence(QString key, double weight, QString message_key, bool structural);

// One recognizer's verdict on one described workbook.
struct RecognitionCandidate {
  SourceContractId source_contract{};
  double score = 0.0;
  std::vector<RecognitionEvidence> evidence{};  // sorted by key
  QStringList missing_requirements{};           // sorted, without repeats
  std::vector<ImportDiagnostic> warnings{};     // sorted
  QString recognizer_id{};

  bool has_structural_evidence() const;
  friend bool operator==(const RecognitionCandidate&, const RecognitionCandidate&) = default;
};
// Builds a candidate in its canonical order; refuses (std::logic_error) a score outside
// 0 to 1, "Recognition score must be between 0 and 1".
RecognitionCandidate recognition_candidate(SourceContractId contract, double score, std::vector<RecognitionEvidence> evidence,
                                           QStringList missing_requirements = {},
                                           std::vector<ImportDiagnostic> warnings = {}, QString recognizer_id = {});

// What every recognizer offers: it scores a descriptor for its own contract and never fails
// on a workbook of another kind.
class SourceRecognizer {
 public:
  virtual ~SourceRecognizer() = default;
  virtual QString recognizer_id() const = 0;
  virtual SourceContractId supported_contract() const = 0;
  virtual double minimum_score() const = 0;
  virtual RecognitionCandidate recognize(const WorkbookDescriptor& descriptor) const = 0;
};

enum class DetectionStatus { Matched, Unknown, Ambiguous };
QString detection_status_text(DetectionStatus status);

struct DetectionResult {
  DetectionStatus status = DetectionStatus::Unknown;
  std::optional<RecognitionCandidate> matched{};
  std::vector<RecognitionCandidate> candidates{};  // the eligible ones, in ranking order
};

// Matches a described workbook against every registered recognizer at once: eligible
// candidates (score at least the recognizer's minimum, structural evidence, nothing missing)
// are ranked, and the first two closer than the margin make the result ambiguous.
class DetectionRegistry {
 public:
  // Refuses (std::logic_error) a margin outside 0 to 1, "ambiguity_margin must be between 0 and 1".
  explicit DetectionRegistry(double ambiguity_margin = 0.05);

  // Refuses (std::logic_error) an empty id "recognizer_id is required", a repeated id
  // "Duplicate recognizer_id: {id}" and a minimum outside 0 to 1 "minimum_score must be between 0 and 1".
  void register_recognizer(std::shared_ptr<const SourceRecognizer> recognizer);

  // Raises std::logic_error "Recognizer returned a different source contract" for a
  // recognizer that answers for another contract: a programming error.
  DetectionResult detect(const WorkbookDescriptor& descriptor) const;

  double ambiguity_margin() const { return margin_; }
  std::size_t size() const { return recognizers_.size(); }

 private:
  double margin_;
  std::map<QString, std::shared_ptr<const SourceRecognizer>> recognizers_{};
};

}  // namespace zorvek
