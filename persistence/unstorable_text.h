#pragma once

#include "domain/errors.h"
#include "persistence/sqlite/connection.h"

#include <QString>

#include <optional>

namespace zorvek {

// A text of a project file that no project may hold: one with a noncharacter (U+FDD0 to
// U+FDEF, U+FFFE, U+FFFF and their kin in every plane), which older builds stored, bytes
// that are not UTF-8 at all (a cut-off sequence, a byte such as FF, an encoded surrogate) or
// hold a NUL character, which another program may have written, or a name longer than its
// field takes. The rest of such a file is sound, so it is named where it stands and can be
// opened with those characters replaced and the text cut to its bound.
struct UnstorableText {
  QString table;   // as the file names them
  QString column;
  QString record;  // the record's name as a person finds it (a lesson card's class, subject
                   // and teacher), or its row number when it has none
  std::optional<int> limit;  // for a text that is too long, the characters its field takes
};

// The refusal to open such a file, naming the record and field in Hungarian and offering
// the replacement; the load that replaces them is the person's choice.
class UnstorableTextError : public InvalidProjectFileError {
 public:
  explicit UnstorableTextError(UnstorableText where);
  const UnstorableText& where() const noexcept { return where_; }

 private:
  UnstorableText where_;
};

// The first such text of the database: tables in the order the file lists them, then their
// text columns, rows by rowid. Reads only; the schema must have been verified before.
std::optional<UnstorableText> find_unstorable_text(Connection& connection);

// Replaces every such character, and every bad byte sequence, of every text of the database
// by U+FFFD, and cuts every text longer than its field takes to that many characters (blanks
// at its ends not counted), in one transaction. The institution's name, which the project row
// repeats, takes the replaced text in both places. A field of JSON is never handed on with
// replaced characters: a rule whose settings hold them is left out with its targets, and a
// profile's latest periods by grade become a new profile's. For a private copy: the file
// itself is never changed this way.
void replace_unstorable_text(Connection& connection);

}  // namespace zorvek
