#include "domain/sorted_texts.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

// A character beyond the basic plane is stored as two UTF-16 units from U+D800, which sort
// before U+FF21 by unit but after it by code point; a stored list follows the code points.
TEST(SortedTexts, ListsASetInCodePointOrder) {
  const QString fullwidth_a = QString(QChar(0xFF21));
  const QString emoji = QString::fromUcs4(U"\U0001F600");
  EXPECT_EQ(sorted_texts({emoji, "b", fullwidth_a, "a", "B"}), (QStringList{"B", "a", "b", fullwidth_a, emoji}));
  EXPECT_EQ(sorted_texts({}), QStringList{});
}

}  // namespace
}  // namespace zorvek
