#include "importing/import_user_error.h"

#include "domain/errors.h"
#include "importing/import_errors.h"

#include <algorithm>
#include <ios>
#include <stdexcept>
#include <system_error>

namespace zorvek {

namespace {

const QString GENERIC_TITLE = QStringLiteral("Az importfájl nem dolgozható fel");
const QString GENERIC_MESSAGE = QStringLiteral(
    "Az import nem indult el, és a projekt változatlan maradt. Ellenőrizd a fájl típusát és szerkezetét.");
constexpr int SUMMARY_HEADER_ROWS = 8;
constexpr int DETAIL_HEADER_ROWS = 20;
constexpr int HASH_PREFIX_LENGTH = 16;

// The name written as the code of a failure without a code of its own: the kind of failure,
// which holds no data of the file.
QString kind_name(std::exception_ptr error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const InvalidProjectFileError&) {
    return QStringLiteral("invalid_project_file_error");
  } catch (const PersistenceError&) {
    return QStringLiteral("persistence_error");
  } catch (const ValidationError&) {
    return QStringLiteral("validation_error");
  } catch (const ZorvekError&) {
    return QStringLiteral("zorvek_error");
  } catch (const std::ios_base::failure&) {
    return QStringLiteral("os_error");
  } catch (const std::system_error&) {
    return QStringLiteral("os_error");
  } catch (const std::invalid_argument&) {
    return QStringLiteral("value_error");
  } catch (const std::out_of_range&) {
    return QStringLiteral("value_error");
  } catch (const std::length_error&) {
    return QStringLiteral("value_error");
  } catch (const std::domain_error&) {
    return QStringLiteral("value_error");
  } catch (const std::exception&) {
    return QStringLiteral("unexpected_error");
  } catch (...) {
    return QStringLiteral("unknown_error");
  }
  return QStringLiteral("unknown_error");
}

template <typename Value>
QStringList texts(const std::vector<Value>& values, std::size_t limit) {
  QStringList result;
  for (std::size_t index = 0; index < values.size() && index < limit; ++index) {
    result.append(QString::number(values[index]));
  }
  return result;
}

struct InspectionTexts {
  QString summary;
  QStringList detail_lines;
};

InspectionTexts inspection_texts(const std::optional<ImportInspectionFacts>& inspection) {
  if (!inspection) return {};
  std::vector<int> rows = inspection->header_rows;
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  QStringList contracts = inspection->contract_candidates;
  contracts.sort();
  contracts.removeDuplicates();
  QString summary = QStringLiteral("Felismert munkalapok: %1. ").arg(inspection->sheet_count);
  summary += rows.empty() ? QStringLiteral("Nem találtunk megbízható fejlécsort.")
                          : QStringLiteral("Lehetséges fejlécsorok: %1.")
                                .arg(texts(rows, SUMMARY_HEADER_ROWS).join(QStringLiteral(", ")));
  return {.summary = summary,
          .detail_lines = {QStringLiteral("sheet_count=%1").arg(inspection->sheet_count),
                           QStringLiteral("header_rows=%1").arg(texts(rows, DETAIL_HEADER_ROWS).join(u',')),
                           QStringLiteral("contract_candidates=%1").arg(contracts.join(u',')),
                           QStringLiteral("file_sha256_prefix=%1")
                               .arg(inspection->artifact_sha256.left(HASH_PREFIX_LENGTH))}};
}

// The failure's own Hungarian text, or `fallback` when it has none.
QString own_message(std::exception_ptr error, const QString& fallback) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const ImportValueError& failure) {
    if (!failure.message().trimmed().isEmpty()) return failure.message();
  } catch (...) {
  }
  return fallback;
}

QStringList candidate_lines(std::exception_ptr error) {
  QStringList lines;
  try {
    if (error) std::rethrow_exception(error);
  } catch (const AssignmentStructureInvalidError& failure) {
    for (qsizetype index = 0; index < failure.candidate_summaries().size(); ++index) {
      lines.append(QStringLiteral("candidate_%1=%2").arg(QString::number(index + 1),
                                                         failure.candidate_summaries()[index]));
    }
  } catch (...) {
  }
  return lines;
}

}  // namespace

ImportInspectionFacts import_inspection_facts(const WorkbookDescriptor& descriptor, const DetectionResult& detection) {
  ImportInspectionFacts facts{.sheet_count = static_cast<int>(descriptor.sheets.size()),
                              .artifact_sha256 = descriptor.artifact.sha256};
  for (const SheetDescriptor& sheet : descriptor.sheets) {
    for (const HeaderCandidate& candidate : sheet.header_candidates) {
      facts.header_rows.push_back(static_cast<int>(candidate.row_index));
    }
  }
  for (const RecognitionCandidate& candidate : detection.candidates) {
    facts.contract_candidates.append(source_kind_text(candidate.source_contract.source_kind).toUpper() + u'/' +
                                     candidate.source_contract.contract_version);
  }
  return facts;
}

ImportFailureCode import_failure_code(std::exception_ptr error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const ImportCoreError& failure) {
    return {.code = failure.code(), .message_key = failure.message_key()};
  } catch (const ImportValueError& failure) {
    if (!failure.code().isEmpty()) {
      return {.code = failure.code(),
              .message_key = failure.message_key().isEmpty() ? QStringLiteral("import.ttf.assignment_structure_invalid")
                                                             : failure.message_key()};
    }
  } catch (...) {
  }
  return {.code = kind_name(error), .message_key = QStringLiteral("import.unexpected")};
}

ImportUserError format_import_user_error(std::exception_ptr error,
                                         const std::optional<ImportInspectionFacts>& inspection,
                                         const QString& expected_source_hu) {
  const ImportFailureCode failure = import_failure_code(error);
  const InspectionTexts facts = inspection_texts(inspection);
  ImportUserError result{.title = GENERIC_TITLE, .message = GENERIC_MESSAGE, .developer_detail = QString()};
  if (failure.code == QStringLiteral("source_unknown")) {
    const QString source = expected_source_hu.isEmpty() ? QStringLiteral("a kiválasztott KRÉTA") : expected_source_hu;
    QStringList paragraphs{
        QStringLiteral("A fájlt nem sikerült %1 exportként felismerni.").arg(source),
        QStringLiteral("A fájl biztonságosan megnyitható, de a fejléc vagy a munkalap szerkezete nem egyezik az "
                       "ismert KRÉTA-exportokkal.")};
    if (!facts.summary.isEmpty()) paragraphs.append(facts.summary);
    result.title = QStringLiteral("A forrástípus nem ismerhető fel");
    result.message = paragraphs.join(QStringLiteral("\n\n"));
  } else if (failure.code == QStringLiteral("assignment_structure_invalid")) {
    result.title = QStringLiteral("A tantárgyfelosztás szerkezete nem egyértelmű");
    result.message = own_message(error, QStringLiteral("A tantárgyfelosztás táblázatrészét nem sikerült felismerni."));
  } else if (failure.code == QString::fromLatin1(TTF_EXPORT_VARIANT_REQUIRED)) {
    result.title = QStringLiteral("Nem megfelelő tantárgyfelosztás-export");
    result.message =
        own_message(error, QStringLiteral("Az Export (Kereszttáblás, osztályoszlopokkal) KRÉTA-exportot válaszd."));
  }
  QStringList lines{QStringLiteral("diagnostic_code=%1").arg(failure.code),
                    QStringLiteral("message_key=%1").arg(failure.message_key)};
  lines.append(facts.detail_lines);
  if (failure.code == QStringLiteral("assignment_structure_invalid")) lines.append(candidate_lines(error));
  result.developer_detail = lines.join(u'\n');
  return result;
}

}  // namespace zorvek
