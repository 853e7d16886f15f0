/*
 * Keeps two side panels, their drawers and their toggle buttons in agreement. A toggle opens or
 * closes its own panel and first puts the other one away, while a drawer that closes reports back
 * so that its toggle is unchecked too. The layout mode decides whether the advisor sits in its
 * drawer or in the content row, and both the toggle and the closed handlers read that from
 * drawer_layout_active_. Programmatic changes of a toggle go through set_checked_silently, so they
 * don't start the handlers again.
 */
#include "ui/planning/planning_side_panels.h"

#include "ui/planning/planning_advisor_panel.h"
#include "ui/planning/planning_content_host.h"
#include "ui/planning/planning_settings_panel.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/details_drawer.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/repolish.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

namespace zorvek {

// The drawers are declared before the private members and so are built first, which is why they
// take the content_host parameter and not content_host_, which is still unset at that point.
PlanningSidePanels::PlanningSidePanels(PlanningContentHost* content_host, QHBoxLayout* content_layout,
                                       PlanningSettingsPanel* settings, PlanningAdvisorPanel* advisor,
                                       SecondaryButton* settings_toggle, SecondaryButton* advisor_toggle,
                                       QObject* parent)
    : QObject(parent),
      settings_drawer(new ZorvekDetailsDrawer(content_host, QStringLiteral("Szűrők és beállítások"),
                                              QStringLiteral("left"), 400)),
      advisor_drawer(new ZorvekDetailsDrawer(content_host, QStringLiteral("Tanácsadó"), QStringLiteral("right"), 388)),
      content_host_(content_host),
      content_layout_(content_layout),
      settings_(settings),
      advisor_(advisor),
      settings_toggle_(settings_toggle),
      advisor_toggle_(advisor_toggle) {
  // The settings panel enters its drawer once and stays there in both layouts. The advisor is not
  // placed here, because lay_out moves it between drawer and row.
  settings_drawer->set_panel(settings_);
  connect(content_host_, &PlanningContentHost::resized, this, [this] {
    run_guarded("AutomaticPlanningWorkspace::content_resized", [this] { update_geometry(); });
  });
  connect(settings_toggle_, &QPushButton::toggled, this, [this](bool visible) {
    run_guarded("AutomaticPlanningWorkspace::settings_toggle", [this, visible] { toggle_settings(visible); });
  });
  connect(advisor_toggle_, &QPushButton::toggled, this, [this](bool visible) {
    run_guarded("AutomaticPlanningWorkspace::advisor_toggle", [this, visible] { toggle_advisor(visible); });
  });
  connect(settings_drawer, &ZorvekDetailsDrawer::closed, this,
          guarded("AutomaticPlanningWorkspace::settings_drawer_closed", [this] { settings_drawer_closed(); }));
  connect(advisor_drawer, &ZorvekDetailsDrawer::closed, this,
          guarded("AutomaticPlanningWorkspace::advisor_drawer_closed", [this] { advisor_drawer_closed(); }));
}

void PlanningSidePanels::lay_out(ResponsiveMode mode, std::optional<ResponsiveMode> previous) {
  const bool compact = mode == ResponsiveMode::Compact;
  // Set before any drawer is closed below, since advisor_drawer_closed reads it to decide whether
  // the closing concerns the panel.
  drawer_layout_active_ = compact;
  settings_->left_panel_title->hide();
  set_drawer_panel_style(settings_, true);

  if (compact) {
    // Skipped when the advisor is already in the drawer, so a repeated compact layout doesn't move
    // it again.
    if (advisor_drawer->panel() != advisor_) {
      content_layout_->removeWidget(advisor_);
      advisor_drawer->set_panel(advisor_);
    }
    advisor_->right_panel_title->hide();
    set_drawer_panel_style(advisor_, true);
    // Only entering compact closes both panels. From compact to compact the toggles keep their
    // state, so a panel the user opened stays open.
    if (previous != ResponsiveMode::Compact) {
      settings_drawer->close_drawer();
      advisor_drawer->close_drawer();
      set_checked_silently(settings_toggle_, false);
      set_checked_silently(advisor_toggle_, false);
    }
    settings_->setVisible(settings_toggle_->isChecked());
    advisor_->setVisible(advisor_toggle_->isChecked());
  } else {
    settings_drawer->close_drawer();
    set_checked_silently(settings_toggle_, false);
    // The layout is no longer a drawer layout, so its closed handler leaves the panel alone.
    advisor_drawer->close_drawer();
    // The advisor leaves the drawer before it joins the row. On a wide to wide call it is already
    // there and isn't added twice.
    if (advisor_drawer->panel() == advisor_) {
      advisor_drawer->take_panel(content_host_);
      content_layout_->addWidget(advisor_, 0);
    }
    advisor_->right_panel_title->show();
    set_drawer_panel_style(advisor_, false);
    // The advisor starts open on the first layout and on leaving compact. Between two wide layouts
    // the user's choice stands.
    if (!previous || *previous == ResponsiveMode::Compact) set_checked_silently(advisor_toggle_, true);
    advisor_->setVisible(advisor_toggle_->isChecked());
  }
  update_geometry();
}

void PlanningSidePanels::update_geometry() {
  settings_drawer->update_geometry(0, 0);
  advisor_drawer->update_geometry(0, 0);
}

void PlanningSidePanels::toggle_settings(bool visible) {
  if (visible) {
    // The silent uncheck doesn't run toggle_advisor, so its work of closing and hiding is done
    // here. Hiding is needed in the wide layout too, where the advisor has no open drawer to
    // close.
    if (advisor_toggle_->isChecked()) {
      set_checked_silently(advisor_toggle_, false);
      if (drawer_layout_active_) advisor_drawer->close_drawer();
      advisor_->hide();
    }
    // A widget hidden explicitly stays hidden when its parent appears, so the panel is shown
    // itself as well as its drawer.
    settings_->show();
    settings_drawer->open_drawer(settings_toggle_);
    update_geometry();
  } else {
    settings_drawer->close_drawer();
    settings_->hide();
  }
  settings_toggle_->setAccessibleDescription(visible ? QStringLiteral("A Szűrők és beállítások panel nyitva.")
                                                     : QStringLiteral("A Szűrők és beállítások panel zárva."));
}

void PlanningSidePanels::toggle_advisor(bool visible) {
  if (visible) {
    if (settings_toggle_->isChecked()) {
      set_checked_silently(settings_toggle_, false);
      settings_drawer->close_drawer();
      settings_->hide();
    }
    advisor_->show();
    // In the wide layout the panel is part of the content row, and showing it is enough.
    if (drawer_layout_active_) {
      advisor_drawer->open_drawer(advisor_toggle_);
      update_geometry();
    }
  } else {
    if (drawer_layout_active_) advisor_drawer->close_drawer();
    advisor_->hide();
  }
  advisor_toggle_->setAccessibleDescription(visible ? QStringLiteral("A Tanácsadó panel nyitva.")
                                                    : QStringLiteral("A Tanácsadó panel zárva."));
}

void PlanningSidePanels::settings_drawer_closed() {
  settings_->hide();
  set_checked_silently(settings_toggle_, false);
  settings_toggle_->setAccessibleDescription(QStringLiteral("A Szűrők és beállítások panel zárva."));
}

void PlanningSidePanels::advisor_drawer_closed() {
  // In the wide layout the advisor stands in the row, so a closing drawer must neither hide it nor
  // uncheck its toggle.
  if (!drawer_layout_active_) return;
  advisor_->hide();
  set_checked_silently(advisor_toggle_, false);
  advisor_toggle_->setAccessibleDescription(QStringLiteral("A Tanácsadó panel zárva."));
}

// Blocks the button's signals until the function returns, so toggled reaches no handler. The
// caller has to bring the panel and drawer into line itself.
void PlanningSidePanels::set_checked_silently(SecondaryButton* button, bool checked) {
  const QSignalBlocker blocker(button);
  button->setChecked(checked);
}

// Qt doesn't re-evaluate style sheet rules when a dynamic property changes, hence the repolish
// after setting it.
void PlanningSidePanels::set_drawer_panel_style(QWidget* panel, bool active) {
  panel->setProperty("drawerMode", active);
  repolish(panel);
}

}  // namespace zorvek
