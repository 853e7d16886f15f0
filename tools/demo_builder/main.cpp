#include "data/demo_generator/demo_projects.h"

#include <cstdio>
#include <exception>
#include <map>

using namespace zorvek;

int main() {
  try {
    for (auto build : {demo::build_basic_demo, demo::build_complex_demo, demo::build_expert_demo}) {
      const ProjectAggregate project = build();
      std::map<QString, int> loads;
      std::printf("%s: classes %zu teachers %zu cards %zu placed %zu (%.3f) groups %zu rules %zu\n",
                  qPrintable(project.metadata.display_name), project.classes.size(),
                  project.teachers.size(), project.lesson_cards.size(), project.placements.size(),
                  double(project.placements.size()) / double(project.lesson_cards.size()),
                  project.groups.size(), project.timetable_rules.size());
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "demo builder: %s\n", error.what());
    return 1;
  }
  return 0;
}
