/*
 * Turns a failed import into a Hungarian title, an explanation and technical lines.
 * import_failure_code first reduces the exception to a code and a message key;
 * format_import_user_error picks the texts by that code and then rethrows the same exception_ptr
 * to let some exception types replace them with their own words. The helpers that need data of one
 * exception type do the same and swallow what does not concern them. Facts of an earlier
 * inspection are optional and feed the technical lines, and for an unrecognised source also the
 * message.
 */
#include "importing/import_user_error.h"

#include "domain/errors.h"
#include "importing/adapters/xlsx/xlsx_security.h"
#include "importing/adapters/xlsx/xlsx_workbook.h"
#include "importing/import_errors.h"
#include "importing/import_limits.h"

#include <algorithm>
#include <ios>
#include <stdexcept>
#include <system_error>

namespace zorvek {

namespace {

const QString GENERIC_TITLE = QStringLiteral("Az importfájl nem dolgozható fel");
const QString GENERIC_MESSAGE = QStringLiteral(
    "Az import nem indult el, és a projekt változatlan maradt. Ellenőrizd a fájl típusát és szerkezetét.");
// The message lists at most 8 header rows and the technical lines at most 20, both after sorting
// and removing repeats, so the lowest row numbers are the ones kept.
constexpr int SUMMARY_HEADER_ROWS = 8;
constexpr int DETAIL_HEADER_ROWS = 20;
constexpr int HASH_PREFIX_LENGTH = 16;

// The name written as the code of a failure without a code of its own: the kind of failure,
// which holds no data of the file.
QString kind_name(std::exception_ptr error) {
  // Handlers are tried from top to bottom and the first that fits wins, so a derived type has to
  // stand above its base. std::exception must stay below the other standard types, or it would
  // take them all and their names would never be returned.
  try {
    // Rethrowing a null exception_ptr is undefined, hence the test here and in the other helpers;
    // without an exception the try block ends normally and the last return gives the name.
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

// Writes the first `limit` numbers as texts and drops the rest without a mark: twelve header rows
// with a limit of 8 give eight texts.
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

// Builds the sentence for the message and the lines for support from one inspection. Without an
// inspection both are empty, which the caller reads as nothing to add. Rows 5, 1, 5 appear as "1,
// 5" in the sentence and as "1,5" in the technical line.
InspectionTexts inspection_texts(const std::optional<ImportInspectionFacts>& inspection) {
  if (!inspection) return {};
  std::vector<int> rows = inspection->header_rows;
  std::sort(rows.begin(), rows.end());
  // std::unique removes equal neighbours alone, so the sort has to come before it.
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
    // A message of nothing but white space counts as none and leads to the fallback; any other is
    // returned untrimmed.
    if (!failure.message().trimmed().isEmpty()) return failure.message();
  } catch (...) {
  }
  return fallback;
}

// Gives one line for each candidate table of an ambiguous assignment sheet, numbered from 1 in the
// order the failure holds them. Any other failure, or none, gives an empty list.
QStringList candidate_lines(std::exception_ptr error) {
  QStringList lines;
  try {
    if (error) std::rethrow_exception(error);
  } catch (const AssignmentStructureInvalidError& failure) {
    for (qsizetype index = 0; index < failure.candidate_summaries().size(); ++index) {
      // Both values go into one arg() call, which fills the two places in a single pass. With two
      // chained calls a "%2" inside a first value would be taken for a place to fill.
      lines.append(QStringLiteral("candidate_%1=%2").arg(QString::number(index + 1),
                                                         failure.candidate_summaries()[index]));
    }
  } catch (...) {
  }
  return lines;
}

// The bound that refused a workbook too large, when the refusal names one.
std::optional<qint64> refusing_limit(std::exception_ptr error) {
  // A structure error may itself carry no bound; that empty value is passed on, and own_text then
  // names the default limit.
  try {
    if (error) std::rethrow_exception(error);
  } catch (const ImportStructureError& structure) {
    return structure.limit();
  } catch (...) {
  }
  return std::nullopt;
}

// A title and message chosen by code alone, before the exception's own text is considered.
struct OwnText {
  QString title;
  QString message;
};

// Closing sentence of the messages made by own_text, and of the header refusals that
// format_import_user_error builds itself.
const QString UNCHANGED = QStringLiteral("A projekt változatlan maradt.");
const QString STRUCTURE_ADVICE =
    QStringLiteral("Ellenőrizd, hogy a KRÉTA-ból letöltött fájlt választottad, és hogy a fejlécsort nem módosították.");

// The refusals of a sheet's header row, whose own text says which part of it failed.
bool is_header_refusal(const QString& code) {
  // Used twice, and the uses belong together: own_text gives these codes a general message, and
  // format_import_user_error replaces it when the exception is an ImportStructureError. A code
  // added here gets both.
  return code == u"header_missing" || code == u"header_ambiguous" || code == u"column_missing" || code == u"column_duplicate" ||
         code == u"sheet_missing" || code == u"assignment_header_missing";
}

// The title and the Hungarian sentences that tell the cause of a refusal and what to do,
// by its code; empty for a code without a text of its own. A refusal of size names
// `refused_at`, the bound that refused, when it is known, and the workbook bound otherwise.
std::optional<OwnText> own_text(const QString& code, std::optional<qint64> refused_at) {
  const ImportLimits& limits = DEFAULT_IMPORT_LIMITS;
  // Adds the closing sentence in one place, so the messages below must end as full sentences
  // without it.
  const auto text = [](const QString& title, const QString& message) {
    return OwnText{.title = title, .message = message + u' ' + UNCHANGED};
  };
  // The text holds %1 twice and a single arg() fills both, since it replaces all occurrences of
  // the lowest marker. With the default bound both read "512".
  if (code == u"column_limit_exceeded") {
    return text(QStringLiteral("Túl sok oszlop a munkalapon"),
                QStringLiteral("A munkafüzet egyik munkalapja %1 oszlopnál szélesebb, ennyit az import egyszerre nem olvas be."
                               "\n\nExportáld a táblázatot több részletben (például évfolyamonként), hogy egy munkalap "
                               "legfeljebb %1 oszlopos legyen, és importáld a részeket egymás után.")
                    .arg(limit_text(refused_at.value_or(limits.max_column_count))));
  }
  // limit_text groups the digits, so the default bound reads "250 000" with a no-break space. The
  // bound carried by the failure goes first, because a run may have used limits other than the
  // defaults.
  if (code == u"row_limit_exceeded") {
    return text(QStringLiteral("Túl sok sor a munkalapon"),
                QStringLiteral("A munkalap %1 sornál többet tartalmaz, ennyit az import egyszerre nem olvas be.\n\n"
                               "Bontsd a táblázatot több fájlra, és importáld őket egymás után.")
                    .arg(limit_text(refused_at.value_or(limits.max_row_count))));
  }
  if (code == u"cell_limit_exceeded") {
    return text(QStringLiteral("Túl sok cella a munkafüzetben"),
                QStringLiteral("A munkafüzet %1 cellánál többet tartalmaz, ennyit az import egyszerre nem olvas be.\n\n"
                               "Bontsd a táblázatot több fájlra, és importáld őket egymás után.")
                    .arg(limit_text(refused_at.value_or(limits.max_cell_count))));
  }
  if (code == u"sheet_limit_exceeded") {
    return text(QStringLiteral("Túl sok munkalap a munkafüzetben"),
                QStringLiteral("A munkafüzet %1 munkalapnál többet tartalmaz.\n\nTöröld a felesleges munkalapokat, vagy "
                               "exportáld csak az importálandó táblázatot.")
                    .arg(limit_text(refused_at.value_or(limits.max_sheet_count))));
  }
  // This refusal and the one for long text name no number, so `refused_at` has no effect on them.
  if (code == u"artifact_too_large") {
    return text(QStringLiteral("Túl nagy fájl"),
                QStringLiteral("A fájl nagyobb, mint amekkorát az import beolvas.\n\nExportáld a táblázatot több részletben."));
  }
  if (code == u"text_too_long") {
    return text(QStringLiteral("Túl hosszú szöveg egy cellában"),
                QStringLiteral("A munkafüzet egyik cellájában túl hosszú szöveg áll.\n\nRövidítsd le, és próbáld újra."));
  }
  if (code == u"unsupported_extension") {
    return text(QStringLiteral("Nem támogatott fájltípus"),
                QStringLiteral("Csak Excel-munkafüzetet (.xlsx) tudunk importálni.\n\nMentsd el a fájlt .xlsx formátumban."));
  }
  // Seven causes share one text, because the user's remedy is the same for all of them; the code
  // in the technical lines still tells them apart.
  if (code == u"invalid_zip" || code == u"zip_entry_limit_exceeded" || code == u"zip_entry_too_large" ||
      code == u"zip_size_limit_exceeded" || code == u"zip_ratio_limit_exceeded" || code == u"zip_path_traversal" ||
      code == u"xml_dtd_unsupported") {
    return text(QStringLiteral("A munkafüzet nem olvasható biztonságosan"),
                QStringLiteral("A fájl sérült, nem Excel-munkafüzet, vagy olyan szerkezetű, amelyet biztonsági okból nem "
                               "olvasunk be.\n\nNyisd meg Excelben, mentsd el újra .xlsx munkafüzetként, és azt importáld."));
  }
  if (code == u"zip_encrypted") {
    return text(QStringLiteral("A munkafüzet jelszóval védett"),
                QStringLiteral("Jelszóval védett munkafüzetet nem tudunk beolvasni.\n\nMentsd el jelszó nélkül, és azt "
                               "importáld."));
  }
  if (code == u"macro_unsupported") {
    return text(QStringLiteral("A munkafüzet makrót tartalmaz"),
                QStringLiteral("Makrót tartalmazó munkafüzetet nem importálunk.\n\nMentsd el makró nélküli .xlsx "
                               "munkafüzetként, és azt importáld."));
  }
  if (code == u"external_link_unsupported") {
    return text(QStringLiteral("A munkafüzet külső hivatkozást tartalmaz"),
                QStringLiteral("A munkafüzet más fájlokra hivatkozik, ezeket nem követjük.\n\nMásold be a hivatkozott "
                               "adatokat értékként, mentsd el, és azt importáld."));
  }
  if (code == QLatin1StringView(XLSX_FILE_NOT_FOUND)) {
    return text(QStringLiteral("A fájl nem található"),
                QStringLiteral("A megadott helyen nincs ilyen fájl: áthelyezték, átnevezték, vagy elírták az "
                               "elérési útját.\n\nEllenőrizd az elérési utat, és válaszd ki újra a fájlt."));
  }
  if (code == u"workbook_changed") {
    return text(QStringLiteral("A fájl közben megváltozott"),
                QStringLiteral("A fájl megváltozott vagy eltűnt, mióta kiválasztottad.\n\nZárd be más programokban, "
                               "és válaszd ki újra."));
  }
  if (code == u"source_ambiguous") {
    return text(QStringLiteral("A forrástípus nem egyértelmű"),
                QStringLiteral("A fájl több KRÉTA-exportra is hasonlít, ezért nem tudjuk, melyikként olvassuk be.\n\n"
                               "Válaszd ki, melyik exportot importálod (például Tanárok vagy Tantárgyak)."));
  }
  if (code == u"import_cancelled") {
    return text(QStringLiteral("Az import megszakadt"), QStringLiteral("Az importot leállítottad."));
  }
  if (code == u"stale_preview") {
    return text(QStringLiteral("A projekt közben megváltozott"),
                QStringLiteral("A projekt megváltozott, mióta az import áttekintése elkészült, ezért az áttekintés már "
                               "nem érvényes.\n\nIndítsd újra az importot."));
  }
  if (code == u"plan_invalid") {
    return text(QStringLiteral("Az import hibás sorokat tartalmaz"),
                QStringLiteral("Az áttekintésben hibásként jelölt sorok vannak.\n\nJavítsd vagy hagyd ki őket, és "
                               "próbáld újra."));
  }
  if (code == u"commit_failed") {
    return text(QStringLiteral("Az import nem írható a projektbe"),
                QStringLiteral("Az import eredménye megsértené a projekt egy szabályát (például két azonos nevű aktív "
                               "elem jönne létre).\n\nEllenőrizd az áttekintésben az új elemek nevét és kódját, és "
                               "próbáld újra."));
  }
  if (code == u"mapping_required") {
    return text(QStringLiteral("Döntésre váró sorok"),
                QStringLiteral("Az importban vannak sorok, amelyekről még dönteni kell: melyik meglévő elemhez tartoznak, "
                               "vagy újként jöjjenek-e létre.\n\nDöntsd el a jelölt sorokat az áttekintésben, majd "
                               "folytasd az importot."));
  }
  if (code == u"reimport_choice_required") {
    return text(QStringLiteral("Korábbi tantárgyfelosztás-import ebben a körben"),
                QStringLiteral("Ebbe a képzési körbe már importáltál tantárgyfelosztást egy másik fájlból.\n\nVálaszd "
                               "ki az áttekintésben, hogy a korábbi import foglalkozásait frissítsük, vagy új importként "
                               "vegyük fel mellé, majd folytasd az importot."));
  }
  if (code == u"import_scope_required") {
    return text(QStringLiteral("Válaszd ki a képzési kört"),
                QStringLiteral("A tantárgyfelosztásnak még nincs kiválasztva, melyik képzéshez és telephelyhez tartozik."
                               "\n\nVálaszd ki az áttekintésben a képzést és a telephelyet."));
  }
  if (code == u"group_type_invalid") {
    return text(QStringLiteral("Ismeretlen csoporttípus"),
                QStringLiteral("Egy csoport típusa nem a KRÉTA csoporttípusainak egyike.\n\nJavítsd a csoport típusát "
                               "az áttekintésben vagy a fájlban, és próbáld újra."));
  }
  // Comes last, as a general text for the whole group of header codes. It remains in the result
  // when the failure has such a code but is not an ImportStructureError.
  if (is_header_refusal(code)) {
    return text(QStringLiteral("A munkalap szerkezete nem megfelelő"),
                QStringLiteral("A munkalap fejléce nem felel meg a kiválasztott KRÉTA-exportnak.\n\n") + STRUCTURE_ADVICE);
  }
  // The caller keeps the generic title and message then, so a new code without a branch here still
  // gives a readable error.
  return std::nullopt;
}

}  // namespace

// Collects the facts in the order of the sheets and candidates and keeps repeats: a row number
// found on two sheets stands twice. Sorting and removing repeats is left to inspection_texts,
// which works on copies.
ImportInspectionFacts import_inspection_facts(const WorkbookDescriptor& descriptor, const DetectionResult& detection) {
  ImportInspectionFacts facts{.sheet_count = static_cast<int>(descriptor.sheets.size()),
                              .artifact_sha256 = descriptor.artifact.sha256};
  for (const SheetDescriptor& sheet : descriptor.sheets) {
    for (const HeaderCandidate& candidate : sheet.header_candidates) {
      facts.header_rows.push_back(static_cast<int>(candidate.row_index));
    }
  }
  for (const RecognitionCandidate& candidate : detection.candidates) {
    // The kind is put in upper case here, the same form that mapping_contract_kind gives to the
    // ledger.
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
    // A value refusal without a code leaves the try block without returning and is then named by
    // its kind, like a failure of an unlisted type.
    if (!failure.code().isEmpty()) {
      // The default key belongs to the assignment structure refusal, and it is given to any coded
      // value refusal without a key, whatever its code.
      return {.code = failure.code(),
              .message_key = failure.message_key().isEmpty() ? QStringLiteral("import.ttf.assignment_structure_invalid")
                                                             : failure.message_key()};
    }
  } catch (...) {
  }
  // kind_name rethrows the same exception_ptr once more, which works because the pointer keeps the
  // exception alive after a handler has ended.
  return {.code = kind_name(error), .message_key = QStringLiteral("import.unexpected")};
}

// Works in layers, later ones overwriting earlier ones: the generic texts, the texts for the code,
// the exception's own words where its type has better ones, and last the cell and project file
// failures. The technical lines are built from the code and the inspection and do not depend on
// which layer won.
ImportUserError format_import_user_error(std::exception_ptr error,
                                         const std::optional<ImportInspectionFacts>& inspection,
                                         const QString& expected_source_hu) {
  const ImportFailureCode failure = import_failure_code(error);
  const InspectionTexts facts = inspection_texts(inspection);
  ImportUserError result{.title = GENERIC_TITLE, .message = GENERIC_MESSAGE, .developer_detail = QString()};
  // The codes with a branch of their own are tested before own_text, which knows none of their
  // literals. This one is the only branch that uses the expected source and the inspection
  // summary.
  if (failure.code == QStringLiteral("source_unknown")) {
    const QString source = expected_source_hu.isEmpty() ? QStringLiteral("a kiválasztott KRÉTA") : expected_source_hu;
    QStringList paragraphs{
        QStringLiteral("A fájlt nem sikerült %1 exportként felismerni.").arg(source),
        QStringLiteral("A fájl biztonságosan megnyitható, de a fejléc vagy a munkalap szerkezete nem egyezik az "
                       "ismert KRÉTA-exportokkal.")};
    // Appended only when there is one, since an empty paragraph would leave a blank gap at the end
    // of the joined message.
    if (!facts.summary.isEmpty()) paragraphs.append(facts.summary);
    result.title = QStringLiteral("A forrástípus nem ismerhető fel");
    result.message = paragraphs.join(QStringLiteral("\n\n"));
  } else if (failure.code == QStringLiteral("assignment_structure_invalid")) {
    result.title = QStringLiteral("A tantárgyfelosztás szerkezete nem egyértelmű");
    // Taken as the failure words it: the sentence about the unchanged project is not added here,
    // nor in the next branch.
    result.message = own_message(error, QStringLiteral("A tantárgyfelosztás táblázatrészét nem sikerült felismerni."));
  } else if (failure.code == QString::fromLatin1(TTF_EXPORT_VARIANT_REQUIRED)) {
    result.title = QStringLiteral("Nem megfelelő tantárgyfelosztás-export");
    result.message =
        own_message(error, QStringLiteral("Az Export (Kereszttáblás, osztályoszlopokkal) KRÉTA-exportot válaszd."));
  } else if (const std::optional<OwnText> text = own_text(failure.code, refusing_limit(error))) {
    // A refusal that names where it happened (a cell past the column limit) says so in its
    // own text; the others say their cause by their code.
    result.title = text->title;
    result.message = text->message;
    // The code chose the texts above; the type of the exception now decides whether its own
    // message is better. ColumnsBeyondLimitError is tried first so that its message is used whole
    // even if the next handler would fit it too.
    try {
      if (error) std::rethrow_exception(error);
    } catch (const ColumnsBeyondLimitError& beyond) {
      result.message = beyond.message();
    } catch (const ImportStructureError& structure) {
      // Only header refusals take over the exception's message, followed by the advice and the
      // closing sentence. For other structure errors, such as a row limit, the text chosen by code
      // stays.
      if (is_header_refusal(failure.code)) {
        result.message = structure.message() + QStringLiteral("\n\n") + STRUCTURE_ADVICE + u' ' + UNCHANGED;
      }
    } catch (...) {
    }
  }
  // A cell whose text no project can store is named where it stands. A project file that
  // could not be written (the saved result of an import) says why in its own words: the
  // workbook is not at fault then.
  try {
    // Runs after whichever branch was taken above, so these two types win over any code. The cell
    // error replaces the message and keeps the title already chosen; the persistence error
    // replaces both.
    if (error) std::rethrow_exception(error);
  } catch (const XlsxCellTextError& cell) {
    result.message = cell.user_message();
  } catch (const PersistenceError& refusal) {
    result.title = QStringLiteral("A projektfájl nem írható");
    result.message = refusal.message();
  } catch (...) {
  }
  // These two lines are present for any failure, even a null one, which gives unknown_error and
  // import.unexpected. The inspection lines follow when there was an inspection.
  QStringList lines{QStringLiteral("diagnostic_code=%1").arg(failure.code),
                    QStringLiteral("message_key=%1").arg(failure.message_key)};
  lines.append(facts.detail_lines);
  // The candidates are tied to the code as well as to the type, so an
  // AssignmentStructureInvalidError with another code adds no lines.
  if (failure.code == QStringLiteral("assignment_structure_invalid")) lines.append(candidate_lines(error));
  result.developer_detail = lines.join(u'\n');
  return result;
}

}  // namespace zorvek
