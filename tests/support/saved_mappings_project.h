#pragma once

#include "application/project/project_service.h"
#include "application/project/recovery_store.h"
#include "importing/mapping/import_mapping_service.h"
#include "persistence/sqlite_project_repository.h"
#include "tests/support/aggregate_fixture.h"

#include <QTemporaryDir>

#include <memory>

namespace zorvek::testing {

// The rich project, open in a project service, with four saved mappings:
//   im1 kreta_teachers/1 → teacher t1 "Kiss Anna", active, never used;
//   im2 kreta_rooms/1 → room "deleted-room", inactive, its target gone;
//   im3 KRETA_MASTER_CLASSES/1 → class k1, inactive, used once;
//   im4 kreta_teachers/1 → teacher t2 "Nagy Béla", active, used once.
struct SavedMappingsProject {
  SavedMappingsProject() {
    ProjectAggregate project = rich_project();
    const auto entry = [](const char* id, const char* kind, char hash, const char* type, const char* target, bool active,
                          std::optional<QString> used) {
      return ImportMappingEntry{.id = QString::fromLatin1(id), .source_contract_kind = QString::fromLatin1(kind),
                                .source_contract_version = 1, .source_identity_kind = QStringLiteral("name"),
                                .source_identity_hmac = QString(64, QChar::fromLatin1(hash)),
                                .target_entity_type = QString::fromLatin1(type),
                                .target_entity_id = QString::fromLatin1(target),
                                .institution_scope_hash = QString(64, u'2'), .school_year_scope_hash = QString(64, u'3'),
                                .active = active, .created_at = QStringLiteral("2025-09-01T08:00:00+00:00"),
                                .last_used_at = std::move(used)};
    };
    put(project.import_mappings, entry("im3", "KRETA_MASTER_CLASSES", '5', "class", "k1", false,
                                       QStringLiteral("2025-09-02T08:00:00+00:00")));
    put(project.import_mappings, entry("im4", "kreta_teachers", '6', "teacher", "t2", true,
                                       QStringLiteral("2025-09-03T08:00:00+00:00")));
    projects = std::make_unique<ProjectService>(repository, recovery, project);
    service = std::make_unique<ImportMappingService>(*projects);
  }

  QTemporaryDir folder;
  std::shared_ptr<SQLiteProjectRepository> repository = std::make_shared<SQLiteProjectRepository>();
  std::shared_ptr<RecoveryStore> recovery =
      std::make_shared<RecoveryStore>(repository, folder.filePath(QStringLiteral("recovery")));
  std::unique_ptr<ProjectService> projects;
  std::unique_ptr<ImportMappingService> service;
};

}  // namespace zorvek::testing
