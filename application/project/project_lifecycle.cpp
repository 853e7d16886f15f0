// The operations of ProjectService that replace the open project or move it to and from disk.
#include "application/project/project_service.h"

#include "application/project/autosave_service.h"
#include "application/project/autosave_write.h"
#include "application/project/recovery_store.h"
#include "data/demo_project.h"
#include "data/project_factory.h"
#include "domain/errors.h"
#include "domain/text_rules.h"
#include "domain/time_text.h"
#include "local_logging/library_log.h"
#include "persistence/file_failure.h"
#include "persistence/native_path.h"
#include "persistence/project_repository.h"

#include <QtDebug>

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace zorvek {
namespace {

// Whether two paths name the same existing file, links followed.
bool same_file(const QString& left, const QString& right) {
  std::error_code error;
  return std::filesystem::equivalent(to_fs_path(left), to_fs_path(right), error) && !error;
}

// Whether a file (or the file a link points to) exists at the path.
bool file_exists(const QString& path) {
  std::error_code error;
  return std::filesystem::exists(to_fs_path(path), error);
}

// An autosave still writing ends first, and its result is taken.
void settle_running_autosave(const std::shared_ptr<AutosaveService>& autosave) {
  if (autosave) autosave->settle_write();
}

QString target_exists_message() {
  return QStringLiteral("A célfájl már létezik; a felülíráshoz explicit megerősítés szükséges.");
}

}  // namespace

void ProjectService::swap_in(OpenState state) {
  // A write still running belongs to the project that is leaving.
  settle_running_autosave(autosave_);
  ++revision_;
  project_ = std::move(state.project);
  file_path_ = std::move(state.file_path);
  real_file_path_ = std::move(state.real_file_path);
  file_stamp_ = state.file_stamp;
  dirty_ = state.dirty;
  owns_recovery_ = state.owns_recovery;
}

void ProjectService::remember_file(const QString& real_file, std::optional<FileStamp> stamp) {
  real_file_path_ = real_file;
  file_stamp_ = stamp;
}

void ProjectService::refuse_file_changed_elsewhere() const {
  if (!real_file_path_ || !file_stamp_) return;
  // A file that is gone is created again by the save; only a changed one is refused.
  const std::optional<FileStamp> on_disk = file_stamp_if_present(to_fs_path(*real_file_path_));
  if (!on_disk || *on_disk == *file_stamp_) return;
  throw PersistenceError(file_changed_elsewhere_message(shown_text(file_path_.value_or(*real_file_path_))));
}

void ProjectService::new_project(const QString& institution_name, const QString& display_name,
                                 const QString& school_year, int teaching_day_count,
                                 int periods_per_day) {
  const QString institution = required_text(institution_name, QStringLiteral("Intézmény neve"));
  const QString name = required_text(display_name, QStringLiteral("Projekt neve"));
  const QString year = required_text(school_year, QStringLiteral("Tanév"), 20);
  ProjectAggregate blank = blank_project(institution, name, year, {teaching_day_count, periods_per_day});
  validate_candidate(blank);
  swap_in({std::move(blank), std::nullopt, true, false});
  project_open_ = true;
  listeners_.announce_replacement();
}

void ProjectService::replace_with_new_project(const ProjectAggregate& candidate) {
  validate_candidate(candidate);
  swap_in({candidate, std::nullopt, true, false});
  project_open_ = true;
  listeners_.announce_replacement();
}

void ProjectService::reset_demo() {
  swap_in({demo_project(), std::nullopt, true, false});
  listeners_.announce_replacement();
}

QString ProjectService::normalized_path(const QString& path) {
  const QString extension = QStringLiteral(".zorvek");
  const qsizetype name_start = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')) + 1;
  const qsizetype dot = path.lastIndexOf(u'.');
  // A dot that begins the name (".zorvekrc") or ends it marks no extension.
  if (dot > name_start && dot < path.size() - 1) {
    if (path.mid(dot).compare(extension, Qt::CaseInsensitive) == 0) return path;
    return path.left(dot) + extension;
  }
  return path + extension;
}

QString ProjectService::save(const std::optional<QString>& path) {
  settle_running_autosave(autosave_);
  const std::optional<QString> target = path ? std::optional(normalized_path(*path)) : file_path_;
  if (!target) throw PersistenceError(QStringLiteral("A még nem mentett projekthez fájlnevet kell választani."));
  // The project's own name stands for the real file resolved when it was opened or saved;
  // any other name is resolved now.
  const bool own_name = file_path_ && real_file_path_ && *target == *file_path_;
  const QString real = own_name ? *real_file_path_ : real_file_name(*target);
  // Only the project's own file is written in place (the repository still checks that it
  // holds this project). Any other file at the target is replaced only through save-as,
  // after the user has confirmed it.
  const bool own_file = real_file_path_ && same_file(real, *real_file_path_);
  if (!own_file && file_exists(real)) throw PersistenceError(target_exists_message());
  if (own_file) refuse_file_changed_elsewhere();
  const QString previous_updated_at = project_.metadata.updated_at;
  project_.metadata.updated_at = utc_now();
  try {
    if (own_file) {
      // Compared once more by the repository under the write lock: the check above only
      // spares the work when the change is already visible.
      repository_->save(real, project_, file_stamp_);
    } else {
      repository_->create(real, project_);
    }
  } catch (const FileChangedElsewhereError&) {
    project_.metadata.updated_at = previous_updated_at;
    // Named as the user knows the file, which may be a link to the real one.
    throw PersistenceError(file_changed_elsewhere_message(shown_text(file_path_.value_or(real))),
                           std::current_exception());
  } catch (...) {
    project_.metadata.updated_at = previous_updated_at;
    throw;
  }
  file_path_ = *target;
  remember_file(real, file_stamp_if_present(to_fs_path(real)));
  dirty_ = false;
  release_recovery_snapshot();
  listeners_.announce_state();
  return *target;
}

QString ProjectService::save_as(const QString& path, bool overwrite) {
  settle_running_autosave(autosave_);
  const QString target = normalized_path(path);
  const QString real = real_file_name(target);
  if (real_file_path_ && same_file(real, *real_file_path_)) {
    throw PersistenceError(QStringLiteral("A Mentés másként célja nem lehet az aktív projektfájl."));
  }
  if (file_exists(real) && !overwrite) throw PersistenceError(target_exists_message());
  const ProjectAggregate copy = project_;
  repository_->create_validated(real, copy);
  file_path_ = target;
  remember_file(real, file_stamp_if_present(to_fs_path(real)));
  dirty_ = false;
  release_recovery_snapshot();
  listeners_.announce_state();
  return target;
}

void ProjectService::release_recovery_snapshot() {
  if (!owns_recovery_) return;
  try {
    if (recovery_store_->clear_if_project(project_.metadata.id)) owns_recovery_ = false;
  } catch (const std::exception& failure) {
    // The project is saved by now; a snapshot left behind must not turn that into a failure.
    qCWarning(library_log).noquote() << "A mentett projekthez tartozó recovery nem törölhető." << failure.what();
  }
}

PreparedProjectOpen ProjectService::prepare_open(const QString& path) const {
  // Resolved once: a link retargeted later never redirects the saves of this project.
  const QString real = real_file_name(path);
  ValidatedCandidate loaded(repository_->load(real));
  std::optional<FileStamp> stamp = file_stamp_if_present(to_fs_path(real));
  return {.target = path, .project = std::move(loaded), .file = real, .stamp = stamp};
}

PreparedProjectOpen ProjectService::prepare_open_replacing_unstorable_text(const QString& path) const {
  const QString real = real_file_name(path);
  ValidatedCandidate loaded(repository_->load_replacing_unstorable_text(real));
  std::optional<FileStamp> stamp = file_stamp_if_present(to_fs_path(real));
  return {.target = path, .project = std::move(loaded), .file = real, .stamp = stamp, .differs_from_file = true};
}

ProjectAggregate ProjectService::open_prepared(PreparedProjectOpen prepared,
                                               const std::function<void()>& publish,
                                               const std::function<void()>& rollback_publish) {
  // What a rollback puts back is the state after a write still running.
  settle_running_autosave(autosave_);
  OpenState previous{project_, file_path_, dirty_, owns_recovery_, real_file_path_, file_stamp_};
  const bool was_open = project_open_;
  const QString real = prepared.file.isEmpty() ? real_file_name(prepared.target) : prepared.file;
  const std::optional<FileStamp> stamp = prepared.stamp ? prepared.stamp : file_stamp_if_present(to_fs_path(real));
  swap_in({std::move(prepared.project).release(), prepared.target, prepared.differs_from_file, false, real, stamp});
  project_open_ = true;
  replacement_phase_ = ReplacementPhase::Prepare;
  try {
    listeners_.announce_replacement(false);
    if (publish) publish();
  } catch (...) {
    swap_in(std::move(previous));
    project_open_ = was_open;
    replacement_phase_ = ReplacementPhase::Rollback;
    try {
      listeners_.announce_replacement(false);
      if (rollback_publish) rollback_publish();
    } catch (const std::exception& failure) {
      qCCritical(library_log).noquote() << "A projektmegnyitás UI-visszagörgetése hibázott." << failure.what();
    } catch (...) {
      qCCritical(library_log).noquote() << "A projektmegnyitás UI-visszagörgetése hibázott.";
    }
    replacement_phase_ = ReplacementPhase::None;
    throw;
  }
  replacement_phase_ = ReplacementPhase::None;
  listeners_.announce_replacement_committed();
  return project_;
}

ProjectAggregate ProjectService::open(const QString& path) { return open_prepared(prepare_open(path)); }

void ProjectService::autosave() {
  std::optional<AutosaveWrite> write = AutosaveWrites::prepare(*this);
  if (!write) return;
  AutosaveWrites::adopt(*this, *write, write->run());
}

AutosaveService& ProjectService::autosave_service() {
  if (!autosave_) autosave_ = std::shared_ptr<AutosaveService>(new AutosaveService(*this));
  return *autosave_;
}

std::optional<AutosaveWrite> AutosaveWrites::prepare(ProjectService& projects) {
  settle_running_autosave(projects.autosave_);
  if (!projects.dirty_) return std::nullopt;
  AutosaveWrite write{.snapshot = projects.project_, .revision = projects.revision_,
                      .recovery_store = projects.recovery_store_};
  if (projects.file_path_) {
    // Spares the copy when the change is already visible; the write compares once more.
    projects.refuse_file_changed_elsewhere();
    write.snapshot.metadata.updated_at = utc_now();
    write.shown_file = projects.file_path_;
    write.real_file = projects.real_file_path_.value_or(*projects.file_path_);
    write.stamp = projects.file_stamp_;
    write.repository = projects.repository_;
    write.backups = projects.project_backups_;
  }
  return write;
}

void AutosaveWrites::adopt(ProjectService& projects, const AutosaveWrite& write,
                           const std::optional<FileStamp>& stamp_after) {
  const bool unchanged = write.revision == projects.revision_;
  if (!write.real_file) {
    projects.owns_recovery_ = true;
    return;
  }
  // The file now holds the snapshot, whatever was changed since: the next save compares with it.
  projects.remember_file(*write.real_file, stamp_after);
  if (!unchanged) return;
  projects.project_.metadata.updated_at = write.snapshot.metadata.updated_at;
  projects.dirty_ = false;
  projects.release_recovery_snapshot();
  projects.listeners_.announce_state();
}

std::vector<ProjectBackup> ProjectService::list_project_backups() const {
  if (!file_path_) return {};
  return project_backups_.list(real_file_path_.value_or(*file_path_), project_.metadata.id);
}

ProjectAggregate ProjectService::restore_project_backup(const QString& backup_path) {
  settle_running_autosave(autosave_);
  if (!file_path_) {
    throw PersistenceError(QStringLiteral("Csak fájlba mentett projekthez állítható vissza korábbi állapot."));
  }
  if (dirty_) throw PersistenceError(QStringLiteral("A visszaállítás előtt mentsd az aktuális módosításokat."));
  const QString target = real_file_path_.value_or(*file_path_);
  // The store reads the backup with every check before it overwrites the file.
  ProjectAggregate restored = project_backups_.restore(target, backup_path, project_.metadata.id);
  const std::optional<FileStamp> stamp = file_stamp_if_present(to_fs_path(target));
  return open_prepared(
      {.target = *file_path_, .project = ValidatedCandidate(std::move(restored)), .file = target, .stamp = stamp});
}

void ProjectService::recover() {
  ProjectAggregate snapshot = recovery_store_->load();
  validate_candidate(snapshot);
  swap_in({std::move(snapshot), std::nullopt, true, true});
  project_open_ = true;
  listeners_.announce_replacement(false);
}

void ProjectService::discard_recovery() {
  settle_running_autosave(autosave_);
  recovery_store_->clear();
  owns_recovery_ = false;
}

bool ProjectService::discard_current_recovery() {
  settle_running_autosave(autosave_);
  const bool cleared = recovery_store_->clear_if_project(project_.metadata.id);
  if (cleared) owns_recovery_ = false;
  return cleared;
}

}  // namespace zorvek
