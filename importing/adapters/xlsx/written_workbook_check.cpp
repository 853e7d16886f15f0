/*
 * Opens a finished workbook again from disk and decompresses its members one after another,
 * comparing checksums and parsing the XML parts. The first member that fails settles the answer;
 * the presence of the workbook part is only noted on the way and judged at the end.
 */
#include "importing/adapters/xlsx/written_workbook_check.h"

#include "importing/adapters/xlsx/opened_file.h"
#include "importing/adapters/xlsx/xlsx_security.h"
#include "importing/adapters/xlsx/xml_stream.h"
#include "importing/adapters/xlsx/zip_archive.h"

#include <zlib.h>

namespace zorvek {

namespace {

bool is_xml_part(const ZipEntry& entry) {
  return entry.folded_name.endsWith(QStringLiteral(".xml")) || entry.folded_name.endsWith(QStringLiteral(".rels"));
}

// The member decompressed in full: its checksum matches and, for an XML part, the XML parses
// to its end.
bool member_reads_back(ZipArchive& archive, const ZipEntry& entry) {
  const bool xml = is_xml_part(entry);
  // Has no handlers: only the outcome of the parsing matters.
  XmlStream stream({.start = {}, .end = {}, .text = {}});
  XmlStream::Outcome outcome = XmlStream::Outcome::Going;
  uLong crc = crc32(0L, Z_NULL, 0);
  const ZipArchive::ReadOutcome read = archive.read(entry, [&](const char* bytes, qint64 size) {
    crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes), static_cast<uInt>(size));
    if (xml) outcome = stream.feed(bytes, static_cast<qsizetype>(size), false);
    // For a part that is not XML the outcome stays Going, so it is read to its end.
    return outcome == XmlStream::Outcome::Going;
  });
  if (read != ZipArchive::ReadOutcome::Complete || static_cast<quint32>(crc) != entry.crc32) return false;
  // A matching checksum does not show that the XML is complete; the closing feed does.
  return !xml || stream.feed("", 0, true) == XmlStream::Outcome::Done;
}

}  // namespace

bool written_workbook_reads_back(const std::filesystem::path& path) {
  const std::unique_ptr<OpenedFile> file = OpenedFile::open(path);
  if (!file) return false;
  const std::unique_ptr<ZipArchive> archive = ZipArchive::open(*file);
  if (!archive) return false;
  std::vector<ZipEntry> entries;
  if (archive->list(XlsxSecurityPolicy{}.max_archive_entries, entries) != ZipArchive::ListOutcome::Listed) return false;
  bool has_workbook = false;
  for (const ZipEntry& entry : entries) {
    has_workbook = has_workbook || entry.folded_name == QStringLiteral("xl/workbook.xml");
    if (!member_reads_back(*archive, entry)) return false;
  }
  // An archive without members passes the loop untouched and is refused here.
  return has_workbook;
}

}  // namespace zorvek
