/*
 * Builds the form for a new, edited or copied subject and checks it before the dialog may close.
 * The constructor fills the fields from the given record, and the save button leads to validate(),
 * which either shows the first problem or finishes the dialog. Nothing is written here: the caller
 * reads the fields after acceptance.
 */
#include "ui/data/subject_editor_dialog.h"

#include "application/editing/master_data_service.h"
#include "application/editing/rule_service.h"
#include "domain/ids.h"
#include "ui/data/editor_frame.h"
#include "ui/data/entity_color_editor.h"
#include "ui/data/master_data_details_panel.h"
#include "ui/data/room_pool_reading.h"
#include "ui/data/scrolling_editor_frame.h"
#include "ui/rules/room_preference_editor.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/text_fields.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zorvek {

namespace {

constexpr DialogSize SUBJECT_DIALOG_SIZE{620, 760, 560, 420};

const EditorTitles SUBJECT_EDITOR_TITLES{QStringLiteral("Új tantárgy"),
                                         QStringLiteral("Tantárgy másolatának létrehozása"),
                                         QStringLiteral("Tantárgy szerkesztése")};

}  // namespace

SubjectEditorDialog::SubjectEditorDialog(MasterDataService& service, QWidget* parent,
                                         const std::optional<NamedEntity>& item, bool copy_mode)
    : RecordEditorDialog(parent) {
  // A copy has an item but counts as new. Only the name and the short name start from the source,
  // while status, colour and room choice start as for an empty form.
  const bool editing = item && !copy_mode;
  ScrollingEditorFrame frame = build_scrolling_editor_frame(
      this, QStringLiteral("SubjectEditorDialog"), editor_title(item, copy_mode, SUBJECT_EDITOR_TITLES),
      QStringLiteral("Add meg a tantárgy adatait. A csillaggal jelölt mezők kötelezők."), ENTITY_EDITOR_SPACING);
  frame.scroll_area->setAccessibleName(QStringLiteral("Tantárgyszerkesztő görgethető űrlapja"));
  QFormLayout* form = EditorScaffold::add_form(frame.content, 12);
  name = with_accessible_name(new TextField(starting_name(item, &NamedEntity::name, copy_mode)),
                              QStringLiteral("Tantárgy neve"));
  name->setAccessibleDescription(QStringLiteral("Kötelező, projekten belül aktívan egyedi név."));
  code = with_accessible_name(new TextField(starting_code(item, &NamedEntity::code, copy_mode)),
                              QStringLiteral("Tantárgy rövid neve"));
  code->setAccessibleDescription(QStringLiteral("Kötelező, legfeljebb 40 karakteres rövid név."));
  // The item is read only when editing, where it is sure to exist. A copy of an inactive subject
  // starts as active.
  status = EditorScaffold::status_field(QStringLiteral("Tantárgy állapota"), !editing || item->active);
  form->addRow(QStringLiteral("Név *"), name);
  form->addRow(QStringLiteral("Rövid név *"), code);
  form->addRow(QStringLiteral("Állapot"), status);

  // Stays the same for the life of the dialog, so repeated suggestions differ only by the reroll
  // number. A new subject has no id yet and gets a fresh one as seed.
  const QString seed = editing ? item->id : new_id();
  const std::optional<QString> excluded = editing ? std::optional<QString>(item->id) : std::nullopt;
  // The lambda lives on in the colour editor after the constructor returns, so it holds a pointer
  // and copies of the ids. The service must outlive the dialog.
  MasterDataService* colours = &service;
  EntityColorEditor::AutomaticColor suggestion = [colours, seed, excluded](int reroll) {
    return colours->suggest_subject_color(seed, excluded, reroll);
  };
  // An edit keeps the stored mode and colour. Otherwise the editor starts in automatic mode with
  // the suggestion for reroll 0.
  color_editor = editing ? new EntityColorEditor(suggestion, item->color_mode, item->color_value)
                         : new EntityColorEditor(suggestion, QStringLiteral("auto"), suggestion(0));
  frame.content->addWidget(color_editor);
  auto* pool_label = named(new QLabel(QStringLiteral("Teremigény")), QStringLiteral("EntityEditorFieldLabel"));
  frame.content->addWidget(pool_label);
  // The room rule is looked up by subject id, so only an edit has one to show.
  const RoomPoolChoice pool =
      editing ? room_pool_choice(RuleService(service.projects()).room_preference_rule(QStringLiteral("subject"), item->id))
              : RoomPoolChoice{};
  room_preference = new RoomPreferenceEditor(service.projects().project(), pool.room_ids, pool.mandatory);
  frame.content->addWidget(room_preference);
  error = EditorScaffold::error_line();
  error->setAccessibleName(QStringLiteral("Tantárgyi űrlap hibaüzenete"));
  // A label takes no focus by default; this lets the keyboard reach the message.
  error->setFocusPolicy(Qt::StrongFocus);
  frame.content->addWidget(error);
  frame.content->addStretch(1);

  buttons = frame.scaffold.add_buttons("SubjectEditorDialog::validate", [this] { validate(); },
                                       editing ? QStringLiteral("Módosítások mentése") : QStringLiteral("Tantárgy létrehozása"));
  fit_to_screen(SUBJECT_DIALOG_SIZE);
  focus_text_field_without_selection(name);
}

// Stops at the first problem, in the order of the form, and names the field it belongs to.
// Trimming serves the check alone: a name of spaces counts as empty, but the field's text is not
// altered.
void SubjectEditorDialog::validate() {
  if (name->text().trimmed().isEmpty()) {
    return EditorScaffold::announce_problem(error, QStringLiteral("Add meg a tantárgy nevét."), name);
  }
  if (code->text().trimmed().isEmpty()) {
    return EditorScaffold::announce_problem(error, QStringLiteral("Add meg a tantárgy rövid nevét."), code);
  }
  if (const std::optional<QString> problem = color_editor->color_problem()) {
    return EditorScaffold::announce_problem(error, *problem, color_editor->hex_value());
  }
  // A message from an earlier failed attempt may still be visible, so it is hidden before the
  // dialog finishes.
  error->hide();
  finish();
}

}  // namespace zorvek
