/*
 * Converts the literals of the school tables into plan records. Displayed text arrives as UTF-16,
 * which keeps accented letters whole, while keys arrive as narrow strings read as Latin-1 and
 * should stay plain ASCII.
 */
#include "tools/demo_builder/generator/demo_plan_helpers.h"

namespace zorvek::demo {

QStringList texts(std::initializer_list<const char16_t*> items) {
  QStringList result;
  // Without a length, fromUtf16 reads up to the terminating zero, so each item must be a
  // terminated string.
  for (const char16_t* item : items) result.append(QString::fromUtf16(item));
  return result;
}

RoomPlan room(const char16_t* name, const char16_t* code, const char* site, const char16_t* type,
              int capacity, const char* pool) {
  return {QString::fromUtf16(name), QString::fromUtf16(code), QString::fromLatin1(site),
          QString::fromUtf16(type), capacity, QString::fromLatin1(pool)};
}

TeacherPlan staff(std::initializer_list<const char16_t*> specialties, int count, int max_hours,
                  const char* home_site) {
  // Fields are filled by position: the record takes the home site before the hours, the reverse of
  // the parameter order.
  return {texts(specialties), count, QString::fromLatin1(home_site), max_hours};
}

GradeGroupPlan group(const char16_t* subject, const char16_t* label) {
  // The third field starts out empty.
  return {QString::fromUtf16(subject), QString::fromUtf16(label), {}};
}

FillerPlan offer(const char16_t* subject, const char16_t* label, const char16_t* specialty,
                 const char* branch, std::vector<int> grades) {
  return {QString::fromUtf16(subject), QString::fromUtf16(label), QString::fromUtf16(specialty),
          QString::fromLatin1(branch), std::move(grades)};
}

}  // namespace zorvek::demo
