// inspect-import FILE: the workbook safety preflight, the source detection with every
// eligible candidate and its score, and for a recognised master-data sheet the number of
// parsed records and their findings by code. A refusal prints its code and Hungarian text.
#include "tools/devtool/devtool_command.h"

#include "importing/adapters/xlsx/xlsx_describe.h"
#include "importing/mapping/import_mapping_ledger.h"
#include "importing/services/master_data_review_session.h"
#include "importing/sources/kreta_master_data/master_data_parser.h"
#include "importing/sources/kreta_teaching_assignments/teaching_assignments_recognizer.h"

#include <algorithm>
#include <map>

namespace zorvek::devtool {

namespace {

// Kind and version joined by a slash, the same form for candidates and the match, so that the
// printed lines can be compared.
QString contract_text(const SourceContractId& contract) {
  return mapping_contract_kind(contract) + u'/' + contract.contract_version;
}

}  // namespace

int run_inspect_import(const QStringList& operands) {
  return report_import_failures([&] {
    // The evidence from this step feeds both the workbook description and the parser below, so it
    // has to come first.
    const XlsxFileEvidence evidence = preflight_xlsx(operands.at(0));
    print_line(QStringLiteral("sha256: %1").arg(evidence.sha256));
    print_line(QStringLiteral("size_bytes: %1").arg(evidence.size_bytes));
    print_line(QStringLiteral("entries: %1").arg(evidence.entry_count));
    print_line(QStringLiteral("uncompressed_bytes: %1").arg(evidence.total_uncompressed_bytes));
    const WorkbookDescriptor descriptor = describe_xlsx_workbook(evidence);
    print_line(QStringLiteral("sheets: %1").arg(descriptor.sheets.size()));
    const DetectionResult detection = build_wave_c_source_registry().detect(descriptor);
    print_line(QStringLiteral("detection: %1").arg(detection_status_text(detection.status)));
    for (const RecognitionCandidate& candidate : detection.candidates) {
      // Three fixed decimals keep the scores comparable by eye: 0.5 prints as 0.500.
      print_line(QStringLiteral("candidate: %1 %2").arg(contract_text(candidate.source_contract), QString::number(candidate.score, 'f', 3)));
    }
    // No match is a result here, not a failure, so the exit code stays 0. The check also guards
    // the dereference of `matched` on the next line.
    if (!detection.matched || detection.status != DetectionStatus::Matched) return 0;
    const SourceContractId matched = detection.matched->source_contract;
    print_line(QStringLiteral("matched: %1").arg(contract_text(matched)));
    // A match can belong to a source that is not a master-data sheet. It is then missing from this
    // list, and the command ends with 0 after its "matched" line, before anything is parsed.
    const auto contract = std::find_if(ALL_MASTER_DATA_CONTRACTS.begin(), ALL_MASTER_DATA_CONTRACTS.end(),
                                       [&](const MasterDataSourceContract& c) { return c.contract_id == matched; });
    if (contract == ALL_MASTER_DATA_CONTRACTS.end()) return 0;
    const MasterDataParseResult parsed = parse_master_data(evidence, *contract);
    // Both values go into one arg() call, so a sheet name that itself contains %2 is printed as it
    // is and not filled with the row number.
    print_line(QStringLiteral("sheet: %1 header_row: %2").arg(parsed.sheet_name, QString::number(parsed.header_row)));
    print_line(QStringLiteral("records: %1").arg(parsed.records.size()));
    std::map<QString, int> by_code;
    // The key holds code and severity together: two warnings and one error of the same code give
    // two lines, counted 2 and 1. The map keeps the lines sorted, whatever order the findings came
    // in.
    for (const ImportDiagnostic& item : parsed.diagnostics) ++by_code[item.code + u' ' + severity_text(item.severity)];
    for (const auto& [code, count] : by_code) print_line(QStringLiteral("diagnostic %1: %2").arg(code, QString::number(count)));
    return 0;
  });
}

}  // namespace zorvek::devtool
