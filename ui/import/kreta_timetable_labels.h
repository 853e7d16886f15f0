#pragma once

#include <QLabel>
#include <QString>

namespace zorvek {

// A plain-text, word-wrapped label of the timetable import dialogs; a title takes the section
// title look.
QLabel* timetable_label(const QString& text, bool title = false, QWidget* parent = nullptr);

}  // namespace zorvek
