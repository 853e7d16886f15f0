#pragma once

#include "importing/detection.h"
#include "importing/sources/kreta_teaching_assignments/teaching_assignments_contract.h"

namespace zorvek {

// Scores a described workbook as the teaching-assignment export from the header candidates of
// its first sheet alone: a flat table (teacher, subject, class or group, weekly hours), a
// transposed one (teachers across the columns), a flexible one (teacher and subject with target
// headers above), or else the contract's own layout. It never opens the file.
class TeachingAssignmentsRecognizer : public SourceRecognizer {
 public:
  explicit TeachingAssignmentsRecognizer(TeachingAssignmentsSourceContract contract = KRETA_TEACHING_ASSIGNMENTS_V1,
                                         double minimum_score = 0.85);

  QString recognizer_id() const override;
  SourceContractId supported_contract() const override { return contract_.contract_id; }
  double minimum_score() const override { return minimum_score_; }
  RecognitionCandidate recognize(const WorkbookDescriptor& descriptor) const override;

 private:
  TeachingAssignmentsSourceContract contract_;
  double minimum_score_;
};

// The registry of a file known to be a teaching-assignment export: the one recognizer.
DetectionRegistry build_teaching_assignments_registry();

// The registry that every workbook of the import center is detected against: the five
// master-data recognizers in contract order, then the teaching-assignment recognizer.
DetectionRegistry build_wave_c_source_registry();

}  // namespace zorvek
