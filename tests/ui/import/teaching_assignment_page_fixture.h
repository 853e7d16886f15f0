#pragma once

#include "tests/editing_session/teaching_assignment_review_fixture.h"
#include "ui_system/components/combo_fields.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

namespace zorvek::test {

// The workbook the teaching-assignment pages are shown over: two groups of 9.a and the whole
// of 9.b, one teacher written twice in another case and spacing, and a half-lesson count.
inline const std::vector<ReviewTarget> PAGE_TARGETS{{"9.a", "9.a angol 1"}, {"9.a", "9.a angol 2"}, {"9.b", ""}};
inline const std::vector<ReviewRow> PAGE_ROWS{{"Kiss Anna", "Angol", {"3", "3", ""}},
                                              {"kiss  ANNA", "Matematika", {"", "", "2,5"}},
                                              {"Nagy Béla", "Rajz", {"", "", "1"}}};

// An open project with that workbook written beside it, ready to be reviewed.
class TeachingAssignmentPageTest : public ::testing::Test {
 protected:
  TeachingAssignmentPageTest() { path_ = fixture_.write_matrix(QStringLiteral("ttf.xlsx"), PAGE_TARGETS, PAGE_ROWS); }

  TeachingAssignmentReviewFixture fixture_;
  QString path_;
};

// The texts of a choice's items, in order.
inline QStringList items_of(const ComboField& choice) {
  QStringList items;
  for (int index = 0; index < choice.count(); ++index) items.append(choice.itemText(index));
  return items;
}

}  // namespace zorvek::test
