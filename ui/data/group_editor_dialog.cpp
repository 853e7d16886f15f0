/*
 * Builds the form for creating, editing or copying a group and checks it before acceptance. The
 * constructor fills the fields from the optional record and the source class selector from the
 * project. Each selection change recomputes the summary line below the selector, and the primary
 * button runs validate(), which either shows the first problem or calls finish(). The record's
 * original source order is remembered from the start, so that source_class_ids() can return the
 * checked classes in a stable order.
 */
#include "ui/data/group_editor_dialog.h"

#include "application/editing/class_group_service.h"
#include "application/editing/master_data_service.h"
#include "sorting/hungarian_natural_key.h"
#include "ui/data/editor_frame.h"
#include "ui/lesson_cards/entity_choices.h"
#include "ui/data/master_data_details_panel.h"
#include "ui/data/master_page_base.h"
#include "ui/data/scrolling_editor_frame.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/text_fields.h"

#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace zorvek {

namespace {

// Added to the visible text alone; the id travels as item data, so a choice can be identified
// without this wording.
const QString INACTIVE_SUFFIX = QStringLiteral(" · Inaktív");

const EditorTitles GROUP_EDITOR_TITLES{QStringLiteral("Új csoport"), QStringLiteral("Csoport másolatának létrehozása"),
                                       QStringLiteral("Csoport szerkesztése")};

// Empty both for a class without a branch and for a branch id that finds no record, so callers
// need just one check.
QString branch_name_of(const ProjectAggregate& project, const QString& class_id) {
  const std::optional<QString> branch_id = project.class_branch_id(class_id);
  if (!branch_id) return {};
  const EducationBranch* branch = project.education_branches.find(*branch_id);
  return branch != nullptr ? branch->name : QString();
}

}  // namespace

// The order is that of the drop-down, and a new group starts on the first entry. Stored groups are
// matched by this text, so rewording an entry makes groups saved with the old wording show it as
// an extra entry.
const QStringList GroupEditorDialog::TYPES = {QStringLiteral("Bontott csoport"), QStringLiteral("Összevont csoport"),
                                              QStringLiteral("Évfolyamcsoport"), QStringLiteral("Tantárgyi csoport"),
                                              QStringLiteral("Egyéb")};

// No item means a new group, an item alone an edit, and an item with copy_mode a new group
// prefilled from it.
GroupEditorDialog::GroupEditorDialog(MasterDataService& service, QWidget* parent, const std::optional<Group>& item,
                                     bool copy_mode)
    : RecordEditorDialog(parent), service_(service) {
  const ProjectAggregate& project = service.projects().project();
  const bool editing = item && !copy_mode;
  // Kept for a copy too, so it starts with its source's classes in the same order.
  if (item) stored_sources_ = item->class_ids();
  ScrollingEditorFrame frame = build_scrolling_editor_frame(
      this, QStringLiteral("GroupEditorDialog"), editor_title(item, copy_mode, GROUP_EDITOR_TITLES),
      QStringLiteral("Add meg a csoport adatait. A csillaggal jelölt mezők kötelezők."), ENTITY_EDITOR_SPACING);
  resize(720, 620);
  auto* form = new QFormLayout();
  frame.content->addLayout(form);

  name = with_accessible_name(new TextField(starting_name(item, &Group::name, copy_mode)),
                              QStringLiteral("Csoport neve"));
  code = with_accessible_name(new TextField(starting_code(item, &Group::code, copy_mode)),
                              QStringLiteral("Csoport rövidítése"));
  group_type = with_accessible_name(new ComboField(), QStringLiteral("Csoport típusa"));
  group_type->addItems(TYPES);
  if (item) {
    // A stored type the editor does not offer stays as an entry of its own, so an unchanged
    // save keeps it instead of turning the group into the first type.
    if (!TYPES.contains(item->group_type)) group_type->addItem(item->group_type);
    // Must follow the addItem calls, or a type outside TYPES would not be found and nothing would
    // be selected.
    group_type->setCurrentIndex(group_type->findText(item->group_type));
  }
  subject = with_accessible_name(new ComboField(), QStringLiteral("Csoport tantárgya"));
  // Carries no item data, unlike the entries after it, which is how "not set" differs from a real
  // subject. Being first, it is also the default.
  subject->addItem(QStringLiteral("Nincs megadva"));
  std::vector<NamedEntity> subjects = service.subjects();
  // Stable, so subjects whose names give equal keys keep the order in which the service listed
  // them.
  std::stable_sort(subjects.begin(), subjects.end(), [](const NamedEntity& a, const NamedEntity& b) {
    return hungarian_natural_key(a.name) < hungarian_natural_key(b.name);
  });
  for (const NamedEntity& record : subjects) {
    subject->addItem(record.active ? record.name : record.name + INACTIVE_SUFFIX, record.id);
  }
  teacher = with_accessible_name(new ComboField(), QStringLiteral("Csoport tanára"));
  teacher->addItem(QStringLiteral("Nincs megadva"));
  for (const Teacher* record : by_name(project.teachers)) {
    teacher->addItem(record->active ? record->name : record->name + INACTIVE_SUFFIX, record->id);
  }
  // Selection goes by id, so it has to wait until the entries are in the list.
  if (item && item->subject_id) MasterPageBase::combo_select(subject, *item->subject_id);
  if (item && item->teacher_id) MasterPageBase::combo_select(teacher, *item->teacher_id);
  student_count = EditorScaffold::optional_count_field(9999, item ? item->student_count : std::nullopt,
                                                       QStringLiteral("Csoport létszáma"));
  // New groups and copies start active, even a copy of an inactive group. The order of the test
  // also matters: item is read only when editing, when it is known to hold a record.
  status = EditorScaffold::status_field(QStringLiteral("Csoport állapota"), !editing || item->active);
  notes = new QPlainTextEdit(item ? item->notes : QString());
  notes->setAccessibleName(QStringLiteral("Csoport megjegyzése"));
  notes->setMaximumHeight(72);

  form->addRow(QStringLiteral("Csoport neve *"), name);
  form->addRow(QStringLiteral("Rövidítés *"), code);
  form->addRow(QStringLiteral("Típus *"), group_type);
  form->addRow(QStringLiteral("Tantárgy"), subject);
  form->addRow(QStringLiteral("Tanár"), teacher);
  form->addRow(QStringLiteral("Létszám"), student_count);
  form->addRow(QStringLiteral("Állapot"), status);
  form->addRow(QStringLiteral("Megjegyzés"), notes);

  selector = new EntityMultiSelector(QStringLiteral("Forrásosztályok *"));
  // The temporary service lives until the end of this statement, which covers the loop in
  // selector_items that copies the ids and names out. The class's branch becomes the group label
  // that the second search field filters by.
  const std::vector<SelectorItem> entries =
      selector_items(ClassGroupService(service).classes(), [&project](const NamedEntity& record) {
        const QString branch = branch_name_of(project, record.id);
        return branch.isEmpty() ? QStringLiteral("Nincs intézményegység") : branch;
      });
  selector->set_items(entries, stored_sources_);
  frame.content->addWidget(selector, 1);
  branch_summary = named(new QLabel(), QStringLiteral("DataDerivedInfo"));
  branch_summary->setWordWrap(true);
  frame.content->addWidget(branch_summary);
  // The selector was filled before its signal is connected below, so the first summary has to be
  // written directly.
  update_branch_summary();

  frame.scaffold.add_error_line_and_buttons(
      *this, "GroupEditorDialog::validate", [this] { validate(); },
      editing ? QStringLiteral("Módosítások mentése") : QStringLiteral("Csoport létrehozása"));

  connect(selector, &EntityMultiSelector::selectionChanged, this,
          guarded("GroupEditorDialog::sources", [this] { update_branch_summary(); }));
  focus_text_field_without_selection(name);
}

// Classes the group already had come first in their stored order, then newly checked ones in the
// selector's order. With B, A stored and A, B, C checked the result is B, A, C, so an untouched
// selection is not reordered by a save.
QStringList GroupEditorDialog::source_class_ids() const {
  const QStringList checked = selector->selected_ids();
  // Both iterators must come from one list; calling selected_ids() twice here would mix two
  // temporaries.
  const QSet<QString> checked_set(checked.begin(), checked.end());
  QStringList ordered;
  for (const QString& id : stored_sources_) {
    if (checked_set.contains(id)) ordered.push_back(id);
  }
  for (const QString& id : checked) {
    // Skips the classes taken over by the first loop.
    if (!ordered.contains(id)) ordered.push_back(id);
  }
  return ordered;
}

// Branches are counted by id, so two that share a name still count as two. Three classes, two of
// them in one branch and the third in another, give a set of two and the "Több intézményegység"
// text.
void GroupEditorDialog::update_branch_summary() {
  const ProjectAggregate& project = service_.projects().project();
  QSet<QString> branches;
  QStringList inactive;
  QString single_branch;
  for (const QString& class_id : selector->selected_ids()) {
    if (const std::optional<QString> branch_id = project.class_branch_id(class_id)) {
      branches.insert(*branch_id);
      // Overwritten by each class that has a branch, so it is meaningful only when the set ends up
      // with one id, the case in which it is used below.
      single_branch = branch_name_of(project, class_id);
    }
    const NamedEntity* school_class = project.classes.find(class_id);
    // A class id that finds no record is passed over in the warning.
    if (school_class != nullptr && !school_class->active) inactive.push_back(school_class->name);
  }
  QString text = branches.isEmpty()       ? QStringLiteral("Intézményegység: nincs forrásosztály kiválasztva")
                 : branches.size() == 1 ? QStringLiteral("Intézményegység: ") + single_branch
                                        : QStringLiteral("Intézményegység: Több intézményegység");
  if (!inactive.isEmpty()) {
    text += QStringLiteral("\nFigyelem: inaktív forrásosztály: ") + inactive.join(QStringLiteral(", "));
  }
  branch_summary->setText(text);
}

// Checks follow the order of the form and stop at the first problem, which gets the message and
// the focus. Trimming makes a name of spaces count as missing but does not change the field.
void GroupEditorDialog::validate() {
  if (name->text().trimmed().isEmpty()) return EditorScaffold::show_problem(error, QStringLiteral("Add meg a csoport nevét."), name);
  if (code->text().trimmed().isEmpty()) return EditorScaffold::show_problem(error, QStringLiteral("Add meg a csoport rövidítését."), code);
  // Only an active group needs a source class; an inactive one may be saved with none.
  if (status->currentData().toBool() && selector->selected_ids().isEmpty()) {
    return EditorScaffold::show_problem(error, QStringLiteral("Aktív csoporthoz legalább egy forrásosztályt válassz."), selector->list);
  }
  // Clears the message that an earlier failed attempt may have left visible.
  error->hide();
  finish();
}

}  // namespace zorvek
