#pragma once

#include "ui_system/responsive.h"

#include <QObject>

#include <optional>

class QHBoxLayout;
class QWidget;

namespace zorvek {

class PlanningAdvisorPanel;
class PlanningContentHost;
class PlanningSettingsPanel;
class SecondaryButton;
class ZorvekDetailsDrawer;

// Where the planning page's settings and advisor panels stand and how their toggles open
// them. The settings always slide in from the left; the advisor stands beside the results on a
// wide page and slides in from the right on a compact one. At most one of the two is open.
class PlanningSidePanels : public QObject {
  Q_OBJECT

 public:
  PlanningSidePanels(PlanningContentHost* content_host, QHBoxLayout* content_layout, PlanningSettingsPanel* settings,
                     PlanningAdvisorPanel* advisor, SecondaryButton* settings_toggle, SecondaryButton* advisor_toggle,
                     QObject* parent = nullptr);

  // Places the panels for a responsive mode; the mode before decides which toggles are reset.
  void lay_out(ResponsiveMode mode, std::optional<ResponsiveMode> previous);
  void update_geometry();
  // Whether the advisor is in its drawer (the compact layout).
  bool drawer_layout_active() const noexcept { return drawer_layout_active_; }

  ZorvekDetailsDrawer* const settings_drawer;
  ZorvekDetailsDrawer* const advisor_drawer;

 private:
  void toggle_settings(bool visible);
  void toggle_advisor(bool visible);
  void settings_drawer_closed();
  void advisor_drawer_closed();
  static void set_checked_silently(SecondaryButton* button, bool checked);
  static void set_drawer_panel_style(QWidget* panel, bool active);

  PlanningContentHost* content_host_;
  QHBoxLayout* content_layout_;
  PlanningSettingsPanel* settings_;
  PlanningAdvisorPanel* advisor_;
  SecondaryButton* settings_toggle_;
  SecondaryButton* advisor_toggle_;
  bool drawer_layout_active_ = false;
};

}  // namespace zorvek
