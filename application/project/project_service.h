#pragma once

#include "application/project/autosave_write.h"
#include "application/project/backup_store.h"
#include "application/project/open_project_file.h"
#include "application/project/project_change_listeners.h"
#include "application/project/validated_candidate.h"
#include "domain/project_aggregate.h"
#include "persistence/file_stamp.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zorvek {

class AutosaveService;
class ProjectRepository;
class RecoveryStore;

// A loaded and validated open candidate: opening it needs no second validation.
struct PreparedProjectOpen {
  QString target{};  // the project file, as the caller named it
  ValidatedCandidate project;
  // The real file behind `target` (links followed), resolved once when it was read, and
  // the stamp of the state that was read; empty when the caller built the candidate itself.
  QString file{};
  std::optional<FileStamp> stamp{};
  // The candidate differs from the file (a text repaired as it was read): it opens with
  // unsaved changes, and the file changes only when the person saves.
  bool differs_from_file = false;
};

enum class ReplacementPhase { None, Prepare, Rollback };

// The single owner of the open project: the aggregate, its file, the dirty flag, the domain
// revision and the listeners through which every view learns of a change. Services change
// the project by the edit protocol: copy `project()`, change and validate the copy, then hand
// it to `publish_candidate` (or `publish_placement_candidate`), which swaps it in, notifies,
// and on a listener's failure puts the previous project and dirty flag back. Only
// ProjectServiceWriter changes the live project in place (placement moves). It is the open
// project of the autosave it makes.
class ProjectService : private AutosavedProject {
 public:
  // Without `initial` the service holds the demonstration project, which counts as no open
  // project; a service built over `initial` holds that project open.
  ProjectService(std::shared_ptr<const ProjectRepository> repository,
                 std::shared_ptr<const RecoveryStore> recovery_store,
                 std::optional<ProjectAggregate> initial = std::nullopt);

  ProjectService(const ProjectService&) = delete;
  ProjectService& operator=(const ProjectService&) = delete;

  // The open project.
  const ProjectAggregate& project() const noexcept { return project_; }
  // Unsaved changes exist.
  bool dirty() const noexcept override { return dirty_; }
  const std::shared_ptr<const ProjectRepository>& repository() const noexcept { return repository_; }
  const std::shared_ptr<const RecoveryStore>& recovery_store() const noexcept { return recovery_store_; }
  const ProjectBackupStore& project_backups() const noexcept { return project_backups_; }
  // The project file under the name the user chose (a link stays a link here).
  const std::optional<QString>& file_path() const noexcept { return file_.shown; }
  // The real file behind file_path(), resolved once when it was opened or saved: every
  // read, write, journal, temporary file and backup of the project uses it.
  const std::optional<QString>& real_file_path() const noexcept { return file_.real; }
  ReplacementPhase replacement_phase() const noexcept { return replacement_phase_; }
  int domain_revision() const noexcept { return revision_; }
  bool is_file_backed() const noexcept { return file_.shown.has_value(); }
  // Whether a project is open for the person: one was opened, created or recovered, or given
  // when the service was built. The demonstration project it starts with is not.
  bool project_open() const noexcept { return project_open_; }
  bool owns_recovery_snapshot() const noexcept { return owns_recovery_; }
  // "Mentetlen módosítások", "Mentve" or "Nincs mentve".
  QString status_text() const;

  // Where views, the editing session and services register for the project's changes.
  ProjectChangeListeners& listeners() noexcept { return listeners_; }

  // The full validation of a detached candidate; changes nothing.
  void validate_candidate(const ProjectAggregate& candidate) const;
  // Publishes a change: raises the revision, marks the project dirty, stamps it and notifies.
  void mark_domain_changed(bool invalidates_editor_history = true);
  void mark_placements_changed(const std::vector<PlacementDiff>& changes,
                               bool invalidates_editor_history = true);

  // Steps 3 to 7 of the edit protocol for a candidate made from a copy of `project()`:
  // validate, swap in, publish. When publishing fails, the previous project and dirty flag
  // come back, the revision is raised once more and the domain-change and state-change
  // listeners are told again, so that no view keeps the discarded state; then the failure
  // propagates.
  void publish_candidate(ProjectAggregate candidate, bool invalidates_editor_history = true);
  // The same for a candidate validated already: swap in and publish.
  void publish_validated_candidate(ValidatedCandidate candidate, bool invalidates_editor_history = true);
  void publish_placement_candidate(ProjectAggregate candidate,
                                   const std::vector<PlacementDiff>& changes,
                                   bool invalidates_editor_history = true);

  // Project lifecycle.
  void new_project(const QString& institution_name, const QString& display_name,
                   const QString& school_year, int teaching_day_count = 5, int periods_per_day = 6);
  void replace_with_new_project(const ProjectAggregate& candidate);
  void reset_demo();
  static QString normalized_path(const QString& path);
  // Writes the project's own file in place, or creates a file where none exists; refuses a
  // target that holds any other file (save_as with overwrite replaces it after the user
  // has confirmed). The own file is written in place, by save and by autosave, only while it
  // is as this program last read or wrote it: a file that another program changed since
  // raises PersistenceError, which offers save as, and stays untouched.
  QString save(const std::optional<QString>& path = std::nullopt);
  QString save_as(const QString& path, bool overwrite = false);
  PreparedProjectOpen prepare_open(const QString& path) const;
  // As prepare_open, for a file that prepare_open refused with UnstorableTextError and that
  // the person chose to open with those characters replaced by U+FFFD.
  PreparedProjectOpen prepare_open_replacing_unstorable_text(const QString& path) const;
  ProjectAggregate open_prepared(PreparedProjectOpen prepared,
                                 const std::function<void()>& publish = {},
                                 const std::function<void()>& rollback_publish = {});
  ProjectAggregate open(const QString& path);
  // Writes at once what an autosave writes, on the caller's thread.
  void autosave();
  // An autosave cut in three, so that its file work can run on another thread: the copy of
  // the project and where it goes, taken on this service's thread (none when nothing is
  // unsaved); `AutosaveWrite::run` anywhere; and its result taken back on this service's
  // thread. A change made meanwhile keeps the project unsaved.
  std::optional<AutosaveWrite> prepare_autosave_write() override;
  void adopt_autosave_write(const AutosaveWrite& write, const std::optional<FileStamp>& stamp_after) override;
  // The autosave of the open project: its delay, holds and writes off the caller's thread.
  // Made on first use by the owner of the window; detached services (planning, previews)
  // never use it and never autosave.
  // Every operation that writes or replaces the project's file or the project first waits for
  // its write still running.
  AutosaveService& autosave_service();
  std::vector<ProjectBackup> list_project_backups() const;
  ProjectAggregate restore_project_backup(const QString& backup_path);
  void recover();
  void discard_recovery();
  bool discard_current_recovery();

 private:
  friend class ProjectServiceWriter;

  struct OpenState {
    ProjectAggregate project;
    OpenProjectFile file;
    bool dirty;
    bool owns_recovery;
  };

  void publish_with_rollback(ProjectAggregate candidate, const std::function<void()>& publish);
  // Publishes a change already made to the live project in place. When a listener fails,
  // `put_back` restores the changed records, the dirty flag and the update stamp come back,
  // the listeners hear of the restored project, and the failure propagates.
  void publish_in_place(const std::function<void()>& publish, const std::function<void(ProjectAggregate&)>& put_back);
  // After a failed publication has been put back: listeners before the failing one have
  // already shown the discarded state, so a new revision and the domain-change and
  // state-change listeners make every view rebuild from the restored one. Their own
  // failures are only logged.
  void retell_restored_project();
  void swap_in(OpenState state);
  void release_recovery_snapshot();

  ProjectAggregate project_;
  bool dirty_ = false;
  std::shared_ptr<const ProjectRepository> repository_;
  std::shared_ptr<const RecoveryStore> recovery_store_;
  ProjectBackupStore project_backups_;
  OpenProjectFile file_;
  ReplacementPhase replacement_phase_ = ReplacementPhase::None;
  int revision_ = 0;
  bool owns_recovery_ = false;
  bool project_open_ = false;

  ProjectChangeListeners listeners_;
  // After the listeners, which it listens to: it goes first, and waits for its write.
  std::shared_ptr<AutosaveService> autosave_;
};

}  // namespace zorvek
