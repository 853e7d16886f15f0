#pragma once

#include "application/project/validated_candidate.h"
#include "domain/project_aggregate.h"
#include "persistence/project_file_connection.h"

namespace zorvek {

// The project that an import is about to publish, validated and checked to fit in one project
// file: a commit whose result could not be saved would leave a project that can never be
// saved again. Raises ValidationError as validation does, and ValidationError "Az import után
// a projekt nagyobb lenne, mint amit egy projektfájl elbír, ezért nem vettük át.
// Importálj kevesebb adatot egyszerre." when the saved project would pass `max_bytes`, the
// largest file that the program opens.
ValidatedCandidate savable_import_candidate(ProjectAggregate candidate, qint64 max_bytes = MAX_PROJECT_BYTES);

}  // namespace zorvek
