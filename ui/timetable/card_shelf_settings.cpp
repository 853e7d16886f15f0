/*
 * Reads and writes the sizes and the fold state of the two card shelves under three settings keys.
 * Both size readers share one bounding helper, while the store functions write what the live
 * widget reports, so values are checked on reading and not on writing.
 */
#include "ui/timetable/card_shelf_settings.h"

#include "application/project/settings_store.h"
#include "ui/timetable/bottom_card_drawer.h"
#include "ui/timetable/card_panel_container.h"

#include <algorithm>

namespace zorvek {

namespace {

const QString PANEL_WIDTH_KEY = QStringLiteral("cardPanel/lastOpenWidth");
const QString PANEL_COLLAPSED_KEY = QStringLiteral("cardPanel/collapsed");
const QString SHELF_HEIGHT_KEY = QStringLiteral("cardShelf/lastOpenHeight");

// Parsing through text takes a number stored as an integer or as a string. For the panel, "wide"
// gives the fallback 300, while 1000 is clamped to 390 and 20 to 190. The fallback is returned
// unclamped, so callers must pass one within the bounds.
int bounded_int(const SettingsStore& settings, const QString& key, int fallback, int minimum, int maximum) {
  bool ok = false;
  const int value = settings.value(key, fallback).toString().trimmed().toInt(&ok);
  return ok ? std::clamp(value, minimum, maximum) : fallback;
}

}  // namespace

int stored_card_panel_width(const SettingsStore& settings) {
  return bounded_int(settings, PANEL_WIDTH_KEY, 300, CardPanelContainer::MINIMUM_WIDTH,
                     CardPanelContainer::MAXIMUM_WIDTH);
}

bool stored_card_panel_collapsed(const SettingsStore& settings) {
  // A stored bool reads back as "true" or "false"; text other than the three accepted words, empty
  // text included, means open.
  const QString text = settings.value(PANEL_COLLAPSED_KEY, false).toString().trimmed().toLower();
  return text == QStringLiteral("true") || text == QStringLiteral("1") || text == QStringLiteral("yes");
}

void store_card_panel_state(SettingsStore& settings, const CardPanelContainer& container) {
  settings.setValue(PANEL_WIDTH_KEY, container.last_open_width());
  settings.setValue(PANEL_COLLAPSED_KEY, container.is_collapsed());
}

int stored_card_shelf_height(const SettingsStore& settings) {
  return bounded_int(settings, SHELF_HEIGHT_KEY, BottomCardDrawer::HEIGHT_PRESETS.front(),
                     BottomCardDrawer::COMPACT_HEIGHT, BottomCardDrawer::MAXIMUM_HEIGHT);
}

void store_card_shelf_height(SettingsStore& settings, const BottomCardDrawer& drawer) {
  settings.setValue(SHELF_HEIGHT_KEY, drawer.last_open_height());
}

}  // namespace zorvek
