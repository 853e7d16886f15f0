/*
 * Passes both import steps straight to free functions and holds no state, so a caller can alter
 * the preview, as split_group_by_class does, before building from it.
 */
#include "importing/services/kreta_timetable_import_service.h"

namespace zorvek {

KretaTimetablePreview KretaTimetableImportService::preview(const QString& path, const CancelPredicate& cancelled) const {
  return read_kreta_timetable_preview(path, cancelled);
}

// Receives no workbook path, so whatever the user changed in the preview has to be in the one
// passed here.
ProjectAggregate KretaTimetableImportService::build_project(const KretaTimetablePreview& preview,
                                                            const KretaTimetableProjectDetails& details,
                                                            const CancelPredicate& cancelled) const {
  return build_kreta_timetable_project(preview, details, cancelled);
}

}  // namespace zorvek
