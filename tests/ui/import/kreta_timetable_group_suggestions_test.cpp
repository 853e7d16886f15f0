// Suggestions of a group's classes from its name, and the grades of class names.
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/import/kreta_timetable_group_suggestions.h"
#include "ui/import/kreta_timetable_import_state.h"

#include <gtest/gtest.h>

namespace zorvek::testing {
namespace {

struct SuggestionCase {
  QString group;
  QStringList classes;
  QStringList expected;
};

TEST(TimetableGroupSuggestions, ProposeOnlyClassesThatTheNameHoldsAsWholeTokens) {
  const QStringList classes{QStringLiteral("9.A"), QStringLiteral("9.B"), QStringLiteral("19.A")};
  const std::vector<SuggestionCase> cases{
      {QStringLiteral("9.A angol"), classes, {QStringLiteral("9.A")}},
      {QStringLiteral("9.a-9.b német"), classes, {QStringLiteral("9.A"), QStringLiteral("9.B")}},
      {QStringLiteral("19.A"), classes, {QStringLiteral("19.A")}},
      {QStringLiteral("9.AB"), classes, {}},
      // The underscore and letters of other scripts join a token; a blank or a sign does not.
      {QStringLiteral("9.A_fizika"), classes, {}},
      {QStringLiteral("9.AÉ"), classes, {}},
      {QStringLiteral("(9.b) tesi"), classes, {QStringLiteral("9.B")}},
      // The answer follows the order of the class list, not of the name.
      {QStringLiteral("9.b+9.a"), classes, {QStringLiteral("9.A"), QStringLiteral("9.B")}},
      // Full case folding: "ß" and "SS" are the same letters.
      {QStringLiteral("GROSS csoport"), {QStringLiteral("groß")}, {QStringLiteral("groß")}},
      // A later occurrence counts when an earlier one is part of a longer token.
      {QStringLiteral("19.A és 9.A"), {QStringLiteral("9.A")}, {QStringLiteral("9.A")}},
      {QStringLiteral("Kémia"), classes, {}},
  };
  for (const SuggestionCase& test_case : cases) {
    EXPECT_EQ(suggested_group_classes(test_case.group, test_case.classes), test_case.expected) << test_case.group.toStdString();
  }
}

TEST(TimetableClassGrades, ComeFromOneOrTwoLeadingDigitsBeforeAFullStopOrBlank) {
  const std::vector<std::pair<QString, std::optional<int>>> cases{
      {QStringLiteral("9.A"), 9},          {QStringLiteral("10 B"), 10}, {QStringLiteral("12.évf"), 12},
      {QStringLiteral("9A"), std::nullopt}, {QStringLiteral("123.A"), std::nullopt},
      {QStringLiteral("9"), std::nullopt},  {QStringLiteral("A.9"), std::nullopt},
      {QString(), std::nullopt},
  };
  for (const auto& [name, grade] : cases) EXPECT_EQ(timetable_class_grade(name), grade) << name.toStdString();
}

TEST(TimetableGroupClassList, KeepsTheFileClassesFirstAndEachClassOnce) {
  EXPECT_EQ(group_class_list({QStringLiteral("9.B")}, {QStringLiteral("9.A"), QStringLiteral("9.B")}),
            (QStringList{QStringLiteral("9.B"), QStringLiteral("9.A")}));
  EXPECT_EQ(group_class_list({}, {QStringLiteral("9.A")}), QStringList{QStringLiteral("9.A")});
  EXPECT_EQ(group_class_list({QStringLiteral("9.B")}, {}), QStringList{QStringLiteral("9.B")});
}

}  // namespace
}  // namespace zorvek::testing
