#pragma once

namespace zorvek {

class BottomCardDrawer;
class CardPanelContainer;
class SettingsStore;

// The remembered sizes of the two card shelves. Reading brings a value that is not a whole
// number, or lies outside the shelf's bounds, back to something the shelf can show.

// "cardPanel/lastOpenWidth" (default 300), bounded to 190..390.
int stored_card_panel_width(const SettingsStore& settings);
// "cardPanel/collapsed" (default false).
bool stored_card_panel_collapsed(const SettingsStore& settings);
void store_card_panel_state(SettingsStore& settings, const CardPanelContainer& container);

// "cardShelf/lastOpenHeight" (default 172), bounded to 108..320.
int stored_card_shelf_height(const SettingsStore& settings);
void store_card_shelf_height(SettingsStore& settings, const BottomCardDrawer& drawer);

}  // namespace zorvek
