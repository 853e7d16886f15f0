/*
 * Lists the teachers in a table and turns the buttons into writes to the master data service. An
 * operation takes the teacher id from the current row, runs an editor or a confirmation where one
 * is needed, and calls the service inside a try block. Success clears the notice and rebuilds the
 * table; an exception goes to the notice line and leaves the rows alone. The table is only a copy,
 * so the current state of a teacher is looked up in the service again before it is used.
 */
#include "ui/data/teachers_dialog.h"

#include "application/editing/master_data_service.h"
#include "domain/folded_text.h"
#include "domain/user_failure_text.h"
#include "ui/data/editor_frame.h"
#include "ui/data/modal_run.h"
#include "ui/data/teacher_edit_dialog.h"
#include "ui/rules/inline_notice.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/message_box.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/text_fields.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zorvek {

namespace {

QPushButton* named_button(const QString& text, const char* object_name, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QString::fromLatin1(object_name));
  return button;
}

}  // namespace

// The service is held by reference and must outlive the dialog. The closing refresh() has to stay
// last, because it uses the table, the search field and status_button, which is null until the
// buttons are made.
TeachersDialog::TeachersDialog(QWidget* parent, MasterDataService& service_)
    : QDialog(parent),
      service(service_),
      search(new QLineEdit(this)),
      table(new QTableWidget(0, 3, this)),
      notice(new InlineNotice(this)) {
  setObjectName(QStringLiteral("TeachersDialog"));
  setWindowTitle(QStringLiteral("Tanárok – ZORVEK Ridevuz"));
  setModal(true);
  resize(800, 520);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(22, 20, 22, 20);
  auto* heading = named(new QLabel(QStringLiteral("Tanárok"), this), QStringLiteral("DialogTitle"));
  auto* note = new QLabel(QStringLiteral("Projektadat · A változások mentődnek az aktív .zorvek projektbe."), this);
  note->setStyleSheet(QStringLiteral("color: #54657A;"));
  search->setPlaceholderText(QStringLiteral("Keresés név vagy tantárgy szerint…"));
  search->setAccessibleName(QStringLiteral("Tanár keresése"));
  table->setHorizontalHeaderLabels({QStringLiteral("Név"), QStringLiteral("Szak / tantárgy"), QStringLiteral("Állapot")});
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->verticalHeader()->hide();
  table->setAccessibleName(QStringLiteral("Tanárok listája"));
  layout->addWidget(heading);
  layout->addWidget(note);
  layout->addWidget(search);
  layout->addWidget(notice);
  layout->addWidget(table, 1);
  auto* buttons = new QHBoxLayout();
  add_button = named_button(QStringLiteral("Új tanár"), "PrimaryButton", this);
  edit_button = named_button(QStringLiteral("Szerkesztés"), "SoftButton", this);
  status_button = named_button(QStringLiteral("Inaktiválás"), "SoftButton", this);
  delete_button = named_button(QStringLiteral("Törlés"), "SoftButton", this);
  close_button = named_button(QStringLiteral("Bezárás"), "SoftButton", this);
  for (QPushButton* button : {add_button, edit_button, status_button, delete_button}) buttons->addWidget(button);
  buttons->addStretch(1);
  buttons->addWidget(close_button);
  layout->addLayout(buttons);

  connect(search, &QLineEdit::textChanged, this, guarded("TeachersDialog::search", [this] { apply_search(); }));
  connect(table, &QTableWidget::currentCellChanged, this,
          guarded("TeachersDialog::selection", [this] { sync_buttons(); }));
  connect(add_button, &QPushButton::clicked, this, guarded("TeachersDialog::add", [this] { add_teacher(); }));
  connect(edit_button, &QPushButton::clicked, this, guarded("TeachersDialog::edit", [this] { edit_selected(); }));
  connect(status_button, &QPushButton::clicked, this,
          guarded("TeachersDialog::status", [this] { toggle_selected_status(); }));
  connect(delete_button, &QPushButton::clicked, this, guarded("TeachersDialog::delete", [this] { delete_selected(); }));
  // Closing accepts, since each change was already written when it was made and nothing is left to
  // confirm or discard.
  connect(close_button, &QPushButton::clicked, this, &QDialog::accept);
  refresh();
}

void TeachersDialog::refresh() {
  // The selection is kept by id, because a rebuilt list may place the teacher on another row. It
  // must be read before the rows are cleared, as that deletes the items holding the ids.
  const std::optional<QString> kept = selected_teacher_id();
  table->setRowCount(0);
  for (const Teacher& teacher : service.teachers()) {
    const int row = table->rowCount();
    table->insertRow(row);
    auto* name = new QTableWidgetItem(teacher.name);
    // Only the first column's item carries the id; selected_teacher_id() and select_teacher() both
    // read it from there.
    name->setData(Qt::UserRole, teacher.id);
    table->setItem(row, 0, name);
    table->setItem(row, 1, new QTableWidgetItem(teacher.specialty));
    table->setItem(row, 2, new QTableWidgetItem(teacher.active ? QStringLiteral("Aktív") : QStringLiteral("Inaktív")));
  }
  // Inserted rows start out visible, so the search text has to be applied to them again.
  apply_search();
  if (kept) select_teacher(*kept);
  sync_buttons();
}

// An empty search shows every row; otherwise one matching cell is enough and the remaining columns
// are skipped. The status column takes part as well, so typing "Inaktív" keeps the inactive
// teachers. Both sides go through folded_text() to be compared in the same form.
void TeachersDialog::apply_search() {
  const QString needle = folded_text(search->text());
  for (int row = 0; row < table->rowCount(); ++row) {
    bool shown = needle.isEmpty();
    for (int column = 0; column < table->columnCount() && !shown; ++column) {
      shown = folded_text(table->item(row, column)->text()).contains(needle);
    }
    table->setRowHidden(row, !shown);
  }
}

std::optional<QString> TeachersDialog::selected_teacher_id() const {
  const int row = table->currentRow();
  // No current row gives -1. The null check covers a row that has been inserted but has not
  // received its items yet.
  if (row < 0 || table->item(row, 0) == nullptr) return std::nullopt;
  return table->item(row, 0)->data(Qt::UserRole).toString();
}

bool TeachersDialog::select_teacher(const QString& teacher_id) {
  for (int row = 0; row < table->rowCount(); ++row) {
    if (table->item(row, 0)->data(Qt::UserRole).toString() == teacher_id) {
      // selected_teacher_id() reads the current cell, not the highlight, so setting the current
      // cell is what makes the later operations act on this teacher.
      table->setCurrentCell(row, 0);
      table->selectRow(row);
      return true;
    }
  }
  return false;
}

// The state comes from the service, not from the cell's text. Without a selection the button keeps
// its deactivating label.
void TeachersDialog::sync_buttons() {
  const std::optional<QString> id = selected_teacher_id();
  bool active = true;
  if (id) {
    for (const Teacher& teacher : service.teachers()) {
      if (teacher.id == *id) active = teacher.active;
    }
  }
  // The button says what it will do: an inactive teacher is activated again.
  status_button->setText(active ? QStringLiteral("Inaktiválás") : QStringLiteral("Aktiválás"));
}

bool TeachersDialog::run_editor(TeacherEditDialog& editor) {
  return run_modal(editor, editor_runner_);
}

// Must be given the exception caught by the caller. The text is stored and shown in the notice
// line before the prompt check, so a failure is still visible with prompts off.
void TeachersDialog::report(const QString& title, std::exception_ptr error, bool information) {
  last_error_ = user_failure_text(error);
  notice->show_notice(QStringLiteral("%1: %2").arg(title, last_error_), QStringLiteral("error"));
  if (!interactive_prompts_) return;
  notify_with_ok(this, title, last_error_, !information);
}

// The editor lives on the stack and is read after it has closed; a cancelled editor returns before
// the service is called. The new teacher can be selected only after refresh(), which creates its
// row.
void TeachersDialog::add_teacher() {
  TeacherEditDialog editor(this, TeacherEditOptions{.service = &service});
  if (!run_editor(editor)) return;
  try {
    const Teacher created = service.add_teacher(editor.teacher_values());
    notice->clear_notice();
    refresh();
    select_teacher(created.id);
  } catch (...) {
    report(QStringLiteral("Érvénytelen tanáradat"), std::current_exception());
  }
}

void TeachersDialog::edit_selected() {
  const std::optional<QString> id = selected_teacher_id();
  if (!id) return;
  // The record is copied because it is needed after the loop and again after the modal editor
  // closes, when teacher_edit() takes from it what the form does not show.
  std::optional<Teacher> teacher;
  for (const Teacher& candidate : service.teachers()) {
    if (candidate.id == *id) teacher = candidate;
  }
  // The row may name a teacher the service no longer lists; then no editor opens.
  if (!teacher) return;
  TeacherEditOptions options = teacher_edit_options(*teacher);
  // The parent here is this dialog, not a list page, so the service has to be given explicitly.
  options.service = &service;
  TeacherEditDialog editor(this, options);
  if (!run_editor(editor)) return;
  try {
    service.edit_teacher(teacher->id, editor.teacher_edit(*teacher));
    notice->clear_notice();
    refresh();
  } catch (...) {
    report(QStringLiteral("Érvénytelen tanáradat"), std::current_exception());
  }
}

// The new state is the opposite of what the service reports now: an active teacher leads to
// set_teacher_active(id, false). The lookup sits inside the try block too, so its failure is
// reported like a refused write.
void TeachersDialog::toggle_selected_status() {
  const std::optional<QString> id = selected_teacher_id();
  if (!id) return;
  try {
    bool active = true;
    for (const Teacher& teacher : service.teachers()) {
      if (teacher.id == *id) active = teacher.active;
    }
    service.set_teacher_active(*id, !active);
    notice->clear_notice();
    refresh();
  } catch (...) {
    report(QStringLiteral("A tanár állapota nem módosítható"), std::current_exception());
  }
}

// An installed confirmation decides first, even with prompts off. Without one, switched-off
// prompts count as a yes, and only then does the real dialog open.
bool TeachersDialog::confirm_delete(const QString& teacher_name) {
  if (delete_confirmation_) return delete_confirmation_(teacher_name);
  if (!interactive_prompts_) return true;
  SafeDeleteDialog confirmation(QStringLiteral("Tanár végleges törlése"), teacher_name, this);
  return confirmation.exec() == QDialog::Accepted;
}

void TeachersDialog::delete_selected() {
  const std::optional<QString> id = selected_teacher_id();
  if (!id) return;
  const QString name = table->item(table->currentRow(), 0)->text();
  // A referenced teacher is refused by the service with its reason; only a deletion that can
  // happen is asked about.
  if (!service.is_teacher_referenced(*id) && !confirm_delete(name)) return;
  // A referenced teacher arrives here without having been asked about, so the service's exception
  // is the expected way to learn the reason. That is why this report alone sets the information
  // flag.
  try {
    service.delete_teacher(*id);
    notice->clear_notice();
    refresh();
  } catch (...) {
    report(QStringLiteral("A tanár nem törölhető"), std::current_exception(), true);
  }
}

}  // namespace zorvek
