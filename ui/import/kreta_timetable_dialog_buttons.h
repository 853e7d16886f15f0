#pragma once

class QDialog;
class QHBoxLayout;
class QPushButton;

namespace zorvek {

// The closing row of a timetable import dialog: the cancel button at the left rejects the
// dialog, its action at the right accepts it.
QHBoxLayout* timetable_dialog_buttons(QDialog* dialog, QPushButton* cancel, QPushButton* action);

}  // namespace zorvek
