/*
 * Sets up the window's keyboard actions and maps command keys to operations; both mostly forward
 * to the workflow, the navigator, the host or the dialog slot handed in as parts. Keyboard bodies
 * run through the host's guarded(), while run_command() calls its operation directly. The enabled
 * states follow different sources: undo and redo the undo stack, print the page shown, save the
 * calls of enable_save().
 */
#include "ui/shell/window_commands.h"

#include "editing_session/session_commands.h"
#include "persistence/current_schema_version.h"
#include "program_version.h"
#include "ui/data/settings_dialog.h"
#include "ui/data/teachers_dialog.h"
#include "ui/import/import_center_page.h"
#include "ui/shell/help_and_notices.h"
#include "ui/shell/dialog_slot.h"
#include "ui/shell/import_flows.h"
#include "ui/shell/page_navigator.h"
#include "ui/shell/window_host.h"
#include "ui/shell/project_workflow.h"
#include "ui/shell/workspace_pages.h"
#include "ui/start_center/start_center_page.h"
#include "ui/timetable/history_step.h"

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QShortcut>
#include <QStackedWidget>
#include <QUndoStack>

#include <functional>
#include <stdexcept>

namespace zorvek {

namespace {

// A master-data dialog of the open project as the window's one secondary dialog; without a
// project the start center is shown instead.
template <typename Dialog>
QDialog* open_master_data_dialog(const WindowCommandsParts& parts) {
  if (!parts.host.has_active_project()) {
    parts.navigator.show_start_center();
    return nullptr;
  }
  // The slot calls this factory with the parent for the dialog, so the dialog is created inside
  // open() and not before it.
  return parts.dialog_slot.open([&parts](QWidget* parent) {
    auto* dialog = new Dialog(parent, parts.session_commands.master_data_service());
    // The dialog frees itself when it closes, so a pointer returned from here must not be used
    // after that.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->set_interactive_prompts(parts.host.interactive_prompts());
    return dialog;
  });
}

}  // namespace

// The actions belong to the window, but their connections capture `this`: the object must stay at
// its address for as long as a key can still fire.
WindowCommands::WindowCommands(WindowCommandsParts parts) : parts_(parts) {
  const auto add_action = [this](const QString& text, const QKeySequence& keys, const QString& title,
                                 std::function<void()> body) {
    auto* action = new QAction(text, &parts_.window);
    action->setShortcut(keys);
    // A window shortcut works only for an action that sits on a widget of the active window; the
    // addAction() below puts it there without any menu or toolbar.
    action->setShortcutContext(Qt::WindowShortcut);
    // Title and body are stored in the connection itself, because the arguments of this helper are
    // long gone when the key is pressed.
    QObject::connect(action, &QAction::triggered, &parts_.window,
                     [this, title, body = std::move(body)] { parts_.host.guarded(title, body); });
    parts_.window.addAction(action);
    return action;
  };
  const QString failure = QStringLiteral("A művelet nem sikerült");
  add_action(QStringLiteral("Segítség ezen az oldalon"), QKeySequence(Qt::Key_F1), failure,
             [this] { parts_.help.show_contextual_help(); });
  QAction* quit = add_action(QStringLiteral("Kilépés"), QKeySequence::Quit, failure, [this] { parts_.window.close(); });
  // Some platforms (Windows among them) name no quit key: Ctrl+Q closes the window there too.
  if (quit->shortcuts().isEmpty()) quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  save_action_ = add_action(QStringLiteral("Mentés"), QKeySequence::Save, failure,
                            [this] { parts_.workflow.save_project(); });
  // On the import center the open key picks a workbook to import rather than a project.
  add_action(QStringLiteral("Megnyitás"), QKeySequence::Open, failure, [this] {
    if (parts_.pages.currentWidget() == parts_.import_flows.built_import_center()) {
      parts_.import_flows.open_import_file();
    } else {
      parts_.workflow.open_project();
    }
  });
  add_action(QStringLiteral("Új"), QKeySequence::New, failure, [this] { run_new_command(); });
  print_action_ = add_action(QStringLiteral("Nyomtatási előnézet"), QKeySequence::Print, failure,
                             [this] { parts_.navigator.show_output_center(QStringLiteral("print")); });
  print_action_->setToolTip(QStringLiteral("Natív órarendi nyomtatási előnézet"));
  // The action starts enabled and is looked at again at each page change. With the action as
  // context, the connection ends together with it.
  QObject::connect(&parts_.pages, &QStackedWidget::currentChanged, print_action_, [this] { sync_print_action(); });
  QAction* export_action = add_action(QStringLiteral("Export"), QKeySequence(QStringLiteral("Ctrl+E")), failure,
                                      [this] { parts_.navigator.show_output_center(QStringLiteral("export")); });
  export_action->setToolTip(QStringLiteral("Export munkaterület megnyitása"));

  // The undo and redo bodies hold this stack by reference, so it must live as long as the actions.
  QUndoStack& history = parts_.session_commands.undo_stack();
  QAction* undo = add_action(QStringLiteral("Visszavonás"), QKeySequence::Undo, failure, [this, &history] {
    take_history_step(history, HistoryDirection::Undo, parts_.window);
  });
  QAction* redo = add_action(QStringLiteral("Ismét"), QKeySequence::Redo, failure, [this, &history] {
    take_history_step(history, HistoryDirection::Redo, parts_.window);
  });
  // Ctrl+Y as well wherever the platform's redo keys lack it; a key named twice would make
  // the shortcut ambiguous and do nothing.
  QList<QKeySequence> redo_keys = QKeySequence::keyBindings(QKeySequence::Redo);
  if (!redo_keys.contains(QKeySequence(QStringLiteral("Ctrl+Y")))) redo_keys.append(QKeySequence(QStringLiteral("Ctrl+Y")));
  // Replaces the keys add_action() has set, so the list has to name the platform's own keys again.
  // If those are only Ctrl+Shift+Z, redo ends up with that and Ctrl+Y; if Ctrl+Y is among them,
  // the list stays as it was.
  redo->setShortcuts(redo_keys);
  // The stack's signals report changes only, so the first state is set by hand; otherwise undo
  // would look available on an empty stack until the first edit.
  undo->setEnabled(history.canUndo());
  redo->setEnabled(history.canRedo());
  QObject::connect(&history, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
  QObject::connect(&history, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);

  // This shortcut and the full-screen one do not go through add_action(), so they call guarded()
  // themselves.
  auto* recent = new QShortcut(QKeySequence(QStringLiteral("Ctrl+L")), &parts_.window);
  recent->setObjectName(QStringLiteral("FocusRecentProjectsShortcut"));
  QObject::connect(recent, &QShortcut::activated, &parts_.window,
                   [this, failure] { parts_.host.guarded(failure, [this] { focus_recent_projects(); }); });
  auto* fullscreen = new QShortcut(QKeySequence(Qt::Key_F11), &parts_.window);
  fullscreen->setObjectName(QStringLiteral("FullscreenShortcut"));
  QObject::connect(fullscreen, &QShortcut::activated, &parts_.window,
                   [this, failure] { parts_.host.guarded(failure, [this] { toggle_fullscreen(); }); });
}

void WindowCommands::run_command(const QString& command) {
  using Operation = void (*)(WindowCommands&);
  // Built at the first call and shared by all later ones, so the entries capture nothing and get
  // the object as an argument. For example `print` finds the entry that calls show_output_center()
  // with the same word. The `new` entry goes straight to a new project, unlike the New key, which
  // tries run_new_command() first.
  static const QHash<QString, Operation> operations{
      {QStringLiteral("new"), [](WindowCommands& w) { w.parts_.workflow.new_project(); }},
      {QStringLiteral("open"), [](WindowCommands& w) { w.parts_.workflow.open_project(); }},
      {QStringLiteral("import"), [](WindowCommands& w) { w.parts_.navigator.show_import_center(); }},
      {QStringLiteral("save"), [](WindowCommands& w) { w.parts_.workflow.save_project(); }},
      {QStringLiteral("save_as"), [](WindowCommands& w) { w.parts_.workflow.save_as_project(); }},
      {QStringLiteral("restore_backup"), [](WindowCommands& w) { w.parts_.workflow.restore_project_backup(); }},
      {QStringLiteral("print"), [](WindowCommands& w) { w.parts_.navigator.show_output_center(QStringLiteral("print")); }},
      {QStringLiteral("export"),
       [](WindowCommands& w) { w.parts_.navigator.show_output_center(QStringLiteral("export")); }},
      {QStringLiteral("validate"), [](WindowCommands& w) { w.parts_.navigator.show_checks_and_run(); }},
      {QStringLiteral("settings"), [](WindowCommands& w) { w.open_settings_dialog(); }},
      {QStringLiteral("teachers"), [](WindowCommands& w) { w.open_teachers_dialog(); }},
      {QStringLiteral("relationships"), [](WindowCommands& w) { w.parts_.host.show_relationships(); }},
      {QStringLiteral("not_implemented"),
       [](WindowCommands& w) {
         w.parts_.host.info_notice(QStringLiteral("Későbbi fejlesztés"),
                       QStringLiteral("Ez az adatnézet ebben a fejlesztési körben még nem szerkeszthető."));
       }},
      {QStringLiteral("editor"), [](WindowCommands& w) { w.parts_.host.show_editor(); }},
      {QStringLiteral("overview"), [](WindowCommands& w) { w.parts_.navigator.show_overview(); }},
      {QStringLiteral("home"), [](WindowCommands& w) { w.parts_.navigator.show_start_center(); }},
      {QStringLiteral("about"),
       [](WindowCommands& w) {
         // Both values go in with one arg() call, which replaces %1 and %2 in a single pass: text
         // inside the version cannot be mistaken for the second place.
         w.parts_.host.info_notice(QStringLiteral("ZORVEK Ridevuz"), QStringLiteral("Verzió: %1\nProjektformátum: %2")
                                                             .arg(QString::fromLatin1(PROGRAM_VERSION),
                                                                  QString::number(CURRENT_SCHEMA_VERSION)));
       }},
  };
  // The match is exact and case-sensitive: `save` is found, `Save` throws. No guard stands around
  // this, so the exception reaches the caller.
  const auto found = operations.find(command);
  if (found == operations.end()) {
    throw std::out_of_range("unknown window command: " + command.toStdString());
  }
  found.value()(*this);
}

// The start center is brought up first, so that the focus goes to a list on the page being shown.
void WindowCommands::focus_recent_projects() {
  parts_.navigator.show_start_center();
  parts_.start_center.focus_recent_list();
}

void WindowCommands::run_new_command() {
  // With no project open the section is not asked at all. A true result means the key has done its
  // work; false falls through to a new project.
  if (parts_.host.has_active_project() && parts_.workspace_pages.create_in_shown_section()) return;
  parts_.workflow.new_project();
}

// A disabled action no longer claims its shortcut, which leaves the key to the printing center
// while that page is shown.
void WindowCommands::sync_print_action() {
  QWidget* printing = parts_.workspace_pages.built_printing_center();
  // As long as the printing center has not been built, the pointer is null and the action stays
  // enabled.
  print_action_->setEnabled(!printing || parts_.pages.currentWidget() != printing);
}

void WindowCommands::toggle_fullscreen() {
  if (parts_.window.isFullScreen()) {
    parts_.window.showNormal();
  } else {
    parts_.window.showFullScreen();
  }
}

void WindowCommands::enable_save(bool enabled) {
  // Switches the action of the save key only; the `save` command of run_command() reaches the
  // workflow whatever is set here.
  if (save_action_) save_action_->setEnabled(enabled);
}

QDialog* WindowCommands::open_settings_dialog() { return open_master_data_dialog<SettingsDialog>(parts_); }

QDialog* WindowCommands::open_teachers_dialog() { return open_master_data_dialog<TeachersDialog>(parts_); }

}  // namespace zorvek
