/*
 * Builds file names and settles the path an output goes to, without creating or deleting anything.
 * Text is handled as a list of code points, so a cut never splits a surrogate pair.
 * resolve_output_path cleans the base name, shortens it with a digest if it is too long, and only
 * then looks at the disk and applies the overwrite policy, so the existence test sees the final
 * name.
 */
#include "exporting/filenames.h"

#include "domain/errors.h"
#include "exporting/errors.h"
#include "persistence/native_path.h"

#include <QCryptographicHash>
#include <QList>

#include <array>
#include <filesystem>
#include <limits>
#include <system_error>

namespace zorvek {
namespace {

const QString FALLBACK = QStringLiteral("revozaz");

bool forbidden(char32_t character) {
  return character < 0x20 || character == U'<' || character == U'>' || character == U':' || character == U'"' ||
         character == U'/' || character == U'\\' || character == U'|' || character == U'?' || character == U'*';
}

bool blank_or_stop(char32_t character) { return character == U' ' || character == U'.'; }

void strip_start(QList<char32_t>& text) {
  qsizetype start = 0;
  while (start < text.size() && blank_or_stop(text[start])) ++start;
  text.remove(0, start);
}

void strip_end(QList<char32_t>& text) {
  while (!text.isEmpty() && blank_or_stop(text.last())) text.removeLast();
}

QString from_code_points(const QList<char32_t>& text) {
  return QString::fromUcs4(text.constData(), text.size());
}

// Compares the whole text, ignoring case: "lpt1" matches, while "COM0", "COM10" and "CONTROL" do
// not.
bool reserved_device(const QString& text) {
  static const std::array<QStringView, 4> PLAIN{u"AUX", u"CON", u"NUL", u"PRN"};
  const QString upper = text.toUpper();
  for (QStringView name : PLAIN) {
    if (upper == name) return true;
  }
  if (upper.size() == 4 && (upper.startsWith(u"COM") || upper.startsWith(u"LPT"))) {
    return upper[3] >= u'1' && upper[3] <= u'9';
  }
  return false;
}

constexpr int NO_LIMIT = std::numeric_limits<int>::max();
// The longest name of an output before its extension, in characters and in the bytes that a
// file system counts (UTF-8), leaving room for the extension and a " (n)" within 255.
constexpr qsizetype OUTPUT_NAME_MAX_CHARACTERS = 150;
constexpr qsizetype OUTPUT_NAME_MAX_BYTES = 200;
constexpr qsizetype NAME_DIGEST_DIGITS = 8;

// Both limits must hold. Characters are counted as code points, so one outside the basic plane
// counts once although QString stores two units for it.
bool fits_output_name(const QString& name, qsizetype characters, qsizetype bytes) {
  return name.toUcs4().size() <= characters && name.toUtf8().size() <= bytes;
}

// A name within those bounds. A longer one keeps as much of its start as fits and ends in
// "~" and eight hexadecimal digits of its whole text's SHA-256, so that two names that differ
// only after the cut stay two files, and one name gives the same file each time.
QString distinct_short_name(const QString& name) {
  if (fits_output_name(name, OUTPUT_NAME_MAX_CHARACTERS, OUTPUT_NAME_MAX_BYTES)) return name;
  const QString digest = QString::fromLatin1(
      QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex().left(NAME_DIGEST_DIGITS));
  QList<char32_t> start;
  for (const char32_t character : name.toUcs4()) {
    start.push_back(character);
    // Nine places are kept free for "~" and the digest, leaving 141 characters and 191 bytes. 160
    // ASCII letters keep 141 and end at 150; 120 letters "é" take 240 bytes, so 95 of them stay
    // (190 bytes) and the result has 199.
    if (!fits_output_name(from_code_points(start), OUTPUT_NAME_MAX_CHARACTERS - NAME_DIGEST_DIGITS - 1,
                          OUTPUT_NAME_MAX_BYTES - NAME_DIGEST_DIGITS - 1)) {
      start.removeLast();
      break;
    }
  }
  // The cut may leave a blank or full stop just before the "~".
  strip_end(start);
  return from_code_points(start) + u'~' + digest;
}

bool something_at(const std::filesystem::path& path) {
  std::error_code error;
  // symlink_status does not follow links, so a link whose target is gone still counts as an
  // occupied name.
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

}  // namespace

QString safe_filename_component(const QString& value, int maximum) {
  QList<char32_t> text;
  for (char32_t character : value.toUcs4()) text.push_back(forbidden(character) ? U'_' : character);
  strip_start(text);
  strip_end(text);

  QList<char32_t> collapsed;
  // Each white-space character turns into a plain blank, and one that follows a blank is dropped:
  // "a:b  c" ends as "a_b c". Tabs and line breaks are already underscores by now, being below
  // 0x20.
  for (char32_t character : text) {
    const bool space = QChar::isSpace(character);
    if (space && !collapsed.isEmpty() && collapsed.last() == U' ') continue;
    collapsed.push_back(space ? U' ' : character);
  }
  if (collapsed.isEmpty()) return FALLBACK;
  // The underscore goes in before the cut, so it counts towards the maximum.
  if (reserved_device(from_code_points(collapsed))) collapsed.prepend(U'_');
  // A negative maximum is treated as 0, which empties the text and leads to the fallback below.
  if (collapsed.size() > maximum) collapsed.resize(std::max(0, maximum));
  // The cut can expose a new trailing blank: "abc def" with a maximum of 4 gives "abc ", then
  // "abc".
  strip_end(collapsed);
  return collapsed.isEmpty() ? FALLBACK : from_code_points(collapsed);
}

QString suggested_output_name(const QString& project_name, const QString& scope_label, const QString& week_label,
                              const QString& extension, std::optional<QDate> today) {
  // Leading full stops are dropped so that ".XLSX" and "xlsx" both end as ".xlsx".
  QString suffix = extension;
  while (suffix.startsWith(u'.')) suffix.remove(0, 1);
  const QDate date = today.value_or(QDate::currentDate());
  return QStringList{QStringLiteral("ZORVEK"), safe_filename_component(project_name),
                     safe_filename_component(scope_label), date.toString(Qt::ISODate),
                     safe_filename_component(week_label)}
             .join(u'_') +
         u'.' + suffix.toLower();
}

QString resolve_output_path(const QString& path, OverwritePolicy policy) {
  const std::filesystem::path given = to_fs_path(path);
  const QString name = from_fs_path(given.filename());
  if (name.isEmpty() || name == u"." || name == u"..") {
    throw ValidationError(QStringLiteral("Érvénytelen célfájlnév."));
  }
  const qsizetype dot = name.lastIndexOf(u'.');
  // A full stop in first place does not start an extension. "a.tar.gz" splits into "a.tar" and
  // ".gz"; ".env" is all base and becomes "env".
  const bool has_extension = dot > 0;
  // The cleaning runs without a limit because the digest must cover the whole name. Cutting first
  // at the default 72 characters would make long names with the same start identical before they
  // are hashed.
  const QString base = distinct_short_name(safe_filename_component(has_extension ? name.left(dot) : name, NO_LIMIT));
  const QString extension = has_extension ? name.mid(dot) : QString();
  const std::filesystem::path folder = given.parent_path();
  const std::filesystem::path target = folder / to_fs_path(base + extension);
  if (!something_at(target) || policy == OverwritePolicy::Replace) return from_fs_path(target);
  if (policy == OverwritePolicy::Fail) {
    throw OutputFileError(OutputFileError::Kind::Exists, QStringLiteral("A célfájl már létezik."));
  }
  // Numbering starts at 2, the occupied name counting as the first: "terv.xlsx" leads to "terv
  // (2).xlsx", then "terv (3).xlsx".
  for (int number = 2;; ++number) {
    // The three texts go into one arg() call, which fills all places in a single pass; with
    // chained calls a "%2" inside the base name would be taken for a placeholder.
    const std::filesystem::path numbered = folder / to_fs_path(QStringLiteral("%1 (%2)%3")
        .arg(base, QString::number(number), extension));
    if (!something_at(numbered)) return from_fs_path(numbered);
  }
}

}  // namespace zorvek
