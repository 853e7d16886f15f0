/*
 * Keeps the recent projects in the settings. entries() reads and cleans the list without writing
 * anything; record(), remove() and relink() each take that list, rebuild it and pass it whole to
 * store(), which writes the JSON text and the plain path list together. Entries hold the
 * canonical_path form, while two paths are compared only through path_key, so a file reached by
 * two names takes one place.
 */
#include "application/project/recent_projects.h"

#include "application/project/settings_store.h"
#include "domain/errors.h"
#include "persistence/native_path.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <system_error>

namespace zorvek {
namespace {

// The order must match the pointers in member(), since one index serves both. Index 0 has to stay
// the path, because parse_entries handles it apart from the rest.
constexpr const char* MEMBERS[] = {"path", "last_opened", "project_id", "display_name",
                                   "institution_name", "school_year"};

// The pointer leads into the given entry and is valid only as long as that entry. The index is not
// checked and must lie between 0 and 5.
QString* member(RecentProjectEntry& entry, int index) {
  QString* fields[] = {&entry.path, &entry.last_opened, &entry.project_id,
                       &entry.display_name, &entry.institution_name, &entry.school_year};
  return fields[index];
}

// A JSON string as the settings have always held it: only what JSON requires is escaped.
void append_json_string(QString& out, const QString& text) {
  out.append(u'"');
  for (const QChar c : text) {
    switch (c.unicode()) {
      case u'"': out.append(QStringLiteral("\\\"")); break;
      case u'\\': out.append(QStringLiteral("\\\\")); break;
      case u'\n': out.append(QStringLiteral("\\n")); break;
      case u'\r': out.append(QStringLiteral("\\r")); break;
      case u'\t': out.append(QStringLiteral("\\t")); break;
      case u'\b': out.append(QStringLiteral("\\b")); break;
      case u'\f': out.append(QStringLiteral("\\f")); break;
      default:
        if (c.unicode() < 0x20) {
          out.append(QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0')));
        } else {
          out.append(c);
        }
    }
  }
  out.append(u'"');
}

// The list is taken by value because member() needs entries it may modify. An empty list gives
// "[]", which is not an empty text.
QString entries_json(std::vector<RecentProjectEntry> list) {
  QString out = QStringLiteral("[");
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i > 0) out.append(QStringLiteral(", "));
    out.append(u'{');
    for (int m = 0; m < 6; ++m) {
      if (m > 0) out.append(QStringLiteral(", "));
      append_json_string(out, QString::fromLatin1(MEMBERS[m]));
      out.append(QStringLiteral(": "));
      append_json_string(out, *member(list[i], m));
    }
    out.append(u'}');
  }
  out.append(u']');
  return out;
}

// The entries of the JSON list, or nothing when any part of it cannot be read.
std::optional<std::vector<RecentProjectEntry>> parse_entries(const QString& text) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
  if (error.error != QJsonParseError::NoError || !document.isArray()) return std::nullopt;
  std::vector<RecentProjectEntry> result;
  // It is all or nothing: one element that is not an object, or that has no path, rejects the
  // whole list, and entries() then turns to the legacy paths.
  for (const QJsonValue& element : document.array()) {
    if (!element.isObject()) return std::nullopt;
    const QJsonObject object = element.toObject();
    // Going through QVariant accepts a number as text, so 2024 becomes "2024", while a missing
    // member gives an empty string.
    const QString path = object.value(QStringLiteral("path")).toVariant().toString();
    if (path.isEmpty()) return std::nullopt;
    RecentProjectEntry entry;
    for (int m = 1; m < 6; ++m) {
      *member(entry, m) = object.value(QString::fromLatin1(MEMBERS[m])).toVariant().toString();
    }
    entry.path = RecentProjectsService::canonical_path(path);
    result.push_back(entry);
  }
  return result;
}

// A list of one path may come back from the settings as a plain text, so that case is wrapped into
// a list again. An empty text means no paths, not one empty path.
QStringList text_list(const QVariant& value) {
  if (value.typeId() == QMetaType::QString) {
    const QString single = value.toString();
    return single.isEmpty() ? QStringList{} : QStringList{single};
  }
  return value.toStringList();
}

// The current local time to the second with its UTC offset, "+00:00" included (Qt's ISO
// text would write "Z" for it).
QString local_time_with_offset() {
  const QDateTime now = QDateTime::currentDateTime();
  const int offset = now.offsetFromUtc();
  // The sign is dropped before dividing so that it appears only once. An offset of -12600 seconds
  // gives 210 minutes, then 3 and 30, and so "-03:30".
  const int minutes = std::abs(offset) / 60;
  return now.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
         QStringLiteral("%1%2:%3")
             .arg(offset < 0 ? QStringLiteral("-") : QStringLiteral("+"))
             .arg(minutes / 60, 2, 10, QChar(u'0'))
             .arg(minutes % 60, 2, 10, QChar(u'0'));
}

RecentProjectEntry entry_of(const QString& path, const QString& last_opened,
                            const ProjectSummary& summary) {
  return {RecentProjectsService::canonical_path(path), last_opened, summary.project_id,
          summary.display_name, summary.institution_name, summary.school_year};
}

}  // namespace

std::filesystem::path RecentProjectEntry::file_path() const {
  return std::filesystem::path(path.toStdU16String());
}

RecentProjectsService::RecentProjectsService(SettingsStore& settings) : settings_(settings) {}

QString RecentProjectsService::canonical_path(const QString& path) {
  QString expanded = path;
  // Only a bare "~" or one followed by a separator stands for the home folder; a name such as
  // "~notes" is an ordinary relative path. mid(1) keeps the separator, so "~/a/../b" becomes the
  // home path plus "/a/../b", which cleanPath shortens to "/b" below home.
  if (expanded == u"~" || expanded.startsWith(QStringLiteral("~/")) ||
      expanded.startsWith(QStringLiteral("~\\"))) {
    expanded = QDir::homePath() + expanded.mid(1);
  }
  return QDir::cleanPath(QFileInfo(expanded).absoluteFilePath());
}

QString RecentProjectsService::path_key(const QString& path) {
  const std::filesystem::path absolute = to_fs_path(canonical_path(path));
  std::error_code error;
  // The error_code form does not throw for a failed lookup. The absolute path then serves as the
  // key, so entries on an unreachable location can still be compared and removed.
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, error);
  const QString canonical = QDir::cleanPath(from_fs_path(error ? absolute : resolved));
#ifdef Q_OS_WIN
  return QDir::toNativeSeparators(canonical).toLower();
#else
  return canonical;
#endif
}

std::vector<RecentProjectEntry> RecentProjectsService::entries() const {
  std::vector<RecentProjectEntry> list;
  const QString text = settings_.value(QString::fromLatin1(KEY), QString()).toString();
  if (!text.isEmpty()) list = parse_entries(text).value_or(std::vector<RecentProjectEntry>{});
  // An unreadable JSON text and a valid but empty list both end up here. For that reason store()
  // must empty the legacy list too, or removed projects would come back from it.
  if (list.empty()) {
    for (const QString& path : text_list(settings_.value(QString::fromLatin1(LEGACY_KEY), QStringList()))) {
      if (path.isEmpty()) continue;
      const QString canonical = canonical_path(path);
      // Legacy data holds paths alone, so the name shown is the file name without its last suffix:
      // "plan.v2.db" gives "plan.v2". The empty project_id later lets relink() accept any project
      // for this entry.
      list.push_back({canonical, {}, {}, QFileInfo(canonical).completeBaseName(), {}, {}});
    }
  }
  std::vector<RecentProjectEntry> result;
  std::vector<QString> keys;
  for (const RecentProjectEntry& entry : list) {
    const QString key = path_key(entry.path);
    // The first entry with a key wins, which is the newest one. Duplicates are skipped before the
    // limit is tested, so they do not use up places.
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
    keys.push_back(key);
    result.push_back(entry);
    if (result.size() == static_cast<std::size_t>(LIMIT)) break;
  }
  return result;
}

RecentProjectEntry RecentProjectsService::record(const QString& path, const ProjectSummary& summary) {
  const RecentProjectEntry entry = entry_of(path, local_time_with_offset(), summary);
  // The new entry goes first and any older one with the same key is left out. The list can reach
  // 11 entries here, and store() drops the last.
  std::vector<RecentProjectEntry> list{entry};
  const QString key = path_key(entry.path);
  for (const RecentProjectEntry& other : entries()) {
    if (path_key(other.path) != key) list.push_back(other);
  }
  store(std::move(list));
  return entry;
}

void RecentProjectsService::remove(const QString& path) {
  const QString key = path_key(path);
  std::vector<RecentProjectEntry> list = entries();
  std::erase_if(list, [&](const RecentProjectEntry& entry) { return path_key(entry.path) == key; });
  store(std::move(list));
}

RecentProjectEntry RecentProjectsService::relink(const QString& old_path, const QString& new_path,
                                                 const ProjectSummary& summary) {
  const QString old_key = path_key(old_path);
  const QString new_key = path_key(new_path);
  const std::vector<RecentProjectEntry> list = entries();
  const auto old_entry = std::find_if(list.begin(), list.end(), [&](const RecentProjectEntry& entry) {
    return path_key(entry.path) == old_key;
  });
  // The identity check applies only when the old path is listed with a known project_id. It throws
  // before store(), so a refused relink leaves the settings as they were.
  if (old_entry != list.end() && !old_entry->project_id.isEmpty() &&
      old_entry->project_id != summary.project_id) {
    throw ValidationError(QStringLiteral("A kiválasztott fájl nem ugyanazt a ZORVEK projektet tartalmazza."));
  }
  const RecentProjectEntry entry =
      entry_of(new_path, old_entry != list.end() ? old_entry->last_opened : QString(), summary);
  std::vector<RecentProjectEntry> updated{entry};
  for (const RecentProjectEntry& other : list) {
    const QString key = path_key(other.path);
    // Both keys are filtered out, because the new path may already have an entry of its own and
    // would otherwise be listed twice. The relinked entry moves to the top but keeps its old
    // opening time.
    if (key != old_key && key != new_key) updated.push_back(other);
  }
  store(std::move(updated));
  return entry;
}

void RecentProjectsService::store(std::vector<RecentProjectEntry> list) {
  // The cut comes before either form is built, so the JSON text and the legacy list hold the same
  // entries in the same order.
  if (list.size() > static_cast<std::size_t>(LIMIT)) list.resize(static_cast<std::size_t>(LIMIT));
  QStringList paths;
  for (const RecentProjectEntry& entry : list) paths.append(entry.path);
  settings_.setValue(QString::fromLatin1(KEY), entries_json(list));
  settings_.setValue(QString::fromLatin1(LEGACY_KEY), paths);
  settings_.sync();
}

}  // namespace zorvek
