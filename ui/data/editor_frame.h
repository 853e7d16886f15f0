#pragma once

#include "ui/lesson_cards/entity_editor_dialog_shell.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/cards.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QMargins>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QAbstractButton;
class QFormLayout;
class QFrame;
class QHBoxLayout;
class QLabel;
class QSpinBox;
class QVBoxLayout;

namespace zorvek {

class ComboField;
class RecordEditorDialog;
class SearchField;

// The bottom row of an editor dialog: the kit's primary (Apply) button runs the dialog's own
// validation and never closes the dialog by itself; the secondary "Mégse" rejects.
class DataDialogButtonBox : public QDialogButtonBox {
  Q_OBJECT

 public:
  explicit DataDialogButtonBox(const QString& primary_text = QStringLiteral("Módosítások mentése"),
                               QWidget* parent = nullptr);

  void set_primary_text(const QString& text);

  PrimaryButton* const primary_button;
  SecondaryButton* const cancel_button;
};

// Makes Enter in any field of `dialog` press `primary`, the button that runs the editor's own
// check: a valid form is saved, an incomplete one shows what is missing. Left to itself a dialog
// gives Enter to whichever push button comes first in the focus chain when it is shown (the
// colour editor's picker, or "Mégse"), which closes the form or opens another and loses what was
// typed. Widgets that take Enter themselves (a button with the focus, a multi-line note, an open
// list) keep it.
void make_enter_press(QDialog& dialog, QAbstractButton& primary);

// The margins of an editor's body below its header card, the spacing in the body (negative: the
// style's) and the margins and spacing of its button row.
struct EditorSpacing {
  QMargins body{};
  int body_spacing = -1;
  QMargins footer{};
  int footer_spacing = -1;
};

// The window title of an editor and the title, subtitle and icon of its header card.
struct EditorHeading {
  QString window_title;
  QString title;
  QString subtitle;
  QString icon_key = QStringLiteral("edit");
};

// The master-data editors' roomy spacing and the tighter one of the school structure editors.
inline const EditorSpacing ENTITY_EDITOR_SPACING{.body = {22, 18, 22, 12}, .footer = {20, 14, 20, 14}};
inline const EditorSpacing STRUCTURE_EDITOR_SPACING{.body = {22, 16, 22, 8}, .body_spacing = 8, .footer = {20, 10, 20, 14}};

// What the name and short-name fields of an editor start with: nothing for a new record, the
// stored text for an edit, and for a copy the stored text marked as the copy's (a name gets
// " másolata", a short name or code "-M"), so that the copy does not collide with its source.
template <class Record>
QString starting_name(const std::optional<Record>& item, QString Record::*name, bool copy_mode) {
  if (!item) return {};
  return copy_mode ? (*item).*name + QStringLiteral(" másolata") : (*item).*name;
}
template <class Record>
QString starting_code(const std::optional<Record>& item, QString Record::*code, bool copy_mode) {
  if (!item) return {};
  return copy_mode ? (*item).*code + QStringLiteral("-M") : (*item).*code;
}

// The field given that accessible name, so that an editor's field is made and named in one line:
// `name = with_accessible_name(new TextField(text), QStringLiteral("Név"));`.
template <class Field>
Field* with_accessible_name(Field* field, const QString& accessible_name) {
  field->setAccessibleName(accessible_name);
  return field;
}

// The window titles of a record's editor: for a new record, for a copy and for an edit.
struct EditorTitles {
  QString new_record;
  QString copy;
  QString edit;
};
template <class Record>
QString editor_title(const std::optional<Record>& item, bool copy_mode, const EditorTitles& titles) {
  if (!item) return titles.new_record;
  return copy_mode ? titles.copy : titles.edit;
}

// The scaffold an entity editor dialog stands on: the modal dialog titled and named, the header
// card above the body that holds the dialog's own fields, and at the foot the button row, whose
// primary button runs the dialog's check and whose "Mégse" rejects. The button row goes in last,
// by add_buttons (or add_footer_row), so that Tab walks the fields before the buttons.
class EditorScaffold {
 public:
  EditorScaffold(QDialog* dialog, const QString& object_name, const EditorHeading& heading,
                 const EditorSpacing& spacing);
  // The window titled like the header card.
  EditorScaffold(QDialog* dialog, const QString& object_name, const QString& title, const QString& subtitle,
                 const EditorSpacing& spacing);

  // A form added to the layout, its rows spaced as the editors space them.
  static QFormLayout* add_form(QVBoxLayout* layout, int vertical_spacing = 10);
  // The "Aktív" / "Inaktív" choice of a record's status, the given one chosen.
  static ComboField* status_field(const QString& accessible_name, bool active, QWidget* parent = nullptr);
  // A count that may be left unset, from none up to `maximum`: none shows "Nincs megadva" and
  // MasterPageBase::optional_count reads it back as no value.
  static QSpinBox* optional_count_field(int maximum, const std::optional<int>& value, const QString& accessible_name);
  // The hidden error line of a form, word-wrapped.
  static QLabel* error_line();
  // Shows the problem on the error line and moves the focus to what to fix.
  static void show_problem(QLabel* error, const QString& message, QWidget* focus);
  // As show_problem, with the error line taking the focus on the way, so that it is announced.
  static void announce_problem(QLabel* error, const QString& message, QWidget* focus);
  DataDialogButtonBox* add_buttons(const char* where, const std::function<void()>& check,
                                   const QString& primary_text = QStringLiteral("Módosítások mentése"));
  // The record editor's error line at the foot of the body, below a scrolling form and so
  // always in view, and then its button row.
  void add_error_line_and_buttons(RecordEditorDialog& editor, const char* where, const std::function<void()>& check,
                                  const QString& primary_text = QStringLiteral("Módosítások mentése"));
  // For an editor with buttons of its own beyond Apply and "Mégse": the empty button row on the
  // footer frame, for the dialog to fill and connect.
  QHBoxLayout* add_footer_row();
  // The frame that the stylesheet draws an editor's body on, with its layout.
  static std::pair<QFrame*, QVBoxLayout*> framed_body(const QMargins& margins, int spacing, QWidget* parent = nullptr);

  QVBoxLayout* const root;
  EntityEditorDialogShell* const header;
  QVBoxLayout* const body;

 private:
  QDialog* const dialog_;
  const EditorSpacing spacing_;
};

// One entry offered by the multi-selector.
struct SelectorItem {
  QString id;
  QString label;
  QString group_label;
  bool active = true;
};

// One entry per record, in the records' order: the record's id, name and status, under the
// group label that `group_label` gives the record.
template <class Records, class GroupLabel>
std::vector<SelectorItem> selector_items(const Records& records, GroupLabel group_label) {
  std::vector<SelectorItem> items;
  for (const auto& record : records) {
    items.push_back({.id = record.id, .label = record.name, .group_label = group_label(record), .active = record.active});
  }
  return items;
}

// A searchable check list that links an entity to several others; the second search field
// filters by the entries' group label (a branch, an address, a source class).
class EntityMultiSelector : public SectionCard {
  Q_OBJECT

 public:
  static constexpr int IdRole = Qt::UserRole;
  static constexpr int SearchRole = Qt::UserRole + 1;
  static constexpr int GroupRole = Qt::UserRole + 2;
  static constexpr int LabelRole = Qt::UserRole + 3;

  explicit EntityMultiSelector(const QString& title = QStringLiteral("Forrásosztályok"),
                               const QString& entity_noun = QStringLiteral("osztály"),
                               const QString& search_placeholder = QStringLiteral("Osztály keresése…"),
                               const QString& group_filter_placeholder = QStringLiteral("Intézményegység szűrése…"),
                               QWidget* parent = nullptr);

  void set_items(const std::vector<SelectorItem>& items, const QStringList& selected_ids = {});
  QStringList selected_ids() const;
  void set_selected_ids(const QStringList& identifiers);

  QLabel* const heading;
  SearchField* const search;
  SearchField* const group_filter;
  QListWidget* const list;
  QLabel* const count;

 signals:
  void selectionChanged();

 private:
  void apply_filter();
  void update_count();
  static void update_marker(QListWidgetItem* item);

  QString noun_;
};

// The modal confirmation in front of a permanent deletion; "Mégse" is the default button, so
// Enter and Escape both keep the entity.
class SafeDeleteDialog : public QDialog {
  Q_OBJECT

 public:
  SafeDeleteDialog(const QString& title, const QString& entity_name, QWidget* parent = nullptr);

  EntityEditorDialogShell* const shell;
  QLabel* question = nullptr;
  QLabel* entity = nullptr;
  QLabel* warning = nullptr;
  DangerButton* delete_button = nullptr;
  SecondaryButton* cancel_button = nullptr;
};

}  // namespace zorvek
