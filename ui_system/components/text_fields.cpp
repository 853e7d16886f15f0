/*
 * Gives single-line and multi-line inputs a shared set of looks by handing each state change to
 * common field helpers. The search variant also corrects the vertical position of the buttons that
 * QLineEdit places inside itself. It does so at once on a resize, and through a zero-delay timer
 * after construction, showing and style changes.
 */
#include "ui_system/components/text_fields.h"

#include "ui_system/components/event_guard.h"
#include "ui_system/components/field_properties.h"
#include "ui_system/icons.h"

#include <QEvent>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace zorvek {

TextField::TextField(QWidget* parent, bool compact) : TextField(QString(), parent, compact) {}

TextField::TextField(const QString& text, QWidget* parent, bool compact) : QLineEdit(text, parent) {
  setObjectName(QStringLiteral("ZorvekTextField"));
  setProperty("invalid", false);
  setProperty("readOnly", false);
  set_compact(compact);
}

void TextField::set_compact(bool compact) { set_field_compact(this, compact); }

void TextField::set_invalid(bool invalid, const QString& message) { set_field_invalid(this, invalid, message); }

void TextField::setReadOnly(bool read_only) {
  // QLineEdit's setter is not virtual, so a call through a QLineEdit pointer changes the behaviour
  // without reaching the restyling below.
  QLineEdit::setReadOnly(read_only);
  set_field_read_only(this, read_only);
}

bool TextField::event(QEvent* event) {
  // The base class handles the event first, so the height is settled after the widget has reacted
  // to the new style.
  const bool handled = QLineEdit::event(event);
  if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange) {
    keep_field_height(this);
  }
  return handled;
}

SearchField::SearchField(const QString& placeholder, QWidget* parent, bool compact) : TextField(parent, compact) {
  // Replaces the object name set by the TextField constructor, so a stylesheet rule for that name
  // no longer matches this field.
  setObjectName(QStringLiteral("ZorvekSearchField"));
  setPlaceholderText(placeholder);
  setClearButtonEnabled(true);
  addAction(inline_icon(QStringLiteral("search")), QLineEdit::LeadingPosition);
  setAccessibleName(placeholder.isEmpty() ? QStringLiteral("Keresés") : placeholder);
  queue_alignment();
}

void SearchField::align_inline_buttons() {
  for (QToolButton* button : findChildren<QToolButton*>()) {
    button->setIconSize(QSize(16, 16));
    // Only y changes; x stays where QLineEdit put the button. A 20-pixel button in a 42-pixel
    // field lands at y = 11, and one taller than the field is held at 0 instead of going negative.
    button->move(button->x(), std::max(0, (height() - button->height()) / 2));
  }
}

void SearchField::queue_alignment() {
  QTimer::singleShot(0, this, [this] { run_guarded("SearchField alignment", [this] { align_inline_buttons(); }); });
}

void SearchField::resizeEvent(QResizeEvent* event) {
  // The alignment has to follow the base class, so that its result is the one that stays.
  TextField::resizeEvent(event);
  align_inline_buttons();
}

void SearchField::showEvent(QShowEvent* event) {
  TextField::showEvent(event);
  queue_alignment();
}

void SearchField::changeEvent(QEvent* event) {
  TextField::changeEvent(event);
  const QEvent::Type type = event->type();
  if (type == QEvent::StyleChange || type == QEvent::FontChange || type == QEvent::PaletteChange) {
    queue_alignment();
  }
}

TextArea::TextArea(QWidget* parent) : QTextEdit(parent) {
  setObjectName(QStringLiteral("ZorvekTextArea"));
  setProperty("invalid", false);
  setProperty("readOnly", false);
}

void TextArea::set_invalid(bool invalid, const QString& message) { set_field_invalid(this, invalid, message); }

void TextArea::setReadOnly(bool read_only) {
  QTextEdit::setReadOnly(read_only);
  set_field_read_only(this, read_only);
}

}  // namespace zorvek
