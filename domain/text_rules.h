#pragma once

#include <QString>

namespace zorvek {

// The number of characters (Unicode code points) of a text; a character outside the basic
// plane counts once, as it does for the project file's length limits.
qsizetype character_count(const QString& text);

// The text without the spaces at its ends (other white space stays): the stored length of a
// name, which the file's checks measure so.
QString trimmed_spaces(const QString& text);

// Ascending order of texts by Unicode code point (not by UTF-16 unit, not by collation):
// the order of stored id lists.
bool code_point_less(const QString& left, const QString& right);

// Ascending order of pairs of texts: by the first, then by the second, each by code point.
template <class Pair>
bool code_point_pair_less(const Pair& left, const Pair& right) {
  if (left.first != right.first) return code_point_less(left.first, right.first);
  return code_point_less(left.second, right.second);
}

// The text under full Unicode case folding: "ignoring case" in the domain's own checks.
QString case_folded(const QString& text);

// The comparison key of the project file's NOCASE collation: only the ASCII letters A to Z
// fold, so two texts collide in a NOCASE unique index exactly when their keys are equal.
QString nocase_key(const QString& text);

// Whether the text holds a control character other than tab and line feed (U+0000 to
// U+001F, U+007F to U+009F): names and reasons are single texts for people to read.
bool has_control_character(const QString& text);

// Whether the text is well-formed UTF-16 without NUL and without a noncharacter (U+FDD0 to
// U+FDEF, U+FFFE, U+FFFF and their kin in every plane): only such a text is stored exactly
// and written into every output, since a lone surrogate has no UTF-8 form, the project file
// holds no NUL and no XML document holds U+FFFE or U+FFFF.
bool is_storable_text(const QString& text);

// The value trimmed of white space at both ends. Raises ValidationError
// "A/Az „{label}” mező nem lehet üres." when nothing is left and
// "A/Az „{label}” legfeljebb {limit} karakter lehet." when more than limit characters are.
QString required_text(const QString& value, const QString& label, int limit = 200);

// The message "A/Az „{label}” legfeljebb {limit} karakter lehet." of a text over its limit, with
// the article that the label takes.
QString text_too_long_message(const QString& label, int limit);

// The value trimmed; it must be empty or exactly six ASCII digits, else ValidationError.
QString optional_om_identifier(const QString& value);

// Whether the text is exactly 64 lower-case hexadecimal digits (a SHA-256 in hex).
bool is_sha256_hex(const QString& value);

}  // namespace zorvek
