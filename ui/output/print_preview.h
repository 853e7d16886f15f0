#pragma once

#include <QString>

#include <array>
#include <optional>
#include <utility>

class QWidget;

namespace zorvek {

// The Hungarian labels of the print preview toolbar, keyed by the English texts that Qt gives
// its actions (mnemonic marks removed).
inline constexpr std::array<std::pair<const char*, const char*>, 15> PRINT_PREVIEW_ACTION_LABELS{{
    {"Next page", "Következő oldal"},
    {"Previous page", "Előző oldal"},
    {"First page", "Első oldal"},
    {"Last page", "Utolsó oldal"},
    {"Fit width", "Szélességhez igazítás"},
    {"Fit page", "Teljes oldal"},
    {"Zoom in", "Nagyítás"},
    {"Zoom out", "Kicsinyítés"},
    {"Portrait", "Álló tájolás"},
    {"Landscape", "Fekvő tájolás"},
    {"Show single page", "Egy oldal megjelenítése"},
    {"Show facing pages", "Oldalpárok megjelenítése"},
    {"Show overview of all pages", "Minden oldal áttekintése"},
    {"Print", "Nyomtatás"},
    {"Page setup", "Oldalbeállítás"},
}};

// The Hungarian label of a toolbar action text such as "&Next page"; none for other texts.
std::optional<QString> print_preview_action_label(const QString& qt_text);

// Relabels the actions of a print preview dialog in Hungarian (text, tooltip and status tip)
// and names the toolbar's overflow button; actions with other texts keep theirs.
void localize_print_preview_dialog(QWidget& dialog);

}  // namespace zorvek
