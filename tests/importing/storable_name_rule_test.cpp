/*
 * Runs StorableNameRule over a table of names and compares the code and message key of what it
 * finds. An overlong name and an unstorable character give different codes, and a refused name
 * gives exactly one diagnostic, which carries the row id and field key passed to validate.
 */
#include "importing/validation.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

// What the project refuses in a name is marked on the row before the commit, each with its
// own code, instead of failing the whole commit.
TEST(StorableNameRule, MarksTheNamesThatTheProjectWouldRefuse) {
  // The limit of 200 applies without the blanks around the name: 2 + 200 + 1 = 203 characters
  // still pass. A surrogate pair passes but half of one does not, so characters cannot be judged
  // one code unit at a time. A blank name is no finding here; RequiredFieldRule reports that.
  const struct {
    const char* title;
    QString name;
    QString found;  // "code key", empty for none
  } cases[] = {
      {"200 characters", QString(200, u'a'), {}},
      {"201 characters", QString(201, u'a'), QStringLiteral("text_too_long import.field.text_too_long")},
      {"200 characters and blanks around", QStringLiteral("  ") + QString(200, u'a') + QStringLiteral(" "), {}},
      {"U+007F", QStringLiteral("Kiss") + QChar(0x7F) + QStringLiteral("Anna"),
       QStringLiteral("value_invalid import.field.name_not_storable")},
      {"U+0090", QStringLiteral("Kiss") + QChar(0x90) + QStringLiteral("Anna"),
       QStringLiteral("value_invalid import.field.name_not_storable")},
      {"escape", QStringLiteral("Na") + QChar(0x1B) + QStringLiteral("gy"),
       QStringLiteral("value_invalid import.field.name_not_storable")},
      {"NUL", QStringLiteral("Kiss") + QChar(u'\0') + QStringLiteral("Anna"),
       QStringLiteral("value_invalid import.field.name_not_storable")},
      {"lone surrogate", QStringLiteral("Kiss") + QChar(0xDC00), QStringLiteral("value_invalid import.field.name_not_storable")},
      {"noncharacter", QStringLiteral("Kiss") + QChar(0xFFFE), QStringLiteral("value_invalid import.field.name_not_storable")},
      {"accents and a pair", QString::fromUtf8("Őry Árpád \U0001D7D9"), {}},
      {"blank", QStringLiteral("   "), {}},
  };
  const StorableNameRule rule;
  for (const auto& c : cases) {
    const std::vector<ImportDiagnostic> found =
        rule.validate(ImportScalar(c.name), {.source_row_id = QStringLiteral("Tanárok!2"), .field_key = QStringLiteral("name")});
    if (c.found.isEmpty()) {
      EXPECT_TRUE(found.empty()) << c.title;
      continue;
    }
    // Stops the test before found[0] is read from an empty list.
    ASSERT_EQ(found.size(), 1u) << c.title;
    EXPECT_EQ(found[0].code + u' ' + found[0].message_key, c.found) << c.title;
    EXPECT_EQ(found[0].source_row_id, QStringLiteral("Tanárok!2")) << c.title;
    EXPECT_EQ(found[0].field_key, QStringLiteral("name")) << c.title;
  }
}

}  // namespace
}  // namespace zorvek
