#pragma once

#include <QDialog>
#include <QWidget>

namespace zorvek::testing {

// A print dialog that answers at once, as the user would, so that a test can print without
// a window system's dialog waiting for a click.
class AnsweringPrintDialog : public QDialog {
 public:
  AnsweringPrintDialog(QWidget* parent, DialogCode answer) : QDialog(parent), answer_(answer) {}
  int exec() override { return answer_; }

 private:
  DialogCode answer_;
};

}  // namespace zorvek::testing
