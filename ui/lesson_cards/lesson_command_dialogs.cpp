/*
 * Runs the modal exchanges behind the window's commands and bundles them as replaceable functions.
 * Each exchange blocks until its box or dialog closes and hands back a plain value, so a caller
 * never touches the widgets.
 */
#include "ui/lesson_cards/lesson_command_dialogs.h"

#include "ui/lesson_cards/project_repair_dialog.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/message_box.h"

#include <QDialog>
#include <QPushButton>

#include <memory>

namespace zorvek {
namespace {

// The result is an index into `choice.buttons`. The box lays buttons out by role, so the clicked
// one is found by its pointer, not by its place on screen.
std::optional<int> choose_from_buttons(QWidget* parent, const WindowChoice& choice) {
  const auto box = std::make_unique<ZorvekMessageBox>(parent, choice.tone);
  box->setIcon(QMessageBox::NoIcon);
  box->setWindowTitle(choice.title);
  box->setText(choice.text);
  if (!choice.informative_text.isEmpty()) box->setInformativeText(choice.informative_text);
  std::vector<QPushButton*> buttons;
  for (const WindowChoiceButton& button : choice.buttons) buttons.push_back(box->addButton(button.text, button.role));
  // The default button also answers Escape, so dismissing the box then returns its index, not
  // nothing. An index outside the buttons sets neither.
  if (choice.default_button >= 0 && choice.default_button < static_cast<int>(buttons.size())) {
    box->setDefaultButton(buttons[choice.default_button]);
    box->setEscapeButton(buttons[choice.default_button]);
  }
  box->exec();
  for (std::size_t index = 0; index < buttons.size(); ++index) {
    if (box->clickedButton() == buttons[index]) return static_cast<int>(index);
  }
  return std::nullopt;
}

// "Megnyitás az Adatokban" closes the dialog; the window then shows the class data.
RepairChoice run_repair_dialog(QWidget* parent, const ProjectIntegrityReport& report, bool clears_undo_history) {
  ProjectRepairDialog dialog(report, clears_undo_history, parent);
  bool open_data = false;
  QObject::connect(&dialog, &ProjectRepairDialog::openDataRequested, &dialog, [&dialog, &open_data] {
    run_guarded("ProjectRepairDialog open data", [&] {
      open_data = true;
      dialog.reject();
    });
  });
  // A candidate is read only after acceptance. Both other endings are rejections, and the flag
  // alone tells a request for the data from a plain cancel.
  if (dialog.exec() == QDialog::Accepted && !open_data) return {.candidate = dialog.selected_candidate()};
  return {.open_data_requested = open_data};
}

}  // namespace

RoomAssignmentRecommendation recommend_rooms_automatically(const ProjectAggregate& project,
                                                           const QStringList& card_ids, bool overwrite_existing) {
  return AutomaticRoomAssignmentService(project).recommend(card_ids, {.overwrite_existing = overwrite_existing});
}

LessonCommandDialogs standard_lesson_command_dialogs() {
  // `recommend_rooms` is not named here, so it keeps its member default,
  // `recommend_rooms_automatically`.
  return {
      .run_form = [](QDialog& form) { return form.exec(); },
      .choose_action = choose_from_buttons,
      .repair_project = run_repair_dialog,
  };
}

}  // namespace zorvek
