#include "ui/planning/planning_variant.h"

namespace zorvek {

QString PlanningVariant::name() const { return QStringLiteral("%1. tervváltozat").arg(sequence); }

QString planning_variant_mode_label(const QString& mode) {
  if (mode == u"placement") return QStringLiteral("Elhelyezés");
  if (mode == u"optimisation") return QStringLiteral("Optimalizálás");
  if (mode == u"regeneration") return QStringLiteral("Újratervezés");
  return mode;
}

}  // namespace zorvek
