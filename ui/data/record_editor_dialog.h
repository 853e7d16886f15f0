#pragma once

#include "ui/data/dialog_screen_fit.h"

class QLabel;

namespace zorvek {

class ComboField;
class DataDialogButtonBox;
class TextField;

// The staged editor of one master-data record: a new one, an edit of a stored one or a copy of
// it. Accepting writes nothing; the record's page reads the fields and calls the service, which
// checks them again. Every such editor names the record and chooses its status, shows the
// first problem on its error line, and ends in the button row whose primary button runs the
// editor's own check.
class RecordEditorDialog : public ScreenFittedDialog {
  Q_OBJECT

 public:
  TextField* name = nullptr;
  ComboField* status = nullptr;
  QLabel* error = nullptr;
  DataDialogButtonBox* buttons = nullptr;

 protected:
  explicit RecordEditorDialog(QWidget* parent) : ScreenFittedDialog(parent) {}
};

}  // namespace zorvek
