/*
 * Turns a text into a list of elements that compares in Hungarian order. The text is folded first,
 * then read once from left to right: at each position a digit run is tried first, then a letter of
 * the alphabet, and what is left becomes a separator or another character. The comparison
 * operators below then decide between two keys.
 */
#include "sorting/hungarian_natural_key.h"

#include "domain/folded_text.h"

#include <unicode/uchar.h>

#include <array>
#include <string_view>

namespace zorvek {
namespace {

// The letters in alphabetical order; a letter's position is its rank.
constexpr std::array<std::u32string_view, 44> ALPHABET = {
    U"a", U"á", U"b", U"c", U"cs", U"d", U"dz", U"dzs", U"e", U"é", U"f",
    U"g", U"gy", U"h", U"i", U"í", U"j", U"k", U"l", U"ly", U"m", U"n",
    U"ny", U"o", U"ó", U"ö", U"ő", U"p", U"q", U"r", U"s", U"sz", U"t",
    U"ty", U"u", U"ú", U"ü", U"ű", U"v", U"w", U"x", U"y", U"z", U"zs"};

constexpr std::u32string_view SEPARATOR_PUNCTUATION = U".,;:()[]{}-_/'\"";

// The rank and length of the letter that starts at `at`, trying the longest letters first;
// length 0 when no letter of the alphabet starts there.
std::pair<int, std::size_t> letter_at(std::u32string_view text, std::size_t at) {
  int best_rank = -1;
  std::size_t best_length = 0;
  for (std::size_t rank = 0; rank < ALPHABET.size(); ++rank) {
    const std::u32string_view letter = ALPHABET[rank];
    // Only a longer match replaces the best one, so "dzs" moves from d to dz to dzs and counts as
    // one letter.
    if (letter.size() > best_length && text.substr(at, letter.size()) == letter) {
      best_rank = static_cast<int>(rank);
      best_length = letter.size();
    }
  }
  return {best_rank, best_length};
}

bool is_separator(char32_t c) {
  return u_isUWhiteSpace(static_cast<UChar32>(c)) ||
         SEPARATOR_PUNCTUATION.find(c) != std::u32string_view::npos;
}

}  // namespace

DigitRunValue DigitRunValue::read(std::u32string_view text, std::size_t& at) {
  std::string significant;
  while (at < text.size() && u_isdigit(static_cast<UChar32>(text[at]))) {
    const int digit = u_charDigitValue(static_cast<UChar32>(text[at]));
    // Leading zeros are skipped but still move `at`: "007" yields "7" and advances by three.
    if (!significant.empty() || digit != 0) significant.push_back(static_cast<char>('0' + digit));
    ++at;
  }
  return DigitRunValue(std::move(significant));
}

std::strong_ordering DigitRunValue::operator<=>(const DigitRunValue& other) const {
  // Without leading zeros, more digits means a larger number, so 10 comes after 9; equal lengths
  // compare digit by digit.
  if (digits_.size() != other.digits_.size()) return digits_.size() <=> other.digits_.size();
  const int order = digits_.compare(other.digits_);
  return order < 0 ? std::strong_ordering::less
                   : (order > 0 ? std::strong_ordering::greater : std::strong_ordering::equal);
}

std::strong_ordering HungarianSortElement::operator<=>(const HungarianSortElement& other) const {
  if (kind != other.kind) return kind <=> other.kind;
  if (kind == Kind::Number) return number <=> other.number;
  return value <=> other.value;
}

HungarianSortKey hungarian_natural_key(const QString& value) {
  const std::u32string folded = folded_text(value).toStdU32String();
  const std::u32string_view text(folded);
  HungarianSortKey key;
  key.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const char32_t c = text[at];
    if (const std::size_t run_start = at; u_isdigit(static_cast<UChar32>(c))) {
      DigitRunValue number = DigitRunValue::read(text, at);
      key.push_back({HungarianSortElement::Kind::Number, std::move(number), 0});
      // Breaks ties between equal values: "7" gives 7 and 1, "007" gives 7 and 3, so "7" comes
      // first, whatever follows the digits.
      key.push_back({HungarianSortElement::Kind::DigitCount, {},
                     static_cast<std::int64_t>(at - run_start)});
      continue;
    }
    if (const auto [rank, length] = letter_at(text, at); length > 0) {
      key.push_back({HungarianSortElement::Kind::Letter, {}, rank});
      at += length;
      continue;
    }
    if (is_separator(c)) {
      // Every separator gets the same element, so a hyphen and a slash compare as equal.
      key.push_back({HungarianSortElement::Kind::Separator, {}, 0});
    } else {
      key.push_back({HungarianSortElement::Kind::Other, {}, static_cast<std::int64_t>(c)});
    }
    ++at;
  }
  return key;
}

}  // namespace zorvek
