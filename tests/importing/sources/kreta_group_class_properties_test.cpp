// The classes of groups of several classes, kept in a KRÉTA workbook's custom properties: what
// the export writes reads back, within Excel's bounds, and an edited record never reads in part.
#include "importing/sources/kreta_timetable/kreta_group_class_properties.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using Groups = std::map<QString, QStringList>;

// Turns the writer's name and text pairs into the structure the reader takes, standing in for a
// trip through a real workbook.
std::vector<XlsxCustomProperty> as_read(const std::vector<std::pair<QString, QString>>& written) {
  std::vector<XlsxCustomProperty> properties;
  for (const auto& [name, text] : written) properties.push_back({.name = name, .text = text});
  return properties;
}

// Pads the number to four digits, so 1 gives the prefix followed by "0001".
QString property_name(int number) {
  return KRETA_GROUP_CLASSES_PROPERTY_PREFIX.toString() + QStringLiteral("%1").arg(number, 4, 10, QChar(u'0'));
}

// Forty classes with names of 12 characters: more than one property holds beside the name.
QStringList many_classes() {
  QStringList classes;
  // Two-digit numbers keep the order by text equal to the order by number, which matters because
  // the lists are compared in order.
  for (int index = 1; index <= 40; ++index) classes << QStringLiteral("Évfolyam %1.A").arg(index, 2, 10, QChar(u'0'));
  return classes;
}

// Writes four groups, each with its own difficulty: characters that JSON must escape, a list too
// long for one property, no classes at all, and a name that leaves no room for a class.
TEST(KretaGroupClassProperties, WhatIsWrittenReadsBackWithinExcelsBoundsAndTooLongAGroupIsLeftOut) {
  // Shorter than the 201 characters the reader refuses in the next test, so it is the name
  // together with its class of 60 characters that does not fit.
  const QString long_name(199, u'x');
  const Groups groups{{QStringLiteral("10. évf. \"francia\" \\ 2"), {QStringLiteral("10.A"), QStringLiteral("10.B")}},
                      {QStringLiteral("Egész iskola"), many_classes()},
                      {QStringLiteral("Üres"), {}},
                      {long_name, {QString(60, u'y')}}};
  const auto written = kreta_group_class_properties(groups);
  for (const auto& [name, text] : written) {
    EXPECT_TRUE(name.startsWith(KRETA_GROUP_CLASSES_PROPERTY_PREFIX)) << name.toStdString();
    EXPECT_LE(name.size(), XLSX_CUSTOM_PROPERTY_MAX_LENGTH);
    EXPECT_LE(text.size(), XLSX_CUSTOM_PROPERTY_MAX_LENGTH) << text.toStdString();
  }
  // The first group fits in one property and the last two write none, so more than three in total
  // means that the forty classes were split over at least three.
  EXPECT_GT(written.size(), 3u) << "the forty classes take several properties";
  const std::optional<Groups> read = read_kreta_group_class_properties(as_read(written));
  ASSERT_TRUE(read);
  // The group whose name and one class exceed a property, and the group of no class, are not
  // written: the import asks for them as for a group of a foreign file.
  EXPECT_EQ(*read, (Groups{{QStringLiteral("10. évf. \"francia\" \\ 2"), {QStringLiteral("10.A"), QStringLiteral("10.B")}},
                           {QStringLiteral("Egész iskola"), many_classes()}}));
}

// Two outcomes are told apart: std::nullopt when a record of ours cannot be read at all, and a map
// without the group when the records read well but do not add up.
TEST(KretaGroupClassProperties, AnEditedRecordIsRefusedWholeOrLosesOnlyItsGroup) {
  // A record is a JSON array: the group's name, the number of classes in the whole group, then the
  // classes this property holds.
  const QString both = QStringLiteral(R"(["9.AB 2.ny 1",2,"9.A","9.B"])");
  struct Case {
    const char* name;
    std::vector<XlsxCustomProperty> properties;
    std::optional<Groups> expected;
  };
  // The result expected wherever the group comes through, whether it was kept in one property or
  // in two.
  const Groups nine{{QStringLiteral("9.AB 2.ny 1"), {QStringLiteral("9.A"), QStringLiteral("9.B")}}};
  // The count covers the group, not the property: split in two, each part says 2 and holds one
  // class. With one part gone, 1 of 2 classes is found and the group is dropped. Counts of 2 and
  // 3, or 9.A given twice, drop it too. Broken JSON, a wrong type, an empty class or a bad
  // property number refuses everything, even beside a good record. The foreign "[1" does no harm,
  // as its name lacks the prefix.
  const Case cases[] = {
      {"a foreign workbook's properties", {{QStringLiteral("Ellenőrizte"), QStringLiteral("Éva")}}, Groups{}},
      {"ours beside foreign ones, spaces around names",
       {{QStringLiteral("Ellenőrizte"), QStringLiteral("[1")},
        {property_name(1), QStringLiteral(R"([" 9.AB 2.ny 1 ",2," 9.A","9.B "])")}},
       nine},
      {"a group over two properties", {{property_name(1), QStringLiteral(R"(["9.AB 2.ny 1",2,"9.A"])")},
                                        {property_name(2), QStringLiteral(R"(["9.AB 2.ny 1",2,"9.B"])")}},
       nine},
      {"a part lost", {{property_name(1), QStringLiteral(R"(["9.AB 2.ny 1",2,"9.A"])")}}, Groups{}},
      {"counts that disagree", {{property_name(1), QStringLiteral(R"(["9.AB 2.ny 1",2,"9.A"])")},
                                 {property_name(2), QStringLiteral(R"(["9.AB 2.ny 1",3,"9.B"])")}},
       Groups{}},
      {"a class twice", {{property_name(1), QStringLiteral(R"(["9.AB 2.ny 1",2,"9.A","9.A"])")}}, Groups{}},
      {"not JSON", {{property_name(1), both}, {property_name(2), QStringLiteral("9.A, 9.B")}}, std::nullopt},
      {"an object", {{property_name(1), QStringLiteral(R"({"g":"9.AB"})")}}, std::nullopt},
      {"no class", {{property_name(1), QStringLiteral(R"(["9.AB 2.ny 1",1])")}}, std::nullopt},
      {"a count that is no whole number", {{property_name(1), QStringLiteral(R"(["9.AB 2.ny 1",1.5,"9.A"])")}},
       std::nullopt},
      {"a count of none", {{property_name(1), QStringLiteral(R"(["9.AB 2.ny 1",0,"9.A"])")}}, std::nullopt},
      {"a class that is a number", {{property_name(1), QStringLiteral(R"(["9.AB 2.ny 1",1,9])")}}, std::nullopt},
      {"an empty class", {{property_name(1), QStringLiteral(R"(["9.AB 2.ny 1",1," "])")}}, std::nullopt},
      {"a name longer than a timetable cell",
       {{property_name(1), QStringLiteral(R"(["%1",1,"9.A"])").arg(QString(201, u'x'))}}, std::nullopt},
      {"a name after the prefix that is no number", {{KRETA_GROUP_CLASSES_PROPERTY_PREFIX.toString() + QStringLiteral("x"), both}},
       std::nullopt},
      {"a property twice", {{property_name(1), both}, {property_name(1), both}}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Compares the optionals themselves, so a refusal and an empty map do not pass for each other.
    EXPECT_EQ(read_kreta_group_class_properties(c.properties), c.expected);
  }
}

}  // namespace
}  // namespace zorvek
