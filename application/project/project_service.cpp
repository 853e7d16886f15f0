#include "application/project/project_service.h"

#include "application/project/recovery_store.h"
#include "data/demo_project.h"
#include "domain/time_text.h"
#include "local_logging/library_log.h"

#include <QDir>
#include <QtDebug>

namespace zorvek {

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

QString ProjectService::status_text() const {
  if (dirty_) return QStringLiteral("Mentetlen módosítások");
  return is_file_backed() ? QStringLiteral("Mentve") : QStringLiteral("Nincs mentve");
}

void ProjectService::validate_candidate(const ProjectAggregate& candidate) const { candidate.validate(); }

void ProjectService::mark_domain_changed(bool invalidates_editor_history) {
  ++revision_;
  dirty_ = true;
  project_.metadata.updated_at = utc_now();
  listeners_.announce_edit(invalidates_editor_history);
}

void ProjectService::mark_placements_changed(const std::vector<PlacementDiff>& changes,
                                             bool invalidates_editor_history) {
  PlacementBatchDiff batch;
  for (const PlacementDiff& change : changes) {
    if (change.old_placement != change.new_placement) batch.changes.push_back(change);
  }
  if (batch.changes.empty()) return;
  ++revision_;
  dirty_ = true;
  project_.metadata.updated_at = utc_now();
  batch.revision = revision_;
  listeners_.announce_placements(batch, invalidates_editor_history);
}

void ProjectService::publish_candidate(ProjectAggregate candidate, bool invalidates_editor_history) {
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
  ProjectAggregate previous = project_;
  const bool previous_dirty = dirty_;
  try {
    project_ = std::move(candidate);
    publish();
  } catch (...) {
    project_ = std::move(previous);
    dirty_ = previous_dirty;
    retell_restored_project();
    throw;
  }
}

void ProjectService::publish_in_place(const std::function<void()>& publish,
                                      const std::function<void(ProjectAggregate&)>& put_back) {
  const bool previous_dirty = dirty_;
  const QString previous_stamp = project_.metadata.updated_at;
  try {
    publish();
  } catch (...) {
    put_back(project_);
    project_.metadata.updated_at = previous_stamp;
    dirty_ = previous_dirty;
    retell_restored_project();
    throw;
  }
}

void ProjectService::retell_restored_project() {
  ++revision_;
  try {
    listeners_.announce_restored();
  } catch (const std::exception& failure) {
    qCCritical(library_log).noquote() << "A visszagörgetett módosítás utáni értesítés hibázott:" << failure.what();
  } catch (...) {
    qCCritical(library_log).noquote() << "A visszagörgetett módosítás utáni értesítés hibázott.";
  }
}

}  // namespace zorvek
