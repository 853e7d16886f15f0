/*
 * Builds the Hungarian texts that name a variant and its mode; sequence 3 gives "3. tervváltozat".
 */
#include "ui/planning/planning_variant.h"

#include <stdexcept>

namespace zorvek {

QString PlanningVariant::name() const { return QStringLiteral("%1. tervváltozat").arg(sequence); }

QString planning_variant_mode_label(PlanningMode mode) {
  switch (mode) {
    case PlanningMode::Placement:
      return QStringLiteral("Elhelyezés");
    case PlanningMode::Optimisation:
      return QStringLiteral("Optimalizálás");
    case PlanningMode::Regeneration:
      return QStringLiteral("Újratervezés");
  }
  // Reached only by a value that matches none of the cases above.
  throw std::logic_error("Unknown planning mode.");
}

}  // namespace zorvek
