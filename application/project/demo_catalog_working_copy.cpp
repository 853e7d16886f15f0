/*
 * Turns a shipped demonstration file into a project the person can edit, and works out the names
 * of such copies. create_demo_working_copy checks and loads the shipped file before it touches the
 * destination, then reserves a name, copies the file over the reservation, gives the copy a new
 * import secret and compares what reads back. Both the preview of a name and its reservation build
 * on working_copy_base_name and copy_path, so they number copies alike.
 */
#include "application/project/demo_catalog.h"

#include "domain/errors.h"
#include "domain/records/import_mapping.h"
#include "domain/time_text.h"
#include "persistence/atomic_file.h"
#include "persistence/current_schema_version.h"
#include "persistence/file_failure.h"
#include "persistence/sqlite_project_repository.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <filesystem>
#include <optional>
#include <system_error>

namespace zorvek {
namespace {

const QString PROJECT_EXTENSION = QStringLiteral(".zorvek");

// Replaces what a file name cannot hold and strips what Windows drops from its end.
QString sanitised(const QString& name) {
  // For example "Terv: 1/2." first becomes "Terv- 1-2." and then, without its last full stop,
  // "Terv- 1-2".
  QString result;
  for (const QChar c : name) {
    const bool refused = QStringView(u"<>:\"/\\|?*").contains(c) || c.unicode() < 0x20 ||
                         c.unicode() == 0x7F;
    result.append(refused ? QChar(u'-') : c);
  }
  while (result.endsWith(u' ') || result.endsWith(u'.')) result.chop(1);
  // Windows opens its devices under these names whatever the extension.
  static const QRegularExpression device(
      QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])$"),
      QRegularExpression::CaseInsensitiveOption);
  // Tested after the end was stripped, so "con." is seen as "con" and becomes "con-", while
  // "Console" stays as it is.
  if (device.match(result).hasMatch()) result.append(u'-');
  return result;
}

QString copy_path(const QString& directory, const QString& base, int index) {
  // The arguments are filled in together in one pass, so a base that itself contains "%2" is kept
  // literally.
  const QString name = index == 1 ? base + PROJECT_EXTENSION
                                  : QStringLiteral("%1 (%2)%3").arg(base, QString::number(index),
                                                                    PROJECT_EXTENSION);
  return QDir(directory).absoluteFilePath(name);
}

// Creates the first free copy name empty and exclusively; a name that exists is skipped.
QString reserve_copy_path(const QString& directory, const QString& base) {
  for (int index = 1;; ++index) {
    const QString path = copy_path(directory, base, index);
    QFile file(path);
    // NewOnly makes the test and the creation one step; a separate existence check would let two
    // copies pick the same name.
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return path;
    // A failed open with no file at the path is not a taken name, so a higher number would not
    // help. The loop then ends through the exception below.
    if (QFileInfo::exists(path)) continue;
    throw_folder_not_writable(to_fs_path(directory),
                              std::make_exception_ptr(std::filesystem::filesystem_error(
                                  file.errorString().toStdString(), to_fs_path(path),
                                  std::make_error_code(std::errc::io_error))));
  }
}

}  // namespace

QString working_copy_base_name(const QString& display_name, const QString& title) {
  const QString trimmed = display_name.trimmed();
  const QString name = sanitised(trimmed.isEmpty() ? title : trimmed);
  // A display name such as "..." is not blank but leaves nothing once sanitised, so the title
  // takes over here as well. "///" becomes "---" and is kept.
  return name.isEmpty() ? sanitised(title) : name;
}

QString available_copy_path(const QString& directory, const QString& display_name) {
  const QString base = working_copy_base_name(display_name, QStringLiteral("Munkapéldány"));
  for (int index = 1;; ++index) {
    const QString path = copy_path(directory, base, index);
    if (!QFileInfo::exists(path)) return path;
  }
}

QString create_demo_working_copy(const QString& key, const QString& destination_directory,
                                 const ProjectRepository* repository,
                                 const DemoSearchLocations& locations) {
  const DemoDescriptor& descriptor = demo_by_key(key);
  const QString shipped = bundled_demo_path(key, locations);
  std::optional<SQLiteProjectRepository> own;
  // The optional keeps a default repository alive until the function returns, and one is built
  // only when the caller passed none.
  const ProjectRepository& files = repository ? *repository : own.emplace();

  const int schema = files.schema_version(shipped);
  if (schema != CURRENT_SCHEMA_VERSION) {
    throw InvalidProjectFileError(QStringLiteral("A csomagolt demó sémája %1, az alkalmazás által elvárt séma %2.")
                                      .arg(QString::number(schema), QString::number(CURRENT_SCHEMA_VERSION)));
  }
  // Loaded and validated before the folder is made, so a shipped file that fails leaves the
  // destination untouched. The loaded project also supplies the display name for the copy.
  const ProjectAggregate project = files.load(shipped);
  project.validate();

  create_folder(to_fs_path(destination_directory), FileOperations::standard());
  const QString copy = reserve_copy_path(
      QDir(destination_directory).absolutePath(),
      working_copy_base_name(project.metadata.display_name, descriptor.title));
  try {
    try {
      // The reservation already exists as an empty file, so without overwrite_existing this copy
      // would always fail.
      std::filesystem::copy_file(to_fs_path(shipped), to_fs_path(copy),
                                 std::filesystem::copy_options::overwrite_existing);
    } catch (const std::filesystem::filesystem_error&) {
      throw PersistenceError(QStringLiteral("A demó munkapéldánya („%1”) nem írható meg.").arg(shown_text(copy)),
                             std::current_exception());
    }
    if (files.schema_version(copy) != CURRENT_SCHEMA_VERSION) {
      throw InvalidProjectFileError(QStringLiteral("A demó munkapéldányának sémája megsérült."));
    }
    // The shipped file's import secret is public; every working copy gets its own before
    // anyone imports into it, and the copy must read back holding exactly that.
    ProjectAggregate own_copy = files.load(copy);
    own_copy.import_mapping_state.project_secret = new_project_secret();
    own_copy.import_mapping_state.updated_at = utc_now();
    files.save(copy, own_copy);
    const ProjectAggregate written = files.load(copy);
    written.validate();
    // The new secret and its time take part in the comparison, so both must survive saving and
    // loading unchanged.
    if (written != own_copy) {
      throw InvalidProjectFileError(QStringLiteral("A demó munkapéldánya nem olvasható vissza változatlanul."));
    }
  } catch (...) {
    // The error code form of remove does not throw on a file system error, so the failure that led
    // here is the one rethrown.
    std::error_code ignored;
    std::filesystem::remove(to_fs_path(copy), ignored);
    throw;
  }
  return copy;
}

}  // namespace zorvek
