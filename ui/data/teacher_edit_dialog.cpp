/*
 * Builds the form for adding or editing a teacher and turns its fields into the records that
 * callers store. The options decide the starting values, the wording and whether a room preference
 * section appears, and teacher_edit_options prepares them from an existing teacher. Saving checks
 * the name and then the colour, and only accepts the dialog. The caller then reads teacher_values
 * or teacher_edit; the service is used here just for colour suggestions.
 */
#include "ui/data/teacher_edit_dialog.h"

#include "application/editing/master_data_service.h"
#include "domain/ids.h"
#include "ui/data/editor_frame.h"
#include "ui/data/entity_color_editor.h"
#include "ui/data/master_data_details_panel.h"
#include "ui/data/master_page_base.h"
#include "ui/lesson_cards/entity_editor_dialog_shell.h"
#include "ui/rules/room_preference_editor.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/text_fields.h"
#include "ui_system/components/vertical_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <stdexcept>

namespace zorvek {

namespace {

// A service passed in the options wins over the one of a parent page. With neither, construction
// fails at once, because the colour editor's first suggestion already needs it.
MasterDataService* resolve_service(QWidget* parent, MasterDataService* given) {
  if (given) return given;
  if (auto* page = qobject_cast<MasterPageBase*>(parent); page && page->service) return page->service;
  throw std::logic_error("The teacher colour editor needs a master data service");
}

// The body scrolls edge to edge between the header card and the footer frame.
const EditorSpacing TEACHER_EDITOR_SPACING{.footer = {20, 14, 20, 14}, .footer_spacing = 10};

QLabel* field_label(const QString& text, QWidget* parent) {
  auto* label = named(new QLabel(text, parent), QStringLiteral("EntityEditorFieldLabel"));
  return label;
}

}  // namespace

TeacherEditDialog::TeacherEditDialog(QWidget* parent, const TeacherEditOptions& options)
    : ScreenFittedDialog(parent), service(resolve_service(parent, options.service)) {
  EditorScaffold scaffold(this, QStringLiteral("TeacherEditDialog"),
                          {.window_title = QStringLiteral("%1 – ZORVEK Ridevuz").arg(options.title),
                           .title = options.title,
                           .subtitle = options.subtitle},
                          TEACHER_EDITOR_SPACING);
  shell = scaffold.header;
  setAccessibleName(options.title);
  setMinimumWidth(DIALOG_SIZE.minimum_width);

  scroll = named(new QScrollArea(this), QStringLiteral("TeacherEditorFormScroll"));
  make_vertical_scroll(*scroll);
  scroll->setAccessibleName(QStringLiteral("Tanárszerkesztő görgethető űrlapja"));
  const auto [body, form] = EditorScaffold::framed_body({24, 20, 24, 22}, 8, scroll);
  name = new TextField(options.name, body);
  name->setMaxLength(200);
  name->setAccessibleName(QStringLiteral("Tanár neve, kötelező"));
  specialty = new TextField(options.specialty, body);
  specialty->setAccessibleName(QStringLiteral("Szak vagy tantárgy"));
  active = EditorScaffold::status_field(QStringLiteral("Tanár állapota"), options.active, body);
  // An existing teacher brings its own id as the seed, while a new one gets a fresh id. The seed
  // is fixed once per dialog, so repeated suggestions differ only by the reroll number.
  const QString seed = options.color_seed.value_or(new_id());
  const std::optional<QString> exclude = options.color_exclude_id;
  MasterDataService* colours = service;
  // The lambda captures copies, not references to the constructor's locals, because the colour
  // editor can call it after the constructor has returned. It holds a plain pointer to the
  // service, which must outlive the dialog.
  EntityColorEditor::AutomaticColor suggestion = [colours, seed, exclude](int reroll) {
    return colours->suggest_teacher_color(seed, exclude, reroll);
  };
  // A stored colour takes precedence; otherwise the form opens with the suggestion for reroll 0.
  const QString initial = options.color_value.value_or(suggestion(0));
  color_editor = new EntityColorEditor(suggestion, options.color_mode, initial, body);
  form->addWidget(field_label(QStringLiteral("Név *"), body));
  form->addWidget(name);
  form->addWidget(field_label(QStringLiteral("Szak / tantárgy"), body));
  form->addWidget(specialty);
  form->addWidget(field_label(QStringLiteral("Állapot"), body));
  form->addWidget(active);
  form->addWidget(color_editor);
  // Without a project there are no rooms to offer, so room_preference is not created and code that
  // uses it has to check for that.
  if (options.project) {
    form->addWidget(field_label(QStringLiteral("Teremigény"), body));
    room_preference = new RoomPreferenceEditor(*options.project, options.room_ids, options.room_mandatory, body);
    form->addWidget(room_preference);
  }
  form->addSpacing(4);
  validation = named(new QLabel(body), QStringLiteral("EntityEditorValidation"));
  validation->setWordWrap(true);
  // A label takes no focus by default; this lets keyboard users reach the message.
  validation->setFocusPolicy(Qt::StrongFocus);
  validation->hide();
  form->addWidget(validation);
  form->addStretch(1);
  scroll->setWidget(body);
  scaffold.body->addWidget(scroll, 1);

  QHBoxLayout* buttons = scaffold.add_footer_row();
  buttons->addStretch(1);
  cancel_button = new SecondaryButton(QStringLiteral("Mégse"), buttons->parentWidget());
  // The caption depends on the exact title text that teacher_edit_options sets. If one of the two
  // strings changes alone, the edit form shows the "add" caption.
  save_button = new PrimaryButton(options.title == u"Tanár szerkesztése" ? QStringLiteral("Módosítások mentése")
                                                                          : QStringLiteral("Tanár hozzáadása"),
                                  buttons->parentWidget());
  buttons->addWidget(cancel_button);
  buttons->addWidget(save_button);
  make_enter_press(*this, *save_button);
  connect(cancel_button, &QPushButton::clicked, this, &QDialog::reject);
  connect(save_button, &QPushButton::clicked, this, guarded("TeacherEditDialog::save", [this] { save(); }));

  // The screen fit is applied only with the room section present; the shorter form just keeps its
  // minimum width.
  if (options.project != nullptr) fit_to_screen(DIALOG_SIZE);
  focus_text_field_without_selection(name);
}

// Uses the teacher's id as both seed and exclusion for colour suggestions. Project, rooms and
// service are not filled in here, so a caller that wants the room section must add them.
TeacherEditOptions teacher_edit_options(const Teacher& teacher) {
  return {.name = teacher.name,
          .specialty = teacher.specialty,
          .active = teacher.active,
          .title = QStringLiteral("Tanár szerkesztése"),
          .color_mode = teacher.color_mode,
          .color_value = teacher.color_value,
          .color_seed = teacher.id,
          .color_exclude_id = teacher.id};
}

bool TeacherEditDialog::active_value() const { return active->currentData().toBool(); }

TeacherValues TeacherEditDialog::teacher_values() const {
  return {.name = name->text(),
          .specialty = specialty->text(),
          .active = active_value(),
          .color_mode = color_editor->color_mode(),
          .color_value = color_editor->color_value()};
}

// The form has no e-mail field, so the address is carried over from the given teacher; building
// the record without it would lose the stored one.
TeacherEdit TeacherEditDialog::teacher_edit(const Teacher& teacher) const {
  return {.name = name->text(),
          .specialty = specialty->text(),
          .email = teacher.email,
          .active = active_value(),
          .color_mode = color_editor->color_mode(),
          .color_value = color_editor->color_value()};
}

// Stops at the first problem, the name before the colour, and passes along the field concerned. A
// name of spaces alone counts as empty.
void TeacherEditDialog::save() {
  if (name->text().trimmed().isEmpty()) {
    EditorScaffold::announce_problem(validation, QStringLiteral("A Név mező kitöltése kötelező."), name);
    return;
  }
  if (const std::optional<QString> problem = color_editor->color_problem()) {
    EditorScaffold::announce_problem(validation, *problem, color_editor->hex_value());
    return;
  }
  // Clears a message left by an earlier failed attempt before the dialog closes.
  validation->hide();
  accept();
}

}  // namespace zorvek
