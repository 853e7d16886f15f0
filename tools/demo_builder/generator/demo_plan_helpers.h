/*
 * Declares short functions that build one table row each, so that a school description reads as a
 * list. Text for display is passed as u"" literals and keys as plain ones.
 */
#pragma once

#include "tools/demo_builder/generator/demo_school_plan.h"

#include <initializer_list>

namespace zorvek::demo {

// Shorthands for the tables of the demo school descriptions.
QStringList texts(std::initializer_list<const char16_t*> items);
RoomPlan room(const char16_t* name, const char16_t* code, const char* site, const char16_t* type,
              int capacity, const char* pool);
// To name a home site, a row must also spell out max_hours, since defaults are filled from the
// right.
TeacherPlan staff(std::initializer_list<const char16_t*> specialties, int count,
                  int max_hours = 26, const char* home_site = "");
GradeGroupPlan group(const char16_t* subject, const char16_t* label);
FillerPlan offer(const char16_t* subject, const char16_t* label, const char16_t* specialty,
                 const char* branch, std::vector<int> grades);

}  // namespace zorvek::demo
