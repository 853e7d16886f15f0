/*
 * Builds a project file of a chosen earlier schema by writing version 1 and then replaying the
 * later schema steps on the same connection up to the requested one. Version 1 gets its tables,
 * format rows and project data in one transaction, and run_step commits each following step on its
 * own. An exception at any point unwinds through the atomic write, so no half-built file takes the
 * final name.
 */
#include "application/upgrades/older_schema_file.h"

#include "application/upgrades/chained_upgrade_services.h"
#include "persistence/atomic_file.h"
#include "persistence/current_schema_version.h"
#include "persistence/migrations/schema_steps.h"
#include "persistence/project_file_connection.h"
#include "persistence/sqlite/transaction.h"

#include <QFileInfo>

#include <stdexcept>

namespace zorvek::upgrades {

namespace {

void write_version_one(Connection& connection, const std::optional<VersionOneProjectRow>& project,
                       const std::function<void(Connection&)>& add_version_one_rows) {
  Transaction transaction(connection);
  for (const std::string& statement : migrations::migration_001_initial::STATEMENTS) {
    connection.execute(statement);
  }
  connection.execute(
      "INSERT INTO application_meta (key, value) VALUES ('format', 'ZORVEK_V2'), "
      "('schema_name', 'ZORVEK V2 schema 1')");
  if (project) {
    // Seven values fill ten columns: ?5 serves both created_at and updated_at, while state and
    // notes are literals.
    connection
        .prepare("INSERT INTO project (id, institution_name, display_name, school_year, state, created_at, "
                 "updated_at, application_version, notes, ab_week_enabled) "
                 "VALUES (?1, ?2, ?3, ?4, 'draft', ?5, ?5, ?6, '', ?7)")
        .execute(project->id, project->institution_name, project->display_name, project->school_year,
                 project->created_at, project->application_version, project->ab_week_enabled);
  }
  // Runs after the project row, so its rows can refer to that project, and before the commit, so
  // an exception from it discards version 1 as a whole.
  if (add_version_one_rows) {
    add_version_one_rows(connection);
  }
  connection.set_user_version(migrations::migration_001_initial::VERSION);
  transaction.commit();
}

void run_step(Connection& connection, const migrations::SchemaStep& step,
              const std::optional<VersionOneProjectRow>& project) {
  const bool institution_step = step.version == migrations::migration_002_institution_structure::VERSION;
  if (institution_step && project) {
    connection.execute("PRAGMA foreign_keys = OFF");
    connection.execute("PRAGMA legacy_alter_table = ON");
  }
  {
    Transaction transaction(connection, Transaction::Mode::Immediate);
    if (institution_step && project) {
      migrations::migration_002_institution_structure::apply(
          connection, version_one_defaults(project->id, project->institution_name, project->ab_week_enabled));
    } else {
      step.apply(connection);
    }
    connection.set_user_version(step.version);
    transaction.commit();
  }
  if (institution_step && project) {
    connection.execute("PRAGMA legacy_alter_table = OFF");
    connection.execute("PRAGMA foreign_keys = ON");
  }
}

}  // namespace

void write_older_project_file(const QString& path, int version, const std::optional<VersionOneProjectRow>& project,
                              const std::function<void(Connection&)>& add_version_one_rows) {
  if (version < 1 || version > CURRENT_SCHEMA_VERSION) {
    throw std::logic_error("schema version outside 1 to 27");
  }
  if (QFileInfo::exists(path)) {
    throw std::logic_error("the project file exists already");
  }
  FileOperations& files = FileOperations::standard();
  write_atomically(
      std::filesystem::absolute(to_fs_path(path)),
      [&](const std::filesystem::path& temporary) {
        Connection connection = files.open_database(from_fs_path(temporary), false);
        write_version_one(connection, project, add_version_one_rows);
        // Relies on the steps coming in ascending order: for version 3 it runs steps 2 and 3 and
        // stops at 4, for version 1 it stops at once.
        for (const migrations::SchemaStep& step : migrations::schema_steps_after_initial()) {
          if (step.version > version) {
            break;
          }
          run_step(connection, step, project);
        }
      },
      files);
}

}  // namespace zorvek::upgrades
