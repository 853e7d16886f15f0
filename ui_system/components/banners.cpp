/*
 * Sets up a wrapped plain-text label and its accessible name, for example "danger: text", or just
 * "danger" when the text is empty.
 */
#include "ui_system/components/banners.h"

namespace zorvek {

Banner::Banner(const char* state, const QString& text, QWidget* parent) : QLabel(parent) {
  const QString state_text = QString::fromLatin1(state);
  setObjectName(QStringLiteral("ZorvekBanner"));
  setTextFormat(Qt::PlainText);
  setWordWrap(true);
  setText(text);
  setProperty("state", state_text);
  setAccessibleName(text.isEmpty() ? state_text : QStringLiteral("%1: %2").arg(state_text, text));
}

}  // namespace zorvek
