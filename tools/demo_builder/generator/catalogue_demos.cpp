/*
 * Chooses the demo school's build function by an exact, case-sensitive match of the key, and
 * throws when none matches.
 */
#include "tools/demo_builder/generator/demo_projects.h"

#include <stdexcept>

namespace zorvek::demo {

ProjectAggregate build_catalogue_demo(const QString& key) {
  if (key == u"basic_primary") return build_basic_demo();
  if (key == u"combined_school") return build_complex_demo();
  if (key == u"expert_multisite") return build_expert_demo();
  throw std::out_of_range("no demonstration generator for key: " + key.toStdString());
}

}  // namespace zorvek::demo
