#include "importing/savable_candidate.h"

#include "domain/errors.h"
#include "persistence/project_image.h"

namespace zorvek {

ValidatedCandidate savable_import_candidate(ProjectAggregate candidate, qint64 max_bytes) {
  ValidatedCandidate validated(std::move(candidate));
  // The image is the project's database as a save writes it, so its size is the size of the
  // file that the next save would make.
  if (project_image_size(validated.project()) > max_bytes) {
    throw ValidationError(QStringLiteral(
        "Az import után a projekt nagyobb lenne, mint amit egy projektfájl elbír, ezért nem vettük át. "
        "Importálj kevesebb adatot egyszerre."));
  }
  return validated;
}

}  // namespace zorvek
