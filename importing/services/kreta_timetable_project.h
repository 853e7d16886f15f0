#pragma once

// The second step of the weekly timetable import: the reviewed preview built into a new,
// fully placed project.

#include "domain/project_aggregate.h"
#include "importing/import_errors.h"
#include "importing/services/import_id_source.h"
#include "importing/services/kreta_timetable_preview.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>

namespace zorvek {

// The names that the review gives the new project.
struct KretaTimetableProjectDetails {
  QString institution_name{};
  QString display_name{};
  QString school_year{};
  // Group name to its source class names, replacing what the file gives; nothing keeps the file's.
  std::optional<std::map<QString, QStringList>> group_classes{};
};

// A new, validated project that is neither open nor saved: one site, one education branch,
// provisional bell times and every lesson placed. Refusals are ValidationError; `cancelled`
// answering true at one of the checks raises ImportCancelledError. The new records' ids come
// from `new_ids`; the same preview gives the same project (names, rules, placements) whatever
// ids it hands out.
ProjectAggregate build_kreta_timetable_project(const KretaTimetablePreview& preview,
                                               const KretaTimetableProjectDetails& details,
                                               const CancelPredicate& cancelled = {},
                                               const ImportIdSource& new_ids = {});

}  // namespace zorvek
