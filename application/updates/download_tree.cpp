/*
 * Creates, checks and removes the temporary folders that updates are downloaded into. Every path
 * is made absolute as text and compared by components, and the file system is asked about each
 * link itself rather than its target. Creation and removal both go through the same tree check,
 * which combines the position below the root, the chain of parent folders and the whole content.
 * The checks describe the disk at the moment of the call and remember nothing.
 */
#include "application/updates/download_tree.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>

#include <filesystem>

namespace zorvek {

namespace {

// cleanPath removes "." and ".." from the text alone, without looking at the disk, so links stay
// in the path for the later checks to find.
QString absolute(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

Qt::CaseSensitivity platform_case() {
#ifdef Q_OS_WIN
  return Qt::CaseInsensitive;
#else
  return Qt::CaseSensitive;
#endif
}

// A link whose target is gone still counts as existing, because symlink_status reads the link
// itself.
bool exists_without_following(const QString& path) {
  std::error_code error;
  const auto status = std::filesystem::symlink_status(std::filesystem::path(path.toStdU16String()), error);
  return !error && status.type() != std::filesystem::file_type::not_found;
}

}  // namespace

QString default_update_temp_root() {
  return QDir(QDir::tempPath()).filePath(QStringLiteral("ZORVEK-Revozaz/updates"));
}

bool is_download_directory_name(const QString& name) {
  // The prefix has 7 characters, so the full name has 39.
  if (name.size() != 7 + 32 || !name.startsWith(QStringLiteral("update-"))) return false;
  for (qsizetype i = 7; i < name.size(); ++i) {
    const QChar c = name.at(i);
    if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))) return false;
  }
  return true;
}

// A missing path gives true as well, since "not found" is neither of the two plain kinds.
bool is_reparse_point(const QString& path) {
  std::error_code error;
  const auto status = std::filesystem::symlink_status(std::filesystem::path(path.toStdU16String()), error);
  if (error) return true;
  // Junctions and mount points are neither of the two plain kinds, so they count as links too.
  return status.type() != std::filesystem::file_type::regular && status.type() != std::filesystem::file_type::directory;
}

bool is_clean_chain(const QString& path, bool missing_tail_allowed) {
  const QString full = absolute(path);
  const QStringList parts = full.split(u'/', Qt::SkipEmptyParts);
  QString walked = full.startsWith(u'/') ? QStringLiteral("/") : QString();
  for (qsizetype i = 0; i < parts.size(); ++i) {
    walked = walked.isEmpty() ? parts[i] : QDir(walked).filePath(parts[i]);
    // The drive root itself ("C:") is not tested.
    if (i == 0 && parts[i].endsWith(u':')) {
      // The slash turns "C:" into the root "C:/", since "C:" alone means the current folder of
      // that drive.
      walked += u'/';
      continue;
    }
    if (!exists_without_following(walked)) return missing_tail_allowed;
    if (is_reparse_point(walked)) return false;
  }
  return true;
}

bool is_inside_root(const QString& path, const QString& root) {
  const QStringList inner = absolute(path).split(u'/', Qt::SkipEmptyParts);
  const QStringList outer = absolute(root).split(u'/', Qt::SkipEmptyParts);
  // An equal length would be the root itself or a path beside it. Comparing whole components also
  // keeps "updates2" from passing as a child of "updates".
  if (inner.size() <= outer.size()) return false;
  for (qsizetype i = 0; i < outer.size(); ++i) {
    if (QString::compare(inner[i], outer[i], platform_case()) != 0) return false;
  }
  return true;
}

bool is_owned_safe_tree(const QString& directory, const QString& root) {
  const QString dir = absolute(directory);
  if (!is_inside_root(dir, root) || !is_clean_chain(root, false) || !is_clean_chain(dir, false)) return false;
  if (!QFileInfo(dir).isDir()) return false;
  QDirIterator entries(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
  while (entries.hasNext()) {
    // The iterator lists a linked folder but does not descend into it; the test refuses it.
    if (is_reparse_point(entries.next())) return false;
  }
  return true;
}

bool is_owned_regular_file(const QString& path, const QString& root) {
  const QString file = absolute(path);
  // The link test must come before isFile, which follows links and would accept a link to a plain
  // file.
  if (!QFileInfo(file).isAbsolute() || !is_inside_root(file, root) || is_reparse_point(file)) return false;
  if (!QFileInfo(file).isFile()) return false;
  const QString parent = QFileInfo(file).path();
  return is_download_directory_name(QFileInfo(parent).fileName()) && is_owned_safe_tree(parent, root);
}

std::optional<QString> create_download_directory(const QString& root) {
  const QString base = absolute(root);
  // The chain is checked before mkpath so that no folder is created through a link, and again
  // afterwards without the allowance, because by then every component must exist.
  if (!is_clean_chain(base, true)) return std::nullopt;
  if (!QDir().mkpath(base)) return std::nullopt;
  if (!is_clean_chain(base, false) || !QFileInfo(base).isDir()) return std::nullopt;
  // Id128 writes the UUID as 32 hex digits without braces or dashes, the form that
  // is_download_directory_name accepts.
  const QString name = QStringLiteral("update-") + QUuid::createUuid().toString(QUuid::Id128);
  const QString directory = QDir(base).filePath(name);
  if (exists_without_following(directory)) return std::nullopt;
  if (!QDir().mkdir(directory, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) return std::nullopt;
  if (!is_owned_safe_tree(directory, base)) return std::nullopt;
  return directory;
}

bool remove_download_directory(const QString& directory, const QString& root) {
  // The name is tested as well as the tree, so another folder inside the root is not deleted. A
  // folder that is already gone gives false.
  if (!is_download_directory_name(QFileInfo(directory).fileName()) || !is_owned_safe_tree(directory, root)) return false;
  return QDir(absolute(directory)).removeRecursively();
}

}  // namespace zorvek
