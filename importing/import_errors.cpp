/*
 * Defines the failures that stop an import, in two families. ImportCoreError uses its code and
 * message key as its own text, while ImportValueError hands a Hungarian text for the user to its
 * ValidationError base and keeps the code beside it. The subclasses fix these texts in their
 * constructors, so the throwing code supplies just the parts that vary.
 */
#include "importing/import_errors.h"

#include <utility>

namespace zorvek {

namespace {

QStringList sorted(QStringList codes) {
  codes.sort();
  return codes;
}

}  // namespace

// The base is built first and reads code and message_key before the members move them away. The
// two-argument arg fills both places in one pass, so a "%2" inside the code would stay as it is.
ImportCoreError::ImportCoreError(QString code, QString message_key, QStringList diagnostic_codes,
                                 std::exception_ptr cause)
    : ZorvekError(QStringLiteral("%1: %2").arg(code, message_key), std::move(cause)),
      code_(std::move(code)),
      message_key_(std::move(message_key)),
      diagnostic_codes_(sorted(std::move(diagnostic_codes))) {}

ImportCancelledError::ImportCancelledError()
    : ImportCoreError(QStringLiteral("import_cancelled"), QStringLiteral("import.cancelled")) {}

// An empty function means that nothing can cancel; it is tested first because calling it would
// throw std::bad_function_call.
void poll_cancellation(const CancelPredicate& cancelled) {
  if (cancelled && cancelled()) throw ImportCancelledError();
}

PlanInvalidError::PlanInvalidError(QStringList diagnostic_codes)
    : ImportCoreError(QStringLiteral("plan_invalid"), QStringLiteral("import.plan.invalid"),
                      std::move(diagnostic_codes)) {}

StalePreviewError::StalePreviewError()
    : ImportCoreError(QStringLiteral("stale_preview"), QStringLiteral("import.commit.stale_preview")) {}

// The empty list fills the place of the diagnostic codes, so that the cause lands in the fourth
// parameter.
CommitFailedError::CommitFailedError(std::exception_ptr cause)
    : ImportCoreError(QStringLiteral("commit_failed"), QStringLiteral("import.commit.failed"), {}, std::move(cause)) {}

ImportValueError::ImportValueError(QString code, QString message_key, QString user_message_hu)
    : ValidationError(std::move(user_message_hu)), code_(std::move(code)), message_key_(std::move(message_key)) {}

MappingIdentityError::MappingIdentityError()
    : ImportValueError(QStringLiteral("mapping_identity_invalid"), QStringLiteral("import.mapping.identity_invalid"),
                       QStringLiteral("Egy forrásazonosítóhoz nem készíthető importleképezés: az azonosító üres, "
                                      "vagy a projekt importleképezési adatai hiányosak. Ellenőrizd a forrásfájl "
                                      "azonosítóit és a projekt tanévét.")) {}

namespace {

// A code without a branch, such as "cell_limit_exceeded", gets the last text, which says just that
// the workbook's structure does not fit the chosen source.
QString structure_message(const QString& code) {
  if (code == QStringLiteral("header_missing")) {
    return QStringLiteral("A munkafüzetben nem találtunk olyan fejlécsort, amely a forrás kötelező oszlopait tartalmazza.");
  }
  if (code == QStringLiteral("header_ambiguous")) {
    return QStringLiteral("A munkafüzetben több, egyformán megfelelő fejlécsort találtunk, ezért a fejléc nem egyértelmű.");
  }
  if (code == QStringLiteral("column_duplicate")) return QStringLiteral("A fejlécsorban egy oszlop többször is szerepel.");
  if (code == QStringLiteral("column_missing")) return QStringLiteral("A fejlécsorból hiányzik egy kötelező oszlop.");
  if (code == QStringLiteral("row_limit_exceeded")) {
    return QStringLiteral("A munkalap több adatsort tartalmaz, mint amennyit az import egyszerre feldolgoz.");
  }
  return QStringLiteral("A munkafüzet szerkezete nem felel meg a kiválasztott forrásnak.");
}

}  // namespace

// The message key follows from the code: "header_missing" gives "import.parser.header_missing".
ImportStructureError::ImportStructureError(const QString& code, std::optional<qint64> limit)
    : ImportValueError(code, QStringLiteral("import.parser.") + code, structure_message(code)), limit_(limit) {}

// The message key stays empty, so no text can be looked up by it. The flag alone picks the text:
// choose between the tables found, or none was recognised. Nothing ties it to the summaries, so
// the caller must pass a matching pair.
AssignmentStructureInvalidError::AssignmentStructureInvalidError(bool ambiguous, QStringList candidate_summaries)
    : ImportValueError(
          QStringLiteral("assignment_structure_invalid"), QString(),
          ambiguous ? QStringLiteral("Két lehetséges tantárgyfelosztás-struktúrát találtunk. Válaszd ki a megfelelő "
                                     "táblázatrészt.")
                    : QStringLiteral("A tantárgyfelosztás szerkezetét nem sikerült egyértelműen felismerni. Nem "
                                     "találtunk olyan táblázatrészt, amelyben együtt szerepel tanár, tantárgy, "
                                     "osztály vagy csoport és heti óraszám.")),
      ambiguous_(ambiguous),
      candidate_summaries_(std::move(candidate_summaries)) {}

// Each arg call fills the lowest-numbered marker left, so the calls must stay in the order sheet,
// cell, limit; the last fills both uses of %3. With limit 256, cell IW5 in column 257 is the kind
// of cell named here. The text says that the project is unchanged, so throw this before writing to
// it.
ColumnsBeyondLimitError::ColumnsBeyondLimitError(qint64 sheet_number, const QString& cell_reference, qint64 column_limit)
    : ImportValueError(QStringLiteral("column_limit_exceeded"), QStringLiteral("import.xlsx.column_beyond_limit"),
                       QStringLiteral("A(z) %1. munkalap %2 cellájában adat áll, de az import munkalaponként csak az első "
                                      "%3 oszlopot olvassa be, így ez az adat elveszne.\n\n"
                                      "Exportáld a táblázatot több részletben (például évfolyamonként), hogy egy munkalap "
                                      "legfeljebb %3 oszlopos legyen. A projekt változatlan maradt.")
                           .arg(sheet_number)
                           .arg(cell_reference)
                           .arg(column_limit)) {}

// The code comes from the constant in the header, so a comparison against that constant keeps
// matching if its spelling changes.
TeachingAssignmentsExportVariantError::TeachingAssignmentsExportVariantError()
    : ImportValueError(QString::fromLatin1(TTF_EXPORT_VARIANT_REQUIRED),
                       QStringLiteral("import.ttf.export_variant_required"),
                       QStringLiteral("Ez nem a szükséges KRÉTA tantárgyfelosztás-export.\n\n"
                                      "A KRÉTA Export menüjéből ezt a változatot töltsd le:\n"
                                      "Export (Kereszttáblás, osztályoszlopokkal)\n\n"
                                      "A kiválasztott fájlt nem dolgoztuk fel; a projekt változatlan maradt.")) {}

}  // namespace zorvek
