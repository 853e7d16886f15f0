#pragma once

#include <QString>

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zorvek {

// A decimal number of any length, compared by value: no digit run can overflow it.
class DigitRunValue {
 public:
  DigitRunValue() = default;
  // `significant_digits` holds ASCII digits without leading zeros ("" is zero).
  explicit DigitRunValue(std::string significant_digits)
      : digits_(std::move(significant_digits)) {}

  // Reads the run of decimal digits (of any script) that starts at `at` and moves `at` past
  // it; an empty run reads as zero and leaves `at` where it was.
  static DigitRunValue read(std::u32string_view text, std::size_t& at);

  std::strong_ordering operator<=>(const DigitRunValue& other) const;
  bool operator==(const DigitRunValue& other) const = default;

 private:
  std::string digits_;
};

// One element of a Hungarian sort key; kinds compare in the order declared, so numbers come
// before letters, letters before separators and separators before any other character.
struct HungarianSortElement {
  enum class Kind : std::uint8_t { Number, DigitCount, Letter, Separator, Other };

  Kind kind = Kind::Separator;
  DigitRunValue number;     // Number: the run's value
  std::int64_t value = 0;   // DigitCount: digits in the run; Letter: rank; Other: code point

  std::strong_ordering operator<=>(const HungarianSortElement& other) const;
  bool operator==(const HungarianSortElement& other) const = default;
};

// Compares element by element; a key that is a beginning of another is the smaller one.
using HungarianSortKey = std::vector<HungarianSortElement>;

// The sort key of a text in Hungarian alphabetical order: the 44 letters with cs, dz, dzs,
// gy, ly, ny, sz, ty and zs as letters of their own and accented vowels in their own places,
// digit runs compared by value (fewer digits first among equal values), case and the way an
// accent was typed ignored, and no dependence on the process locale. Every user-facing list
// of names orders by this key.
HungarianSortKey hungarian_natural_key(const QString& value);

}  // namespace zorvek
