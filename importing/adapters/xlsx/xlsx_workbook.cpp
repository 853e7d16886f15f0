/*
 * Turns an examined .xlsx archive into a list of worksheets and streams their rows to a visitor
 * without holding a whole sheet in memory. open_xlsx_read_only re-verifies the file, indexes its
 * members by folded name and resolves the worksheets through the workbook's relationships.
 * read_sheet first loads the cell formats and shared strings into the shared Parts, since cells
 * refer to both by index, and then drives a SheetReader from XML events. Limits are checked inside
 * the event handlers, which record a flag; the code that ran the stream turns that flag into an
 * exception afterwards. Custom properties are read separately, and a part that can't be used gives
 * no value there instead of an exception.
 */
#include "importing/adapters/xlsx/xlsx_workbook.h"

#include "domain/hungarian_article.h"
#include "domain/text_rules.h"
#include "domain/workbook_escapes.h"
#include "importing/adapters/xlsx/cell_reference.h"
#include "importing/adapters/xlsx/opened_file.h"
#include "importing/adapters/xlsx/xml_stream.h"
#include "importing/adapters/xlsx/zip_archive.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <cmath>
#include <optional>

namespace zorvek {

namespace {

using Code = DiagnosticCode;

// Bounds of what a workbook's own parts may declare, far above any real workbook: the
// sheet grid of the format, the longest cell text, and the sizes of the tables kept in memory.
constexpr qsizetype MAX_CELL_TEXT = 32'767;
// Counted per relationships part, over distinct ids that resolved to a member, because the check
// looks at the size of the result map.
constexpr qsizetype MAX_RELATIONSHIPS = 65'536;
constexpr qsizetype MAX_CELL_FORMATS = 65'536;
// Counted in UTF-16 units over the whole pool: 67,108,864 units, which is 128 MiB of characters.
// It comes on top of the bound for each single string.
constexpr qint64 MAX_SHARED_STRING_UNITS = 64LL * 1024 * 1024;

const QString MAIN_NS = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
// Attribute names from the stream carry their namespace, a space and then the local name, so the
// r:id of a sheet is looked up as this text followed by " id", whatever prefix the workbook uses.
const QString REL_NS = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");

// For failures that concern the workbook as a whole. It does not return, so callers may use a
// pointer right after a null check that ends in this call.
[[noreturn]] void open_failed() {
  throw XlsxSecurityError(Code::InvalidZip, QStringLiteral("import.xlsx.workbook_open_failed"));
}
// Shares its diagnostic code with open_failed; only the message key tells a single unreadable
// sheet from an unreadable workbook.
[[noreturn]] void sheet_unreadable() {
  throw XlsxSecurityError(Code::InvalidZip, QStringLiteral("import.xlsx.sheet_unreadable"));
}

// "A1" style reference: the column and row numbers, or nothing.
std::optional<CellReference> parse_reference(const QString& text) {
  // Both readers move the index forward past what they consumed. "C12" gives column 3 and row 12;
  // "C12x" leaves the index short of the end and gives nothing.
  qsizetype index = 0;
  const std::optional<qint64> column = read_reference_column(text, index);
  if (!column) return std::nullopt;
  const std::optional<qint64> row = read_reference_row(text, index);
  if (!row || index != text.size()) return std::nullopt;
  return CellReference{.column = *column, .row = *row};
}

// The member that a relationship target names, resolved against the folder of the part that
// holds the relationship. Only archive names come out, never a file path.
std::optional<QString> resolve_target(const QString& base_folder, const QString& target) {
  // A leading slash means the archive's root, so the folder is dropped. With the folder "xl/",
  // both "worksheets/sheet1.xml" and "/xl/worksheets/sheet1.xml" come out as
  // "xl/worksheets/sheet1.xml".
  QString joined = target.startsWith(u'/') ? target.mid(1) : base_folder + target;
  QStringList segments;
  for (const QString& segment : joined.split(u'/')) {
    if (segment.isEmpty() || segment == QStringLiteral(".")) continue;
    if (segment == QStringLiteral("..")) {
      // A ".." above the root has no member to name. From "xl/", the target "../a.xml" gives
      // "a.xml", while "../../a.xml" gives nothing.
      if (segments.isEmpty()) return std::nullopt;
      segments.removeLast();
      continue;
    }
    segments.append(segment);
  }
  if (segments.isEmpty()) return std::nullopt;
  // Folded in the same way as the keys of Parts::entries, so the result can be looked up there
  // directly.
  return case_folded(segments.join(u'/'));
}

// Whether a number format shows a date or a time: the built-in date formats, or a format
// code with a date or time letter outside quoted text, escapes and bracketed sections.
bool is_date_format_code(const QString& code) {
  // Gathers only the characters that can carry meaning as format letters. For example, yyyy\-mm
  // leaves "yyyymm" and is a date, while 0.0" days" leaves "0.0" and is not, although the quoted
  // word holds a d, a y and an s.
  QString bare;
  bool quoted = false;
  int bracket = 0;
  for (qsizetype index = 0; index < code.size(); ++index) {
    const QChar character = code[index];
    if (quoted) {
      quoted = character != u'"';
      continue;
    }
    if (character == u'"') {
      quoted = true;
    } else if (character == u'\\' || character == u'_' || character == u'*') {
      // Each of these three characters takes the next one as a literal or as a width or fill
      // character, so that next one is stepped over and can't count as a date letter.
      ++index;
    } else if (character == u'[') {
      ++bracket;
    } else if (character == u']') {
      bracket = std::max(0, bracket - 1);
    } else if (bracket == 0) {
      bare.append(character);
    }
  }
  // A general or purely numeric format is no date, whatever section separators it has.
  static const QRegularExpression letters(QStringLiteral("[dmyhsDMYHS]"));
  return bare.contains(letters) && !bare.contains(QStringLiteral("General"), Qt::CaseInsensitive);
}

// These ids have a meaning without any numFmt entry in the styles part, so they are known by
// number alone. The ends are included: 22 is a date format and 23 is not.
bool is_builtin_date_format(int id) { return (id >= 14 && id <= 22) || (id >= 45 && id <= 47); }

// The date of a serial day number in the workbook's date system, or nothing outside the
// calendar that the format allows.
std::optional<QDateTime> date_of_serial(double serial, bool date1904) {
  // The test for a finite number comes first because a NaN would pass both comparisons. The last
  // accepted day, 2958465, is 31 December 9999 when counted from 30 December 1899.
  if (!std::isfinite(serial) || serial < 0 || serial >= 2'958'466) return std::nullopt;
  const double days = std::floor(serial);
  // The 1900 system counts a 29 February 1900 that did not exist, so the base moves by one day
  // from serial 60 on. Serial 1 gives 1 January 1900, serial 59 gives 28 February and serial 61
  // gives 1 March.
  QDate base = date1904 ? QDate(1904, 1, 1) : (serial < 60 ? QDate(1899, 12, 31) : QDate(1899, 12, 30));
  const QDate date = base.addDays(static_cast<qint64>(days));
  // The fraction is the time of day: 0.5 gives 43,200,000 ms, which is noon. A fraction that
  // rounds up to a full day is carried into the next date by addMSecs.
  const qint64 milliseconds = std::llround((serial - days) * 86'400'000.0);
  return QDateTime(date, QTime(0, 0)).addMSecs(milliseconds);
}

// Streams one member through an XML stream; the outcome of the parse. `cancelled` is asked
// before every piece but the first (ImportCancelledError).
XmlStream::Outcome stream_part(ZipArchive& archive, const ZipEntry& entry, XmlStream& stream,
                               const CancelPredicate& cancelled = {}) {
  // Stays at Going if the member yields no bytes at all, so that the closing feed below still runs
  // and the parser judges an empty document.
  XmlStream::Outcome outcome = XmlStream::Outcome::Going;
  bool first = true;
  const auto read = archive.read(entry, [&](const char* bytes, qint64 size) {
    if (!first && cancelled && cancelled()) throw ImportCancelledError();
    first = false;
    outcome = stream.feed(bytes, size, false);
    // Returning false ends the decompression early, so a handler that stops the stream also saves
    // reading the rest of the member.
    return outcome == XmlStream::Outcome::Going;
  });
  if (read == ZipArchive::ReadOutcome::Failed) return XmlStream::Outcome::Malformed;
  // Only a stream that is still going is told that the input has ended; one that stopped or was
  // refused keeps its own outcome.
  if (outcome == XmlStream::Outcome::Going) outcome = stream.feed("", 0, true);
  return outcome;
}

// Decides whether a cell outside the told width is worth reporting: an empty text counts as
// nothing, while a number 0 or a false counts as a value.
bool holds_value(const CellValue& value) {
  const auto* text = std::get_if<QString>(&value);
  return !is_absent(value) && (text == nullptr || !text->isEmpty());
}

// Text that grows only to the longest cell text a workbook may hold.
struct BoundedText {
  // A piece that would pass the limit is dropped whole and leaves the flag set until clear(). The
  // text is then incomplete, so the flag has to be checked before the text is used.
  QString text;
  bool overflow = false;
  void append(const QChar* characters, qsizetype length) {
    if (text.size() + length > MAX_CELL_TEXT) {
      overflow = true;
      return;
    }
    text.append(characters, length);
  }
  void clear() {
    text.clear();
    overflow = false;
  }
};

}  // namespace

// Derives from XlsxSecurityError, so handlers of the general refusal catch it too, while the sheet
// title and cell reference let the message point at the exact cell.
XlsxCellTextError::XlsxCellTextError(QString sheet_title, QString cell_reference)
    : XlsxSecurityError(Code::ValueInvalid, QStringLiteral("import.xlsx.cell_text_not_storable")),
      sheet_title_(std::move(sheet_title)),
      cell_reference_(std::move(cell_reference)) {}

QString XlsxCellTextError::user_message() const {
  // All three values go in through one arg() call, which replaces the markers in a single pass.
  // With chained calls, a sheet title that itself contains "%3" would be filled in again.
  return QStringLiteral("%1 „%2” munkalap %3 cellájában olyan karakter áll, amelyet a program nem tud tárolni. "
                        "Javítsd a cellát, majd próbáld újra.")
      .arg(hungarian_article(sheet_title_, true), sheet_title_, cell_reference_);
}

// Numbering in base 26 without a zero digit, hence the minus one in both steps. 28 gives remainder
// 1, "B", then 27 / 26 = 1, "A", so "AB"; 26 gives "Z" and ends. A number below 1 gives an empty
// text.
QString column_letters(qint64 column) {
  QString letters;
  while (column > 0) {
    const qint64 remainder = (column - 1) % 26;
    letters.prepend(QChar(u'A' + static_cast<char16_t>(remainder)));
    column = (column - 1) / 26;
  }
  return letters;
}

// All the state behind a workbook, held through a pointer so that moving an XlsxWorkbook leaves
// these objects, and references to them, in place.
struct XlsxWorkbook::Parts {
  // Declared before the archive that is opened from it, so it is destroyed after the archive.
  std::unique_ptr<OpenedFile> file;
  std::unique_ptr<ZipArchive> archive;
  ImportLimits limits;
  QHash<QString, ZipEntry> entries;  // by case-folded name
  std::vector<XlsxSheetInfo> sheets;
  QString shared_strings_part;
  QString styles_part;
  bool date1904 = false;
  // Shared strings, loaded on first use: one pool of characters and the start of each string.
  bool shared_strings_loaded = false;
  QString shared_pool;
  // Holds one closing entry more than there are strings. For "ab" and "c" the pool is "abc" and
  // the starts are 0, 2, 3, so each length is the difference of two neighbours.
  std::vector<qsizetype> shared_starts;
  // Whether each cell format shows dates; loaded with the shared strings.
  std::vector<bool> date_formats;

  // The pointer aims into the hash. It stays valid because the entries are filled in once, on
  // opening, before the first lookup.
  const ZipEntry* entry(const QString& folded_name) const {
    const auto found = entries.constFind(folded_name);
    return found == entries.cend() ? nullptr : &found.value();
  }

  // For parts that are read to their end. `failed` is expected to throw; a handler that needs to
  // stop early can't use this function, because the stream is local to it.
  void parse(const ZipEntry& entry, XmlStream::Handlers handlers, void (*failed)(), const CancelPredicate& cancelled = {}) {
    XmlStream stream(std::move(handlers));
    const XmlStream::Outcome outcome = stream_part(*archive, entry, stream, cancelled);
    if (outcome == XmlStream::Outcome::DoctypeRefused) {
      throw XlsxSecurityError(Code::XmlDtdUnsupported, QStringLiteral("import.xlsx.dtd_or_entity"));
    }
    if (outcome == XmlStream::Outcome::Malformed) failed();
  }

  // Relationship id to (type, member) of one relationships part.
  QHash<QString, std::pair<QString, QString>> relationships(const QString& rels_part, const QString& base_folder) {
    QHash<QString, std::pair<QString, QString>> result;
    const ZipEntry* rels = entry(rels_part);
    // A missing relationships part is no failure here. A workbook that lists sheets is still
    // refused later, because none of their ids will be found.
    if (rels == nullptr) return result;
    bool external = false;
    bool too_many = false;
    parse(*rels,
          {.start =
               [&](const QString& name, const std::vector<XmlStream::Attribute>& attributes) {
                 if (local_name(name) != QStringLiteral("Relationship")) return;
                 // One external target is enough to refuse the workbook, whether or not a sheet
                 // uses it. The handler only notes it, and the exception follows once the part has
                 // been parsed.
                 if (attribute_value(attributes, QStringLiteral("TargetMode")).compare(QStringLiteral("External"), Qt::CaseInsensitive) == 0) {
                   external = true;
                   return;
                 }
                 if (result.size() >= MAX_RELATIONSHIPS) {
                   too_many = true;
                   return;
                 }
                 const auto target = resolve_target(base_folder, attribute_value(attributes, QStringLiteral("Target")));
                 // A target that climbs out of the archive is left out of the map, so it matters
                 // only if a sheet refers to its id, which then counts as broken.
                 if (!target) return;
                 result.insert(attribute_value(attributes, QStringLiteral("Id")),
                               {attribute_value(attributes, QStringLiteral("Type")), *target});
               },
           .end = {},
           .text = {}},
          [] { open_failed(); });
    if (external) {
      throw XlsxSecurityError(Code::ExternalLinkUnsupported, QStringLiteral("import.xlsx.external_relationship"));
    }
    if (too_many) open_failed();
    return result;
  }

  void read_workbook() {
    const ZipEntry* workbook = entry(QStringLiteral("xl/workbook.xml"));
    if (workbook == nullptr) open_failed();
    // Has to come before the workbook part is parsed: the sheet elements there carry only a
    // relationship id, and this map gives the type and member behind it.
    const auto links = relationships(QStringLiteral("xl/_rels/workbook.xml.rels"), QStringLiteral("xl/"));
    for (const auto& [type, target] : links) {
      if (type.endsWith(QStringLiteral("/sharedStrings"))) shared_strings_part = target;
      if (type.endsWith(QStringLiteral("/styles"))) styles_part = target;
    }
    // Falls back to the customary member name when no relationship names the part. The name is
    // written in lower case to match the folded keys.
    if (shared_strings_part.isEmpty() && entry(QStringLiteral("xl/sharedstrings.xml"))) {
      shared_strings_part = QStringLiteral("xl/sharedstrings.xml");
    }
    if (styles_part.isEmpty() && entry(QStringLiteral("xl/styles.xml"))) styles_part = QStringLiteral("xl/styles.xml");
    bool too_many = false;
    bool broken = false;
    parse(*workbook,
          {.start =
               [&](const QString& name, const std::vector<XmlStream::Attribute>& attributes) {
                 const QString local = local_name(name);
                 if (local == QStringLiteral("workbookPr")) {
                   const QString value = attribute_value(attributes, QStringLiteral("date1904"));
                   date1904 = value == QStringLiteral("1") || value.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
                   return;
                 }
                 if (local != QStringLiteral("sheet")) return;
                 const auto link = links.constFind(attribute_value(attributes, REL_NS + QStringLiteral(" id")));
                 // An id without a relationship breaks the workbook, whereas a known relationship
                 // of another type is passed over just below. This check therefore has to stand
                 // first.
                 if (link == links.cend()) {
                   broken = true;
                   return;
                 }
                 if (!link->first.endsWith(QStringLiteral("/worksheet"))) return;  // chart and other sheets
                 // Counts only the worksheets already accepted, so chart sheets don't use up the
                 // limit. With a limit of 3, the fourth worksheet raises the flag.
                 if (static_cast<qint64>(sheets.size()) >= limits.max_sheet_count) {
                   too_many = true;
                   return;
                 }
                 if (entry(link->second) == nullptr) {
                   broken = true;
                   return;
                 }
                 sheets.push_back({.title = attribute_value(attributes, QStringLiteral("name")), .part_name = link->second});
               },
           .end = {},
           .text = {}},
          [] { open_failed(); });
    if (too_many) throw XlsxSecurityError(Code::SheetLimitExceeded, QStringLiteral("import.xlsx.sheet_limit_exceeded"));
    if (broken) open_failed();
  }

  void load_styles(const CancelPredicate& cancelled) {
    // Without a styles part the format table stays empty, is_date_style then answers false for
    // every cell, and serial numbers are delivered as plain numbers.
    if (styles_part.isEmpty()) return;
    const ZipEntry* styles = entry(styles_part);
    if (styles == nullptr) return;
    QSet<int> custom_dates;
    bool in_cell_formats = false;
    bool too_many = false;
    parse(*styles,
          {.start =
               [&](const QString& name, const std::vector<XmlStream::Attribute>& attributes) {
                 const QString local = local_name(name);
                 if (local == QStringLiteral("numFmt")) {
                   const int id = attribute_value(attributes, QStringLiteral("numFmtId")).toInt();
                   if (is_date_format_code(attribute_value(attributes, QStringLiteral("formatCode")))) {
                     // Relies on the number formats standing before cellXfs in the part, because
                     // each xf is judged against this set at the moment it is met.
                     custom_dates.insert(id);
                   }
                 } else if (local == QStringLiteral("cellXfs")) {
                   // The styles part has xf elements in other lists as well, such as cellStyleXfs.
                   // A cell's style number indexes cellXfs alone, so counting the others would
                   // shift every index.
                   in_cell_formats = true;
                 } else if (local == QStringLiteral("xf") && in_cell_formats) {
                   if (static_cast<qsizetype>(date_formats.size()) >= MAX_CELL_FORMATS) {
                     too_many = true;
                     return;
                   }
                   const int id = attribute_value(attributes, QStringLiteral("numFmtId")).toInt();
                   // One entry goes in for each xf, date or not, since its position is the style
                   // number. Formats with ids 0, 14 and 2 give false, true, false, and a cell with
                   // style 1 shows a date.
                   date_formats.push_back(is_builtin_date_format(id) || custom_dates.contains(id));
                 }
               },
           .end = [&](const QString& name) {
             if (local_name(name) == QStringLiteral("cellXfs")) in_cell_formats = false;
           },
           .text = {}},
          [] { open_failed(); }, cancelled);
    if (too_many) open_failed();
  }

  // Every string of the shared table, kept in one pool; the count is bounded by the cell
  // limit and the characters by the member's size, never by what the part declares. A load
  // that fails or is cancelled keeps nothing, so that no later reading sees half a table.
  void load_shared_strings(const CancelPredicate& cancelled) {
    // The tables serve every sheet of the workbook, so only the first successful reading pays for
    // them.
    if (shared_strings_loaded) return;
    try {
      load_styles(cancelled);
      load_shared_strings_part(cancelled);
    } catch (...) {
      date_formats.clear();
      shared_pool.clear();
      shared_starts.clear();
      throw;
    }
    // Reached only when both loads succeeded. After a failure the flag stays false, and the next
    // reading starts again from empty tables.
    shared_strings_loaded = true;
  }

  void load_shared_strings_part(const CancelPredicate& cancelled) {
    if (shared_strings_part.isEmpty()) return;
    const ZipEntry* strings = entry(shared_strings_part);
    if (strings == nullptr) return;
    int item_depth = 0;
    bool in_text = false;
    int phonetic_depth = 0;
    qsizetype item_start = 0;
    bool too_many = false;
    bool too_long = false;
    // The handlers are built before the stream they must be able to stop, so they reach it through
    // this pointer, which is set before the first byte is fed.
    XmlStream* current = nullptr;
    XmlStream stream({.start =
                          [&](const QString& name, const std::vector<XmlStream::Attribute>&) {
                            const QString local = local_name(name);
                            if (local == QStringLiteral("si")) {
                              // Tested before the string is added, so exactly max_cell_count
                              // strings are still accepted.
                              if (static_cast<qint64>(shared_starts.size()) >= limits.max_cell_count) {
                                too_many = true;
                                current->stop();
                                return;
                              }
                              ++item_depth;
                              item_start = shared_pool.size();
                              shared_starts.push_back(item_start);
                            } else if (local == QStringLiteral("rPh")) {
                              // Phonetic runs hold reading hints, not cell text. Their t elements
                              // are skipped by this depth, or the hint would be joined to the
                              // string.
                              ++phonetic_depth;
                            } else if (local == QStringLiteral("t") && item_depth > 0 && phonetic_depth == 0) {
                              in_text = true;
                            }
                          },
                      .end =
                          [&](const QString& name) {
                            const QString local = local_name(name);
                            if (local == QStringLiteral("si")) {
                              --item_depth;
                              // Done when the string ends, because its text can arrive in several
                              // pieces and an escape may be cut between two of them.
                              decode_escapes_from(item_start);
                            } else if (local == QStringLiteral("rPh")) {
                              --phonetic_depth;
                            } else if (local == QStringLiteral("t")) {
                              in_text = false;
                            }
                          },
                      .text =
                          [&](const QChar* text, qsizetype length) {
                            if (!in_text) return;
                            // The length is measured from this string's own start and before its
                            // escapes are decoded, so an escape counts with all the characters it
                            // is written with.
                            if (shared_pool.size() - item_start + length > MAX_CELL_TEXT ||
                                shared_pool.size() + length > MAX_SHARED_STRING_UNITS) {
                              too_long = true;
                              current->stop();
                              return;
                            }
                            shared_pool.append(text, length);
                          }});
    current = &stream;
    const XmlStream::Outcome outcome = stream_part(*archive, *strings, stream, cancelled);
    // The flags are looked at before the outcome: a stopped stream doesn't end as Done and would
    // otherwise be reported as a workbook that can't be opened.
    if (too_many) {
      throw XlsxSecurityError(Code::CellLimitExceeded, QStringLiteral("import.xlsx.shared_strings_limit_exceeded"));
    }
    if (too_long) throw XlsxSecurityError(Code::TextTooLong, QStringLiteral("import.xlsx.cell_text_too_long"));
    if (outcome == XmlStream::Outcome::DoctypeRefused) {
      throw XlsxSecurityError(Code::XmlDtdUnsupported, QStringLiteral("import.xlsx.dtd_or_entity"));
    }
    if (outcome != XmlStream::Outcome::Done) open_failed();
    // The closing entry that gives the last string its end. If the part is missing, the table
    // stays wholly empty and shared_string answers nothing for any index.
    shared_starts.push_back(shared_pool.size());
  }

  // The escapes of the string from `start` to the pool's end, decoded in place: a decoded
  // string is never longer than its stored form.
  void decode_escapes_from(qsizetype start) {
    if (shared_pool.indexOf(QLatin1StringView("_x"), start) < 0) return;
    const QString decoded = decoded_workbook_escapes(shared_pool.mid(start));
    shared_pool.truncate(start);
    shared_pool.append(decoded);
  }

  std::optional<QString> shared_string(qint64 index) const {
    // The table ends with the pool's end, so it holds one start more than strings; an index
    // is compared without adding to it, which could overflow for one near the largest number.
    if (index < 0 || shared_starts.empty() || index >= static_cast<qint64>(shared_starts.size()) - 1) {
      return std::nullopt;
    }
    const qsizetype start = shared_starts[static_cast<std::size_t>(index)];
    // With starts 0, 2, 3 and index 1 this takes one character from position 2.
    return shared_pool.mid(start, shared_starts[static_cast<std::size_t>(index) + 1] - start);
  }

  bool is_date_style(qint64 style) const {
    return style >= 0 && style < static_cast<qint64>(date_formats.size()) && date_formats[static_cast<std::size_t>(style)];
  }
};

namespace {

// The state of one sheet's stream: the row being gathered and the cell being read.
struct SheetReader {
  // Like the visitor, only referred to, so both must outlive the reader; read_sheet keeps all
  // three within one call.
  XlsxWorkbook::Parts& parts;
  const XlsxSheetVisitor& visitor;
  XmlStream* stream = nullptr;
  bool dimension_told = false;
  // The visitor's answer to the dimension call. It fixes the length of `cells` for every row and
  // decides which cells count as beyond.
  qint64 max_columns = 0;
  XlsxDimension declared{};
  bool malformed = false;
  bool text_overflow = false;
  bool unstorable = false;
  bool in_row = false;
  qint64 row_number = 0;
  std::vector<CellValue> cells{};
  // The cell being read.
  bool in_cell = false;
  qint64 column = 0;
  QString type{};
  qint64 style = 0;
  bool has_formula = false;
  // Where incoming characters go. It is set by the opening tag of v, f or t and reset by the
  // closing one, so whitespace between the elements is dropped.
  enum class Text { None, Value, Formula, Inline } text_target = Text::None;
  int phonetic_depth = 0;
  BoundedText value_text{};
  BoundedText formula_text{};
  BoundedText inline_text{};

  // Runs at sheetData, at each row and once more after the stream; the flag lets only the first
  // call through. The visitor thus learns the extents once, before any row, and its answer is
  // known when cells are sized.
  void tell_dimension() {
    if (dimension_told) return;
    dimension_told = true;
    max_columns = std::max<qint64>(0, visitor.dimension(declared));
  }

  // Stops the stream and marks the sheet. read_sheet then withholds further start and end events,
  // in case some still arrive from the piece being parsed.
  void fail() {
    malformed = true;
    stream->stop();
  }

  void start(const QString& name, const std::vector<XmlStream::Attribute>& attributes) {
    const QString local = local_name(name);
    if (local == QStringLiteral("dimension") && !dimension_told) {
      const QString reference = attribute_value(attributes, QStringLiteral("ref"));
      // Takes the part after the last colon: "A1:D20" gives "D20", so 20 rows and 4 columns. A
      // single "A1" has no colon and is used whole. A corner that can't be read leaves the
      // declared extents at their defaults.
      const QString last = reference.section(u':', -1);
      if (const auto corner = parse_reference(last); corner) declared = {.rows = corner->row, .columns = corner->column};
    } else if (local == QStringLiteral("sheetData")) {
      tell_dimension();
    } else if (local == QStringLiteral("row")) {
      tell_dimension();
      const QString number = attribute_value(attributes, QStringLiteral("r"));
      bool ok = true;
      // A row without a number follows the one before it: after row 5 comes 6. Gaps are allowed,
      // and the skipped rows are not reported to the visitor.
      const qint64 next = number.isEmpty() ? row_number + 1 : number.toLongLong(&ok);
      // Rows stand in ascending order; a repeated or earlier row number would give two rows
      // one id.
      if (!ok || next <= row_number || next > MAX_SHEET_ROWS) return fail();
      row_number = next;
      in_row = true;
      column = 0;
      // Every row starts with all its cells absent, so columns the sheet leaves out stay absent
      // and no value carries over from the previous row.
      cells.assign(static_cast<std::size_t>(max_columns), CellValue());
    } else if (local == QStringLiteral("c") && in_row) {
      in_cell = true;
      const QString reference = attribute_value(attributes, QStringLiteral("r"));
      if (reference.isEmpty()) {
        // A cell without a reference stands right after the previous one. The column is 0 at the
        // start of a row, so the first such cell is column 1, and one after "C5" is column 4.
        ++column;
      } else {
        const auto parsed = parse_reference(reference);
        if (!parsed || parsed->column < 1) return fail();
        column = parsed->column;
      }
      if (column > MAX_SHEET_COLUMNS) return fail();
      type = attribute_value(attributes, QStringLiteral("t"));
      // A missing or unreadable style number gives 0, the first cell format.
      style = attribute_value(attributes, QStringLiteral("s")).toLongLong();
      has_formula = false;
      value_text.clear();
      formula_text.clear();
      inline_text.clear();
    } else if (in_cell && local == QStringLiteral("v")) {
      text_target = Text::Value;
    } else if (in_cell && local == QStringLiteral("f")) {
      // Noted at the tag, not with its text, so a formula element without any text still makes the
      // cell a formula.
      has_formula = true;
      text_target = Text::Formula;
    } else if (in_cell && local == QStringLiteral("rPh")) {
      ++phonetic_depth;
    } else if (in_cell && local == QStringLiteral("t") && phonetic_depth == 0) {
      text_target = Text::Inline;
    }
  }

  // A text of the cell as the workbook meant it, escapes decoded; one that no project can
  // store (a NUL or a lone surrogate written as an escape, a noncharacter) is refused with its
  // cell rather than cut or replaced.
  QString stored_text(const QString& text) {
    // Only a flag is set, as the caller is in the middle of building a value. end() looks at it
    // straight afterwards and stops before the value reaches the visitor.
    if (!is_storable_text(text)) unstorable = true;
    return text;
  }

  CellValue cell_value() {
    // A formula takes precedence over the type and over the stored result: the text SUM(A1:A2) is
    // delivered as "=SUM(A1:A2)" and the v element is ignored.
    if (has_formula) return CellFormula{.text = u'=' + formula_text.text};
    const QString& value = value_text.text;
    if (type == QStringLiteral("inlineStr")) return stored_text(decoded_workbook_escapes(inline_text.text));
    if (type == QStringLiteral("s")) {
      bool ok = false;
      const qint64 index = value.toLongLong(&ok);
      const auto text = ok ? parts.shared_string(index) : std::nullopt;
      if (!text) {
        // An index that is no number or lies outside the table makes the sheet unreadable; an
        // empty cell in its place would silently lose data.
        malformed = true;
        return CellValue();
      }
      // Not decoded here, because the pool already holds decoded text. A second pass could change
      // a string whose decoded form happens to look like an escape.
      return stored_text(*text);
    }
    if (type == QStringLiteral("str")) return stored_text(decoded_workbook_escapes(value));
    if (type == QStringLiteral("e")) return value;
    if (type == QStringLiteral("b")) return value.trimmed() == QStringLiteral("1") || value.trimmed() == QStringLiteral("true");
    if (type == QStringLiteral("d")) {
      // A date with a time is tried first, then a bare date, which becomes midnight. Text that
      // fits neither is delivered as written.
      const QDateTime date_time = QDateTime::fromString(value.trimmed(), Qt::ISODateWithMs);
      if (date_time.isValid()) return date_time;
      const QDate date = QDate::fromString(value.trimmed(), Qt::ISODate);
      if (date.isValid()) return QDateTime(date, QTime(0, 0));
      return value;
    }
    const QString number = value.trimmed();
    if (number.isEmpty()) return CellValue();
    // Keeps whole numbers as 64-bit integers, which stay exact where a double would round: "3"
    // gives an integer and "3.0" a double. Digits too long for 64 bits fail the conversion and go
    // on to the double below.
    const bool fractional = number.contains(u'.') || number.contains(u'e') || number.contains(u'E');
    bool ok = false;
    if (!fractional) {
      const qint64 integer = number.toLongLong(&ok);
      if (ok) {
        if (parts.is_date_style(style)) {
          // With a date format, 45000 becomes 15 March 2023 in the 1900 system. A serial outside
          // the calendar falls through and stays a number.
          if (const auto date = date_of_serial(static_cast<double>(integer), parts.date1904)) return *date;
        }
        return integer;
      }
    }
    const double real = number.toDouble(&ok);
    if (!ok) return value;
    if (parts.is_date_style(style)) {
      if (const auto date = date_of_serial(real, parts.date1904)) return *date;
    }
    return real;
  }

  void end(const QString& name) {
    const QString local = local_name(name);
    if (local == QStringLiteral("v") || local == QStringLiteral("f") || local == QStringLiteral("t")) {
      text_target = Text::None;
    } else if (local == QStringLiteral("rPh")) {
      --phonetic_depth;
    } else if (local == QStringLiteral("c") && in_cell) {
      in_cell = false;
      // Tested before the column, so an overlong text refuses the sheet even in a cell the visitor
      // would not have been given.
      if (value_text.overflow || formula_text.overflow || inline_text.overflow) {
        text_overflow = true;
        stream->stop();
        return;
      }
      const bool within = column <= max_columns;
      // Without a `beyond` callback, cells past the width are dropped before their value is worked
      // out.
      if (!within && !visitor.beyond) return;
      CellValue value = cell_value();
      if (malformed) return fail();
      // Stops with column and row_number still on this cell; read_sheet builds the reference for
      // the error message from them.
      if (unstorable) {
        stream->stop();
        return;
      }
      if (within) {
        // Columns count from 1 and the vector from 0. The index is in range because `within` holds
        // and start() lets no column below 1 through.
        cells[static_cast<std::size_t>(column - 1)] = std::move(value);
      } else if (holds_value(value) && !visitor.beyond(row_number, column, value)) {
        stream->stop();
      }
    } else if (local == QStringLiteral("row") && in_row) {
      in_row = false;
      // The row is handed over at its closing tag, so `beyond` calls for its outer cells come
      // first. An answer of false ends the reading as a normal finish, not as an error.
      if (!visitor.row(row_number, cells)) stream->stop();
    } else if (local == QStringLiteral("sheetData")) {
      // Merged cells, formatting and the rest follow the rows; none of it is read here.
      stream->stop();
    }
  }

  void text(const QChar* characters, qsizetype length) {
    // Characters are appended, not assigned, since the text of one element can come in several
    // pieces.
    switch (text_target) {
      case Text::Value: value_text.append(characters, length); break;
      case Text::Formula: formula_text.append(characters, length); break;
      case Text::Inline: inline_text.append(characters, length); break;
      case Text::None: break;
    }
  }
};

}  // namespace

XlsxWorkbook::XlsxWorkbook(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}
// Defined here and not in the header because destroying the unique_ptr needs the full definition
// of Parts, which only this place has.
XlsxWorkbook::~XlsxWorkbook() = default;
XlsxWorkbook::XlsxWorkbook(XlsxWorkbook&&) noexcept = default;
XlsxWorkbook& XlsxWorkbook::operator=(XlsxWorkbook&&) noexcept = default;

const std::vector<XlsxSheetInfo>& XlsxWorkbook::worksheets() const { return parts_->sheets; }

void XlsxWorkbook::read_sheet(std::size_t index, const XlsxSheetVisitor& visitor) {
  if (index >= parts_->sheets.size()) throw std::out_of_range("worksheet index out of range");
  // Has to come before the stream: cell_value looks up shared strings and date formats while the
  // rows pass. It also means a damaged string table refuses the read of any sheet.
  parts_->load_shared_strings(visitor.cancelled);
  const ZipEntry* entry = parts_->entry(parts_->sheets[index].part_name);
  if (entry == nullptr) sheet_unreadable();
  SheetReader reader{.parts = *parts_, .visitor = visitor};
  XmlStream stream({.start = [&](const QString& name, const std::vector<XmlStream::Attribute>& attributes) {
                      if (!reader.malformed) reader.start(name, attributes);
                    },
                    .end = [&](const QString& name) {
                      if (!reader.malformed) reader.end(name);
                    },
                    .text = [&](const QChar* text, qsizetype length) { reader.text(text, length); }});
  // Set once the stream exists and before any byte is fed, since the reader's methods call stop()
  // through it.
  reader.stream = &stream;
  const XmlStream::Outcome outcome = stream_part(*parts_->archive, *entry, stream, visitor.cancelled);
  if (outcome == XmlStream::Outcome::DoctypeRefused) {
    throw XlsxSecurityError(Code::XmlDtdUnsupported, QStringLiteral("import.xlsx.dtd_or_entity"));
  }
  // The specific flags come before the general failure, so that the user is told of the text or
  // the cell at fault and not merely that the sheet can't be read.
  if (reader.text_overflow) throw XlsxSecurityError(Code::TextTooLong, QStringLiteral("import.xlsx.cell_text_too_long"));
  if (reader.unstorable) {
    throw XlsxCellTextError(parts_->sheets[index].title, column_letters(reader.column) + QString::number(reader.row_number));
  }
  if (reader.malformed || outcome == XmlStream::Outcome::Malformed) sheet_unreadable();
  reader.tell_dimension();  // a sheet without rows still declares its extents
}

std::optional<std::vector<XlsxCustomProperty>> XlsxWorkbook::custom_text_properties(const CancelPredicate& cancelled) {
  // Spreadsheet programs keep the custom properties under this one name; a part by another
  // name is not looked for, so that a workbook reads as it did before properties were read.
  const ZipEntry* part = parts_->entry(QStringLiteral("docprops/custom.xml"));
  // An empty list means there are no properties; nothing at all, as returned further down, means
  // that the part exists but was not accepted.
  if (part == nullptr) return std::vector<XlsxCustomProperty>{};
  std::vector<XlsxCustomProperty> properties;
  bool refused = false;
  int depth = 0;            // of the element being read, the root being 1
  int property_depth = 0;   // of the open <property>, 0 outside one
  bool in_text = false;     // inside a text value that is the property's own child
  bool has_text = false;
  XlsxCustomProperty current;
  XmlStream* stream_handle = nullptr;
  const auto refuse = [&] {
    refused = true;
    stream_handle->stop();
  };
  XmlStream stream(
      {.start =
           [&](const QString& name, const std::vector<XmlStream::Attribute>& attributes) {
             ++depth;
             const QString local = local_name(name);
             // Only a direct child of the root counts, so a nested element that is also called
             // property can't open a second one.
             if (property_depth == 0 && depth == 2 && local == QStringLiteral("property")) {
               property_depth = depth;
               current = {.name = attribute_value(attributes, QStringLiteral("name")), .text = {}};
               has_text = false;
               if (current.name.size() > XLSX_CUSTOM_PROPERTY_MAX_LENGTH) refuse();
             } else if (property_depth > 0 && depth == property_depth + 1 &&
                        (local == QStringLiteral("lpwstr") || local == QStringLiteral("lpstr") ||
                         local == QStringLiteral("bstr"))) {
               // Noted at the tag, so a property with an empty text value is still kept. One with
               // another kind of value, such as a number, leaves has_text false and is left out.
               in_text = true;
               has_text = true;
             }
           },
       .end =
           [&](const QString&) {
             if (in_text && depth == property_depth + 1) in_text = false;
             if (property_depth > 0 && depth == property_depth) {
               property_depth = 0;
               if (has_text) {
                 if (static_cast<qsizetype>(properties.size()) >= XLSX_MAX_CUSTOM_PROPERTIES) return refuse();
                 properties.push_back(std::move(current));
               }
             }
             // Comes last, because the comparisons above need the depth of the element that is
             // just closing.
             --depth;
           },
       .text =
           [&](const QChar* text, qsizetype length) {
             if (!in_text || refused) return;
             if (current.text.size() + length > XLSX_CUSTOM_PROPERTY_MAX_LENGTH) return refuse();
             current.text.append(text, length);
           }});
  stream_handle = &stream;
  const XmlStream::Outcome outcome = stream_part(*parts_->archive, *part, stream, cancelled);
  // All or nothing: a limit passed or a part not read to its proper end discards the properties
  // already gathered. A cancellation is not caught here and still leaves as an exception.
  if (refused || outcome != XmlStream::Outcome::Done) return std::nullopt;
  for (const XlsxCustomProperty& property : properties) {
    if (!is_storable_text(property.name) || !is_storable_text(property.text)) return std::nullopt;
  }
  return properties;
}

XlsxWorkbook open_xlsx_read_only(const XlsxFileEvidence& evidence, const ImportLimits& given_limits) {
  // The limits are checked before the file is touched, so unusable ones are reported without any
  // reading.
  const ImportLimits limits = checked_limits(given_limits);
  std::unique_ptr<OpenedFile> file = open_verified_file(evidence);
  auto parts = std::make_unique<XlsxWorkbook::Parts>();
  parts->limits = limits;
  parts->archive = ZipArchive::open(*file);
  if (!parts->archive) open_failed();
  std::vector<ZipEntry> entries;
  if (parts->archive->list(XlsxSecurityPolicy{}.max_archive_entries, entries) != ZipArchive::ListOutcome::Listed) {
    open_failed();
  }
  for (ZipEntry& entry : entries) {
    // Copied out first, because the entry that holds the name is moved from in the next statement.
    const QString name = entry.folded_name;
    parts->entries.insert(name, std::move(entry));
  }
  // Only the pointer moves; the OpenedFile itself keeps its address, so the archive opened from it
  // above is unaffected.
  parts->file = std::move(file);
  parts->read_workbook();
  return XlsxWorkbook(std::move(parts));
}

}  // namespace zorvek
