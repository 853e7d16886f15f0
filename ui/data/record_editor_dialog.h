#pragma once

#include "ui_system/components/dialog_screen_fit.h"

#include <QString>

#include <functional>

class QLabel;

namespace zorvek {

class ComboField;
class DataDialogButtonBox;
class TextField;

// The staged editor of one master-data record: a new one, an edit of a stored one or a copy of
// it. The record's page reads the fields and calls the service, which checks them again. Every
// such editor names the record and chooses its status, shows the first problem on its error
// line, and ends in the button row whose primary button runs the editor's own check.
class RecordEditorDialog : public ScreenFittedDialog {
  Q_OBJECT

 public:
  // The page's write of the values, run by the primary button once the editor's own check
  // passed; false when the person declined what the write would bring along. A refusal of the
  // service keeps the editor open with the reason on its error line and all that was typed, so
  // that the person can mend it there.
  std::function<bool()> write;
  // Whether `write` went through before the editor closed.
  bool written() const { return written_; }

  TextField* name = nullptr;
  ComboField* status = nullptr;
  QLabel* error = nullptr;
  DataDialogButtonBox* buttons = nullptr;

 protected:
  explicit RecordEditorDialog(QWidget* parent) : ScreenFittedDialog(parent) {}

  // Ends a form that passed its own check: writes it when the page gave a write, and closes
  // only when nothing was refused or declined.
  void finish();
  // Shows what keeps the form from being saved on its error line.
  void show_error(const QString& message);

 private:
  bool written_ = false;
};

}  // namespace zorvek
