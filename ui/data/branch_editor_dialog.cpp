/*
 * Lets the user create, copy or edit an education branch, and holds the entered values in its
 * fields. The constructor builds the frame, fills each field from the given item or with a
 * starting value, and then loads the profiles and sites through services made on the same
 * MasterDataService. The frame is handed validate as its callback, and validate calls finish only
 * when the required input is there. Nothing is written to the service here; the grade getters turn
 * their fields into optional numbers.
 */
#include "ui/data/branch_editor_dialog.h"

#include "application/editing/branch_site_service.h"
#include "application/editing/master_data_service.h"
#include "application/editing/schedule_profile_service.h"
#include "ui/data/editor_frame.h"
#include "ui/data/master_data_details_panel.h"
#include "ui/data/master_page_base.h"
#include "ui/data/structure_editor_frame.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/text_fields.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zorvek {

// Each text serves both as the label and as the stored value of the type. Rewording one therefore
// does not change saved branches: they keep the old text, which the constructor then appends as an
// extra entry.
const QStringList BranchEditorDialog::BRANCH_TYPES = {
    QStringLiteral("Általános iskola"), QStringLiteral("Gimnázium"),
    QStringLiteral("Technikum"),        QStringLiteral("Szakképző iskola"),
    QStringLiteral("Alapfokú művészeti iskola"), QStringLiteral("Egyéb oktatási egység")};

namespace {

constexpr DialogSize BRANCH_DIALOG_SIZE{720, 620, 560, 440};

const EditorTitles BRANCH_EDITOR_TITLES{QStringLiteral("Új intézményegység"),
                                        QStringLiteral("Intézményegység másolata"),
                                        QStringLiteral("Intézményegység szerkesztése")};

}  // namespace

// The mode follows from two arguments: no item means a new branch, an item with copy_mode a copy,
// and an item alone an edit. Only the name, the short name and the status take copy_mode into
// account; the other fields start from the item's values unchanged in both cases.
BranchEditorDialog::BranchEditorDialog(MasterDataService& service, QWidget* parent,
                                       const std::optional<EducationBranch>& item, bool copy_mode)
    : RecordEditorDialog(parent) {
  const StructureEditorFrame frame = build_structure_editor_frame(
      this, QStringLiteral("EducationBranchEditorDialog"), editor_title(item, copy_mode, BRANCH_EDITOR_TITLES),
      QStringLiteral("A feladatellátási hely kapcsolatai megerősítéskor együtt módosulnak."),
      "BranchEditorDialog::validate", [this] { validate(); });
  scroll_area = frame.scroll_area;

  name = with_accessible_name(new TextField(starting_name(item, &EducationBranch::name, copy_mode)),
                              QStringLiteral("Név"));
  short_name = with_accessible_name(new TextField(starting_code(item, &EducationBranch::short_name, copy_mode)),
                                    QStringLiteral("Rövid név"));
  branch_type = with_accessible_name(new ComboField(), QStringLiteral("Típus"));
  for (const QString& type : BRANCH_TYPES) branch_type->addItem(type, type);
  if (item) {
    // A type that an import or an older version stored stays selectable as it was.
    if (branch_type->findData(item->branch_type) < 0) branch_type->addItem(item->branch_type, item->branch_type);
    // Has to come after the missing type was appended. For example, a stored type outside the six
    // listed ones gives -1 from findData, becomes the seventh entry and can then be selected here.
    MasterPageBase::combo_select(branch_type, item->branch_type);
  }
  grade_from = EditorScaffold::optional_count_field(20, item ? item->grade_from : std::nullopt,
                                                    QStringLiteral("Évfolyam kezdete"));
  grade_to = EditorScaffold::optional_count_field(20, item ? item->grade_to : std::nullopt,
                                                  QStringLiteral("Évfolyam vége"));
  grade_label = with_accessible_name(new TextField(item ? item->grade_label : QString()),
                                     QStringLiteral("Évfolyam megnevezés"));
  profile = with_accessible_name(new ComboField(), QStringLiteral("Órarendi profil"));
  for (const ScheduleProfile& candidate : ScheduleProfileService(service).schedule_profiles()) {
    // The name is what the user sees, and the id travels as item data, so profiles with equal
    // names stay distinct.
    profile->addItem(candidate.name, candidate.id);
  }
  if (item) MasterPageBase::combo_select(profile, item->schedule_profile_id);
  // A new branch and a copy start as active, so copying an inactive branch gives an active one;
  // only an edit shows the stored state. The order of the tests matters too, because item is read
  // only after it is known to exist.
  status = EditorScaffold::status_field(QStringLiteral("Állapot"), !item || copy_mode || item->active);
  notes = with_accessible_name(new TextField(item ? item->notes : QString()), QStringLiteral("Megjegyzés"));
  frame.form->addRow(QStringLiteral("Név *"), name);
  frame.form->addRow(QStringLiteral("Rövid név"), short_name);
  frame.form->addRow(QStringLiteral("Típus *"), branch_type);
  frame.form->addRow(QStringLiteral("Évfolyam kezdete"), grade_from);
  frame.form->addRow(QStringLiteral("Évfolyam vége"), grade_to);
  frame.form->addRow(QStringLiteral("Évfolyam megnevezés"), grade_label);
  frame.form->addRow(QStringLiteral("Órarendi profil *"), profile);
  frame.form->addRow(QStringLiteral("Állapot"), status);
  frame.form->addRow(QStringLiteral("Megjegyzés"), notes);

  sites = new EntityMultiSelector(QStringLiteral("Feladatellátási helyek *"), QStringLiteral("feladatellátási hely"),
                                  QStringLiteral("Feladatellátási hely keresése…"), QStringLiteral("Cím szerinti szűrés…"));
  const BranchSiteService structure(service);
  // The second text of an entry is the site's address. A site without one gets a placeholder, so
  // its row does not look blank.
  const std::vector<SelectorItem> entries = selector_items(structure.sites(), [](const Site& site) {
    return site.address.isEmpty() ? QStringLiteral("Cím nélkül") : site.address;
  });
  // In copy mode item->id is still the id of the source, so the copy starts with the source's
  // sites selected. A new branch starts with none, and validate then refuses it until one is
  // chosen.
  sites->set_items(entries, item ? structure.branch_site_ids(item->id) : QStringList());
  frame.content->addWidget(sites, 1);

  fit_to_screen(BRANCH_DIALOG_SIZE);
  focus_text_field_without_selection(name);
}

std::optional<int> BranchEditorDialog::grade_from_value() const { return MasterPageBase::optional_count(grade_from); }

std::optional<int> BranchEditorDialog::grade_to_value() const { return MasterPageBase::optional_count(grade_to); }

// A name of spaces only counts as empty because it is trimmed first. On a failure the method
// returns before finish, so the entries stay as they are and can be corrected.
void BranchEditorDialog::validate() {
  if (name->text().trimmed().isEmpty() || sites->selected_ids().isEmpty()) {
    return show_error(QStringLiteral("Adj nevet, és válassz legalább egy feladatellátási helyet."));
  }
  // Clears the message of an earlier failed attempt before the dialog is finished.
  error->hide();
  finish();
}

}  // namespace zorvek
