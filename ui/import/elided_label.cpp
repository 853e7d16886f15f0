/*
 * Derives the shown text from full_text_ on each setText and each resize, never from the already
 * shortened text, so words cut in a narrow row come back when the label widens.
 */
#include "ui/import/elided_label.h"

#include "ui_system/components/elided_text.h"
#include "ui_system/components/event_guard.h"

#include <QFontMetrics>
#include <QResizeEvent>

#include <algorithm>

namespace zorvek {

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent) : QLabel(parent) {
  setWordWrap(false);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setTextFormat(Qt::PlainText);
  mark_elided_text(*this);
  setText(text);
}

void ElidedLabel::setText(const QString& text) {
  full_text_ = text;
  setToolTip(text);
  refresh_shown_text();
}

QSize ElidedLabel::minimumSizeHint() const {
  const QMargins margins = contentsMargins();
  return {fontMetrics().horizontalAdvance(QStringLiteral("…")) + margins.left() + margins.right(),
          QLabel::minimumSizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  run_guarded("ElidedLabel::resizeEvent", [this] { refresh_shown_text(); });
}

void ElidedLabel::refresh_shown_text() {
  // Margins wider than the label give a negative width: 6 wide with margins of 4 on both sides is
  // -2, taken as 0.
  const int available = std::max(0, contentsRect().width());
  QLabel::setText(fontMetrics().elidedText(full_text_, Qt::ElideRight, available));
}

}  // namespace zorvek
