/*
 * Builds the modal boxes and file choosers behind the main window's WindowDialogs table. The
 * helpers create a box for one call, run it with exec() until the user closes it, and turn the
 * result into a plain value such as a bool, an index or a DemoChoice, so callers never handle a
 * widget. They keep no state between calls. standard_window_dialogs() at the end puts them into
 * the table through which the window reaches them.
 */
#include "ui/shell/window_dialogs.h"

#include "local_logging/log_folder.h"
#include "ui/folder_opening.h"
#include "ui/help/about_dialog.h"
#include "ui/help/support_contact_notice_dialog.h"
#include "ui/shell/demo_chooser.h"
#include "ui_system/components/message_box.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

#include <memory>

namespace zorvek {

namespace {

// The platform's own file dialog speaks the system's language; where that is not Hungarian the
// toolkit's dialog, which the program's translation makes Hungarian, is used instead.
QFileDialog::Options file_dialog_options() {
  // uiLanguages() lists the languages in order of preference and only the first one counts: a
  // system with German first and Hungarian second gets the toolkit's dialog. The isEmpty() test
  // must stay in front, because first() needs a non-empty list; an empty list counts as not
  // Hungarian.
  const QStringList languages = QLocale::system().uiLanguages();
  const bool hungarian_system = !languages.isEmpty() && QLocale(languages.first()).language() == QLocale::Hungarian;
  return hungarian_system ? QFileDialog::Options() : QFileDialog::DontUseNativeDialog;
}

// Works in two ways: with an accept_text the box gets its own two buttons, otherwise the standard
// button named by question.accept next to Cancel. Both ways leave the accepting button in
// `accept`, which decides the answer.
bool ask_question(QWidget* parent, const WindowQuestion& question) {
  const auto box = std::make_unique<ZorvekMessageBox>(parent, question.tone);
  box->setIcon(question.tone == QStringLiteral("warning") ? QMessageBox::Warning : QMessageBox::Question);
  box->setWindowTitle(question.title);
  box->setText(question.text);
  if (!question.informative_text.isEmpty()) box->setInformativeText(question.informative_text);
  QAbstractButton* accept = nullptr;
  if (!question.accept_text.isEmpty()) {
    accept = box->addButton(question.accept_text, QMessageBox::AcceptRole);
    QPushButton* cancel = box->addButton(QStringLiteral("Mégse"), QMessageBox::RejectRole);
    // Cancel is the default and the escape button, so Enter pressed at once, Esc and closing the
    // box all decline.
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
  } else {
    // Creates the buttons, so it must run before the default and escape buttons are set and before
    // button() looks up the accepting one.
    box->setStandardButtons(question.accept | QMessageBox::Cancel);
    box->setDefaultButton(QMessageBox::Cancel);
    box->setEscapeButton(QMessageBox::Cancel);
    accept = box->button(question.accept);
    box->polish_generated_buttons();
  }
  box->exec();
  // The clicked button is compared, not the result of exec(), which has no usable meaning for
  // buttons added with their own text.
  return box->clickedButton() == accept;
}

// The input dialog gives back the label's text, and its position is then looked up, so the labels
// must differ from one another. With "7.a", "7.b" and "7.c", choosing "7.b" gives 1.
std::optional<int> choose_from_list(QWidget* parent, const QString& title, const QString& prompt,
                                    const QStringList& labels) {
  bool accepted = false;
  // The first label is preselected, and `false` keeps the list from being edited. A cancel also
  // returns the preselected label, so only `accepted` tells it from a real choice.
  const QString chosen = QInputDialog::getItem(parent, title, prompt, labels, 0, false, &accepted);
  if (!accepted) return std::nullopt;
  const qsizetype index = labels.indexOf(chosen);
  // Reached with an empty list: the dialog can be accepted with no text, which is not among the
  // labels.
  if (index < 0) return std::nullopt;
  return static_cast<int>(index);
}

// The icon also picks the box's tone; anything but Critical and Warning, including Question and
// NoIcon, becomes "info".
void notify_user(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text) {
  const auto box = std::make_unique<ZorvekMessageBox>(
      parent, icon == QMessageBox::Critical   ? QStringLiteral("danger")
              : icon == QMessageBox::Warning ? QStringLiteral("warning")
                                              : QStringLiteral("info"));
  box->setIcon(icon);
  box->setWindowTitle(title);
  box->setText(text);
  box->setStandardButtons(QMessageBox::Ok);
  box->polish_generated_buttons();
  box->exec();
}

// Only reports whether the details button was clicked; opening the link is left to the caller.
bool show_notice_box(QWidget* parent, const QString& title, const QString& text) {
  const auto box = std::make_unique<ZorvekMessageBox>(parent, QStringLiteral("info"));
  box->setIcon(QMessageBox::Information);
  box->setWindowTitle(title);
  // The kit box shows its texts as plain text; the heading is set in bold by its font.
  box->setText(title);
  // This is the object name Qt itself gives to the label of the main text. If it is not found, the
  // heading just stays in normal weight.
  if (auto* heading = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
  }
  box->setInformativeText(text);
  QPushButton* details = box->addButton(QStringLiteral("Részletek"), QMessageBox::ActionRole);
  QPushButton* ok = box->addButton(QStringLiteral("Rendben"), QMessageBox::AcceptRole);
  // Esc and closing the box count as "Rendben", so they never lead to the link.
  box->setDefaultButton(ok);
  box->setEscapeButton(ok);
  box->exec();
  return box->clickedButton() == details;
}

void show_import_error_box(QWidget* parent, const ImportErrorNotice& notice) {
  const auto box = std::make_unique<ZorvekMessageBox>(parent, QStringLiteral("warning"));
  box->setIcon(QMessageBox::Warning);
  box->setWindowTitle(notice.title);
  box->setText(notice.message);
  box->setAccessibleName(notice.title);
  // The spoken description has to match the box: it mentions technical details only where the
  // other branch adds them.
  if (notice.export_variant_required) {
    box->setAccessibleDescription(QStringLiteral("A szükséges KRÉTA-export rövid leírása."));
  } else {
    box->setAccessibleDescription(QStringLiteral("A technikai részletek külön megnyithatók és másolhatók."));
    box->setDetailedText(notice.developer_detail);
  }
  box->setStandardButtons(QMessageBox::Close);
  // button() returns null for a button that the box does not have, so the standard button must be
  // set before it is renamed.
  box->button(QMessageBox::Close)->setText(QStringLiteral("Bezárás"));
  // Comes after setDetailedText, which makes Qt add the details button for a non-empty text.
  if (!notice.export_variant_required) box->set_details_button_text(QStringLiteral("Technikai részletek…"));
  box->polish_generated_buttons();
  box->exec();
}

void show_about_dialog(QWidget* parent) {
  AboutDialog dialog(parent);
  dialog.exec();
}

void show_support_contact_notice(QWidget* parent) {
  SupportContactNoticeDialog notice(
      parent, support_email(), contact_url(),
      {.log_folder = log_folder(), .open_folder = [](const QString& folder) { return open_folder_in_file_manager(folder); }});
  notice.exec();
}

DemoChoice choose_demo_project(QWidget* parent) {
  DemoProjectSelectorDialog dialog(parent);
  // Any end but acceptance gives an empty answer: no demo key and no request for a new project.
  if (dialog.exec() != QDialog::Accepted) return {};
  return {.demo_key = dialog.selected_demo_key(), .new_project_requested = dialog.new_project_requested()};
}

}  // namespace

// The designated initializers must keep the order in which WindowDialogs declares its members, so
// a new member goes to the same place in both. file_dialog_options() is called inside the lambdas,
// so the system language is read at each opening.
WindowDialogs standard_window_dialogs() {
  return {
      .open_file =
          [](QWidget* parent, const QString& caption, const QString& start, const QString& filter) {
            return QFileDialog::getOpenFileName(parent, caption, start, filter, nullptr, file_dialog_options());
          },
      .save_file =
          [](QWidget* parent, const QString& caption, const QString& start, const QString& filter) {
            return QFileDialog::getSaveFileName(parent, caption, start, filter, nullptr, file_dialog_options());
          },
      .choose_folder =
          [](QWidget* parent, const QString& caption, const QString& start) {
            // Passing options replaces the default of getExistingDirectory, so ShowDirsOnly has to
            // be added back.
            return QFileDialog::getExistingDirectory(parent, caption, start,
                                                     file_dialog_options() | QFileDialog::ShowDirsOnly);
          },
      .unsaved_changes = [](QWidget* parent) { return ask_unsaved_changes(parent); },
      .recovery = [](QWidget* parent) { return ask_recovery(parent); },
      .ask = ask_question,
      .choose_item = choose_from_list,
      .notify = notify_user,
      .choose_demo = choose_demo_project,
      .notice = show_notice_box,
      .open_link = [](const QUrl& link) { return QDesktopServices::openUrl(link); },
      .about = show_about_dialog,
      .support_contact_notice = show_support_contact_notice,
      .import_error = show_import_error_box,
      .lesson_commands = standard_lesson_command_dialogs(),
      .imports = standard_import_dialogs(),
  };
}

}  // namespace zorvek
