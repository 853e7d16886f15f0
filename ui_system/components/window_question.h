#pragma once

#include <QMessageBox>
#include <QString>

#include <vector>

namespace zorvek {

// A yes-or-cancel question of the project workflow and the lesson commands. With
// `accept_text` the box carries that button and "Mégse"; otherwise the standard button
// `accept` beside Cancel. Cancel is always the default, so Enter and Esc never change anything.
struct WindowQuestion {
  QString title;
  QString text;
  QString informative_text{};
  QString tone = QStringLiteral("info");
  QString accept_text{};
  QMessageBox::StandardButton accept = QMessageBox::Yes;
};

// One button of a choice box, in the order the box lists them.
struct WindowChoiceButton {
  QString text;
  QMessageBox::ButtonRole role = QMessageBox::ActionRole;
};

// A box whose buttons each lead somewhere else; `default_button` is an index into `buttons`.
struct WindowChoice {
  QString title;
  QString text;
  QString informative_text{};
  QString tone = QStringLiteral("warning");
  std::vector<WindowChoiceButton> buttons{};
  int default_button = -1;
};

}  // namespace zorvek
