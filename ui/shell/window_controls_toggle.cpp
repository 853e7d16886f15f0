// The control row's collapse button in the application header: the row itself folds away to
// nothing, so the button that opens it again stands where it stays visible.
#include "ui/shell/main_window.h"
#include "ui/timetable/timetable_editor_page.h"
#include "ui/timetable/view_controls.h"
#include "ui_system/components/app_header.h"
#include "ui_system/components/buttons.h"

#include <QStackedWidget>
#include <QToolButton>

namespace zorvek {
namespace {

// Below this window width the header has no room for the label.
constexpr int CONTROLS_TOGGLE_TEXT_WIDTH = 1040;
constexpr int CONTROLS_TOGGLE_ICON_ONLY_WIDTH = 36;
constexpr int CONTROLS_TOGGLE_WITH_TEXT_WIDTH = 132;
constexpr int CONTROLS_TOGGLE_HEIGHT = 32;

}  // namespace

void MainWindow::install_controls_toggle() {
  controls_toggle_ = view_controls_->collapse_button;
  controls_toggle_->setText(QStringLiteral("Nézetvezérlők"));
  controls_toggle_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // The icon after the text.
  controls_toggle_->setLayoutDirection(Qt::RightToLeft);
  controls_toggle_->setFixedHeight(CONTROLS_TOGGLE_HEIGHT);
  header_->insert_before_help(controls_toggle_);
  controls_toggle_->hide();
  connect(pages_, &QStackedWidget::currentChanged, controls_toggle_,
          [this] { guarded(QStringLiteral("A nézetvezérlők gombja nem frissíthető"), [this] {
            sync_controls_toggle_visibility();
          }); });
}

void MainWindow::sync_controls_toggle_visibility() {
  controls_toggle_->setVisible(has_active_project_ && pages_->currentWidget() == editor_page_);
}

void MainWindow::apply_controls_toggle_width_mode(int window_width) {
  const bool with_text = window_width >= CONTROLS_TOGGLE_TEXT_WIDTH;
  controls_toggle_->setToolButtonStyle(with_text ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
  controls_toggle_->setFixedSize(with_text ? CONTROLS_TOGGLE_WITH_TEXT_WIDTH : CONTROLS_TOGGLE_ICON_ONLY_WIDTH,
                                 CONTROLS_TOGGLE_HEIGHT);
}

}  // namespace zorvek
