#pragma once

#include "importing/detection.h"
#include "importing/sources/kreta_master_data/master_data_contracts.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace zorvek {

// The contract fields that a header row names: a field is named when the comparison form of
// one of its column titles equals that of a non-empty label.
QSet<QString> logical_fields_for_labels(const QStringList& labels, const MasterDataSourceContract& contract);

// Scores a described workbook for one master-data contract by its best header row: the name
// column gives 0.55, each discriminator column 0.225 (at most two count).
class MasterDataRecognizer : public SourceRecognizer {
 public:
  explicit MasterDataRecognizer(MasterDataSourceContract contract, double minimum_score = 0.7);

  QString recognizer_id() const override;
  SourceContractId supported_contract() const override { return contract_.contract_id; }
  double minimum_score() const override { return minimum_score_; }
  RecognitionCandidate recognize(const WorkbookDescriptor& descriptor) const override;
  const MasterDataSourceContract& contract() const { return contract_; }

 private:
  MasterDataSourceContract contract_;
  double minimum_score_;
};

// A registry with margin 0.05 and one recognizer per contract, by default the five.
DetectionRegistry build_master_data_registry(const std::vector<MasterDataSourceContract>& contracts = ALL_MASTER_DATA_CONTRACTS);

}  // namespace zorvek
