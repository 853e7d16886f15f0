#pragma once

#include <QString>

#include <array>
#include <cstdint>

namespace zorvek {

// Stored colours are "#RRGGBB" in upper case, without alpha.
inline constexpr const char* AUTO_COLOR_MODE = "auto";
inline constexpr const char* CUSTOM_COLOR_MODE = "custom";
inline constexpr std::array<const char*, 2> VALID_COLOR_MODES = {AUTO_COLOR_MODE, CUSTOM_COLOR_MODE};

// The automatic palette of subjects, teachers and fallback colours, in this order.
inline constexpr std::array<const char*, 32> SUBJECT_AUTO_PALETTE = {
    "#2F74C0", "#2A8C82", "#6F62B5", "#3E8F5B", "#A87320", "#387FA6", "#8A5AA8", "#4B8D6A",
    "#9A6B32", "#4668B0", "#4B918E", "#7A66A8", "#5A8B3F", "#B0783B", "#347D98", "#76558F",
    "#2E8771", "#8D7130", "#536FB8", "#5C8F78", "#8B629C", "#6D873B", "#A06F42", "#3F789F",
    "#6571A8", "#3F8A65", "#80639E", "#77823B", "#9C704F", "#497F91", "#596E9D", "#528270",
};

// Whether the text is "#" and six hexadecimal digits of either case, nothing around it.
bool matches_hex_color(const QString& text);

// The trimmed, upper-cased colour. Throws std::invalid_argument
// "A szín csak #RRGGBB formátumú, alfa nélküli hex érték lehet." for anything else
// (a null text counts as empty, and is refused).
QString normalize_hex_color(const QString& value);

// The trimmed, lower-cased mode, "auto" for an empty value. Throws std::invalid_argument
// "A színmód csak automatikus vagy egyéni lehet." for anything but "auto" and "custom".
QString normalize_color_mode(const QString& value);

// The first eight bytes of the SHA-256 of the text's UTF-8 form, read big-endian. Choices
// that depend on an id take this number modulo the size of their list.
std::uint64_t stable_int(const QString& text);

// The palette colour fixed by the entity id: position stable_int(id) modulo 32.
QString default_entity_color(const QString& entity_id);

}  // namespace zorvek
