/*
 * Lays a page's details panel over the left or right edge of the page and hands it back on
 * request. A page moves its panel in with set_panel, places and shows the frame with open_drawer,
 * and gets the panel back with its own widths through take_panel. The close button and Escape both
 * end in close_drawer, which hides the frame, emits closed and returns the focus. The panel and
 * the focus target are held in QPointers, so one that is deleted elsewhere reads as null here.
 */
#include "ui_system/components/details_drawer.h"

#include "ui_system/components/panel_parts.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/plain_label.h"
#include "ui_system/components/vertical_scroll.h"
#include "ui_system/icon_widgets.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace zorvek {

namespace {

constexpr int MIN_HEIGHT = 180;
constexpr int UNDOCKED_MIN = 300;
constexpr int UNDOCKED_MAX = 330;

// Checked before the frame is built, so a wrong side leaves nothing half made.
const QString& checked_side(const QString& side) {
  if (side != QLatin1String("left") && side != QLatin1String("right")) {
    throw std::logic_error("A drawer opens on the 'left' or on the 'right' only");
  }
  return side;
}

}  // namespace

// The class declares side first, so checked_side throws before panel_host and the widgets after it
// are allocated. panel_host must also stay declared ahead of host_layout_, which is built on it.
ZorvekDetailsDrawer::ZorvekDetailsDrawer(QWidget* parent, const QString& title_text, const QString& side_text,
                                         int width)
    : QFrame(parent),
      side(checked_side(side_text)),
      panel_host(new QFrame),
      close_button(new ZorvekIconButton(side_text == QLatin1String("left") ? QStringLiteral("left")
                                                                           : QStringLiteral("right"),
                                        QStringLiteral("%1 bezárása").arg(title_text), nullptr, IconRole::Inline,
                                        36)),
      title(plain_label(QStringLiteral("ZorvekDrawerTitle"), nullptr)),
      host_layout_(new QVBoxLayout(panel_host)) {
  setObjectName(QStringLiteral("ZorvekDetailsDrawer"));
  setFixedWidth(width);
  setFocusPolicy(Qt::StrongFocus);
  setAccessibleName(QStringLiteral("%1 oldalsó fiókja").arg(title_text));
  setProperty("drawerSide", side);

  auto* column = vertical_box(this, {8, 8, 8, 8}, 6);
  auto* top = new QHBoxLayout;
  title->setText(title_text);
  close_button->setObjectName(QStringLiteral("ZorvekDetailsDrawerClose"));
  close_button->setToolButtonStyle(Qt::ToolButtonIconOnly);
  top->addWidget(title);
  top->addStretch(1);
  top->addWidget(close_button);
  column->addLayout(top);

  auto* scroll = named(new QScrollArea(this), QStringLiteral("ZorvekDetailsDrawerScroll"));
  make_vertical_scroll(*scroll);
  panel_host->setObjectName(QStringLiteral("ZorvekDetailsDrawerHost"));
  panel_host->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  host_layout_->setContentsMargins(0, 0, 0, 0);
  host_layout_->setSizeConstraint(QLayout::SetMinimumSize);
  scroll->setWidget(panel_host);
  column->addWidget(scroll, 1);

  connect(close_button, &QToolButton::clicked, this, guarded("ZorvekDetailsDrawer close", [this] { close_drawer(); }));
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  // Escape works only while the focus is on the drawer or inside it, which is why open_drawer
  // moves the focus to the close button.
  escape->setContext(Qt::WidgetWithChildrenShortcut);
  connect(escape, &QShortcut::activated, this, guarded("ZorvekDetailsDrawer escape", [this] { close_drawer(); }));
  // An explicit hide keeps the drawer from appearing together with its page.
  hide();
}

void ZorvekDetailsDrawer::set_panel(QWidget* panel) {
  if (panel == panel_) {
    return;
  }
  if (panel_ != nullptr) {
    host_layout_->removeWidget(panel_);
  }
  panel_ = panel;
  // The limits are read before they are lifted below; take_panel puts these values back.
  remembered_minimum_ = panel->minimumWidth();
  remembered_maximum_ = panel->maximumWidth();
  panel->setParent(panel_host);
  panel->setMinimumWidth(0);
  panel->setMaximumWidth(QWIDGETSIZE_MAX);
  host_layout_->addWidget(panel, 1);
  // Qt hides a widget when its parent changes, so the panel has to be shown again.
  panel->show();
}

QWidget* ZorvekDetailsDrawer::take_panel(QWidget* parent) {
  QWidget* panel = panel_;
  if (panel != nullptr) {
    host_layout_->removeWidget(panel);
    // The change of parent also hides the panel, so the caller shows it in its new place.
    panel->setParent(parent);
    panel->setMinimumWidth(remembered_minimum_);
    panel->setMaximumWidth(remembered_maximum_);
  }
  panel_ = nullptr;
  remembered_minimum_ = UNDOCKED_MIN;
  remembered_maximum_ = UNDOCKED_MAX;
  return panel;
}

void ZorvekDetailsDrawer::open_drawer(QWidget* return_focus) {
  return_focus_ = return_focus;
  update_geometry();
  show();
  raise();
  close_button->setFocus(Qt::OtherFocusReason);
}

void ZorvekDetailsDrawer::close_drawer() {
  // Pages also close a drawer that is already hidden when their width mode changes; that
  // must not pull the focus away from wherever the user is working.
  if (isHidden()) {
    return;
  }
  hide();
  emit closed();
  // Tested after closed is emitted, so a slot that hides or deletes the opener is taken into
  // account.
  if (return_focus_ != nullptr && return_focus_->isVisible()) {
    return_focus_->setFocus(Qt::OtherFocusReason);
  }
}

void ZorvekDetailsDrawer::update_geometry(int top_offset, int margin) {
  const QWidget* page = parentWidget();
  if (page == nullptr) {
    return;
  }
  // With the default offsets, a page 600 high gives 600 - 8 - 10 = 582, while one 150 high gives
  // 132 and is raised to 180, past the page's bottom edge.
  const int height = std::max(MIN_HEIGHT, page->height() - top_offset - margin);
  const int x = side == QLatin1String("left") ? margin : page->width() - width() - margin;
  setGeometry(x, top_offset, width(), height);
}

}  // namespace zorvek
