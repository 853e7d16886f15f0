// "Ridevuz" belongs to the product's name "ZORVEK Ridevuz" and to nothing else: a text that means
// the timetable says "órarend". This test reads every string literal of the program's sources
// (adjacent literals joined, as the compiler joins them) and names each one that uses the word
// outside the product's name.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace {

const QStringList PROGRAM_FOLDERS{"application", "domain",  "exporting", "importing", "local_logging",
                                  "models",      "persistence", "tools", "ui",        "ui_system"};

// The string literals of one C++ source, with adjacent literals joined into one text. Comments,
// character literals and raw strings are read so that their quotes do not start a literal.
QStringList string_literals(const QString& source) {
  QStringList texts;
  QString current;
  bool joinable = false;  // only blanks since the end of the last literal
  const qsizetype size = source.size();
  qsizetype i = 0;
  const auto finish = [&] {
    if (!current.isNull()) texts.append(current);
    current = QString();
    joinable = false;
  };
  while (i < size) {
    const QChar c = source[i];
    if (c == '/' && i + 1 < size && source[i + 1] == '/') {
      i = source.indexOf('\n', i);
      if (i < 0) break;
      continue;
    }
    if (c == '/' && i + 1 < size && source[i + 1] == '*') {
      const qsizetype end = source.indexOf(QStringLiteral("*/"), i + 2);
      i = end < 0 ? size : end + 2;
      continue;
    }
    if (c == '\'' && i > 0 && source[i - 1].isDigit()) {  // a digit separator, as in 1'000
      ++i;
      continue;
    }
    if (c == '\'') {
      ++i;
      while (i < size && source[i] != '\'') i += source[i] == '\\' ? 2 : 1;
      ++i;
      finish();
      continue;
    }
    if (c == 'R' && i + 1 < size && source[i + 1] == '"') {
      const qsizetype open = source.indexOf('(', i + 2);
      const QString closing = QLatin1Char(')') + source.mid(i + 2, open - i - 2) + QLatin1Char('"');
      const qsizetype end = source.indexOf(closing, open);
      if (!joinable) finish();
      current += source.mid(open + 1, end - open - 1);
      i = end + closing.size();
      joinable = true;
      continue;
    }
    if (c == '"') {
      if (!joinable) finish();
      if (current.isNull()) current = QStringLiteral("");
      ++i;
      while (i < size && source[i] != '"') {
        if (source[i] == '\\' && i + 1 < size) {
          current += source.mid(i, 2);
          i += 2;
        } else {
          current += source[i++];
        }
      }
      ++i;
      joinable = true;
      continue;
    }
    if (!c.isSpace()) {
      // Literal prefixes (u8, u, L) and suffixes (_s) sit next to the quotes; anything else ends
      // the run of adjacent literals.
      const bool prefix = (c == 'u' || c == 'U' || c == 'L' || c == '8') && i + 1 < size &&
                          (source[i + 1] == '"' || (source[i + 1] == '8' && i + 2 < size && source[i + 2] == '"'));
      const bool suffix = c == '_' && i > 0 && source[i - 1] == '"';
      if (suffix) {
        while (i < size && (source[i].isLetterOrNumber() || source[i] == '_')) ++i;
        continue;
      }
      if (!prefix) finish();
    }
    ++i;
  }
  finish();
  return texts;
}

// The texts of the program that use "Ridevuz" other than in "ZORVEK Ridevuz", each with its file.
QStringList misused_product_word(const QString& root) {
  QStringList found;
  for (const QString& folder : PROGRAM_FOLDERS) {
    QDirIterator files(root + QLatin1Char('/') + folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
      const QString path = files.next();
      QFile file(path);
      if (!file.open(QIODevice::ReadOnly)) {
        found.append(path + QStringLiteral(": nem olvasható"));
        continue;
      }
      for (const QString& text : string_literals(QString::fromUtf8(file.readAll()))) {
        QString rest = text;
        rest.remove(QStringLiteral("ZORVEK Ridevuz"));
        // The installed data folder's name is a path, not a text that anybody reads.
        rest.remove(QStringLiteral("zorvek-ridevuz"));
        if (rest.contains(QStringLiteral("Ridevuz"), Qt::CaseInsensitive))
          found.append(path.mid(root.size() + 1) + QStringLiteral(": ") + text);
      }
    }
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
