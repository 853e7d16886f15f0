/*
 * Fits a message box in one pass, working from the outside in. The free area, either the screen or
 * the owning window's part of it, gives the width bounds; the button row may raise the upper one;
 * the label's height then follows from the width that the layout gave it. The arithmetic sits in
 * functions of plain numbers and rectangles, which the widget-handling ones feed. The button text
 * lookup is independent of the fitting.
 */
#include "ui_system/components/message_box_layout.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>

#include <algorithm>

namespace zorvek {

namespace {

// The frame's icon, its minimise, maximise and close buttons and the title's margins.
constexpr int TITLE_BAR_CONTROLS = 140;

}  // namespace

int title_bar_width(const QWidget& window) {
  // Zero drops out of the maximum that sets the box's minimum width, so an untitled box reserves
  // no room for the title controls.
  if (window.windowTitle().isEmpty()) return 0;
  QFont font = QApplication::font(&window);
  font.setBold(true);
  return QFontMetrics(font).horizontalAdvance(window.windowTitle()) + TITLE_BAR_CONTROLS;
}

// An area 1920 wide gives a box of 560 to 720 and a label of 440 to 624; one 400 wide gives 368
// for both box bounds and 260 to 272 for the label. The floors also hold for a width of 0, so each
// minimum stays at or below its maximum.
MessageBoxWidths message_box_widths(int available_width) {
  MessageBoxWidths widths;
  widths.max_box = std::max(360, std::min(720, available_width - 32));
  widths.desired_box = std::min(widths.max_box, 560);
  widths.label_min = std::max(260, std::min(440, widths.max_box - 112));
  widths.label_max = std::max(widths.label_min, widths.max_box - 96);
  return widths;
}

QRect available_message_area(const QRect& screen_area, const std::optional<QRect>& owner_frame) {
  if (owner_frame.has_value()) {
    const QRect overlap = screen_area.intersected(*owner_frame);
    if (overlap.width() >= 360 && overlap.height() >= 280) {
      return overlap;
    }
  }
  return screen_area;
}

// The later edge wins when both cannot hold: a 500 px frame in an area from 0 to 399 is first
// moved to left 0, then to right 399, which puts its left edge at -100.
QPoint fitted_message_position(const QRect& area, const QSize& frame_size) {
  QRect frame(QPoint(0, 0), frame_size);
  frame.moveCenter(area.center());
  if (frame.left() < area.left()) {
    frame.moveLeft(area.left());
  }
  if (frame.right() > area.right()) {
    frame.moveRight(area.right());
  }
  if (frame.top() < area.top()) {
    frame.moveTop(area.top());
  }
  if (frame.bottom() > area.bottom()) {
    frame.moveBottom(area.bottom());
  }
  return frame.topLeft();
}

namespace {

QRect available_area_of(const QMessageBox* box) {
  const QScreen* screen = box->screen();
  const QRect screen_area = screen != nullptr ? screen->availableGeometry() : QRect();
  std::optional<QRect> owner_frame;
  if (const QWidget* parent = box->parentWidget(); parent != nullptr && parent->window() != box) {
    owner_frame = parent->window()->frameGeometry();
  }
  return available_message_area(screen_area, owner_frame);
}

// The width that the box's buttons need side by side, with the box's margins; 0 without buttons.
int button_row_width(const QMessageBox* box, const QDialogButtonBox* buttons) {
  int width = 0;
  int shown = 0;
  for (const QAbstractButton* button : buttons->findChildren<QAbstractButton*>()) {
    // Visibility is asked relative to the box, so buttons count even before the box itself is
    // shown, while explicitly hidden ones do not.
    if (!button->isVisibleTo(box)) continue;
    width += std::max(button->minimumWidth(), button->sizeHint().width());
    ++shown;
  }
  if (shown == 0) return 0;
  const QLayout* row = buttons->layout();
  const int spacing = row != nullptr && row->spacing() >= 0 ? row->spacing() : 6;
  const QMargins margins = box->layout() != nullptr ? box->layout()->contentsMargins() : QMargins(24, 0, 24, 0);
  return width + spacing * (shown - 1) + margins.left() + margins.right();
}

// Buttons never lie over each other: the box grows up to its area for a row of all of them,
// and where even the area is too narrow they stand in a column instead.
int fit_button_row(QMessageBox* box, const QRect& area, int max_box) {
  auto* buttons = box->findChild<QDialogButtonBox*>();
  if (buttons == nullptr) return max_box;
  const int needed = button_row_width(box, buttons);
  // Without a valid area nothing limits the row, so it stays horizontal. In an area 600 wide
  // `max_box` and `widest` are both 568: a row needing 700 turns into a column and 568 is
  // returned. In one 1920 wide, a row needing 900 stays a row and raises the bound from 720 to
  // 900.
  const int widest = area.isValid() ? std::max(360, area.width() - 32) : std::max(max_box, needed);
  buttons->setOrientation(needed > widest ? Qt::Vertical : Qt::Horizontal);
  return std::clamp(needed, max_box, std::max(max_box, widest));
}

}  // namespace

void polish_message_box_layout(QMessageBox* box) {
  auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  if (label == nullptr) {
    return;
  }
  const QRect area = available_area_of(box);
  const MessageBoxWidths widths = message_box_widths(area.width());

  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByKeyboard);
  label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
  label->setMinimumWidth(widths.label_min);
  label->setMaximumWidth(widths.label_max);
  const int max_box = fit_button_row(box, area, widths.max_box);
  // Starts from the minimum the box already has, so an earlier, wider one survives up to
  // `max_box`. Each candidate is at most `max_box`, which keeps the minimum from exceeding the
  // maximum set next.
  box->setMinimumWidth(std::max({widths.desired_box, std::min(max_box, box->minimumWidth()),
                                 std::min(max_box, title_bar_width(*box))}));
  box->setMaximumWidth(max_box);
  if (QLayout* layout = box->layout()) {
    // The layout must run now, because the label's width read below has to reflect the new bounds.
    layout->invalidate();
    layout->activate();
  }

  const int effective = std::clamp(label->width(), widths.label_min, widths.label_max);
  // The narrowest allowed width is measured too, so the text is not cut off if the label ends up
  // there. A negative result means the label has no height for a width, and its size hint serves
  // instead.
  int required = std::max(label->heightForWidth(effective), label->heightForWidth(widths.label_min));
  if (required < 0) {
    required = label->sizeHint().height();
  }
  label->setMinimumHeight(std::max(label->minimumHeight(), required));
  label->updateGeometry();
  if (QLayout* layout = box->layout()) {
    layout->activate();
  }

  box->adjustSize();
  if (box->width() > max_box) {
    box->resize(max_box, box->height());
  }
  if (area.isValid()) {
    // Uses the frame's size, so this comes after the last resize.
    box->move(fitted_message_position(area, box->frameGeometry().size()));
  }
}

QString hungarian_button_text(const QString& text) {
  static const QHash<QString, QString> labels{
      {QStringLiteral("show details"), QStringLiteral("Részletek")},
      {QStringLiteral("show details..."), QStringLiteral("Részletek")},
      {QStringLiteral("show details…"), QStringLiteral("Részletek")},
      {QStringLiteral("hide details"), QStringLiteral("Részletek elrejtése")},
      {QStringLiteral("hide details..."), QStringLiteral("Részletek elrejtése")},
      {QStringLiteral("hide details…"), QStringLiteral("Részletek elrejtése")},
      {QStringLiteral("ok"), QStringLiteral("Rendben")},
      {QStringLiteral("cancel"), QStringLiteral("Mégse")},
      {QStringLiteral("yes"), QStringLiteral("Igen")},
      {QStringLiteral("no"), QStringLiteral("Nem")},
      {QStringLiteral("close"), QStringLiteral("Bezárás")},
  };
  // "&Yes" becomes "yes" and gives "Igen". A miss returns the original text with its ampersand, so
  // relabelling an already Hungarian button changes nothing.
  QString key = text;
  key.remove(QLatin1Char('&'));
  return labels.value(key.trimmed().toCaseFolded(), text);
}

}  // namespace zorvek
