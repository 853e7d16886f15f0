/*
 * Converts file names between raw bytes and QString without losing bytes that are not UTF-8, and
 * finds the real file behind a path. Decoding copies valid runs and turns each other byte into one
 * escape unit, which encoding turns back. For display the escapes become U+FFFD, which cannot be
 * reversed, so real_file_path searches the folders for an entry that shows the same way.
 */
#include "persistence/native_path.h"

#include <QChar>

#include <system_error>
#include <vector>

namespace zorvek {
namespace {

constexpr char16_t ESCAPE_BASE = 0xDC00;

// Bytes below 0x80 are valid UTF-8 on their own and are never escaped, so the escapes start at
// U+DC80.
bool is_escaped_byte(char16_t unit) { return unit >= 0xDC80 && unit <= 0xDCFF; }

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the valid UTF-8 sequence at `at`, or 0: no overlong forms, no surrogates,
// nothing above U+10FFFF.
int valid_sequence_length(const QByteArray& bytes, qsizetype at) {
  // `at` must lie inside the array. Each check of `left` comes before the reads of later bytes, so
  // a sequence cut off by the end of the name yields 0 and is not read past the end.
  const auto byte = [&](qsizetype offset) { return static_cast<unsigned char>(bytes.at(at + offset)); };
  const qsizetype left = bytes.size() - at;
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return left >= 2 && is_continuation(byte(1)) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    if (left < 3 || !is_continuation(byte(1)) || !is_continuation(byte(2))) return 0;
    if (lead == 0xE0 && byte(1) < 0xA0) return 0;  // overlong
    // The bytes ED B2 80 would spell U+DC80, which is already the escape of the single byte 80.
    // Refusing them here has each of the three escaped on its own, which keeps the two names
    // apart.
    if (lead == 0xED && byte(1) >= 0xA0) return 0;  // a surrogate
    return 3;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    if (left < 4 || !is_continuation(byte(1)) || !is_continuation(byte(2)) || !is_continuation(byte(3))) return 0;
    if (lead == 0xF0 && byte(1) < 0x90) return 0;  // overlong
    if (lead == 0xF4 && byte(1) >= 0x90) return 0;  // above U+10FFFF
    return 4;
  }
  // What is left is a stray continuation byte (80 to BF) or a byte that starts no valid sequence:
  // C0, C1 and F5 to FF.
  return 0;
}

// The folder entry whose name shows as `shown`, when there is exactly one.
std::optional<std::filesystem::path> entry_shown_as(const std::filesystem::path& folder, const QString& shown) {
  std::optional<std::filesystem::path> match;
  std::error_code error;
  for (std::filesystem::directory_iterator entries(folder.empty() ? "." : folder, error), end;
       !error && entries != end; entries.increment(error)) {
    const std::filesystem::path name = entries->path().filename();
    if (shown_text(from_fs_path(name)) != shown) continue;
    // Two names can differ only in their undecodable bytes and so show alike; choosing one could
    // open or overwrite the wrong file.
    if (match) return std::nullopt;
    match = name;
  }
  return match;
}

// Walks down from the root and replaces only the parts that do not exist as written. Any part that
// cannot be matched returns the whole path unchanged, never a half-matched one.
std::filesystem::path matched_by_shown_names(const std::filesystem::path& absolute) {
  std::filesystem::path matched = absolute.root_path();
  for (const std::filesystem::path& part : absolute.relative_path()) {
    std::filesystem::path next = matched / part;
    std::error_code error;
    // symlink_status does not follow the last link, so a link whose target is missing still counts
    // as present.
    if (!std::filesystem::exists(std::filesystem::symlink_status(next, error))) {
      const QString shown = from_fs_path(part);
      // A missing part without U+FFFD is simply a name that does not exist yet, such as a new
      // file.
      if (!shown.contains(QChar::ReplacementCharacter)) return absolute;
      const std::optional<std::filesystem::path> entry = entry_shown_as(matched, shown);
      if (!entry) return absolute;
      next = matched / *entry;
    }
    matched = std::move(next);
  }
  return matched;
}

}  // namespace

QByteArray native_path_bytes(const QString& path) {
  QByteArray bytes;
  bytes.reserve(path.size());
  qsizetype run_start = 0;
  for (qsizetype index = 0; index < path.size(); ++index) {
    const char16_t unit = path.at(index).unicode();
    if (!is_escaped_byte(unit)) continue;
    // Flushes the ordinary text before the escape. For "a", U+DCFF, "b" this adds 61, the next
    // line adds FF, and the call after the loop adds 62.
    bytes += QStringView(path).sliced(run_start, index - run_start).toUtf8();
    bytes += static_cast<char>(unit - ESCAPE_BASE);
    run_start = index + 1;
  }
  bytes += QStringView(path).sliced(run_start).toUtf8();
  return bytes;
}

QString from_native_path_bytes(const QByteArray& bytes) {
  QString path;
  path.reserve(bytes.size());
  qsizetype run_start = 0;
  qsizetype index = 0;
  while (index < bytes.size()) {
    const int length = valid_sequence_length(bytes, index);
    if (length > 0) {
      index += length;
      continue;
    }
    path += QString::fromUtf8(bytes.constData() + run_start, index - run_start);
    path += QChar(static_cast<char16_t>(ESCAPE_BASE + static_cast<unsigned char>(bytes.at(index))));
    // Skips exactly one byte, so the bytes after a bad one are examined afresh: E2 82 at the end
    // of a name becomes U+DCE2 U+DC82.
    run_start = ++index;
  }
  path += QString::fromUtf8(bytes.constData() + run_start, bytes.size() - run_start);
  return path;
}

#ifdef _WIN32
// Windows names are UTF-16 already.
std::filesystem::path to_fs_path(const QString& path) { return std::filesystem::path(path.toStdU16String()); }
QString from_fs_path(const std::filesystem::path& path) { return QString::fromStdU16String(path.u16string()); }
#else
std::filesystem::path to_fs_path(const QString& path) {
  return std::filesystem::path(native_path_bytes(path).toStdString());
}
QString from_fs_path(const std::filesystem::path& path) {
  return from_native_path_bytes(QByteArray::fromStdString(path.native()));
}
#endif

QString shown_text(const QString& path) {
  QString shown = path;
  for (QChar& unit : shown) {
    if (is_escaped_byte(unit.unicode())) unit = QChar::ReplacementCharacter;
  }
  return shown;
}

std::filesystem::path real_file_path(const QString& path) {
  std::error_code error;
  std::filesystem::path file = std::filesystem::absolute(to_fs_path(path), error);
  if (error) return to_fs_path(path);
  // Matching has to come before weakly_canonical, which accepts a missing tail as it stands and
  // would keep the replacement characters in the name.
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, error))) file = matched_by_shown_names(file);
  std::filesystem::path resolved = std::filesystem::weakly_canonical(file, error);
  return error ? file : resolved;
}

QString real_file_name(const QString& path) { return from_fs_path(real_file_path(path)); }

}  // namespace zorvek
