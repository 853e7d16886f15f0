#pragma once

#include "tools/demo_builder/generator/demo_school_state.h"

#include <QString>

#include <map>

namespace zorvek::demo {

// The first step of a demonstration school: its institution, sites with their travel times,
// schedule profiles, branches, subjects, rooms, classes and teachers.
class DemoStructureWriter {
 public:
  explicit DemoStructureWriter(DemoSchoolState& school) : school_(school) {}

  void add_structure();

 private:
  void add_header();
  void add_sites_and_travel();
  void add_profiles();
  void add_branches();
  void add_subjects();
  void add_rooms_and_classes();
  void add_teachers();

  DemoSchoolState& school_;
  std::map<QString, QString> site_ids_, profile_ids_, branch_ids_;  // by name
};

}  // namespace zorvek::demo
