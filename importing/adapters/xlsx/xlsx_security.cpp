/*
 * Examines a file before any workbook reader touches it and, when nothing is refused, returns
 * evidence of what was examined. preflight_xlsx goes from cheap tests to costly ones: extension,
 * size, signature, directory, declared sizes and names, then decompressed content, checksums and
 * the digest. Every read goes through one OpenedFile, and its status is compared at the end with
 * that of the start. Later users call open_verified_file with the evidence and get a file that
 * still has the same size, time and digest. The order of the steps decides which refusal a file
 * with several faults receives.
 */
#include "importing/adapters/xlsx/xlsx_security.h"

#include "domain/text_rules.h"
#include "importing/adapters/xlsx/opened_file.h"
#include "importing/adapters/xlsx/zip_archive.h"
#include "persistence/native_path.h"

#include <zlib.h>

#include <QByteArrayView>

#include <optional>
#include <stdexcept>
#include <vector>

namespace zorvek {

namespace {

using Code = DiagnosticCode;

// Being noreturn, a call ends the path: the lines after it may use a pointer or optional that was
// just tested, and a switch case needs no break.
[[noreturn]] void refuse(Code code, const char* key) { throw XlsxSecurityError(code, QString::fromLatin1(key)); }

// Empty, a backslash or NUL, a leading slash, a drive letter and colon, or a ".." segment.
bool is_unsafe_name(const ZipEntry& entry) {
  const QByteArray& name = entry.raw_name;
  if (name.isEmpty() || entry.name_has_nul || name.contains('\\') || name.startsWith('/')) return true;
  // Catches "C:x" as well as "C:/x", since a drive letter alone already leads away from the
  // archive's own folder.
  if (name.size() >= 2 && name[1] == ':' && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'))) {
    return true;
  }
  // Only a whole segment counts: "a/../b" is unsafe, "a..b" is not.
  for (const QByteArray& segment : name.split('/')) {
    if (segment == "..") return true;
  }
  return false;
}

// The suffix must be given in lower case, because the name has already been case-folded.
bool has_suffix(const QString& folded, const char* suffix) { return folded.endsWith(QLatin1StringView(suffix)); }

// The member fully decompressed: whether it ended at its declared size and matched its CRC.
// Nothing when it could not be read; false when the checksum differs.
std::optional<bool> crc_matches(ZipArchive& archive, const ZipEntry& entry, const CancelPredicate& cancelled) {
  uLong crc = crc32(0L, Z_NULL, 0);
  const auto outcome = archive.read(entry, [&](const char* bytes, qint64 size) {
    poll_cancellation(cancelled);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes), static_cast<uInt>(size));
    // Goes on to the end whatever the bytes are, since the checksum is known only after the last
    // piece.
    return true;
  });
  if (outcome != ZipArchive::ReadOutcome::Complete) return std::nullopt;
  return static_cast<quint32>(crc) == entry.crc32;
}

// What the integrity step will have to say about a member that may have been decompressed earlier.
enum class Deferred { None, Corrupt, Unreadable };

Deferred deferred_of(const std::optional<bool>& crc) {
  if (!crc) return Deferred::Unreadable;
  return *crc ? Deferred::None : Deferred::Corrupt;
}

// Returns quietly for None; the other two values end in an exception.
void raise_deferred(Deferred failure) {
  if (failure == Deferred::Corrupt) refuse(Code::InvalidZip, "import.xlsx.corrupt_archive");
  if (failure == Deferred::Unreadable) refuse(Code::InvalidZip, "import.xlsx.invalid_or_corrupt");
}

// The scan of one XML part's start on its raw bytes, ASCII letters in upper case. The same
// pass goes on to the member's end for its checksum, so each member is decompressed once;
// the checksum verdict waits for the integrity step, which keeps the order of refusals.
Deferred scan_xml_part(ZipArchive& archive, const ZipEntry& entry, qint64 scan_bytes, const CancelPredicate& cancelled) {
  // The custom properties' reader refuses a declaration itself and reads nothing of it.
  const bool declarations_refused_by_reader = is_custom_properties_part(entry.folded_name);
  // Holds at most scan_bytes bytes, however large the member is.
  QByteArray prolog;
  uLong crc = crc32(0L, Z_NULL, 0);
  const auto outcome = archive.read(entry, [&](const char* bytes, qint64 size) {
    poll_cancellation(cancelled);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes), static_cast<uInt>(size));
    // With a window of 10 bytes and pieces of 6, the first adds 6, the second 4 and later ones
    // nothing, while the checksum still takes all of them.
    if (prolog.size() < scan_bytes) prolog.append(bytes, std::min<qint64>(size, scan_bytes - prolog.size()));
    return true;
  });
  // A member shorter than the window only has to deliver its own size. When the start arrived and
  // the failure came later, the content is judged first and the failure is returned as deferred.
  if (outcome != ZipArchive::ReadOutcome::Complete && prolog.size() < std::min(scan_bytes, entry.uncompressed_size)) {
    refuse(Code::InvalidZip, "import.xlsx.invalid_or_corrupt");  // the scanned start itself is unreadable
  }
  const QByteArray upper = prolog.toUpper();
  if (!declarations_refused_by_reader && (upper.contains("<!DOCTYPE") || upper.contains("<!ENTITY"))) {
    refuse(Code::XmlDtdUnsupported, "import.xlsx.dtd_or_entity");
  }
  if (upper.contains("MACROENABLED") || upper.contains("VBAPROJECT")) {
    refuse(Code::MacroUnsupported, "import.xlsx.macro_content_type");
  }
  // XML allows either quote around an attribute value, so both spellings are searched for.
  if (upper.contains("EXTERNALLINK") || upper.contains("TARGETMODE=\"EXTERNAL\"") ||
      upper.contains("TARGETMODE='EXTERNAL'")) {
    refuse(Code::ExternalLinkUnsupported, "import.xlsx.external_relationship");
  }
  if (outcome != ZipArchive::ReadOutcome::Complete) return Deferred::Unreadable;
  return static_cast<quint32>(crc) == entry.crc32 ? Deferred::None : Deferred::Corrupt;
}

}  // namespace

// Expects the folded name. The declaration scan here and the coordinate check both ask this
// function, so they make their exception for the same part.
bool is_custom_properties_part(const QString& folded_name) {
  return folded_name == QStringLiteral("docprops/custom.xml");
}

// The ratio is tested as "not above 0" because a NaN would slip through "<= 0". A bad policy is a
// mistake in the calling code, hence logic_error and not an import refusal.
XlsxSecurityPolicy checked_policy(XlsxSecurityPolicy policy) {
  if (policy.max_archive_entries <= 0 || policy.max_entry_uncompressed_bytes <= 0 ||
      policy.max_total_uncompressed_bytes <= 0 || !(policy.max_compression_ratio > 0.0) ||
      policy.xml_prolog_scan_bytes <= 0) {
    throw std::logic_error("XLSX security limits must be positive");
  }
  return policy;
}

// The base class carries the code as text, while the enumerator is kept beside it for callers that
// compare codes.
XlsxSecurityError::XlsxSecurityError(DiagnosticCode code, const QString& message_key)
    : ImportCoreError(code_text(code), message_key), diagnostic_code_(code) {}

XlsxFileEvidence preflight_xlsx(const QString& path, const ImportLimits& limits, const XlsxSecurityPolicy& given_policy,
                                const CancelPredicate& cancelled) {
  const XlsxSecurityPolicy policy = checked_policy(given_policy);
  // 1. The extension alone decides which files are workbooks here.
  if (case_folded(from_fs_path(to_fs_path(path).extension())) != QStringLiteral(".xlsx")) {
    refuse(Code::UnsupportedExtension, "import.xlsx.extension_only");
  }
  const std::filesystem::path file_path = real_file_path(path);
  // 2. and 3. The status, through the file opened once for every later read.
  const std::unique_ptr<OpenedFile> file = OpenedFile::open(file_path);
  // Empty when the file could not be opened and also when its status could not be read; both cases
  // are sorted out below.
  const std::optional<OpenedFile::Status> before = file ? file->status() : std::nullopt;
  if (!before) {
    // A name that points nowhere is a wrong path, not a damaged workbook.
    std::error_code unknown;
    // The error-code overload does not throw. When the lookup itself fails, for instance for lack
    // of access to a folder, nothing proves the name wrong, and the file is reported as not
    // readable.
    if (!std::filesystem::exists(file_path, unknown) && !unknown) {
      throw ImportCoreError(QString::fromLatin1(XLSX_FILE_NOT_FOUND), QStringLiteral("import.xlsx.file_not_found"));
    }
    refuse(Code::InvalidZip, "import.xlsx.not_readable");
  }
  // A file of exactly the limit passes. The test precedes the decompression and the digest, whose
  // cost grows with the file.
  if (before->size_bytes > limits.max_artifact_bytes) refuse(Code::ArtifactTooLarge, "import.xlsx.artifact_too_large");
  // 4. The local-file-header signature.
  char signature[4] = {};
  const auto signature_read = file->read_at(0, signature, 4);
  if (!signature_read) refuse(Code::InvalidZip, "import.xlsx.invalid_or_corrupt");
  // A file of fewer than 4 bytes is a short read and not an error, so it is refused for its
  // signature.
  if (*signature_read != 4 || QByteArrayView(signature, 4) != QByteArrayView("PK\x03\x04", 4)) {
    refuse(Code::InvalidZip, "import.xlsx.invalid_signature");
  }
  // 5. and 6. The central directory; a declared entry count above the bound is refused before
  // any entry is listed.
  const std::unique_ptr<ZipArchive> archive = ZipArchive::open(*file);
  if (!archive) refuse(Code::InvalidZip, "import.xlsx.invalid_or_corrupt");
  if (archive->declared_entry_count() > policy.max_archive_entries) {
    refuse(Code::ZipEntryLimitExceeded, "import.xlsx.entry_limit_exceeded");
  }
  std::vector<ZipEntry> entries;
  // The count declared by the archive was tested above; listing has its own bound and can still
  // answer TooMany.
  switch (archive->list(policy.max_archive_entries, entries)) {
    case ZipArchive::ListOutcome::Listed: break;
    case ZipArchive::ListOutcome::TooMany: refuse(Code::ZipEntryLimitExceeded, "import.xlsx.entry_limit_exceeded");
    case ZipArchive::ListOutcome::Failed: refuse(Code::InvalidZip, "import.xlsx.invalid_or_corrupt");
  }
  // 7. The two parts without which nothing is a workbook.
  bool has_content_types = false;
  bool has_workbook = false;
  // Folded names are compared, so the usual spelling "[Content_Types].xml" is found.
  for (const ZipEntry& entry : entries) {
    has_content_types = has_content_types || entry.folded_name == QStringLiteral("[content_types].xml");
    has_workbook = has_workbook || entry.folded_name == QStringLiteral("xl/workbook.xml");
  }
  if (!has_content_types || !has_workbook) refuse(Code::InvalidZip, "import.xlsx.structure_missing");
  // 8. Each entry: its name, encryption, declared sizes, macro and link names, XML prologs.
  std::vector<Deferred> integrity(entries.size(), Deferred::None);
  // Deferred::None alone could mean "scanned and intact" or "not yet decompressed"; this flag
  // tells the two apart for step 9.
  std::vector<bool> checked(entries.size(), false);
  qint64 total = 0;
  for (std::size_t index = 0; index < entries.size(); ++index) {
    const ZipEntry& entry = entries[index];
    if (is_unsafe_name(entry)) refuse(Code::ZipPathTraversal, "import.xlsx.unsafe_archive_path");
    // Bit 0 of a ZIP entry's general purpose flags marks an encrypted member.
    if ((entry.flags & 0x1u) != 0) refuse(Code::ZipEncrypted, "import.xlsx.encrypted_archive");
    if (entry.uncompressed_size > policy.max_entry_uncompressed_bytes) {
      refuse(Code::ZipEntryTooLarge, "import.xlsx.entry_too_large");
    }
    // Tested after every addition, and each addend has already passed the limit for one entry, so
    // the sum never gets further beyond the total limit than one entry's size.
    total += entry.uncompressed_size;
    if (total > policy.max_total_uncompressed_bytes) refuse(Code::ZipSizeLimitExceeded, "import.xlsx.uncompressed_size_limit");
    // An empty member has no ratio to judge. A declared compressed size of 0 counts as 1, which
    // avoids a division by zero: 500 bytes out of 0 give a ratio of 500.
    if (entry.uncompressed_size != 0) {
      const double ratio = static_cast<double>(entry.uncompressed_size) /
                           static_cast<double>(std::max<qint64>(entry.compressed_size, 1));
      if (ratio > policy.max_compression_ratio) refuse(Code::ZipRatioLimitExceeded, "import.xlsx.compression_ratio_limit");
    }
    const QString& folded = entry.folded_name;
    if (folded.contains(QStringLiteral("vbaproject")) || has_suffix(folded, ".vba")) {
      refuse(Code::MacroUnsupported, "import.xlsx.macro_content");
    }
    if (folded.startsWith(QStringLiteral("xl/externallinks/"))) refuse(Code::ExternalLinkUnsupported, "import.xlsx.external_links");
    // An empty XML part has nothing to scan and is left to step 9 with the other members.
    if ((has_suffix(folded, ".xml") || has_suffix(folded, ".rels")) && entry.uncompressed_size != 0) {
      integrity[index] = scan_xml_part(*archive, entry, policy.xml_prolog_scan_bytes, cancelled);
      checked[index] = true;
    }
  }
  // 9. Every member's checksum, in directory order.
  for (std::size_t index = 0; index < entries.size(); ++index) {
    // Runs only after every entry has passed step 8, so an unsafe name in the last entry is
    // reported before a bad checksum in the first. Members scanned above are not decompressed
    // again.
    if (!checked[index]) integrity[index] = deferred_of(crc_matches(*archive, entries[index], cancelled));
    raise_deferred(integrity[index]);
  }
  // 11. and 12. The digest, then the status again.
  const std::optional<QString> digest = file->sha256_hex();
  if (!digest) refuse(Code::InvalidZip, "import.xlsx.invalid_or_corrupt");
  // Taken after the digest, so that the span between the two statuses covers all the reading.
  const std::optional<OpenedFile::Status> after = file->status();
  // The open file can be unchanged while its name has been given to another file; only a status by
  // name shows that.
  const std::optional<OpenedFile::Status> named = path_status(file_path);
  const auto same = [&](const std::optional<OpenedFile::Status>& status) {
    // A status that could not be read counts as a change.
    return status && status->size_bytes == before->size_bytes && status->mtime_ns == before->mtime_ns;
  };
  if (!same(after) || !same(named)) refuse(Code::WorkbookChanged, "import.xlsx.changed_during_preflight");
  // Records the path that was really opened, not the text the caller passed, since
  // open_verified_file opens by it again.
  return XlsxFileEvidence{.path = from_fs_path(file_path),
                          .size_bytes = after->size_bytes,
                          .mtime_ns = after->mtime_ns,
                          .sha256 = *digest,
                          .entry_count = static_cast<qint64>(entries.size()),
                          .total_uncompressed_bytes = total};
}

// Compares size and time before the digest, because they cost no reading of the content. The file
// is handed back still open, so the caller reads from the same file that was just hashed and need
// not go through the name again.
std::unique_ptr<OpenedFile> open_verified_file(const XlsxFileEvidence& evidence) {
  std::unique_ptr<OpenedFile> file = OpenedFile::open(to_fs_path(evidence.path));
  const std::optional<OpenedFile::Status> status = file ? file->status() : std::nullopt;
  // A file that cannot be opened any more counts as changed, because it was readable when the
  // evidence was made.
  if (!status) refuse(Code::WorkbookChanged, "import.xlsx.file_missing");
  if (status->size_bytes != evidence.size_bytes || status->mtime_ns != evidence.mtime_ns) {
    refuse(Code::WorkbookChanged, "import.xlsx.file_changed");
  }
  const std::optional<QString> digest = file->sha256_hex();
  // A digest that could not be computed is treated like a different one.
  if (!digest || *digest != evidence.sha256) refuse(Code::WorkbookChanged, "import.xlsx.hash_changed");
  return file;
}

// For callers that need only the check: the returned file is dropped and thereby closed at once,
// and a mismatch still throws.
void verify_file_evidence(const XlsxFileEvidence& evidence) { open_verified_file(evidence); }

}  // namespace zorvek
