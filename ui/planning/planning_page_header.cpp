// The planning page's header and mode row, built into the page's own layout.

#include "ui/planning/planning_page_header.h"

#include "application/planning/services/planning_mode.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/named_label.h"
#include "ui_system/components/repolish.h"
#include "ui_system/components/segmented_control.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorvek {

// Appends the title row and then the mode row to the page's layout, so the call order is the order
// on screen. The labels and controls get the page as parent, not this object.
PlanningPageHeader::PlanningPageHeader(QWidget& page, QVBoxLayout& layout) {
  build_title_row(page, layout);
  build_mode_row(page, layout);
}

void PlanningPageHeader::build_title_row(QWidget& page, QVBoxLayout& layout) {
  // Created without a parent; addLayout hands the titles to the row and the row to the page's
  // layout, which then own them.
  auto* row = new QHBoxLayout;
  auto* titles = new QVBoxLayout;
  titles->setSpacing(1);
  page_title = named_label(QStringLiteral("Automatikus tervezés"), "PlanningPageTitle", &page);
  // Given a value from the start so that style rules selecting on it have one to match;
  // apply_width_mode rewrites it later.
  page_title->setProperty("compact", false);
  subtitle = named_label(QStringLiteral("Órakártyák biztonságos elhelyezése a meglévő órarend védelmével."),
                         "PlanningSubtitle", &page);
  titles->addWidget(page_title);
  titles->addWidget(subtitle);
  row->addLayout(titles);
  row->addStretch(1);
  // Starts empty; the methods here change its visibility but not its text.
  project_badge = named_label(QString(), "PlanningProjectBadge", &page);
  status_label = named_label(QStringLiteral("Készen áll"), "PlanningRunStatus", &page);
  status_label->setAccessibleName(QStringLiteral("Tervezési futás állapota"));
  row->addWidget(project_badge);
  row->addWidget(status_label);
  layout.addLayout(row);
}

void PlanningPageHeader::build_mode_row(QWidget& page, QVBoxLayout& layout) {
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  // The segments are addressed by key, here and in check_mode, so both places must take the keys
  // from the same two sources.
  const QString placement_key = planning_mode_key(PlanningMode::Placement);
  mode_control = new SegmentedControl({{placement_key, QStringLiteral("Órák tervezése")},
                                       {FULL_REGENERATION_KEY.toString(),
                                        QStringLiteral("Teljes órarend újragenerálása")}},
                                      &page);
  mode_control->setAccessibleName(QStringLiteral("Automatikus tervezési mód"));
  mode_control->setProperty("compact", false);
  QPushButton* placement = mode_control->button(placement_key);
  placement->setToolTip(QStringLiteral(
      "Az indítási ablakban választható ki az érintett kör, valamint az, hogy csak az elhelyezetlen vagy minden nem "
      "zárolt órát tervezze újra."));
  placement->setAccessibleDescription(QStringLiteral("Órák elhelyezése a következő ablakban kiválasztott hatókörben."));
  QPushButton* full = mode_control->button(FULL_REGENERATION_KEY.toString());
  full->setToolTip(QStringLiteral("A teljes órarendet újra elkészíti, a zárolt órák megtartásával."));
  full->setAccessibleDescription(
      QStringLiteral("Teljes órarend újragenerálása a zárolások változatlan megtartásával."));

  test_button = secondary_button_with_icon(QStringLiteral("Órarend tesztelése"), QStringLiteral("check"), &page,
                                           QStringLiteral("compact"));
  test_button->setAccessibleDescription(QStringLiteral(
      "Részletesen ellenőrzi az osztályok, tanárok, tantárgyak, kapcsolatok, termek és zárolások tervezhetőségét."));
  parallel_overview_button =
      secondary_button_with_icon(QStringLiteral("Párhuzamos kapcsolatok"), QStringLiteral("relationships"), &page,
                                 QStringLiteral("compact"));
  parallel_overview_button->setAccessibleDescription(QStringLiteral(
      "Megmutatja, mely órakártyákat kezeli a tervező egyetlen párhuzamos egységként, és hol hiányos a kapcsolat."));
  // The overview it opens comes with the rules workspace; until then the button is not offered.
  parallel_overview_button->hide();
  settings_toggle = secondary_button_with_icon(QStringLiteral("Szűrők és beállítások"), QStringLiteral("settings"),
                                               &page, QStringLiteral("compact"));
  settings_toggle->setCheckable(true);
  settings_toggle->setAccessibleDescription(
      QStringLiteral("Az érintett órák, a védelem és a tervezési mód beállításainak megnyitása."));
  // The start dialog sets only scope and depth; the change budget and the protection are
  // reached through this drawer alone, so its opener stands in the row at every width.
  advisor_toggle =
      secondary_button_with_icon(QStringLiteral("Tanácsadó"), QStringLiteral("help"), &page, QStringLiteral("compact"));
  advisor_toggle->setCheckable(true);
  // Starts checked, unlike the settings toggle. No signal is connected here, so whoever uses the
  // button has to show the panel to match.
  advisor_toggle->setChecked(true);
  advisor_toggle->setAccessibleDescription(QStringLiteral("A jobb oldali összesítő és Tanácsadó panel megjelenítése."));

  row->addWidget(mode_control, 0);
  // The stretch takes the spare width, which holds the mode switch at the left and the buttons at
  // the right; the hidden overview button takes no room.
  row->addStretch(1);
  row->addWidget(test_button);
  row->addWidget(parallel_overview_button);
  row->addWidget(settings_toggle);
  row->addWidget(advisor_toggle);
  layout.addLayout(row);
}

// Compact hides both the subtitle and the badge, Wide shows both, and any other mode shows the
// subtitle without the badge.
void PlanningPageHeader::apply_width_mode(ResponsiveMode mode) {
  const bool compact = mode == ResponsiveMode::Compact;
  // The casts give the two pointers one common type, which a braced list in a range-for needs.
  for (QWidget* widget : {static_cast<QWidget*>(page_title), static_cast<QWidget*>(mode_control)}) {
    widget->setProperty("compact", compact);
    // Setting a dynamic property does not make Qt re-evaluate style sheet selectors, so the
    // repolish has to follow the change.
    repolish(widget);
  }
  subtitle->setVisible(!compact);
  project_badge->setVisible(mode == ResponsiveMode::Wide);
}

// Setting the checked state emits toggled when it changes but not clicked, so slots on clicked
// stay quiet when a mode is selected this way. It also works while set_mode_switch_enabled has the
// buttons disabled.
void PlanningPageHeader::check_mode(bool full_regeneration) {
  mode_control
      ->button(full_regeneration ? FULL_REGENERATION_KEY.toString() : planning_mode_key(PlanningMode::Placement))
      ->setChecked(true);
}

// Covers the mode segments alone: the test button and the two toggles stay as they are, and the
// checked segment stays checked.
void PlanningPageHeader::set_mode_switch_enabled(bool enabled) {
  for (const auto& [key, button] : mode_control->buttons()) button->setEnabled(enabled);
}

}  // namespace zorvek
