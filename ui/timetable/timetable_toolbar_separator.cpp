/*
 * Gives a plain frame a fixed size, an object name that style sheets can select and an accessible
 * name.
 */
#include "ui/timetable/timetable_toolbar_separator.h"

namespace zorvek {

TimetableToolbarSeparator::TimetableToolbarSeparator(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("TimetableToolbarSeparator"));
  setFixedSize(1, 24);
  setAccessibleName(QStringLiteral("Eszköztárcsoportok elválasztója"));
}

}  // namespace zorvek
