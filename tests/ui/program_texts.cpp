/*
 * Collects the string literals of the program's .cpp and .h files with a small hand-written
 * scanner. program_texts walks the program folders and passes each file's content to
 * string_literals, which reads it once from left to right. The scanner keeps the text being built
 * and a flag that says whether the next literal still belongs to it. Blanks and comments leave the
 * flag alone, while other code closes the text and adds it to the result.
 */
#include "tests/ui/program_texts.h"

#include <QDirIterator>
#include <QFile>

namespace zorvek::testing {

namespace {

// The folders that hold the program's code, and so every text that it shows.
const QStringList PROGRAM_FOLDERS{"application", "data",        "domain", "editing_session", "exporting", "importing",
                                  "local_logging", "models",    "persistence", "tools",     "ui",        "ui_system"};

}  // namespace

QStringList string_literals(const QString& source) {
  QStringList texts;
  QString current;
  bool joinable = false;  // only blanks since the end of the last literal
  const qsizetype size = source.size();
  qsizetype i = 0;
  // A null text means that no literal has begun, while an empty one is a literal "" and is kept.
  // Calling this twice in a row therefore adds nothing the second time.
  const auto finish = [&] {
    if (!current.isNull()) texts.append(current);
    current = QString();
    joinable = false;
  };
  while (i < size) {
    const QChar c = source[i];
    if (c == '/' && i + 1 < size && source[i + 1] == '/') {
      // Stops on the line break, which then passes as a blank, so literals on both sides of a
      // comment still join.
      i = source.indexOf('\n', i);
      if (i < 0) break;
      continue;
    }
    if (c == '/' && i + 1 < size && source[i + 1] == '*') {
      const qsizetype end = source.indexOf(QStringLiteral("*/"), i + 2);
      i = end < 0 ? size : end + 2;
      continue;
    }
    // Has to come before the character literal branch, which would read on from the separator to
    // the next single quote.
    if (c == '\'' && i > 0 && source[i - 1].isDigit()) {  // a digit separator, as in 1'000
      ++i;
      continue;
    }
    if (c == '\'') {
      // A backslash is skipped together with the character after it, so an escaped quote does not
      // end the literal.
      ++i;
      while (i < size && source[i] != '\'') i += source[i] == '\\' ? 2 : 1;
      ++i;
      finish();
      continue;
    }
    if (c == 'R' && i + 1 < size && source[i + 1] == '"') {
      const qsizetype open = source.indexOf('(', i + 2);
      // The closing mark repeats the delimiter between the quote and the parenthesis: R"x( ends at
      // )x", and a lone quote inside is plain text.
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
      // Turns null into empty, so that finish() keeps a literal without characters.
      if (current.isNull()) current = QStringLiteral("");
      ++i;
      while (i < size && source[i] != '"') {
        // Both characters of an escape are copied at once, so an escaped quote stays in the text
        // and does not end it.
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
      // A prefix leaves the run open, so "a" u8"b" becomes one text; for u8 the test holds at the
      // u and again at the 8.
      if (!prefix) finish();
    }
    ++i;
  }
  // Adds a literal that no other code follows before the end of the source.
  finish();
  return texts;
}

std::vector<ProgramText> program_texts(const QString& root) {
  std::vector<ProgramText> texts;
  for (const QString& folder : PROGRAM_FOLDERS) {
    QDirIterator files(root + QLatin1Char('/') + folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
      const QString path = files.next();
      // Drops the root and the slash after it, leaving a path such as "ui/…".
      const QString name = path.mid(root.size() + 1);
      QFile file(path);
      if (!file.open(QIODevice::ReadOnly)) {
        // An unreadable file leaves a visible entry in the result instead of vanishing from it.
        texts.push_back({.file = name, .text = QStringLiteral("nem olvasható")});
        continue;
      }
      for (const QString& text : string_literals(QString::fromUtf8(file.readAll()))) {
        texts.push_back({.file = name, .text = text});
      }
    }
  }
  return texts;
}

}  // namespace zorvek::testing
