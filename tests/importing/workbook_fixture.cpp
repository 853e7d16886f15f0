/*
 * Produces the workbooks, zip archives and filler bytes that import tests read. A workbook can
 * come about in two ways: workbook_members renders the XML by hand into a list of members, which a
 * test may change before write_zip stores it, while write_xlsx leaves the whole format to
 * libxlsxwriter. For raw members, deflated or deflated_zeros supplies the compressed bytes, and
 * the checksum comes from crc_of or along with the zeros. A checked library call that fails throws
 * std::runtime_error with the name of the call.
 */
#include "tests/importing/workbook_fixture.h"

#include <xlsxwriter.h>
#include <zip.h>
#include <zlib.h>

#include <QFile>

#include <stdexcept>

namespace zorvek::test {

QByteArray deflated(const QByteArray& data) {
  z_stream stream{};
  // Negative window bits select bare deflate data without the zlib header and trailer, which is
  // the form a zip member holds.
  if (deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("deflate");
  // deflateBound needs the initialized stream and gives an upper limit for the output. One call
  // with Z_FINISH can therefore complete the stream, and any status but Z_STREAM_END is an error.
  QByteArray out(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(data.size()))), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  if (deflate(&stream, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("deflate");
  out.resize(static_cast<qsizetype>(stream.total_out));
  deflateEnd(&stream);
  return out;
}

std::pair<QByteArray, quint32> deflated_zeros(qint64 size) {
  z_stream stream{};
  if (deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("deflate");
  // The same block of zeros is fed again and again, so memory use does not grow with the requested
  // size.
  const QByteArray piece(1024 * 1024, '\0');
  QByteArray out;
  QByteArray buffer(256 * 1024, '\0');
  uLong crc = crc32(0L, Z_NULL, 0);
  qint64 remaining = size;
  int status = Z_OK;
  while (status != Z_STREAM_END) {
    const qint64 chunk = std::min<qint64>(remaining, piece.size());
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.constData()));
    stream.avail_in = static_cast<uInt>(chunk);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(piece.constData()), static_cast<uInt>(chunk));
    remaining -= chunk;
    // Z_FINISH goes with the last chunk only. For 2.5 MiB the chunks are 1, 1 and 0.5 MiB and the
    // third finishes the stream; for size 0 the first, empty chunk already does.
    const int flush = remaining == 0 ? Z_FINISH : Z_NO_FLUSH;
    // A full output buffer may mean that more output is pending, so deflate is called again until
    // space is left over. By then the chunk is used up, and the next pass may reset next_in.
    do {
      stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
      stream.avail_out = static_cast<uInt>(buffer.size());
      status = deflate(&stream, flush);
      out.append(buffer.constData(), buffer.size() - static_cast<qsizetype>(stream.avail_out));
    } while (stream.avail_out == 0);
  }
  deflateEnd(&stream);
  return {out, static_cast<quint32>(crc)};
}

// Pass the uncompressed data, as a zip entry records the checksum of the content and not of its
// deflated bytes.
quint32 crc_of(const QByteArray& data) {
  return static_cast<quint32>(crc32(0L, reinterpret_cast<const Bytef*>(data.constData()), static_cast<uInt>(data.size())));
}

void write_zip(const QString& path, const std::vector<ZipMember>& members) {
  zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
  if (zip == nullptr) throw std::runtime_error("zipOpen64");
  for (const ZipMember& member : members) {
    zip_fileinfo info{};
    const bool raw = member.mode == ZipMember::Mode::Raw;
    // Raw members are labelled as deflated as well, so a reader will try to inflate whatever bytes
    // they hold.
    const int method = member.mode == ZipMember::Mode::Store ? 0 : Z_DEFLATED;
    // The 32-bit size field reserves 0xFFFFFFFF as the sign that the real size is in the zip64
    // record, so that value itself already needs zip64.
    const bool zip64 = member.declared_size >= 0xFFFFFFFFull;
    // The password is null, so nothing is encrypted here; setting bit 0 in the flags only makes
    // the header say so.
    if (zipOpenNewFileInZip4_64(zip, member.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                                Z_DEFAULT_COMPRESSION, raw ? 1 : 0, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0, 0,
                                member.flags, zip64 ? 1 : 0) != ZIP_OK) {
      throw std::runtime_error("zipOpenNewFileInZip4_64");
    }
    // An empty member skips the write but is still opened and closed, which leaves an entry of
    // length zero.
    if (!member.data.isEmpty() &&
        zipWriteInFileInZip(zip, member.data.constData(), static_cast<unsigned>(member.data.size())) != ZIP_OK) {
      throw std::runtime_error("zipWriteInFileInZip");
    }
    // Only the raw close takes size and checksum from the caller; otherwise the library records
    // what it counted while writing.
    const int closed = raw ? zipCloseFileInZipRaw64(zip, member.declared_size, member.declared_crc) : zipCloseFileInZip(zip);
    if (closed != ZIP_OK) throw std::runtime_error("zipCloseFileInZip");
  }
  if (zipClose(zip, nullptr) != ZIP_OK) throw std::runtime_error("zipClose");
}

Cell text(const QString& value) { return {.kind = Cell::Kind::Text, .text = value}; }
// The string goes into the sheet exactly as given, without a check or escaping, so a test controls
// how the number is spelled.
Cell number(const QString& value) { return {.kind = Cell::Kind::Number, .text = value}; }
Cell formula(const QString& expression) { return {.kind = Cell::Kind::Formula, .text = expression}; }

std::vector<Cell> texts(const QStringList& values) {
  std::vector<Cell> cells;
  for (const QString& value : values) cells.push_back(text(value));
  return cells;
}

namespace {

// Escapes the double quote besides the angle brackets and the ampersand, so the result fits both
// element text and the quoted name attribute.
QString escaped(const QString& text) { return text.toHtmlEscaped(); }

// Column letters count from 1 and have no zero digit, hence the column - 1 in both steps. Column
// 26 gives Z and stops; column 28 gives B, carries 1 and becomes AB.
QString column_name(int column) {
  QString letters;
  while (column > 0) {
    letters.prepend(QChar(u'A' + (column - 1) % 26));
    column = (column - 1) / 26;
  }
  return letters;
}

QByteArray sheet_xml(const SheetSpec& sheet) {
  QString xml = QStringLiteral("<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">");
  if (sheet.dimension) xml += QStringLiteral("<dimension ref=\"%1\"/>").arg(*sheet.dimension);
  xml += QStringLiteral("<sheetData>");
  for (std::size_t row = 0; row < sheet.rows.size(); ++row) {
    // A skipped row still uses up its number, so the rows after it keep their place.
    if (sheet.rows[row].empty()) continue;
    xml += QStringLiteral("<row r=\"%1\">").arg(row + 1);
    for (std::size_t column = 0; column < sheet.rows[row].size(); ++column) {
      const Cell& cell = sheet.rows[row][column];
      const QString reference = column_name(static_cast<int>(column) + 1) + QString::number(row + 1);
      switch (cell.kind) {
        case Cell::Kind::Text:
          if (cell.text.isEmpty()) break;
          // Inline strings need no shared strings part, and xml:space keeps blanks at the ends.
          // Both values go into one arg call, so a "%1" inside the cell text is not replaced.
          xml += QStringLiteral("<c r=\"%1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">%2</t></is></c>")
                     .arg(reference, escaped(cell.text));
          break;
        case Cell::Kind::Number:
          xml += QStringLiteral("<c r=\"%1\"><v>%2</v></c>").arg(reference, cell.text);
          break;
        case Cell::Kind::Formula:
          // The stored result is a fixed word that differs from the expression, which shows
          // whether a reader took the formula or its cached value.
          xml += QStringLiteral("<c r=\"%1\" t=\"str\"><f>%2</f><v>cached</v></c>").arg(reference, escaped(cell.text));
          break;
      }
    }
    xml += QStringLiteral("</row>");
  }
  xml += QStringLiteral("</sheetData></worksheet>");
  return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n") + sheet.prefix + xml.toUtf8();
}

}  // namespace

std::vector<ZipMember> workbook_members(const std::vector<SheetSpec>& sheets, int chart_sheets) {
  QString types = QStringLiteral(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
      "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default Extension=\"rels\" "
      "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" "
      "ContentType=\"application/xml\"/></Types>");
  QString workbook = QStringLiteral(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook "
      "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>");
  QString rels = QStringLiteral(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
      "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">");
  std::vector<ZipMember> members;
  // Numbering runs on from worksheets to chart sheets, as relationship ids must be unique: after
  // two worksheets the first chart sheet is rId3 in chartsheets/sheet3.xml.
  int id = 0;
  for (const SheetSpec& sheet : sheets) {
    ++id;
    workbook += QStringLiteral("<sheet name=\"%1\" sheetId=\"%2\" r:id=\"rId%2\"/>").arg(escaped(sheet.name)).arg(id);
    rels += QStringLiteral(
                "<Relationship Id=\"rId%1\" "
                "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
                "Target=\"worksheets/sheet%1.xml\"/>")
                .arg(id);
    members.push_back({.name = QStringLiteral("xl/worksheets/sheet%1.xml").arg(id).toStdString(), .data = sheet_xml(sheet)});
  }
  for (int chart = 0; chart < chart_sheets; ++chart) {
    ++id;
    workbook += QStringLiteral("<sheet name=\"Diagram%1\" sheetId=\"%2\" r:id=\"rId%2\"/>").arg(chart + 1).arg(id);
    rels += QStringLiteral(
                "<Relationship Id=\"rId%1\" "
                "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/chartsheet\" "
                "Target=\"chartsheets/sheet%1.xml\"/>")
                .arg(id);
    members.push_back({.name = QStringLiteral("xl/chartsheets/sheet%1.xml").arg(id).toStdString(),
                       .data = QByteArray("<chartsheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"/>")});
  }
  workbook += QStringLiteral("</sheets></workbook>");
  rels += QStringLiteral("</Relationships>");
  // Each insert goes to the front, so the final order is content types, workbook, relationships
  // and then the sheets, the first of them at index 3.
  members.insert(members.begin(), {.name = "xl/_rels/workbook.xml.rels", .data = rels.toUtf8()});
  members.insert(members.begin(), {.name = "xl/workbook.xml", .data = workbook.toUtf8()});
  members.insert(members.begin(), {.name = "[Content_Types].xml", .data = types.toUtf8()});
  return members;
}

void write_xlsx(const QString& path, const std::vector<WrittenSheet>& sheets) {
  lxw_workbook* workbook = workbook_new(QFile::encodeName(path).constData());
  if (workbook == nullptr) throw std::runtime_error("workbook_new");
  for (const WrittenSheet& sheet : sheets) {
    lxw_worksheet* worksheet = workbook_add_worksheet(workbook, sheet.name.toUtf8().constData());
    for (std::size_t row = 0; row < sheet.rows.size(); ++row) {
      for (qsizetype column = 0; column < sheet.rows[row].size(); ++column) {
        const QString& value = sheet.rows[row][column];
        if (value.isEmpty()) continue;
        // Holds the encoded text in a named variable, so that the pointer given to the library
        // stays valid during the call.
        const QByteArray utf8 = value.toUtf8();
        if (value.startsWith(u'=')) {
          worksheet_write_formula(worksheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column), utf8.constData(),
                                  nullptr);
        } else {
          worksheet_write_string(worksheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column), utf8.constData(),
                                 nullptr);
        }
      }
    }
  }
  // The file is put together and written here, and the workbook is freed, so errors with the path
  // show up at this point.
  if (workbook_close(workbook) != LXW_NO_ERROR) throw std::runtime_error("workbook_close");
}

QByteArray incompressible(qsizetype size) {
  QByteArray bytes(size, 'a');
  // A fixed, nonzero seed makes the bytes the same on every run. Zero would be useless, since
  // these shifts and XORs would keep it at zero.
  quint32 state = 2463534242u;
  for (char& byte : bytes) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Lowercase letters can stand in XML without escaping. They carry about 4.7 bits per byte, so
    // deflate cannot bring them much below 59 percent of their size.
    byte = static_cast<char>('a' + state % 26);
  }
  return bytes;
}

qint64 peak_resident_bytes() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  // Reads everything at once, because files under /proc report a size of zero and a loop on
  // atEnd() would stop early.
  for (const QByteArray& line : status.readAll().split('\n')) {
    // The kernel gives this value in kB: "VmHWM: 2048 kB" becomes 2097152. The mark never falls,
    // so a test has to compare it before and after the step it measures.
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
  }
  return -1;
}

}  // namespace zorvek::test
