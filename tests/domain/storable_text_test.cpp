#include "domain/text_rules.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

// Plain texts are judged four units at a time, so every unit is tried at every offset of its
// group and in the short tail, in texts of several lengths.
TEST(StorableText, FindsEachRefusedUnitAtEveryPosition) {
  const struct {
    const char* name;
    QString units;
    bool storable;
  } inserts[] = {
      {"NUL", QString(QChar(u'\0')), false},
      {"lone high surrogate", QString(QChar(0xD800)), false},
      {"lone high surrogate at the top", QString(QChar(0xDBFF)), false},
      {"lone low surrogate", QString(QChar(0xDC00)), false},
      {"lone low surrogate at the top", QString(QChar(0xDFFF)), false},
      {"reversed pair", QString(QChar(0xDFD9)) + QChar(0xD835), false},
      {"high surrogate before a plain unit", QString(QChar(0xD835)) + u'x', false},
      {"whole pair", QString::fromUtf8("\U0001D7D9"), true},
      {"U+0001", QString(QChar(0x0001)), true},
      {"U+00FF", QString(QChar(0x00FF)), true},
      {"U+8000", QString(QChar(0x8000)), true},
      {"U+D7FF", QString(QChar(0xD7FF)), true},
      {"U+E000", QString(QChar(0xE000)), true},
      {"U+F800", QString(QChar(0xF800)), true},
      {"U+FFFD", QString(QChar(0xFFFD)), true},
      {"U+FDCF", QString(QChar(0xFDCF)), true},
      {"U+FDF0", QString(QChar(0xFDF0)), true},
      {"U+1FFFD", QString::fromUcs4(U"\U0001FFFD"), true},
      // Noncharacters: no XML part may hold U+FFFE or U+FFFF, so an output would break.
      {"U+FFFE", QString(QChar(0xFFFE)), false},
      {"U+FFFF", QString(QChar(0xFFFF)), false},
      {"U+FDD0", QString(QChar(0xFDD0)), false},
      {"U+FDEF", QString(QChar(0xFDEF)), false},
      {"U+1FFFE", QString::fromUcs4(U"\U0001FFFE"), false},
      {"U+10FFFF", QString::fromUcs4(U"\U0010FFFF"), false},
  };
  for (const auto& insert : inserts) {
    for (int length = 0; length <= 13; ++length) {
      for (int position = 0; position <= length; ++position) {
        QString text(length, u'a');
        text.insert(position, insert.units);
        EXPECT_EQ(is_storable_text(text), insert.storable)
            << insert.name << " at " << position << " of " << length + insert.units.size();
      }
    }
  }
  EXPECT_TRUE(is_storable_text(QString()));
  EXPECT_TRUE(is_storable_text(QStringLiteral("Fekete Veronika – ének-zene")));
  // A pair after an earlier refused group is still paired, and a later lone unit still refused.
  EXPECT_TRUE(is_storable_text(QString::fromUtf8("ab\U0001D7D9cd\U0001D7D9\U0001D7D9")));
  EXPECT_FALSE(is_storable_text(QString::fromUtf8("ab\U0001D7D9cdefgh") + QChar(0xDC00)));
  EXPECT_FALSE(is_storable_text(QStringLiteral("abcdefgh").left(6) + QChar(0xD800)));
}

}  // namespace
}  // namespace zorvek
