/*
 * Builds the form for one site with its linked education branches and checks it before the dialog
 * closes. The constructor takes the form and content column from the shared structure frame, fills
 * the fields from the optional item and places the branch selector below them. The primary button
 * runs the check, which either shows an error and stays open or finishes the dialog. The entered
 * values stay in the public widgets.
 */
#include "ui/data/site_editor_dialog.h"

#include "application/editing/branch_site_service.h"
#include "application/editing/master_data_service.h"
#include "ui/data/editor_frame.h"
#include "ui/data/master_data_details_panel.h"
#include "ui/data/structure_editor_frame.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/text_fields.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorvek {

namespace {

constexpr DialogSize SITE_DIALOG_SIZE{700, 600, 560, 420};

const EditorTitles SITE_EDITOR_TITLES{QStringLiteral("Új feladatellátási hely"),
                                      QStringLiteral("Feladatellátási hely másolata"),
                                      QStringLiteral("Feladatellátási hely szerkesztése")};

}  // namespace

SiteEditorDialog::SiteEditorDialog(MasterDataService& service, QWidget* parent, const std::optional<Site>& item,
                                   bool copy_mode)
    : RecordEditorDialog(parent) {
  // The frame comes first because the rows and the selector are added to its form and content. The
  // check is only stored here; it reads the name field when the button is used, after the field
  // exists.
  const StructureEditorFrame frame = build_structure_editor_frame(
      this, QStringLiteral("SiteEditorDialog"), editor_title(item, copy_mode, SITE_EDITOR_TITLES),
      QStringLiteral("Az intézményegység-kapcsolatok megerősítéskor együtt módosulnak."),
      "SiteEditorDialog::validate", [this] { validate(); });
  scroll_area = frame.scroll_area;

  name = with_accessible_name(new TextField(starting_name(item, &Site::name, copy_mode)), QStringLiteral("Név"));
  short_name = with_accessible_name(new TextField(starting_code(item, &Site::short_name, copy_mode)),
                                    QStringLiteral("Rövid név"));
  address = with_accessible_name(new TextField(item ? item->address : QString()), QStringLiteral("Cím"));
  // A new site and a copy start as active, even a copy of an inactive site; only a plain edit
  // shows the stored state.
  status = EditorScaffold::status_field(QStringLiteral("Állapot"), !item || copy_mode || item->active);
  notes = with_accessible_name(new TextField(item ? item->notes : QString()), QStringLiteral("Megjegyzés"));
  frame.form->addRow(QStringLiteral("Név *"), name);
  frame.form->addRow(QStringLiteral("Rövid név"), short_name);
  frame.form->addRow(QStringLiteral("Cím"), address);
  frame.form->addRow(QStringLiteral("Állapot"), status);
  frame.form->addRow(QStringLiteral("Megjegyzés"), notes);

  branches = new EntityMultiSelector(QStringLiteral("Kapcsolt intézményegységek"), QStringLiteral("intézményegység"),
                                     QStringLiteral("Intézményegység keresése…"), QStringLiteral("Típus szerinti szűrés…"));
  const BranchSiteService structure(service);
  const std::vector<SelectorItem> entries =
      selector_items(structure.education_branches(), [](const EducationBranch& branch) { return branch.branch_type; });
  // A copy starts with the same branches ticked as its source, since the links are looked up by
  // the source's id; a new site starts with none.
  branches->set_items(entries, item ? structure.site_branch_ids(item->id) : QStringList());
  frame.content->addWidget(branches, 1);

  fit_to_screen(SITE_DIALOG_SIZE);
  focus_text_field_without_selection(name);
}

void SiteEditorDialog::validate() {
  // The name is the only field checked here, and a name of spaces alone counts as empty. The early
  // return skips the finish below, so the dialog stays open.
  if (name->text().trimmed().isEmpty()) {
    return show_error(QStringLiteral("Add meg a feladatellátási hely nevét."));
  }
  // Clears the message that an earlier refused attempt may have left.
  error->hide();
  finish();
}

}  // namespace zorvek
