/*
 * Turns a cell value into a tidied display text and, from that text, a form for comparing. Text
 * crosses from Qt to ICU and back as UTF-16, and comparison_form works on what display_form
 * returns, so spacing and byte-order marks are settled before case and accents. An ICU step that
 * fails passes its input on, so no error reaches the caller from here.
 */
#include "importing/normalization.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

#include <vector>

namespace zorvek {

namespace {

icu::UnicodeString to_icu(const QString& text) {
  return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()), static_cast<int32_t>(text.size()));
}

QString from_icu(const icu::UnicodeString& text) {
  return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// The ICU normalisers are built into the library; should one ever be missing, the text is
// left as it is rather than lost.
icu::UnicodeString normalized(const icu::UnicodeString& text, bool compose) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* normalizer =
      compose ? icu::Normalizer2::getNFKCInstance(status) : icu::Normalizer2::getNFKDInstance(status);
  if (U_FAILURE(status)) return text;
  icu::UnicodeString result = normalizer->normalize(text, status);
  return U_SUCCESS(status) ? result : text;
}

// NFKC has already made plain blanks of the no-break and wide spaces; tabs, line breaks and the
// separators 0x1C to 0x1F survive it and are caught here.
bool is_import_whitespace(UChar32 c) {
  return (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x20) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

QString display_form(const QString& text) {
  const icu::UnicodeString composed = normalized(to_icu(text), true);
  QString result;
  result.reserve(composed.length());
  bool pending_blank = false;
  for (int32_t index = 0; index < composed.length();) {
    const UChar32 c = composed.char32At(index);
    index += U16_LENGTH(c);
    if (c == 0xFEFF) continue;
    if (is_import_whitespace(c)) {
      // A blank is only noted here and written before the next visible character, so " a  b "
      // gives "a b": nothing is noted while the result is empty, and a blank at the end is never
      // written.
      pending_blank = !result.isEmpty();
      continue;
    }
    if (pending_blank) result.append(u' ');
    pending_blank = false;
    result.append(QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1));
  }
  return result;
}

QString comparison_form(const QString& display) {
  if (display.isEmpty()) return QString();
  const icu::UnicodeString source = to_icu(display);
  UErrorCode status = U_ZERO_ERROR;
  // Full case folding can lengthen a text (ß gives ss); three units per unit always suffice.
  std::vector<UChar> folded(static_cast<std::size_t>(source.length()) * 3 + 1);
  const int32_t length = u_strFoldCase(folded.data(), static_cast<int32_t>(folded.size()), source.getBuffer(),
                                       source.length(), U_FOLD_CASE_DEFAULT, &status);
  const icu::UnicodeString folded_text =
      U_SUCCESS(status) ? icu::UnicodeString(folded.data(), length) : source;
  const icu::UnicodeString decomposed = normalized(folded_text, false);
  icu::UnicodeString bare;
  for (int32_t index = 0; index < decomposed.length();) {
    const UChar32 c = decomposed.char32At(index);
    index += U16_LENGTH(c);
    // NFKD has split each accented letter into its base and marks, and marks have a non-zero
    // combining class: "Ádám" folds to "ádám" and ends as "adam".
    if (u_getCombiningClass(c) == 0) bare.append(c);
  }
  return from_icu(bare);
}

}  // namespace

NormalizedText normalize_text(const CellValue& value) {
  if (is_absent(value)) return {};
  const auto* boolean = std::get_if<bool>(&value);
  const QString display = display_form(boolean ? shown_boolean_text(*boolean) : cell_text(value));
  return {.display = display, .comparison = comparison_form(display)};
}

QString normalize_header(const CellValue& value) { return normalize_text(value).comparison; }

bool is_blank(const CellValue& value) {
  if (is_absent(value)) return true;
  const auto* text = std::get_if<QString>(&value);
  // A text of nothing but whitespace or byte-order marks is blank too, as display_form leaves
  // nothing of it.
  return text != nullptr && normalize_text(*text).display.isEmpty();
}

}  // namespace zorvek
