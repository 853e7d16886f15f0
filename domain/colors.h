#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>

namespace zorvek {

// Stored colours are "#RRGGBB" in upper case, without alpha.
inline constexpr QStringView AUTO_COLOR_MODE = u"auto";
inline constexpr QStringView CUSTOM_COLOR_MODE = u"custom";
inline constexpr std::array<QStringView, 2> VALID_COLOR_MODES{AUTO_COLOR_MODE, CUSTOM_COLOR_MODE};

// The automatic palette of subjects, teachers and fallback colours, in this order.
inline constexpr std::array<QStringView, 32> SUBJECT_AUTO_PALETTE{
    u"#2F74C0", u"#2A8C82", u"#6F62B5", u"#3E8F5B", u"#A87320", u"#387FA6", u"#8A5AA8", u"#4B8D6A",
    u"#9A6B32", u"#4668B0", u"#4B918E", u"#7A66A8", u"#5A8B3F", u"#B0783B", u"#347D98", u"#76558F",
    u"#2E8771", u"#8D7130", u"#536FB8", u"#5C8F78", u"#8B629C", u"#6D873B", u"#A06F42", u"#3F789F",
    u"#6571A8", u"#3F8A65", u"#80639E", u"#77823B", u"#9C704F", u"#497F91", u"#596E9D", u"#528270",
};

// Whether the text is "#" and six hexadecimal digits of either case, nothing around it.
bool matches_hex_color(const QString& text);

inline constexpr QStringView HEX_COLOR_REFUSED =
    u"A szín csak #RRGGBB formátumú, alfa nélküli hex érték lehet.";
inline constexpr QStringView COLOR_MODE_REFUSED = u"A színmód csak automatikus vagy egyéni lehet.";

// The trimmed, upper-cased colour, or null for anything else (a null text counts as empty).
std::optional<QString> parse_hex_color(const QString& value);

// The trimmed, lower-cased mode, "auto" for an empty value, or null for anything but "auto"
// and "custom".
std::optional<QString> parse_color_mode(const QString& value);

// The same for a colour or mode that must be valid: ValidationError HEX_COLOR_REFUSED or
// COLOR_MODE_REFUSED for anything else.
QString normalize_hex_color(const QString& value);
QString normalize_color_mode(const QString& value);

// The first eight bytes of the SHA-256 of the text's UTF-8 form, read big-endian. Choices
// that depend on an id take this number modulo the size of their list.
std::uint64_t stable_int(const QString& text);

// The palette colour fixed by the entity id: position stable_int(id) modulo 32.
QString default_entity_color(const QString& entity_id);

}  // namespace zorvek
