#include "importing/adapters/xlsx/zip_archive.h"

#include "domain/text_rules.h"

#include <unzip.h>

#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cstring>

namespace zorvek {

namespace {

constexpr qint64 READ_PIECE_BYTES = 65'536;
constexpr quint32 ZIP64_MARKER = 0xFFFFFFFFu;
constexpr qint64 LOCAL_HEADER_BYTES = 30;  // the fixed part, before the name and the extra field
// The only methods that minizip decompresses here. It does not refuse others (bzip2 among
// them) but hands out their raw bytes as if they were stored.
constexpr quint16 STORED = 0;
constexpr quint16 DEFLATED = 8;

// minizip reads the archive through these callbacks, all over the one open file.
voidpf open_stream(voidpf opaque, const void*, int) { return opaque; }
uLong read_stream(voidpf, voidpf stream, void* buffer, uLong size) {
  return static_cast<uLong>(std::fread(buffer, 1, size, static_cast<std::FILE*>(stream)));
}
uLong write_stream(voidpf, voidpf, const void*, uLong) { return 0; }
ZPOS64_T tell_stream(voidpf, voidpf stream) {
#ifdef _WIN32
  return static_cast<ZPOS64_T>(_ftelli64(static_cast<std::FILE*>(stream)));
#else
  return static_cast<ZPOS64_T>(ftello(static_cast<std::FILE*>(stream)));
#endif
}
long seek_stream(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  const int whence = origin == ZLIB_FILEFUNC_SEEK_CUR ? SEEK_CUR : origin == ZLIB_FILEFUNC_SEEK_END ? SEEK_END : SEEK_SET;
#ifdef _WIN32
  return _fseeki64(static_cast<std::FILE*>(stream), static_cast<__int64>(offset), whence);
#else
  return fseeko(static_cast<std::FILE*>(stream), static_cast<off_t>(offset), whence);
#endif
}
int close_stream(voidpf, voidpf) { return 0; }  // the file belongs to its OpenedFile
int error_stream(voidpf, voidpf stream) { return std::ferror(static_cast<std::FILE*>(stream)); }

quint32 little_endian_32(const unsigned char* bytes) {
  return quint32(bytes[0]) | (quint32(bytes[1]) << 8) | (quint32(bytes[2]) << 16) | (quint32(bytes[3]) << 24);
}
quint16 little_endian_16(const unsigned char* bytes) { return quint16(bytes[0] | (bytes[1] << 8)); }

QString decoded_name(const QByteArray& bytes) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = decoder(bytes);
  if (!decoder.hasError()) return text;
  return QString::fromLatin1(bytes);
}

}  // namespace

std::unique_ptr<ZipArchive> ZipArchive::open(const OpenedFile& file) {
  zlib_filefunc64_def functions{.zopen64_file = open_stream,
                                .zread_file = read_stream,
                                .zwrite_file = write_stream,
                                .ztell64_file = tell_stream,
                                .zseek64_file = seek_stream,
                                .zclose_file = close_stream,
                                .zerror_file = error_stream,
                                .opaque = file.stream()};
  unzFile handle = unzOpen2_64("", &functions);
  if (handle == nullptr) return nullptr;
  unz_global_info64 info{};
  if (unzGetGlobalInfo64(handle, &info) != UNZ_OK) {
    unzClose(handle);
    return nullptr;
  }
  return std::unique_ptr<ZipArchive>(new ZipArchive(file, handle, static_cast<qint64>(info.number_entry)));
}

ZipArchive::~ZipArchive() { unzClose(handle_); }

ZipArchive::ListOutcome ZipArchive::list(qint64 max_entries, std::vector<ZipEntry>& entries) {
  entries.clear();
  QSet<QString> folded_names;
  std::vector<char> name(65'536 + 1);
  for (int status = unzGoToFirstFile(handle_); status != UNZ_END_OF_LIST_OF_FILE; status = unzGoToNextFile(handle_)) {
    if (status != UNZ_OK) return ListOutcome::Failed;
    if (static_cast<qint64>(entries.size()) >= max_entries) return ListOutcome::TooMany;
    unz_file_info64 info{};
    std::memset(name.data(), 0, name.size());
    if (unzGetCurrentFileInfo64(handle_, &info, name.data(), static_cast<uLong>(name.size() - 1), nullptr, 0, nullptr,
                                0) != UNZ_OK) {
      return ListOutcome::Failed;
    }
    unz64_file_pos position{};
    if (unzGetFilePos64(handle_, &position) != UNZ_OK) return ListOutcome::Failed;
    ZipEntry entry;
    entry.raw_name = QByteArray(name.data(), static_cast<qsizetype>(std::min<uLong>(info.size_filename, name.size() - 1)));
    entry.name_has_nul = entry.raw_name.contains('\0');
    entry.name = decoded_name(entry.raw_name);
    entry.folded_name = case_folded(entry.name);
    if (folded_names.contains(entry.folded_name)) return ListOutcome::Failed;
    folded_names.insert(entry.folded_name);
    entry.flags = static_cast<quint32>(info.flag);
    entry.method = static_cast<quint16>(info.compression_method);
    entry.crc32 = static_cast<quint32>(info.crc);
    entry.compressed_size = static_cast<qint64>(info.compressed_size);
    entry.uncompressed_size = static_cast<qint64>(info.uncompressed_size);
    entry.directory_position = position.pos_in_zip_directory;
    entry.directory_index = position.num_of_file;
    if (entry.compressed_size < 0 || entry.uncompressed_size < 0) return ListOutcome::Failed;
    entries.push_back(std::move(entry));
  }
  return ListOutcome::Listed;
}

// The local header of the current entry names the same bytes, and (unless the sizes follow
// the data) the same checksum and sizes as the directory. minizip checks the method and the
// lengths; a local header that claims other sizes or another name is refused here.
bool ZipArchive::local_header_matches(const ZipEntry& entry) const {
  std::array<unsigned char, 46> central{};
  const ZPOS64_T central_position = unzGetOffset64(handle_);
  const auto central_read = file_.read_at(static_cast<qint64>(central_position),
                                          reinterpret_cast<char*>(central.data()), central.size());
  if (!central_read || *central_read != static_cast<qint64>(central.size()) ||
      little_endian_32(central.data()) != 0x02014b50u) {
    return false;
  }
  const quint32 stored_offset = little_endian_32(central.data() + 42);
  if (stored_offset == ZIP64_MARKER) return true;  // a ZIP64 offset: minizip's own check applies
  // Positions are reckoned in 64 bits: a header near the 4 GiB mark must not wrap round to
  // the archive's start, where other bytes would be compared.
  const qint64 local_offset = stored_offset;
  std::array<unsigned char, LOCAL_HEADER_BYTES> local{};
  const auto local_read = file_.read_at(local_offset, reinterpret_cast<char*>(local.data()), local.size());
  if (!local_read || *local_read != static_cast<qint64>(local.size()) || little_endian_32(local.data()) != 0x04034b50u) {
    return false;
  }
  const quint16 name_length = little_endian_16(local.data() + 26);
  QByteArray local_name(name_length, '\0');
  const auto name_read = file_.read_at(local_offset + LOCAL_HEADER_BYTES, local_name.data(), name_length);
  if (!name_read || *name_read != name_length) return false;
  if (local_name != entry.raw_name) return false;
  if ((entry.flags & 0x8u) != 0) return true;  // sizes and checksum follow the data
  const quint32 crc = little_endian_32(local.data() + 14);
  const quint32 compressed = little_endian_32(local.data() + 18);
  const quint32 uncompressed = little_endian_32(local.data() + 22);
  if (crc != entry.crc32) return false;
  if (compressed != ZIP64_MARKER && compressed != static_cast<quint64>(entry.compressed_size)) return false;
  if (uncompressed != ZIP64_MARKER && uncompressed != static_cast<quint64>(entry.uncompressed_size)) return false;
  return true;
}

ZipArchive::ReadOutcome ZipArchive::read(const ZipEntry& entry,
                                         const std::function<bool(const char*, qint64)>& sink) {
  if (entry.method != STORED && entry.method != DEFLATED) return ReadOutcome::Failed;
  unz64_file_pos position{.pos_in_zip_directory = entry.directory_position, .num_of_file = entry.directory_index};
  if (unzGoToFilePos64(handle_, &position) != UNZ_OK) return ReadOutcome::Failed;
  if (!local_header_matches(entry)) return ReadOutcome::Failed;
  if (unzOpenCurrentFile(handle_) != UNZ_OK) return ReadOutcome::Failed;
  std::vector<char> piece(READ_PIECE_BYTES);
  qint64 remaining = entry.uncompressed_size;
  ReadOutcome outcome = ReadOutcome::Complete;
  while (remaining > 0) {
    const qint64 wanted = std::min<qint64>(remaining, READ_PIECE_BYTES);
    const int read = unzReadCurrentFile(handle_, piece.data(), static_cast<unsigned>(wanted));
    if (read <= 0) {
      outcome = ReadOutcome::Failed;  // an error, or the data ended before the declared size
      break;
    }
    remaining -= read;
    bool going = false;
    try {
      going = sink(piece.data(), read);
    } catch (...) {
      unzCloseCurrentFile(handle_);
      throw;
    }
    if (!going) {
      outcome = ReadOutcome::Stopped;
      break;
    }
  }
  // The checksum is the caller's to compare; minizip's own verdict on closing is not needed.
  unzCloseCurrentFile(handle_);
  return outcome;
}

}  // namespace zorvek
