/*
 * Turns header labels into the set of contract fields they name, picks the one header row that
 * names the most, and grades the workbook by that row. Labels and contract titles both pass
 * through normalize_header, so they are compared in the same form. The registry builder gives each
 * contract a recognizer of its own, which keeps the contract and answers with its id, its
 * threshold and a scored candidate.
 */
#include "importing/sources/kreta_master_data/master_data_recognizer.h"

#include "domain/text_rules.h"
#include "importing/normalization.h"

#include <algorithm>

namespace zorvek {

QSet<QString> logical_fields_for_labels(const QStringList& labels, const MasterDataSourceContract& contract) {
  QSet<QString> forms;
  for (const QString& label : labels) {
    const QString form = normalize_header(label);
    // A blank label must not enter the set, or a contract title that also normalises to nothing
    // would match it.
    if (!form.isEmpty()) forms.insert(form);
  }
  QSet<QString> fields;
  for (const auto& [field, titles] : contract.aliases) {
    for (const QString& title : titles) {
      if (forms.contains(normalize_header(title))) {
        fields.insert(field);
        break;
      }
    }
  }
  return fields;
}

MasterDataRecognizer::MasterDataRecognizer(MasterDataSourceContract contract, double minimum_score)
    : contract_(std::move(contract)), minimum_score_(minimum_score) {}

QString MasterDataRecognizer::recognizer_id() const {
  return source_kind_text(contract_.contract_id.source_kind) + QStringLiteral(".v") + contract_.contract_id.contract_version;
}

RecognitionCandidate MasterDataRecognizer::recognize(const WorkbookDescriptor& descriptor) const {
  QSet<QString> best;
  QString best_location;
  for (const SheetDescriptor& sheet : descriptor.sheets) {
    for (const HeaderCandidate& candidate : sheet.header_candidates) {
      const QSet<QString> fields = logical_fields_for_labels(candidate.column_labels, contract_);
      const QString location = sheet.name + u'!' + QString::number(candidate.row_index);
      // More fields win; among equals the smaller location text, so an empty best is
      // replaced by the first candidate that names any field.
      if (fields.size() > best.size() || (fields.size() == best.size() && code_point_less(location, best_location))) {
        best = fields;
        best_location = location;
      }
    }
  }
  QStringList missing;
  qsizetype required_found = 0;
  for (const QString& field : contract_.required_fields) {
    if (best.contains(field)) {
      ++required_found;
    } else {
      missing.append(field);
    }
  }
  // A contract without required fields gets a share of 0.0 here, which avoids a division by zero.
  const double required_share =
      contract_.required_fields.isEmpty() ? 0.0
                                          : static_cast<double>(required_found) / static_cast<double>(contract_.required_fields.size());
  qsizetype discriminators = 0;
  for (const QString& field : contract_.discriminator_fields) discriminators += best.contains(field) ? 1 : 0;
  // All required fields plus one discriminator give 0.55 + 0.225 = 0.775, which passes a threshold
  // of 0.7. Required fields alone stop at 0.55, two discriminators alone at 0.45, and a third
  // discriminator adds nothing.
  const double score = std::min(1.0, 0.55 * required_share + 0.225 * static_cast<double>(std::min<qsizetype>(discriminators, 2)));
  QStringList fields(best.begin(), best.end());
  // A QSet has no defined order; sorting keeps the evidence the same from run to run.
  fields.sort();
  std::vector<RecognitionEvidence> evidence;
  for (const QString& field : std::as_const(fields)) {
    evidence.push_back(recognition_evidence(QStringLiteral("header.") + field, 1.0,
                                            QStringLiteral("import.recognition.field.") + field, true));
  }
  // The location stays empty when no header row named a field, so there is no place to report.
  if (!best_location.isEmpty()) {
    evidence.push_back(recognition_evidence(QStringLiteral("location.") + best_location, 0.0,
                                            QStringLiteral("import.recognition.header_location"), true));
  }
  return recognition_candidate(contract_.contract_id, score, std::move(evidence), missing);
}

DetectionRegistry build_master_data_registry(const std::vector<MasterDataSourceContract>& contracts) {
  DetectionRegistry registry(0.05);
  for (const MasterDataSourceContract& contract : contracts) {
    registry.register_recognizer(std::make_shared<MasterDataRecognizer>(contract, 0.7));
  }
  return registry;
}

}  // namespace zorvek
