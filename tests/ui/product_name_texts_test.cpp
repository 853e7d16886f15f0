// "Ridevuz" belongs to the product's name "ZORVEK Ridevuz" and to nothing else: a text that means
// the timetable says "órarend". This test reads every string literal of the program's sources
// (adjacent literals joined, as the compiler joins them) and names each one that uses the word
// outside the product's name.

#include "tests/ui/program_texts.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

namespace {

using zorvek::testing::program_texts;
using zorvek::testing::ProgramText;
using zorvek::testing::string_literals;

// The texts of the program that use "Ridevuz" other than in "ZORVEK Ridevuz", each with its file.
QStringList misused_product_word(const QString& root) {
  QStringList found;
  for (const ProgramText& text : program_texts(root)) {
    QString rest = text.text;
    rest.remove(QStringLiteral("ZORVEK Ridevuz"));
    // The installed data folder's name is a path, not a text that anybody reads.
    rest.remove(QStringLiteral("zorvek-ridevuz"));
    if (rest.contains(QStringLiteral("Ridevuz"), Qt::CaseInsensitive)) found.append(text.file + QStringLiteral(": ") + text.text);
  }
  return found;
}

TEST(ProductNameTexts, ReaderFindsLiteralsAndSkipsComments) {
  const QString source = QStringLiteral(
      "// \"Ridevuz in a comment\"\n"
      "/* \"Ridevuz\" */ auto a = QStringLiteral(\"Ridevuz kiürítése\");\n"
      "auto b = \"A fájl nem ZORVEK \"\n    \"Ridevuz projekt.\"; char q = '\"'; int n = 1'000;\n"
      "auto c = u\"Órarend\"_s; auto d = R\"x(Ridevuz\")x\";\n");
  EXPECT_EQ(string_literals(source), (QStringList{"Ridevuz kiürítése", "A fájl nem ZORVEK Ridevuz projekt.", "Órarend",
                                                  "Ridevuz\""}));
}

TEST(ProductNameTexts, RidevuzAppearsOnlyInTheProductName) {
  const QStringList found = misused_product_word(QStringLiteral(ZORVEK_SOURCE_ROOT));
  EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
