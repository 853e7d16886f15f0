/*
 * Holds the interface's colours and text sizes as compile-time constants. One macro list expands
 * twice, into the fields that C++ code reads, such as COLORS.page, and into name and value pairs
 * that style_values copies into the template table. A colour added to the list therefore reaches
 * both, and a renamed one must also be renamed in the templates, where the compiler cannot see it.
 * The aliases at the end copy fields, so they follow a changed value.
 */
#pragma once

#include <QLatin1String>

#include <array>
#include <utility>

namespace zorvek {

// Every colour of the interface, as "#RRGGBB" text with upper-case digits. One list feeds
// both the record and the name table that the stylesheets fill their templates from.
#define ZORVEK_COLOR_TOKENS(X)          \
  X(navy_950, "#061A33")                \
  X(navy_900, "#09213F")                \
  X(navy_800, "#103052")                \
  X(teal_700, "#08796F")                \
  X(teal_600, "#078B80")                \
  X(teal_500, "#12A497")                \
  X(blue_600, "#1E63BD")                \
  X(blue_500, "#2673D9")                \
  X(blue_400, "#3890ED")                \
  X(purple_500, "#7651C9")              \
  X(app, "#F5F7FA")                     \
  X(page, "#FFFFFF")                    \
  X(panel, "#FFFFFF")                   \
  X(muted, "#F7F9FC")                   \
  X(hover, "#EEF5F8")                   \
  X(selected, "#E8F5F3")                \
  X(selected_blue, "#F1F7FF")           \
  X(border_soft, "#E5EBF1")             \
  X(border_default, "#DBE3EC")          \
  X(border_strong, "#C9D4DF")           \
  X(border_focus, "#2C88E6")            \
  X(text_primary, "#10213C")            \
  X(text_secondary, "#405A73")          \
  X(text_muted, "#54657A")              \
  X(text_faint, "#78889A")              \
  X(text_inverse, "#FFFFFF")            \
  X(text_inverse_muted, "#E7EEF7")      \
  X(success, "#24713B")                 \
  X(success_surface, "#E2F5E7")         \
  X(warning, "#8A5900")                 \
  X(warning_surface, "#FFF2D9")         \
  X(danger, "#9C302C")                  \
  X(danger_surface, "#FDE9E7")          \
  X(info, "#31577E")                    \
  X(info_surface, "#F1F7FF")            \
  X(disabled, "#9BA8B5")                \
  X(disabled_surface, "#F2F4F7")        \
  X(recovery, "#EA8000")                \
  X(recovery_hover, "#D97500")          \
  X(header_accent, "#72E1D2")           \
  X(header_warning, "#FFD28A")

struct ColorTokens {
#define ZORVEK_COLOR_FIELD(name, value) QLatin1String name{value};
  // X(page, "#FFFFFF") becomes the member QLatin1String page{"#FFFFFF"};
  ZORVEK_COLOR_TOKENS(ZORVEK_COLOR_FIELD)
#undef ZORVEK_COLOR_FIELD
};

// Has to be constexpr and stand before the aliases below, which are initialised from it at compile
// time.
inline constexpr ColorTokens COLORS{};

// Every colour token by its field name, in field order.
#define ZORVEK_COLOR_ENTRY(name, value) std::pair{QLatin1String(#name), QLatin1String(value)},
// #name turns the field name into text, so page yields the pair "page", "#FFFFFF" that answers
// ${page}. The array deduces its length, so no count needs upkeep.
inline constexpr std::array COLOR_TOKEN_ENTRIES{ZORVEK_COLOR_TOKENS(ZORVEK_COLOR_ENTRY)};
#undef ZORVEK_COLOR_ENTRY

// Pixel sizes of the typography roles and the stylesheet's font-family list.
struct TypographyTokens {
  // The raw literal keeps the quotation marks round each family name, as the value goes into the
  // stylesheet as it is. Earlier families are preferred.
  QLatin1String family{R"("Inter", "Segoe UI Variable", "Segoe UI")"};
  int display = 26;
  int page_title = 22;
  int section_title = 16;
  int card_title = 15;
  int body = 13;
  int body_strong = 13;
  int caption = 12;
  int helper_text = 12;
  int table_header = 13;
  int table_body = 13;
  int table_text = 13;
  int button = 13;
  int navigation = 13;
  int primary_navigation = 13;
  int secondary_navigation = 14;
  int status = 12;
};

// Sizes are plain ints because style_values adds the unit: 12 becomes "12px".
inline constexpr TypographyTokens TYPOGRAPHY{};

// Colours named by what they paint.
inline constexpr QLatin1String HEADER_BACKGROUND_TOKEN = COLORS.navy_950;
// Taken from the header alias, not from navy_950, so a new header colour also reaches the title
// bar.
inline constexpr QLatin1String TITLEBAR_BACKGROUND_TOKEN = HEADER_BACKGROUND_TOKEN;
inline constexpr QLatin1String SCROLLBAR_TRACK_TOKEN = COLORS.muted;
inline constexpr QLatin1String SCROLLBAR_THUMB_TOKEN = COLORS.border_strong;
// The thumb darkens in steps: #C9D4DF at rest, #78889A on hover, #54657A when pressed.
inline constexpr QLatin1String SCROLLBAR_THUMB_HOVER_TOKEN = COLORS.text_faint;
inline constexpr QLatin1String SCROLLBAR_THUMB_PRESSED_TOKEN = COLORS.text_muted;
inline constexpr QLatin1String NAVY = COLORS.navy_950;
inline constexpr QLatin1String NAVY_2 = COLORS.navy_900;
inline constexpr QLatin1String TEAL = COLORS.teal_600;
inline constexpr QLatin1String BLUE = COLORS.blue_500;
inline constexpr QLatin1String SURFACE = COLORS.page;
inline constexpr QLatin1String CANVAS = COLORS.app;
inline constexpr QLatin1String BORDER = COLORS.border_default;
inline constexpr QLatin1String BORDER_STRONG = COLORS.border_strong;
inline constexpr QLatin1String FOCUS = COLORS.border_focus;
inline constexpr QLatin1String TEXT = COLORS.text_primary;
inline constexpr QLatin1String TEXT_MUTED = COLORS.text_muted;
inline constexpr QLatin1String TEXT_FAINT = COLORS.text_faint;

}  // namespace zorvek
