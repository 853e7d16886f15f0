/*
 * Reads the merged-cell list of a worksheet straight from its XML part inside the workbook
 * archive. The constructor opens the verified file and lists the archive's entries once; ranges_of
 * then finds a part among them and feeds it piece by piece to an XML stream whose callbacks
 * collect the ranges. Damage found on the way is noted in flags and raised as one structure error
 * after the read has returned.
 */
#include "importing/sources/kreta_teaching_assignments/sheet_merged_ranges.h"

#include "importing/adapters/xlsx/cell_reference.h"
#include "importing/adapters/xlsx/opened_file.h"
#include "importing/adapters/xlsx/xml_stream.h"
#include "importing/adapters/xlsx/zip_archive.h"
#include "importing/import_errors.h"

#include <algorithm>
#include <optional>

namespace zorvek {

namespace {

// A cell reference with both a column and a row ("$" anchors allowed), or nothing.
std::optional<CellReference> bounded_corner(const QString& text) {
  qsizetype index = 0;
  if (index < text.size() && text[index] == u'$') ++index;
  const std::optional<qint64> column = read_reference_column(text, index);
  if (!column || *column == 0) return std::nullopt;
  if (index < text.size() && text[index] == u'$') ++index;
  const std::optional<qint64> row = read_reference_row(text, index);
  // The whole text must be consumed, so "A1B" is refused although it starts with a valid
  // reference.
  if (!row || *row < 1 || index != text.size()) return std::nullopt;
  return CellReference{.column = *column, .row = *row};
}

// The block of a reference "A1:C2" (or a single cell), or nothing when it is not a bounded range.
std::optional<MergedRange> merged_range_of(const QString& reference) {
  const QStringList corners = reference.trimmed().split(u':');
  const auto first = corners.isEmpty() ? std::nullopt : bounded_corner(corners.front());
  // A single cell serves as both corners, so "B3" becomes a block of one column and one row.
  const auto last = corners.size() == 2 ? bounded_corner(corners.back()) : first;
  if (corners.size() > 2 || !first || !last) return std::nullopt;
  // The corners may come in either order: "C2:A1" gives columns 1 to 3 and rows 1 to 2.
  return MergedRange{.first_column = std::min(first->column, last->column),
          .first_row = std::min(first->row, last->row),
          .last_column = std::max(first->column, last->column),
          .last_row = std::max(first->row, last->row)};
}

[[noreturn]] void unreadable() { throw AssignmentStructureInvalidError(); }

}  // namespace

// The archive is opened on *file_, which is declared before it and is therefore destroyed after
// it.
SheetMergedRanges::SheetMergedRanges(const XlsxFileEvidence& evidence) : file_(open_verified_file(evidence)) {
  archive_ = ZipArchive::open(*file_);
  if (!archive_) unreadable();
  if (archive_->list(XlsxSecurityPolicy{}.max_archive_entries, entries_) != ZipArchive::ListOutcome::Listed) unreadable();
}

// Defined here because the header only forward-declares the types held by unique_ptr, and deleting
// them needs the full definitions.
SheetMergedRanges::~SheetMergedRanges() = default;

std::vector<MergedRange> SheetMergedRanges::ranges_of(const QString& part_name, qint64 max_columns, qint64 max_rows,
                                                      const CancelPredicate& cancelled) {
  const auto entry = std::find_if(entries_.begin(), entries_.end(),
                                  [&](const ZipEntry& candidate) { return candidate.folded_name == part_name; });
  if (entry == entries_.end()) unreadable();
  std::vector<MergedRange> ranges;
  bool malformed = false;
  bool listed = false;
  // The callbacks must stop the stream they belong to, which does not exist yet while they are
  // written; the pointer is set before the first feed.
  XmlStream* current = nullptr;
  XmlStream stream({.start =
                        [&](const QString& name, const std::vector<XmlStream::Attribute>& attributes) {
                          if (local_name(name) != QStringLiteral("mergeCell")) return;
                          const auto parsed = merged_range_of(attribute_value(attributes, QStringLiteral("ref")));
                          if (!parsed) {
                            malformed = true;
                            current->stop();
                            return;
                          }
                          MergedRange range = *parsed;
                          if (range.first_column > max_columns || range.first_row > max_rows) return;
                          // Only the last column is cut. A block that starts inside the rows
                          // looked at keeps its real last row, even beyond max_rows.
                          range.last_column = std::min(range.last_column, max_columns);
                          ranges.push_back(range);
                        },
                    // A sheet lists its merged cells once; what follows the list is not read.
                    .end =
                        [&](const QString& name) {
                          if (local_name(name) != QStringLiteral("mergeCells")) return;
                          listed = true;
                          current->stop();
                        },
                    .text = {}});
  current = &stream;
  XmlStream::Outcome outcome = XmlStream::Outcome::Going;
  bool first = true;
  const ZipArchive::ReadOutcome read = archive_->read(*entry, [&](const char* bytes, qint64 size) {
    if (!first && cancelled && cancelled()) throw ImportCancelledError();
    first = false;
    outcome = stream.feed(bytes, static_cast<qsizetype>(size), false);
    return outcome == XmlStream::Outcome::Going;
  });
  if (malformed) unreadable();
  // Without a closed list the part has to be read whole and end as well-formed XML, which is how a
  // sheet without merged cells passes. After a closed list the read was broken off on purpose, so
  // its outcome is not checked.
  if (!listed) {
    if (read != ZipArchive::ReadOutcome::Complete) unreadable();
    outcome = stream.feed(nullptr, 0, true);
    if (outcome != XmlStream::Outcome::Done) unreadable();
  }
  // Cutting the last column can make ranges equal: with six columns allowed, "A1:F1" and "A1:H1"
  // both end at column 6. Duplicates are therefore removed after the cut, and unique needs them
  // sorted side by side.
  std::sort(ranges.begin(), ranges.end());
  ranges.erase(std::unique(ranges.begin(), ranges.end()), ranges.end());
  return ranges;
}

}  // namespace zorvek
