/*
 * Holds the open project with its file, dirty flag, revision and recovery ownership, and carries
 * them through edits, saves, openings, autosaves and recovery. An edit is a validated copy swapped
 * in or a change already made in place; the listeners are told afterwards, and if one throws, the
 * earlier project returns under a new revision. Replacing the whole project goes through swap_in,
 * while a save writes the file first and only then updates the file record and the dirty flag. A
 * running autosave is settled before saves and replacements, since its result can change both.
 */
#include "application/project/project_service.h"

#include "application/project/autosave_service.h"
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

#include <QDir>
#include <QtDebug>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace zorvek {
namespace {

// Whether two paths name the same existing file, links followed.
bool same_file(const QString& left, const QString& right) {
  // The error_code overload does not throw: a path that is absent or cannot be compared simply
  // counts as a different file.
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

// The backup store is built from the members repository_ and recovery_store_, not from the
// parameters, which have been moved from by then. Those two members must therefore stay declared
// before project_backups_. The recovery store must not be null, as its directory is asked for
// here.
ProjectService::ProjectService(std::shared_ptr<const ProjectRepository> repository,
                               std::shared_ptr<const RecoveryStore> recovery_store,
                               std::optional<ProjectAggregate> initial)
    : project_(initial ? std::move(*initial) : demo_project()),
      repository_(std::move(repository)),
      recovery_store_(std::move(recovery_store)),
      project_backups_(repository_,
                       QDir(recovery_store_->directory()).filePath(QStringLiteral("project_backups"))),
      // A moved-from optional still holds a value.
      project_open_(initial.has_value()) {}

// Unsaved changes come before the file: a saved project with a later edit reads as unsaved. Only a
// project without unsaved changes and without a file, such as the demonstration project at the
// start, reads as not saved.
QString ProjectService::status_text() const {
  if (dirty_) return QStringLiteral("Mentetlen módosítások");
  return is_file_backed() ? QStringLiteral("Mentve") : QStringLiteral("Nincs mentve");
}

void ProjectService::validate_candidate(const ProjectAggregate& candidate) const { candidate.validate(); }

// Revision, flag and stamp are set before the listeners run, so that they read the finished state.
// An exception from a listener leaves all three set; undoing them is the task of
// publish_with_rollback or publish_in_place around this call.
void ProjectService::mark_domain_changed(bool invalidates_editor_history) {
  ++revision_;
  dirty_ = true;
  project_.metadata.updated_at = utc_now();
  listeners_.announce_edit(invalidates_editor_history);
}

void ProjectService::mark_placements_changed(const std::vector<PlacementDiff>& changes,
                                             bool invalidates_editor_history) {
  // Only real moves reach the listeners: of three changes, one of them with equal old and new
  // placements, the batch carries two. If none is left, the revision, the flag and the stamp stay
  // as they were and nobody is told.
  PlacementBatchDiff batch;
  for (const PlacementDiff& change : changes) {
    if (change.old_placement != change.new_placement) batch.changes.push_back(change);
  }
  if (batch.changes.empty()) return;
  ++revision_;
  dirty_ = true;
  project_.metadata.updated_at = utc_now();
  // Filled in after the increase, so the batch carries the number that domain_revision() returns
  // while the listeners run.
  batch.revision = revision_;
  listeners_.announce_placements(batch, invalidates_editor_history);
}

void ProjectService::publish_candidate(ProjectAggregate candidate, bool invalidates_editor_history) {
  // Comes before the swap, so a refused candidate leaves the open project, its flag and its
  // revision untouched.
  validate_candidate(candidate);
  publish_with_rollback(std::move(candidate),
                        [&] { mark_domain_changed(invalidates_editor_history); });
}

void ProjectService::publish_validated_candidate(ValidatedCandidate candidate, bool invalidates_editor_history) {
  publish_with_rollback(std::move(candidate).release(),
                        [&] { mark_domain_changed(invalidates_editor_history); });
}

void ProjectService::publish_placement_candidate(ProjectAggregate candidate,
                                                 const std::vector<PlacementDiff>& changes,
                                                 bool invalidates_editor_history) {
  validate_candidate(candidate);
  publish_with_rollback(std::move(candidate),
                        [&] { mark_placements_changed(changes, invalidates_editor_history); });
}

void ProjectService::publish_with_rollback(ProjectAggregate candidate,
                                           const std::function<void()>& publish) {
  // The whole aggregate is copied, so a failure can be undone without knowing what the candidate
  // changed.
  ProjectAggregate previous = project_;
  const bool previous_dirty = dirty_;
  try {
    project_ = std::move(candidate);
    publish();
  } catch (...) {
    project_ = std::move(previous);
    dirty_ = previous_dirty;
    // The revision is not put back. From 7, a failed domain change raised it to 8 and this call
    // makes it 9, so nothing built for 8 can pass for the restored project.
    retell_restored_project();
    throw;
  }
}

// Keeps no copy of the project, unlike publish_with_rollback: the records were changed before this
// call, so only the caller's `put_back` can restore them.
void ProjectService::publish_in_place(const std::function<void()>& publish,
                                      const std::function<void(ProjectAggregate&)>& put_back) {
  const bool previous_dirty = dirty_;
  const QString previous_stamp = project_.metadata.updated_at;
  try {
    publish();
  } catch (...) {
    // Records, stamp and flag are all back before the listeners are told, because they read the
    // live project.
    put_back(project_);
    project_.metadata.updated_at = previous_stamp;
    dirty_ = previous_dirty;
    retell_restored_project();
    throw;
  }
}

void ProjectService::retell_restored_project() {
  ++revision_;
  // The caller is in the middle of handling the first failure and rethrows it afterwards, so
  // nothing thrown here may escape and take its place.
  try {
    listeners_.announce_restored();
  } catch (const std::exception& failure) {
    qCCritical(library_log).noquote() << "A visszagörgetett módosítás utáni értesítés hibázott:" << failure.what();
  } catch (...) {
    qCCritical(library_log).noquote() << "A visszagörgetett módosítás utáni értesítés hibázott.";
  }
}

// Raises the revision even when a rollback brings an earlier state back, so that state returns
// under a new number. Setting project_open_ and telling the listeners is left to the callers.
void ProjectService::swap_in(OpenState state) {
  // A write still running belongs to the project that is leaving.
  settle_running_autosave(autosave_);
  ++revision_;
  project_ = std::move(state.project);
  file_ = std::move(state.file);
  dirty_ = state.dirty;
  owns_recovery_ = state.owns_recovery;
}

void ProjectService::new_project(const QString& institution_name, const QString& display_name,
                                 const QString& school_year, int teaching_day_count,
                                 int periods_per_day) {
  const QString institution = required_text(institution_name, QStringLiteral("Intézmény neve"));
  const QString name = required_text(display_name, QStringLiteral("Projekt neve"));
  const QString year = required_text(school_year, QStringLiteral("Tanév"), 20);
  ProjectAggregate blank = blank_project(institution, name, year, {teaching_day_count, periods_per_day});
  validate_candidate(blank);
  // The texts and the blank project have been checked by now, so refused input leaves the open
  // project in place. The new state has no file, counts as unsaved and owns no recovery snapshot;
  // its first save needs a path.
  swap_in({std::move(blank), {}, true, false});
  project_open_ = true;
  listeners_.announce_replacement();
}

void ProjectService::replace_with_new_project(const ProjectAggregate& candidate) {
  validate_candidate(candidate);
  // The candidate is copied, so the caller keeps its own.
  swap_in({candidate, {}, true, false});
  project_open_ = true;
  listeners_.announce_replacement();
}

// Leaves project_open_ as it was, unlike new_project.
void ProjectService::reset_demo() {
  swap_in({demo_project(), {}, true, false});
  listeners_.announce_replacement();
}

// Swaps a foreign extension and adds a missing one: "plan.db" and "plan" both become
// "plan.zorvek", while "plan.ZORVEK" stays as typed. In "a.b/plan" the dot belongs to the folder,
// so the result is "a.b/plan.zorvek".
QString ProjectService::normalized_path(const QString& path) {
  const QString extension = QStringLiteral(".zorvek");
  // Without a separator both searches give -1, so the name starts at 0.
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
  // A finished autosave moves the remembered file stamp on. Comparing with the older stamp would
  // take this program's own write for a change made elsewhere.
  settle_running_autosave(autosave_);
  const std::optional<QString> target = path ? std::optional(normalized_path(*path)) : file_.shown;
  if (!target) throw PersistenceError(QStringLiteral("A még nem mentett projekthez fájlnevet kell választani."));
  // The project's own name stands for the real file resolved when it was opened or saved;
  // any other name is resolved now.
  const bool own_name = file_.shown && file_.real && *target == *file_.shown;
  const QString real = own_name ? *file_.real : real_file_name(*target);
  // Only the project's own file is written in place (the repository still checks that it
  // holds this project). Any other file at the target is replaced only through save-as,
  // after the user has confirmed it.
  const bool own_file = file_.real && same_file(real, *file_.real);
  if (!own_file && file_exists(real)) throw PersistenceError(target_exists_message());
  if (own_file) file_.refuse_changed_elsewhere();
  // The new time has to be in the project before the write so that the file holds it; the old one
  // is kept so that a failed write leaves the project as it was.
  const QString previous_updated_at = project_.metadata.updated_at;
  project_.metadata.updated_at = utc_now();
  try {
    if (own_file) {
      // Compared once more by the repository under the write lock: the check above only
      // spares the work when the change is already visible.
      repository_->save(real, project_, file_.stamp);
    } else {
      repository_->create(real, project_);
    }
  } catch (const FileChangedElsewhereError&) {
    project_.metadata.updated_at = previous_updated_at;
    // Named as the user knows the file, which may be a link to the real one.
    throw PersistenceError(file_changed_elsewhere_message(shown_text(file_.shown.value_or(real))),
                           std::current_exception());
  } catch (...) {
    project_.metadata.updated_at = previous_updated_at;
    throw;
  }
  // Reached only after a successful write. A save under a new name thereby moves the project to
  // that file, and later saves without a path go there.
  file_.shown = *target;
  file_.remember(real, file_stamp_if_present(to_fs_path(real)));
  dirty_ = false;
  release_recovery_snapshot();
  listeners_.announce_state();
  return *target;
}

QString ProjectService::save_as(const QString& path, bool overwrite) {
  settle_running_autosave(autosave_);
  const QString target = normalized_path(path);
  const QString real = real_file_name(target);
  // The project's own file is refused under any name that leads to it, even with `overwrite`: it
  // is written through save(), which checks for changes made elsewhere.
  if (file_.real && same_file(real, *file_.real)) {
    throw PersistenceError(QStringLiteral("A Mentés másként célja nem lehet az aktív projektfájl."));
  }
  if (file_exists(real) && !overwrite) throw PersistenceError(target_exists_message());
  const ProjectAggregate copy = project_;
  repository_->create_validated(real, copy);
  // The file record changes only once the new file is written, so a failure leaves the project
  // tied to its earlier file and still marked as it was.
  file_.shown = target;
  file_.remember(real, file_stamp_if_present(to_fs_path(real)));
  dirty_ = false;
  release_recovery_snapshot();
  listeners_.announce_state();
  return target;
}

// Asks the store to clear only a snapshot of this project. If it clears none or throws, the
// ownership stays, and the next save tries again.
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
  // The stamp comes with the read: one taken after it could be that of another program's
  // later save, which this project's save would then write over.
  StampedProject loaded = repository_->load_stamped(real);
  return {.target = path,
          .project = ValidatedCandidate(std::move(loaded.project)),
          .file = real,
          .stamp = loaded.stamp};
}

PreparedProjectOpen ProjectService::prepare_open_replacing_unstorable_text(const QString& path) const {
  const QString real = real_file_name(path);
  StampedProject loaded = repository_->load_replacing_unstorable_text(real);
  return {.target = path,
          .project = ValidatedCandidate(std::move(loaded.project)),
          .file = real,
          .stamp = loaded.stamp,
          .differs_from_file = true};
}

// Shows the candidate in phase Prepare through the listeners and `publish`, then sends the
// committed notice. If either throws, the earlier state returns and the listeners and
// `rollback_publish` run in phase Rollback, so replacement_phase() tells them which of the two
// they are showing.
ProjectAggregate ProjectService::open_prepared(PreparedProjectOpen prepared,
                                               const std::function<void()>& publish,
                                               const std::function<void()>& rollback_publish) {
  // What a rollback puts back is the state after a write still running.
  settle_running_autosave(autosave_);
  OpenState previous{project_, file_, dirty_, owns_recovery_};
  const bool was_open = project_open_;
  // A candidate that the caller built without a file or stamp gets them now; one from prepare_open
  // keeps the pair that belongs to its read.
  const QString real = prepared.file.isEmpty() ? real_file_name(prepared.target) : prepared.file;
  const std::optional<FileStamp> stamp = prepared.stamp ? prepared.stamp : file_stamp_if_present(to_fs_path(real));
  swap_in({std::move(prepared.project).release(), {prepared.target, real, stamp}, prepared.differs_from_file, false});
  project_open_ = true;
  replacement_phase_ = ReplacementPhase::Prepare;
  try {
    listeners_.announce_replacement(false);
    if (publish) publish();
  } catch (...) {
    // This raises the revision again: from 4, the opening made it 5 and the rollback makes it 6.
    swap_in(std::move(previous));
    project_open_ = was_open;
    replacement_phase_ = ReplacementPhase::Rollback;
    // A failure while showing the earlier project is only logged, so that the caller still
    // receives the one that stopped the opening.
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
  // From here on the opening stands: the notice below lies outside the try block, so an exception
  // from it rolls nothing back.
  replacement_phase_ = ReplacementPhase::None;
  listeners_.announce_replacement_committed();
  return project_;
}

ProjectAggregate ProjectService::open(const QString& path) { return open_prepared(prepare_open(path)); }

void ProjectService::autosave() {
  std::optional<AutosaveWrite> write = prepare_autosave_write();
  if (!write) return;
  // When run() throws, nothing is adopted and the project stays unsaved.
  adopt_autosave_write(*write, write->run());
}

std::optional<AutosaveWrite> ProjectService::prepare_autosave_write() {
  settle_running_autosave(autosave_);
  if (!dirty_) return std::nullopt;
  // The revision taken with the copy later shows whether the project was edited during the write.
  // Without a file the write carries only the recovery store as its destination.
  AutosaveWrite write{.snapshot = project_, .revision = revision_, .recovery_store = recovery_store_};
  if (file_.shown) {
    // Spares the copy when the change is already visible; the write compares once more.
    file_.refuse_changed_elsewhere();
    // Only the copy gets the new time; the live project takes it over in adopt_autosave_write,
    // once the file holds it.
    write.snapshot.metadata.updated_at = utc_now();
    write.shown_file = file_.shown;
    write.real_file = file_.real.value_or(*file_.shown);
    write.stamp = file_.stamp;
    write.repository = repository_;
    write.backups = project_backups_;
  }
  return write;
}

void ProjectService::adopt_autosave_write(const AutosaveWrite& write, const std::optional<FileStamp>& stamp_after) {
  // A copy taken at revision 12 clears the dirty flag only while the project is still at 12. After
  // an edit made it 13, the file stamp is still taken over, but the project remains unsaved.
  const bool unchanged = write.revision == revision_;
  if (!write.real_file) {
    // Without a file the copy went to the recovery store. That is no save, so the dirty flag
    // stays, and the snapshot is this project's to clear after a later save.
    owns_recovery_ = true;
    return;
  }
  // The file now holds the snapshot, whatever was changed since: the next save compares with it.
  file_.remember(*write.real_file, stamp_after);
  if (!unchanged) return;
  project_.metadata.updated_at = write.snapshot.metadata.updated_at;
  dirty_ = false;
  release_recovery_snapshot();
  listeners_.announce_state();
}

AutosaveService& ProjectService::autosave_service() {
  // Until the first call the pointer is null, and settling a running autosave does nothing.
  if (!autosave_) {
    autosave_ = std::shared_ptr<AutosaveService>(new AutosaveService(listeners_, *this));
  }
  return *autosave_;
}

std::vector<ProjectBackup> ProjectService::list_project_backups() const {
  if (!file_.shown) return {};
  return project_backups_.list(file_.real.value_or(*file_.shown), project_.metadata.id);
}

ProjectAggregate ProjectService::restore_project_backup(const QString& backup_path) {
  settle_running_autosave(autosave_);
  if (!file_.shown) {
    throw PersistenceError(QStringLiteral("Csak fájlba mentett projekthez állítható vissza korábbi állapot."));
  }
  // The restored state replaces the project in memory as well as the file, so unsaved edits would
  // be lost.
  if (dirty_) throw PersistenceError(QStringLiteral("A visszaállítás előtt mentsd az aktuális módosításokat."));
  const QString target = file_.real.value_or(*file_.shown);
  // The store reads the backup with every check before it overwrites the file.
  ProjectAggregate restored = project_backups_.restore(target, backup_path, project_.metadata.id);
  // The restore has just rewritten the file, so the remembered stamp no longer fits. The new one
  // goes in with the candidate, and later saves compare with the restored file.
  const std::optional<FileStamp> stamp = file_stamp_if_present(to_fs_path(target));
  return open_prepared(
      {.target = *file_.shown, .project = ValidatedCandidate(std::move(restored)), .file = target, .stamp = stamp});
}

void ProjectService::recover() {
  ProjectAggregate snapshot = recovery_store_->load();
  validate_candidate(snapshot);
  // Loading and validation come first, so an unusable snapshot leaves the open project in place.
  // The recovered project has no file and is unsaved; because it owns the snapshot, a later save
  // clears it.
  swap_in({std::move(snapshot), {}, true, true});
  project_open_ = true;
  listeners_.announce_replacement(false);
}

void ProjectService::discard_recovery() {
  // A write still running could otherwise put a new snapshot in the store after it was cleared.
  settle_running_autosave(autosave_);
  recovery_store_->clear();
  owns_recovery_ = false;
}

bool ProjectService::discard_current_recovery() {
  settle_running_autosave(autosave_);
  // False means that no snapshot of this project was cleared, and the ownership stays as it was.
  const bool cleared = recovery_store_->clear_if_project(project_.metadata.id);
  if (cleared) owns_recovery_ = false;
  return cleared;
}

}  // namespace zorvek
