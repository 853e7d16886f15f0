/*
 * Supplies the modal questions behind the lesson commands as a set of replaceable callables. The
 * repair question builds its text from the project report and goes through the same button box as
 * the general action choice, so both answer with a button's position in the given list. Nothing
 * here changes the project; callers act on the returned answer.
 */
#include "ui/main_window/lesson_command_dialogs.h"

#include "ui_system/components/message_box.h"

#include <QDialog>
#include <QPushButton>
#include <QSet>

#include <memory>

namespace zorvek {
namespace {

std::optional<int> choose_from_buttons(QWidget* parent, const WindowChoice& choice) {
  const auto box = std::make_unique<ZorvekMessageBox>(parent, choice.tone);
  box->setIcon(QMessageBox::NoIcon);
  box->setWindowTitle(choice.title);
  box->setText(choice.text);
  if (!choice.informative_text.isEmpty()) box->setInformativeText(choice.informative_text);
  std::vector<QPushButton*> buttons;
  for (const WindowChoiceButton& button : choice.buttons) buttons.push_back(box->addButton(button.text, button.role));
  // The default button also answers Escape, so dismissing the repair box yields 1, its cancel
  // button, rather than no value. An index outside the list skips both settings.
  if (choice.default_button >= 0 && choice.default_button < static_cast<int>(buttons.size())) {
    box->setDefaultButton(buttons[choice.default_button]);
    box->setEscapeButton(buttons[choice.default_button]);
  }
  box->exec();
  // The buttons were stored in the order of the choice, so the position found here is the caller's
  // own index.
  for (std::size_t index = 0; index < buttons.size(); ++index) {
    if (box->clickedButton() == buttons[index]) return static_cast<int>(index);
  }
  return std::nullopt;
}

// Until the class link repair dialog offers its candidates, the offer can only say what needs
// repairing and lead to the classes in the data center.
RepairChoice ask_for_repair(QWidget* parent, const ProjectIntegrityReport& report) {
  const std::optional<int> chosen = choose_from_buttons(
      parent, WindowChoice{.title = QStringLiteral("Osztálykapcsolatok javítása"),
                           .text = QStringLiteral("Az órakártya még nem hozható létre; %1 aktív osztály adatai "
                                                  "javításra szorulnak.")
                                       .arg(classes_to_repair(report)),
                           .buttons = {{QStringLiteral("Megnyitás az Adatokban"), QMessageBox::ActionRole},
                                       {QStringLiteral("Mégse"), QMessageBox::RejectRole}},
                           .default_button = 1});
  // An empty optional compares unequal to 0, so no answer counts as declining.
  return {.open_data_requested = chosen == 0};
}

}  // namespace

// Two errors on one class count once, and errors on other entity types are left out.
int classes_to_repair(const ProjectIntegrityReport& report) {
  QSet<QString> classes;
  for (const ProjectIntegrityIssue& issue : report.errors()) {
    if (issue.entity_type == u"class") classes.insert(issue.entity_id);
  }
  return static_cast<int>(classes.size());
}

LessonCommandDialogs standard_lesson_command_dialogs() {
  return {
      .run_form = [](QDialog& form) { return form.exec(); },
      .choose_action = choose_from_buttons,
      .repair_project = ask_for_repair,
  };
}

}  // namespace zorvek
