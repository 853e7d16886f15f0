/*
 * Takes over the collapse button of the view controls, places it in the header and from then on
 * decides when it shows and how wide it is. A page change in the stack re-evaluates the visibility
 * through the feedback guard. Nothing here listens for a project being opened or closed, or for
 * the window's resizing, so the owner must call sync_visibility and apply_width_mode on those
 * occasions.
 */
#include "ui/shell/controls_toggle.h"

#include "application/project/project_service.h"
#include "ui/timetable/view_controls.h"
#include "ui_system/components/app_header.h"
#include "ui_system/components/buttons.h"
#include "ui_system/window_feedback.h"

#include <QStackedWidget>
#include <QToolButton>

namespace zorvek {

namespace {

// Below this window width the header has no room for the label of the control row's button.
constexpr int CONTROLS_TOGGLE_TEXT_WIDTH = 1040;
constexpr int CONTROLS_TOGGLE_ICON_ONLY_WIDTH = 36;
constexpr int CONTROLS_TOGGLE_WITH_TEXT_WIDTH = 132;
constexpr int CONTROLS_TOGGLE_HEIGHT = 32;

}  // namespace

ControlsToggle::ControlsToggle(ViewControls& controls, AppHeader& header, QStackedWidget& pages,
                               const QWidget& editor_page, const ProjectService& project_service,
                               WindowFeedback& feedback)
    : button_(controls.collapse_button), pages_(pages), editor_page_(editor_page), project_service_(project_service) {
  button_->setText(QStringLiteral("Nézetvezérlők"));
  button_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // The icon after the text.
  button_->setLayoutDirection(Qt::RightToLeft);
  button_->setFixedHeight(CONTROLS_TOGGLE_HEIGHT);
  header.insert_before_help(button_);
  // Hidden until the first sync_visibility, since neither the page nor the project has been looked
  // at yet.
  button_->hide();
  connect(&pages_, &QStackedWidget::currentChanged, button_, [this, &feedback] {
    feedback.guarded(QStringLiteral("A nézetvezérlők gombja nem frissíthető"), [this] { sync_visibility(); });
  });
}

void ControlsToggle::sync_visibility() {
  button_->setVisible(project_service_.project_open() && pages_.currentWidget() == &editor_page_);
}

void ControlsToggle::apply_width_mode(int window_width) {
  const bool with_text = window_width >= CONTROLS_TOGGLE_TEXT_WIDTH;
  button_->setToolButtonStyle(with_text ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
  // The style and the fixed size change together: 1040 gives 132 x 32 with the label, 1039 gives
  // 36 x 32 with the icon alone.
  button_->setFixedSize(with_text ? CONTROLS_TOGGLE_WITH_TEXT_WIDTH : CONTROLS_TOGGLE_ICON_ONLY_WIDTH,
                        CONTROLS_TOGGLE_HEIGHT);
}

}  // namespace zorvek
