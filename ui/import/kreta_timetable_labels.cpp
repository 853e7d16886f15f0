/*
 * Makes labels that show their text literally, so a group name containing "<b>" appears as written
 * and is not rendered as markup.
 */
#include "ui/import/kreta_timetable_labels.h"

namespace zorvek {

QLabel* timetable_label(const QString& text, bool title, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  if (title) label->setObjectName(QStringLiteral("ZorvekSectionTitle"));
  return label;
}

}  // namespace zorvek
