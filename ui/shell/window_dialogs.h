#pragma once

#include "ui/decision_dialogs.h"
#include "ui/lesson_cards/lesson_command_dialogs.h"
#include "ui/shell/import_dialogs.h"

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

class QWidget;

namespace zorvek {

// The demo chooser's answer.
struct DemoChoice {
  std::optional<QString> demo_key{};
  bool new_project_requested = false;
};

// A rejected import as its box shows it. The technical detail can be unfolded and copied,
// except when another export variant is needed: the message then says which one.
struct ImportErrorNotice {
  QString title;
  QString message;
  QString developer_detail{};
  bool export_variant_required = false;
};

// Every modal exchange of the main window with the user: file choosers, questions and boxes.
// The defaults open the platform's dialogs; tests give answers instead.
struct WindowDialogs {
  // caption, start (folder or suggested file), filter; an empty answer is a cancel.
  std::function<QString(QWidget*, const QString&, const QString&, const QString&)> open_file;
  std::function<QString(QWidget*, const QString&, const QString&, const QString&)> save_file;
  // caption, start folder.
  std::function<QString(QWidget*, const QString&, const QString&)> choose_folder;
  std::function<UnsavedChangesDecision(QWidget*)> unsaved_changes;
  std::function<RecoveryDecision(QWidget*)> recovery;
  // true only for the accepting button.
  std::function<bool(QWidget*, const WindowQuestion&)> ask;
  // title, prompt, labels; the chosen index, nothing when cancelled.
  std::function<std::optional<int>(QWidget*, const QString&, const QString&, const QStringList&)> choose_item;
  // icon, title, text.
  std::function<void(QWidget*, QMessageBox::Icon, const QString&, const QString&)> notify;
  std::function<DemoChoice(QWidget*)> choose_demo;
  // title, text of a notice with a details button; true when "Részletek" was clicked.
  std::function<bool(QWidget*, const QString&, const QString&)> notice;
  // Hands a web address to the system's default handler; true when it took it.
  std::function<bool(const QUrl&)> open_link;
  // The about dialog and the one-time support-contact notice, each run until it is closed.
  std::function<void(QWidget*)> about;
  std::function<void(QWidget*)> support_contact_notice;
  std::function<void(QWidget*, const ImportErrorNotice&)> import_error;
  LessonCommandDialogs lesson_commands{};
  ImportDialogs imports{};
};

// The platform's dialogs and the program's own question boxes.
WindowDialogs standard_window_dialogs();

}  // namespace zorvek
