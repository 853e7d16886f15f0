/*
 * Provides the common frame of the data editors: heading, body, error line and footer buttons,
 * plus a searchable multiple-choice list and a confirmation dialog for deletion. An EditorScaffold
 * puts a vertical layout on the dialog, and its later calls append to that layout from top to
 * bottom, so the order of calls is the order on screen. The primary button, and a plain Enter that
 * no field used, both run the editor's check through run_guarded(). EntityMultiSelector keeps each
 * entry's id, label and search texts in item roles, and the check state of its items is its only
 * record of the selection.
 */
#include "ui/data/editor_frame.h"

#include "domain/folded_text.h"
#include "ui/data/record_editor_dialog.h"
#include "ui/lesson_cards/entity_editor_dialog_shell.h"
#include "ui_system/components/checked_item_values.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/text_fields.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace zorvek {

// The primary button has the apply role, for which the box emits neither accepted() nor
// rejected(). Pressing it therefore never closes the dialog by itself; the owner connects to the
// button's clicked signal and closes the dialog once the input holds.
DataDialogButtonBox::DataDialogButtonBox(const QString& primary_text, QWidget* parent)
    : QDialogButtonBox(parent),
      primary_button(new PrimaryButton(primary_text, this)),
      cancel_button(new SecondaryButton(QStringLiteral("Mégse"), this)) {
  setObjectName(QStringLiteral("DataDialogButtonBox"));
  // The kit's own buttons rather than standard ones: those are made and styled inside the box's
  // constructor, before a name could select the primary look, and the application relabels them.
  addButton(primary_button, QDialogButtonBox::ApplyRole);
  addButton(cancel_button, QDialogButtonBox::RejectRole);
  primary_button->setDefault(true);
}

// The accessible name is set along with the text so that a screen reader does not go on announcing
// an earlier name.
void DataDialogButtonBox::set_primary_text(const QString& text) {
  primary_button->setText(text);
  primary_button->setAccessibleName(text);
}

namespace {

// Sees the Enter that no field of the dialog took for itself.
class EnterPressesPrimary : public QObject {
 public:
  // The dialog owns the filter through the parent link, so nobody has to delete it. The button is
  // held by a QPointer, which turns null if the button goes first.
  EnterPressesPrimary(QDialog& dialog, QAbstractButton& primary) : QObject(&dialog), primary_(&primary) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // The Enter key of the number pad arrives with KeypadModifier set, so that one combination
    // also counts as plain. Enter with Ctrl, Shift or Alt passes through untouched.
    const bool plain = key->modifiers() == Qt::NoModifier ||
                       (key->modifiers() == Qt::KeypadModifier && key->key() == Qt::Key_Enter);
    if (!plain || (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)) return false;
    if (primary_.isNull() || !primary_->isVisible() || !primary_->isEnabled()) return false;
    // The key comes here from the focused field only when that field left it unhandled.
    primary_->click();
    // Consuming the event keeps QDialog from handling the same Enter and clicking its default
    // button a second time.
    return true;
  }

 private:
  QPointer<QAbstractButton> primary_;
};

}  // namespace

void make_enter_press(QDialog& dialog, QAbstractButton& primary) {
  dialog.installEventFilter(new EnterPressesPrimary(dialog, primary));
  if (auto* button = qobject_cast<QPushButton*>(&primary)) {
    // Also the default that the dialog paints, now that the button sits inside the dialog.
    button->setDefault(true);
  }
}

// The dialog must not have a layout yet, because root installs itself as the dialog's layout. The
// margins of root are zero so that the header reaches the edges; the body carries its own margins
// and, with stretch 1, takes the spare height.
EditorScaffold::EditorScaffold(QDialog* dialog, const QString& object_name, const EditorHeading& heading,
                               const EditorSpacing& spacing)
    : root(new QVBoxLayout(dialog)),
      header(new EntityEditorDialogShell(heading.title, heading.subtitle, dialog, heading.icon_key)),
      body(new QVBoxLayout()),
      dialog_(dialog),
      spacing_(spacing) {
  dialog->setObjectName(object_name);
  dialog->setWindowTitle(heading.window_title);
  dialog->setModal(true);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);
  root->addWidget(header);
  body->setContentsMargins(spacing.body);
  // A negative spacing means that the layout keeps the default of the style.
  if (spacing.body_spacing >= 0) body->setSpacing(spacing.body_spacing);
  root->addLayout(body, 1);
}

// Short form for editors whose window title and heading title are the same text; the icon key
// keeps its default.
EditorScaffold::EditorScaffold(QDialog* dialog, const QString& object_name, const QString& title,
                               const QString& subtitle, const EditorSpacing& spacing)
    : EditorScaffold(dialog, object_name, EditorHeading{.window_title = title, .title = title, .subtitle = subtitle},
                     spacing) {}

// The form belongs to the given layout once added, and the widgets put into its rows become
// children of the dialog when that layout is installed there.
QFormLayout* EditorScaffold::add_form(QVBoxLayout* layout, int vertical_spacing) {
  auto* form = new QFormLayout();
  form->setHorizontalSpacing(16);
  form->setVerticalSpacing(vertical_spacing);
  layout->addLayout(form);
  return form;
}

// Each item carries its meaning as a bool in the item data, so a reader can take the current data
// instead of relying on the index. The index below follows the order of insertion: 0 is active, 1
// inactive.
ComboField* EditorScaffold::status_field(const QString& accessible_name, bool active, QWidget* parent) {
  auto* status = new ComboField(parent);
  status->setAccessibleName(accessible_name);
  status->addItem(QStringLiteral("Aktív"), true);
  status->addItem(QStringLiteral("Inaktív"), false);
  status->setCurrentIndex(active ? 0 : 1);
  return status;
}

// Makes -1 stand for "no value", since a spin box cannot be empty. The special text appears at the
// minimum, so with a maximum of 40 an empty optional shows "Nincs megadva" while 0 remains a real
// count. Whoever reads the field has to turn -1 back into no value. A value above the maximum is
// clamped by the spin box.
QSpinBox* EditorScaffold::optional_count_field(int maximum, const std::optional<int>& value,
                                               const QString& accessible_name) {
  auto* spin = new QSpinBox();
  spin->setRange(-1, maximum);
  spin->setSpecialValueText(QStringLiteral("Nincs megadva"));
  spin->setValue(value.value_or(-1));
  spin->setAccessibleName(accessible_name);
  return spin;
}

// The label has no parent until the caller puts it into a layout, and it stays hidden until a
// problem is shown.
QLabel* EditorScaffold::error_line() {
  auto* error = named(new QLabel(), QStringLiteral("EntityEditorError"));
  error->setWordWrap(true);
  error->hide();
  return error;
}

// The focus widget is the field to correct and must not be null. Nothing here hides the line
// again; that is left to the caller.
void EditorScaffold::show_problem(QLabel* error, const QString& message, QWidget* focus) {
  error->setText(message);
  error->show();
  focus->setFocus(Qt::OtherFocusReason);
}

void EditorScaffold::announce_problem(QLabel* error, const QString& message, QWidget* focus) {
  error->setText(message);
  error->show();
  // The focus passes through the message before it settles on the field, so the label gets a focus
  // change of its own that assistive tools can notice. The order matters: the last call decides
  // where the user types.
  error->setFocus(Qt::OtherFocusReason);
  focus->setFocus(Qt::OtherFocusReason);
}

// Appends the footer to the dialog, so it is called after whatever should stand above it. The
// check decides what happens next, since a click on the primary button does not close the dialog.
DataDialogButtonBox* EditorScaffold::add_buttons(const char* where, const std::function<void()>& check,
                                                 const QString& primary_text) {
  auto* buttons = new DataDialogButtonBox(primary_text);
  auto* footer = new QVBoxLayout();
  footer->setContentsMargins(spacing_.footer);
  footer->addWidget(buttons);
  // Adding the footer to root makes the box a child of the dialog. This has to come before
  // make_enter_press(), whose setDefault() registers the button with the dialog it finds among its
  // parents.
  root->addLayout(footer);
  QObject::connect(buttons->primary_button, &QPushButton::clicked, dialog_,
                   [where, check] { run_guarded(where, [&] { check(); }); });
  QObject::connect(buttons->cancel_button, &QPushButton::clicked, dialog_, &QDialog::reject);
  make_enter_press(*dialog_, *buttons->primary_button);
  return buttons;
}

// Stores the line and the buttons in the editor, where its check can reach them. The error line
// goes to the end of the body, so the fields must be added before this call.
void EditorScaffold::add_error_line_and_buttons(RecordEditorDialog& editor, const char* where,
                                                const std::function<void()>& check, const QString& primary_text) {
  editor.error = error_line();
  body->addWidget(editor.error);
  editor.buttons = add_buttons(where, check, primary_text);
}

// For dialogs that arrange their own footer: the caller fills the returned row with buttons and
// connects them. Unlike add_buttons(), it sets up neither the Enter key nor a cancel button.
QHBoxLayout* EditorScaffold::add_footer_row() {
  auto* footer = named(new QFrame(dialog_), QStringLiteral("EntityEditorFooter"));
  auto* row = new QHBoxLayout(footer);
  row->setContentsMargins(spacing_.footer);
  if (spacing_.footer_spacing >= 0) row->setSpacing(spacing_.footer_spacing);
  root->addWidget(footer);
  return row;
}

// Only builds the frame; the caller still has to add it to a layout. The second value is the
// frame's inner layout, which the frame owns.
std::pair<QFrame*, QVBoxLayout*> EditorScaffold::framed_body(const QMargins& margins, int spacing, QWidget* parent) {
  auto* frame = named(new QFrame(parent), QStringLiteral("EntityEditorBody"));
  auto* layout = vertical_box(frame, margins, spacing);
  return {frame, layout};
}

EntityMultiSelector::EntityMultiSelector(const QString& title, const QString& entity_noun,
                                         const QString& search_placeholder, const QString& group_filter_placeholder,
                                         QWidget* parent)
    : SectionCard(parent),
      heading(new QLabel(title, this)),
      search(new SearchField(search_placeholder, this)),
      group_filter(new SearchField(group_filter_placeholder, this)),
      list(new QListWidget(this)),
      count(new QLabel(this)),
      noun_(entity_noun) {
  setObjectName(QStringLiteral("EntityMultiSelector"));
  auto* layout = vertical_box(this, {12, 10, 12, 10}, 7);
  heading->setObjectName(QStringLiteral("EntityMultiSelectorTitle"));
  layout->addWidget(heading);
  auto* searches = new QHBoxLayout();
  search->setObjectName(QStringLiteral("EntityMultiSelectorSearch"));
  search->setClearButtonEnabled(true);
  search->setAccessibleName(QStringLiteral("%1 keresése").arg(title));
  group_filter->setObjectName(QStringLiteral("EntityMultiSelectorBranchFilter"));
  group_filter->setClearButtonEnabled(true);
  group_filter->setAccessibleName(QStringLiteral("%1 másodlagos szűrése").arg(title));
  searches->addWidget(search, 1);
  searches->addWidget(group_filter, 1);
  layout->addLayout(searches);
  list->setObjectName(QStringLiteral("EntityMultiSelectorList"));
  list->setMinimumHeight(150);
  list->setAccessibleName(QStringLiteral("Választható ") + folded_text(title));
  list->setAccessibleDescription(
      QStringLiteral("Fel és le nyíllal mozoghatsz, Szóközzel jelölhetsz vagy törölhetsz jelölést."));
  layout->addWidget(list);
  count->setObjectName(QStringLiteral("EntityMultiSelectorCount"));
  layout->addWidget(count);
  update_count();
  connect(search, &QLineEdit::textChanged, this, guarded("EntityMultiSelector::search", [this] { apply_filter(); }));
  connect(group_filter, &QLineEdit::textChanged, this,
          guarded("EntityMultiSelector::filter", [this] { apply_filter(); }));
  // Fires when the user ticks or unticks an entry. Rewriting the item's text would emit
  // itemChanged again and re-enter this handler, so the list's signals are blocked first.
  // selectionChanged comes from the selector, not the list, and still gets out; the list stays
  // blocked while its receivers run.
  connect(list, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    run_guarded("EntityMultiSelector::changed", [&] {
      const QSignalBlocker blocker(list);
      update_marker(item);
      update_count();
      emit selectionChanged();
    });
  });
}

void EntityMultiSelector::update_marker(QListWidgetItem* item) {
  // The text is rebuilt from the stored label rather than edited in place, so marks never pile up
  // however often the state changes.
  const QString marker = item->checkState() == Qt::Checked ? QStringLiteral("✓") : QStringLiteral(" ");
  item->setText(marker + QStringLiteral("  ") + item->data(LabelRole).toString());
}

// Replaces all entries and ticks those whose id is in selected_ids; an id without an entry is
// dropped silently. No selectionChanged is emitted, so a caller that depends on the selection has
// to update itself.
void EntityMultiSelector::set_items(const std::vector<SelectorItem>& items, const QStringList& selected_ids) {
  const QSet<QString> selected(selected_ids.begin(), selected_ids.end());
  {
    // The guard covers the list's own signals only. The model behind it still reports the changes,
    // so the view keeps up.
    const QSignalBlocker blocker(list);
    list->clear();
    for (const SelectorItem& entry : items) {
      // An inactive entry "9.A" of the group "Nyelvi" gets the label "9.A · Nyelvi · Inaktív", and
      // update_marker() puts the tick or a blank in front of it. The two filter texts leave the
      // inactive suffix out, so searching for that word does not find entries by their state.
      QString label = entry.label + QStringLiteral(" · ") + entry.group_label;
      if (!entry.active) label += QStringLiteral(" · Inaktív");
      auto* item = new QListWidgetItem();
      item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      item->setData(IdRole, entry.id);
      item->setData(SearchRole, folded_text(entry.label + u' ' + entry.group_label));
      item->setData(GroupRole, folded_text(entry.group_label));
      item->setData(LabelRole, label);
      item->setCheckState(selected.contains(entry.id) ? Qt::Checked : Qt::Unchecked);
      if (!entry.active) {
        item->setToolTip(QStringLiteral("Az osztály inaktív. Meglévő kapcsolat megtartható, új aktív csoportnál "
                                        "ellenőrizd a választást."));
      }
      list->addItem(item);
      update_marker(item);
    }
  }
  // New items start visible, so the text still standing in the search fields has to be applied to
  // them again.
  apply_filter();
  update_count();
}

QStringList EntityMultiSelector::selected_ids() const { return checked_item_values(list, IdRole); }

// Sets every entry, so those not named become unticked and unknown ids have no effect. The blocked
// signals make this silent: markers and count are refreshed here by hand, and selectionChanged is
// not emitted.
void EntityMultiSelector::set_selected_ids(const QStringList& identifiers) {
  const QSet<QString> selected(identifiers.begin(), identifiers.end());
  const QSignalBlocker blocker(list);
  for (int row = 0; row < list->count(); ++row) {
    QListWidgetItem* item = list->item(row);
    item->setCheckState(selected.contains(item->data(IdRole).toString()) ? Qt::Checked : Qt::Unchecked);
    update_marker(item);
  }
  update_count();
}

// Both fields must match, and an empty or blank one lets everything pass. The query may hit the
// label or the group, the second field the group only. Both sides go through folded_text(), so
// they are compared in the same form. Hiding a row does not alter its tick.
void EntityMultiSelector::apply_filter() {
  const QString query = folded_text(search->text().trimmed());
  const QString group = folded_text(group_filter->text().trimmed());
  for (int row = 0; row < list->count(); ++row) {
    QListWidgetItem* item = list->item(row);
    const bool shown = (query.isEmpty() || item->data(SearchRole).toString().contains(query)) &&
                       (group.isEmpty() || item->data(GroupRole).toString().contains(group));
    item->setHidden(!shown);
  }
}

void EntityMultiSelector::update_count() {
  // The number is turned into a string so that both places are filled in a single arg() call,
  // which leaves a percent sign in the noun alone.
  count->setText(QStringLiteral("%1 %2 kiválasztva").arg(QString::number(selected_ids().size()), noun_));
}

// Only asks the question and deletes nothing: the caller removes the entity after the dialog ends
// as accepted. Cancel, like Escape, ends it as rejected.
SafeDeleteDialog::SafeDeleteDialog(const QString& title, const QString& entity_name, QWidget* parent)
    : QDialog(parent),
      shell(new EntityEditorDialogShell(title, QStringLiteral("Ellenőrizd a kijelölt elemet a végleges művelet előtt."),
                                        this, QStringLiteral("warning"), QStringLiteral("danger"))) {
  setObjectName(QStringLiteral("SafeDeleteDialog"));
  setWindowTitle(QStringLiteral("%1 – ZORVEK Ridevuz").arg(title));
  setModal(true);
  resize(500, 300);
  auto* root = vertical_box(this, {0, 0, 0, 0}, 0);
  root->addWidget(shell);
  auto* body = named(new QFrame(this), QStringLiteral("EntityEditorBody"));
  auto* body_layout = vertical_box(body, {24, 20, 24, 22}, 12);
  question = new QLabel(QStringLiteral("Biztosan véglegesen törlöd ezt az elemet?"), body);
  question->setObjectName(QStringLiteral("SafeDeleteQuestion"));
  question->setAccessibleName(QStringLiteral("Végleges törlés megerősítése"));
  entity = named(new QLabel(entity_name, body), QStringLiteral("SafeDeleteEntity"));
  // A QLabel guesses the format by default, so a name containing markup such as "<b>" would be
  // rendered; plain text shows it as it was entered.
  entity->setTextFormat(Qt::PlainText);
  entity->setWordWrap(true);
  entity->setTextInteractionFlags(Qt::TextSelectableByMouse);
  warning = new QLabel(QStringLiteral("Ez a művelet nem vonható vissza."), body);
  warning->setObjectName(QStringLiteral("SafeDeleteWarning"));
  body_layout->addWidget(question);
  body_layout->addWidget(entity);
  body_layout->addWidget(warning);
  body_layout->addStretch(1);
  root->addWidget(body, 1);
  auto* footer = named(new QFrame(this), QStringLiteral("EntityEditorFooter"));
  auto* footer_layout = new QHBoxLayout(footer);
  footer_layout->setContentsMargins(20, 14, 20, 14);
  footer_layout->addStretch(1);
  auto* box = named(new QDialogButtonBox(footer), QStringLiteral("SafeDeleteButtonBox"));
  // Mirrors the arrangement of the buttons in the box. A child without a direction of its own
  // inherits this one, so both buttons are set back to left-to-right to keep their contents from
  // being mirrored too.
  box->setLayoutDirection(Qt::RightToLeft);
  delete_button = new DangerButton(QStringLiteral("Végleges törlés"), box);
  delete_button->setObjectName(QStringLiteral("SafeDeletePrimaryButton"));
  delete_button->setAccessibleName(QStringLiteral("Végleges törlés"));
  delete_button->setLayoutDirection(Qt::LeftToRight);
  cancel_button = named(new SecondaryButton(QStringLiteral("Mégse"), box), QStringLiteral("DataDialogSecondaryButton"));
  cancel_button->setAccessibleName(QStringLiteral("Mégse"));
  cancel_button->setLayoutDirection(Qt::LeftToRight);
  box->addButton(delete_button, QDialogButtonBox::DestructiveRole);
  box->addButton(cancel_button, QDialogButtonBox::RejectRole);
  // A push button in a dialog is auto-default and would become the default as soon as it gets the
  // focus. With that off, Enter goes to "Mégse" even while the delete button has the focus; Space
  // still presses the focused one.
  delete_button->setAutoDefault(false);
  delete_button->setDefault(false);
  cancel_button->setDefault(true);
  // The delete button is made first, so it would lead the focus chain and take the first
  // Enter: the dialog opens with the focus on "Mégse" instead, which keeps the entity.
  setTabOrder(cancel_button, delete_button);
  cancel_button->setFocus(Qt::OtherFocusReason);
  footer_layout->addWidget(box);
  root->addWidget(footer);
  connect(delete_button, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_button, &QPushButton::clicked, this, &QDialog::reject);
  // At least as high as the texts (a long name wraps) and the buttons need at this width, in the
  // fonts and paddings of the style sheet: a fixed height would squeeze them.
  ensurePolished();
  root->activate();
  // Word wrap makes the height depend on the width, so the layout is asked for the height at the
  // present width where it supports that. The larger value wins: a need of 340 raises the initial
  // 300 to 340, while a need of 260 leaves it at 300.
  const int needed = root->hasHeightForWidth() ? root->totalHeightForWidth(width()) : root->totalSizeHint().height();
  resize(width(), std::max(height(), needed));
}

}  // namespace zorvek
