#pragma once

#include "importing/cell_value.h"

#include <QString>

namespace zorvek {

// The two forms of an imported text: what the user typed, tidied, and the form in which two
// writings that differ only in case, accents, compatibility characters or spacing are equal.
struct NormalizedText {
  QString display{};
  QString comparison{};
  friend bool operator==(const NormalizedText&, const NormalizedText&) = default;
};

// Display: the text form under NFKC, byte-order marks removed, every whitespace character a
// blank, runs of blanks collapsed and the ends trimmed. Comparison: the display form under
// full case folding, then NFKD with every combining mark removed. An absent value gives two
// empty texts.
NormalizedText normalize_text(const CellValue& value);
// The comparison form: how column headers are matched against the titles of the contracts.
QString normalize_header(const CellValue& value);

// Blank: absent, or a text whose display form is empty. A value of any other type never is.
bool is_blank(const CellValue& value);

}  // namespace zorvek
