/*
 * Checks that the default school year turns over on 1 June: 31 May 2026 still gives 2025/2026, and
 * January 2032 stays in the year begun in 2031.
 */
#include "domain/school_year.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

TEST(DefaultSchoolYear, FollowsTheDateNotAFixedYear) {
  struct Case {
    QDate today;
    const char* year;
  };
  for (const Case& c : {Case{QDate(2026, 5, 31), "2025/2026"}, Case{QDate(2026, 6, 1), "2026/2027"},
                        Case{QDate(2031, 12, 24), "2031/2032"}, Case{QDate(2032, 1, 2), "2031/2032"}}) {
    EXPECT_EQ(default_school_year(c.today), QString::fromLatin1(c.year)) << c.today.toString(Qt::ISODate).toStdString();
  }
}

}  // namespace
}  // namespace zorvek
