#include "ui/data/class_editor_dialog.h"

#include "application/editing/class_group_service.h"
#include "application/editing/master_data_service.h"
#include "domain/ids.h"
#include "sorting/hungarian_natural_key.h"
#include "ui/data/editor_frame.h"
#include "ui/data/entity_color_editor.h"
#include "ui/data/master_data_details_panel.h"
#include "ui/data/master_page_base.h"
#include "ui/data/scrolling_editor_frame.h"
#include "ui/lesson_cards/entity_choices.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/text_fields.h"

#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace zorvek {

namespace {

const QString CLASS_INACTIVE_SUFFIX = QStringLiteral(" · Inaktív");

const EditorTitles CLASS_EDITOR_TITLES{QStringLiteral("Új osztály"), QStringLiteral("Osztály másolatának létrehozása"),
                                       QStringLiteral("Osztály szerkesztése")};

}  // namespace

ClassEditorDialog::ClassEditorDialog(MasterDataService& service, QWidget* parent,
                                     const std::optional<NamedEntity>& item, bool copy_mode)
    : RecordEditorDialog(parent), service_(service) {
  const ProjectAggregate& project = service.projects().project();
  const bool editing = item && !copy_mode;
  ScrollingEditorFrame frame = build_scrolling_editor_frame(
      this, QStringLiteral("ClassEditorDialog"), editor_title(item, copy_mode, CLASS_EDITOR_TITLES),
      QStringLiteral("Add meg az osztály adatait. A csillaggal jelölt mezők kötelezők."), ENTITY_EDITOR_SPACING);
  resize(640, 620);
  QFormLayout* form = EditorScaffold::add_form(frame.content);

  name = with_accessible_name(new TextField(starting_name(item, &NamedEntity::name, copy_mode)),
                              QStringLiteral("Osztály neve"));
  code = with_accessible_name(new TextField(starting_code(item, &NamedEntity::code, copy_mode)),
                              QStringLiteral("Osztály rövidítése"));
  grade = with_accessible_name(new TextField(item ? item->grade_label : QString()), QStringLiteral("Évfolyam"));
  branch = with_accessible_name(new ComboField(), QStringLiteral("Intézményegység"));
  std::vector<EducationBranch> branches;
  for (const auto& [id, record] : project.education_branches) branches.push_back(record);
  std::sort(branches.begin(), branches.end(), [](const EducationBranch& a, const EducationBranch& b) {
    return std::tuple(!a.active, a.sort_order, hungarian_natural_key(a.name)) <
           std::tuple(!b.active, b.sort_order, hungarian_natural_key(b.name));
  });
  for (const EducationBranch& record : branches) {
    branch->addItem(record.active ? record.name : record.name + CLASS_INACTIVE_SUFFIX, record.id);
  }
  site = with_accessible_name(new ComboField(), QStringLiteral("Elsődleges feladatellátási hely"));
  teacher = with_accessible_name(new ComboField(), QStringLiteral("Osztályfőnök"));
  teacher->addItem(QStringLiteral("Nincs megadva"));
  for (const Teacher* record : by_name(project.teachers)) {
    teacher->addItem(record->active ? record->name : record->name + CLASS_INACTIVE_SUFFIX, record->id);
  }
  student_count = EditorScaffold::optional_count_field(9999, item ? item->student_count : std::nullopt,
                                                       QStringLiteral("Osztálylétszám"));
  status = EditorScaffold::status_field(QStringLiteral("Osztály állapota"), !editing || item->active);
  notes = new QPlainTextEdit(item ? item->notes : QString());
  notes->setAccessibleName(QStringLiteral("Osztály megjegyzése"));
  notes->setMaximumHeight(90);
  if (item) {
    if (const QString* assigned = project.class_branch_assignments.find(item->id)) {
      MasterPageBase::combo_select(branch, *assigned);
    }
    if (item->homeroom_teacher_id) MasterPageBase::combo_select(teacher, *item->homeroom_teacher_id);
  }
  rebuild_sites();
  if (item) MasterPageBase::combo_select(site, item->site_id);

  form->addRow(QStringLiteral("Osztály neve *"), name);
  form->addRow(QStringLiteral("Rövidítés *"), code);
  form->addRow(QStringLiteral("Évfolyam"), grade);
  form->addRow(QStringLiteral("Intézményegység *"), branch);
  form->addRow(QStringLiteral("Feladatellátási hely *"), site);
  form->addRow(QStringLiteral("Osztályfőnök"), teacher);
  form->addRow(QStringLiteral("Létszám"), student_count);
  form->addRow(QStringLiteral("Állapot"), status);
  form->addRow(QStringLiteral("Megjegyzés"), notes);

  const QString seed = editing ? item->id : new_id();
  const std::optional<QString> excluded = editing ? std::optional<QString>(item->id) : std::nullopt;
  EntityColorEditor::AutomaticColor suggestion = [this, seed, excluded](int reroll) {
    return ClassGroupService(service_).suggest_class_color(grade->text(), name->text(), seed, excluded, reroll);
  };
  color_editor = editing ? new EntityColorEditor(suggestion, item->color_mode, item->color_value)
                         : new EntityColorEditor(suggestion, QStringLiteral("auto"), suggestion(0));
  frame.content->addWidget(color_editor);
  frame.content->addStretch(1);
  if (!editing) {
    // A new class's automatic colour follows its name and grade as they are typed.
    for (TextField* field : {name, grade}) {
      connect(field, &QLineEdit::textChanged, this, [this] {
        run_guarded("ClassEditorDialog::colour", [&] { color_editor->refresh_automatic_context(); });
      });
    }
  }

  frame.scaffold.add_error_line_and_buttons(
      *this, "ClassEditorDialog::validate", [this] { validate(); },
      editing ? QStringLiteral("Módosítások mentése") : QStringLiteral("Osztály létrehozása"));

  connect(branch, &QComboBox::currentIndexChanged, this,
          guarded("ClassEditorDialog::branch", [this] { rebuild_sites(); }));
  focus_text_field_without_selection(name);
}

void ClassEditorDialog::rebuild_sites() {
  const ProjectAggregate& project = service_.projects().project();
  const QVariant previous = site->currentData();
  const QSignalBlocker blocker(site);
  site->clear();
  for (const QString& site_id : ClassGroupService(service_).valid_sites_for_branch(branch->currentData().toString())) {
    const Site* record = project.sites.find(site_id);
    if (record == nullptr) continue;
    site->addItem(record->active ? record->name : record->name + CLASS_INACTIVE_SUFFIX, record->id);
  }
  // The site chosen before stays when the new branch offers it too.
  const int kept = previous.isValid() ? site->findData(previous) : -1;
  site->setCurrentIndex(kept >= 0 ? kept : (site->count() > 0 ? 0 : -1));
}

void ClassEditorDialog::validate() {
  if (name->text().trimmed().isEmpty()) return EditorScaffold::show_problem(error, QStringLiteral("Add meg az osztály nevét."), name);
  if (code->text().trimmed().isEmpty()) return EditorScaffold::show_problem(error, QStringLiteral("Add meg az osztály rövidítését."), code);
  if (!branch->currentData().isValid()) return EditorScaffold::show_problem(error, QStringLiteral("Válassz intézményegységet."), branch);
  if (!site->currentData().isValid()) return EditorScaffold::show_problem(error, QStringLiteral("Válassz feladatellátási helyet."), site);
  if (const std::optional<QString> problem = color_editor->color_problem()) {
    return EditorScaffold::show_problem(error, *problem, color_editor->hex_value());
  }
  error->hide();
  finish();
}

}  // namespace zorvek
