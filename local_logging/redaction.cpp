/*
 * Replaces private folders in a text by placeholders. Each call gathers the default roots and the
 * registered ones, replaces them from the longest path to the shortest, then lets two patterns
 * catch user folders that no root covers. Registered roots are shared between threads under
 * roots_mutex; the merged list is a private copy, so the slow text work runs without the lock.
 */
#include "local_logging/redaction.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace zorvek {

namespace {

struct PrivateRoot {
  QString folder;
  QString placeholder;
};

QMutex roots_mutex;
std::vector<PrivateRoot>& registered_roots() {
  static std::vector<PrivateRoot> roots;
  return roots;
}

// The folder as the platform compares it: absolute, links resolved as far as it exists, and
// on Windows lower case with backslashes.
QString normalized_folder(const QString& path) {
  // An empty path would otherwise resolve to the current directory and hide that instead.
  if (path.trimmed().isEmpty()) return {};
  const QFileInfo info(QDir::cleanPath(QDir(path).absolutePath()));
  // Comes back empty when the folder does not exist; the absolute path, links unresolved, then
  // stands in.
  QString folder = info.canonicalFilePath();
  if (folder.isEmpty()) folder = info.absoluteFilePath();
#ifdef Q_OS_WIN
  folder = QDir::toNativeSeparators(folder).toLower();
#endif
  return folder;
}

bool is_filesystem_root(const QString& folder) { return folder.isEmpty() || QDir(folder).isRoot(); }

// Letter case is ignored on every platform. A backslash in the folder matches either slash in the
// text, since Windows paths are written both ways.
bool same_character(QChar folder_char, QChar text_char) {
  if (folder_char == QLatin1Char('\\')) return text_char == QLatin1Char('\\') || text_char == QLatin1Char('/');
  return folder_char == text_char || folder_char.toCaseFolded() == text_char.toCaseFolded();
}

// Copies the text in pieces around each match. With folder "/home/user" (10 characters) in "open
// /home/user/a.txt", the match at 5 adds "open " and the placeholder, both positions move to 15,
// and "/a.txt" follows at the end. The folder must not be empty: it would match everywhere without
// moving on, and the loop would never finish.
void replace_folder(QString& text, const QString& folder, const QString& placeholder) {
  const qsizetype length = folder.size();
  QString result;
  qsizetype position = 0;
  qsizetype copied = 0;
  while (position + length <= text.size()) {
    qsizetype index = 0;
    while (index < length && same_character(folder[index], text[position + index])) ++index;
    if (index == length) {
      result += QStringView(text).mid(copied, position - copied);
      result += placeholder;
      position += length;
      copied = position;
    } else {
      ++position;
    }
  }
  // A match moves this past zero, so zero means nothing was found and the text stays untouched.
  if (copied == 0) return;
  result += QStringView(text).mid(copied);
  text = result;
}

// Home, USERPROFILE and the temporary folder, taken afresh for every line since the
// environment may change while the program runs.
std::vector<PrivateRoot> default_roots() {
  std::vector<PrivateRoot> roots;
  const QString user = QString::fromLatin1(USER_FOLDER_PLACEHOLDER);
  roots.push_back({normalized_folder(QDir::homePath()), user});
  const QString profile = qEnvironmentVariable("USERPROFILE");
  if (!profile.isEmpty()) roots.push_back({normalized_folder(profile), user});
  roots.push_back({normalized_folder(QDir::tempPath()), QString::fromLatin1(TEMP_FOLDER_PLACEHOLDER)});
  return roots;
}

std::vector<PrivateRoot> merged_roots() {
  std::vector<PrivateRoot> roots = default_roots();
  const QMutexLocker lock(&roots_mutex);
  for (const PrivateRoot& registered : registered_roots()) {
    bool replaced = false;
    for (PrivateRoot& root : roots) {
      // A registered placeholder wins over the default one. The loop runs on after a hit because
      // home and USERPROFILE may be the same folder.
      if (root.folder == registered.folder) {
        root.placeholder = registered.placeholder;
        replaced = true;
      }
    }
    if (!replaced) roots.push_back(registered);
  }
  return roots;
}

}  // namespace

void register_private_path(const QString& folder, const QString& placeholder) {
  const QString normalized = normalized_folder(folder);
  // A root such as "/" would match every slash in a log line.
  if (is_filesystem_root(normalized)) return;
  const QMutexLocker lock(&roots_mutex);
  for (PrivateRoot& root : registered_roots()) {
    // Registering a folder again only changes its placeholder, so the list holds no duplicates.
    if (root.folder == normalized) {
      root.placeholder = placeholder;
      return;
    }
  }
  registered_roots().push_back({normalized, placeholder});
}

QString redact_diagnostic_text(const QString& text) {
  std::vector<PrivateRoot> roots = merged_roots();
  // The deeper folder first, so that a temporary folder inside the home folder keeps its own
  // placeholder.
  std::stable_sort(roots.begin(), roots.end(),
                   [](const PrivateRoot& a, const PrivateRoot& b) { return a.folder.size() > b.folder.size(); });
  QString result = text;
  for (const PrivateRoot& root : roots) {
    // Checked here too, since the default roots have not passed through register_private_path.
    if (!is_filesystem_root(root.folder)) replace_folder(result, root.folder, root.placeholder);
  }
  // The match ends with the user's name, so the rest of the path stays readable:
  // "D:\Users\guest\a.txt" keeps "\a.txt". Both patterns are static and thus built once, not for
  // every line.
  static const QRegularExpression windows_user(QStringLiteral(R"([A-Za-z]:[\\/]users[\\/][^\\/\s"']+)"),
                                               QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression posix_user(QStringLiteral(R"(/(?:home|users)/[^/\s"']+)"),
                                             QRegularExpression::CaseInsensitiveOption);
  const QString user = QString::fromLatin1(USER_FOLDER_PLACEHOLDER);
  result.replace(windows_user, user);
  result.replace(posix_user, user);
  return result;
}

}  // namespace zorvek
