/*
 * Turns an entry of the recent list into what the start center shows: a summary where one can be
 * had, a status text and an explanation. The open project is answered from memory; other entries
 * go through a check that the file exists and then a read, whose expected failures become
 * statuses. status_kind maps the status text to a style class, so it depends on the same
 * constants.
 */
#include "ui/start_center/recent_presentation.h"

#include "application/project/project_service.h"
#include "application/project/project_summary_service.h"
#include "domain/errors.h"

#include <QFileInfo>

#include <filesystem>

namespace zorvek::start_center {

namespace {

QString tr_text(const char* text) { return QString::fromUtf8(text); }

}  // namespace

RecentPresentation present_recent_entry(const RecentProjectEntry& entry, bool active_project,
                                        const ProjectService& project_service, ProjectSummaryService& summary_service) {
  const std::optional<QString>& active_file = project_service.file_path();
  // path_key is applied to both sides, so the paths are compared in the same form. An open project
  // with no file path yet matches no entry. A match returns without reading the file, so the
  // summary reflects unsaved changes.
  if (active_project && active_file &&
      RecentProjectsService::path_key(*active_file) == RecentProjectsService::path_key(entry.path)) {
    return {.entry = entry,
            .summary = ProjectSummaryService::from_active(project_service.project()),
            .status = tr_text(project_service.dirty() ? STATUS_DIRTY : STATUS_OPEN)};
  }
  // Catches a missing file, and also a path that is now a folder, before the read could report it
  // as unreadable.
  if (!QFileInfo(entry.path).isFile()) {
    return {.entry = entry,
            .summary = std::nullopt,
            .status = tr_text(STATUS_MISSING),
            .error_text = QStringLiteral("A projektfájl hiányzik. Megadhat új elérési helyet.")};
  }
  try {
    ProjectSummary summary = summary_service.from_file(entry.path);
    if (summary.migration_required) {
      return {.entry = entry,
              .summary = std::move(summary),
              .status = tr_text(STATUS_UPGRADE),
              .error_text = QStringLiteral("Régebbi ZORVEK-projekt. Megnyitáskor először biztonsági másolat készül, "
                                           "majd a projekt frissül.")};
    }
    return {.entry = entry, .summary = std::move(summary), .status = tr_text(STATUS_RECENT)};
  } catch (const UnsupportedSchemaError& error) {
    // Handlers are tried in order; standing ahead of the ZorvekError one, this keeps its own
    // status even where the error counts as a ZorvekError too.
    return {.entry = entry, .summary = std::nullopt, .status = tr_text(STATUS_UNSUPPORTED), .error_text = error.message()};
  } catch (const ZorvekError& error) {
    return {.entry = entry, .summary = std::nullopt, .status = tr_text(STATUS_UNREADABLE), .error_text = error.message()};
  } catch (const std::filesystem::filesystem_error&) {
    // The system's own text is English and names the path; the row says it in Hungarian.
    return {.entry = entry,
            .summary = std::nullopt,
            .status = tr_text(STATUS_UNREADABLE),
            .error_text = QStringLiteral("A projektfájl nem érhető el.")};
  }
}

QString status_kind(const QString& status) {
  if (status == QString::fromUtf8(STATUS_DIRTY) || status == QString::fromUtf8(STATUS_UPGRADE)) {
    return QStringLiteral("dirty");
  }
  if (status == QString::fromUtf8(STATUS_OPEN)) return QStringLiteral("active");
  if (status == QString::fromUtf8(STATUS_MISSING)) return QStringLiteral("missing");
  if (status == QString::fromUtf8(STATUS_UNREADABLE) || status == QString::fromUtf8(STATUS_UNSUPPORTED)) {
    return QStringLiteral("error");
  }
  // STATUS_RECENT ends up here, as does a text that matches none of the constants.
  return QStringLiteral("normal");
}

}  // namespace zorvek::start_center
