#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace zorvek::testing {

// The string literals of one C++ source, with adjacent literals joined into one text (as the
// compiler joins them). Comments, character literals and raw strings are read so that their
// quotes do not start a literal; escapes are kept as written ("\\n" stays two characters).
QStringList string_literals(const QString& source);

struct ProgramText {
  QString file;  // relative to the source root
  QString text;
};

// Every string literal of the program's own sources under `root` (not its tests), each with
// its file; a file that cannot be read gives one entry whose text says so.
std::vector<ProgramText> program_texts(const QString& root);

}  // namespace zorvek::testing
