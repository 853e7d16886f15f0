#pragma once

#include "ui_system/responsive.h"

#include <QStringView>

class QLabel;
class QVBoxLayout;
class QWidget;

namespace zorvek {

class SecondaryButton;
class SegmentedControl;

// The page's key of a full regeneration, beside the keys of the planning modes: the mode
// switch and the window name the page's mode so.
inline constexpr QStringView FULL_REGENERATION_KEY = u"full_regeneration";

// The planning page's header and mode row: the title, subtitle, project badge and run status
// above the mode switch and the tool openers. Its rows go straight into the page's own layout
// and its widgets are the page's children, so the page's widget tree (which the stylesheet
// and the window address by name) stays as it was.
class PlanningPageHeader {
 public:
  // Adds the title row and the mode row to layout, in that order.
  PlanningPageHeader(QWidget& page, QVBoxLayout& layout);

  // Compact drops the subtitle and tightens the title and mode switch; wide adds the badge.
  void apply_width_mode(ResponsiveMode mode);
  // Checks the mode switch's button for the mode without its click.
  void check_mode(bool full_regeneration);
  // While a run is active the mode switch is locked.
  void set_mode_switch_enabled(bool enabled);

  QLabel* page_title = nullptr;
  QLabel* subtitle = nullptr;
  QLabel* project_badge = nullptr;
  QLabel* status_label = nullptr;
  SegmentedControl* mode_control = nullptr;
  SecondaryButton* test_button = nullptr;
  SecondaryButton* parallel_overview_button = nullptr;
  SecondaryButton* settings_toggle = nullptr;
  SecondaryButton* advisor_toggle = nullptr;

 private:
  void build_title_row(QWidget& page, QVBoxLayout& layout);
  void build_mode_row(QWidget& page, QVBoxLayout& layout);
};

}  // namespace zorvek
