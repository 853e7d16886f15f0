/*
 * Builds the form for one room and checks its required fields before the dialog may close. The
 * constructor fills the fields from the given room, or with starting values for a new one. The
 * list of home classes depends on the site field: it is built once during construction and rebuilt
 * at each later change of site, so the site must be filled and selected before
 * refresh_home_classes runs. Nothing is written to the project here; the caller reads the fields
 * after acceptance.
 */
#include "ui/data/room_editor_dialog.h"

#include "application/editing/branch_site_service.h"
#include "application/editing/master_data_service.h"
#include "sorting/hungarian_natural_key.h"
#include "ui/data/editor_frame.h"
#include "ui/data/master_data_details_panel.h"
#include "ui/data/master_page_base.h"
#include "ui/data/scrolling_editor_frame.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/text_fields.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>
#include <vector>

namespace zorvek {

// Each text is both the label and the stored value. If a string here changes, rooms saved with the
// old one fall outside the list, and the constructor then offers their value as an extra entry.
const QStringList RoomEditorDialog::ROOM_TYPES = {QStringLiteral("Tanterem"), QStringLiteral("Szaktanterem"),
                                                  QStringLiteral("Tornaterem"), QStringLiteral("Labor"),
                                                  QStringLiteral("Egyéb")};

namespace {

const EditorTitles ROOM_EDITOR_TITLES{QStringLiteral("Új terem"), QStringLiteral("Terem másolatának létrehozása"),
                                      QStringLiteral("Terem szerkesztése")};

}  // namespace

RoomEditorDialog::RoomEditorDialog(MasterDataService& service, QWidget* parent, const std::optional<Room>& item,
                                   bool copy_mode)
    : RecordEditorDialog(parent), service_(service) {
  const ProjectAggregate& project = service.projects().project();
  // A copy takes its fields from item but counts as a new room: it starts active, does not take
  // over the home class and gets the button text for creation.
  const bool editing = item && !copy_mode;
  ScrollingEditorFrame frame = build_scrolling_editor_frame(
      this, QStringLiteral("RoomEditorDialog"), editor_title(item, copy_mode, ROOM_EDITOR_TITLES),
      QStringLiteral("Add meg a terem adatait. A csillaggal jelölt mezők kötelezők."), ENTITY_EDITOR_SPACING);
  resize(580, 510);
  QFormLayout* form = EditorScaffold::add_form(frame.content);
  frame.content->addStretch(1);

  name = with_accessible_name(new TextField(starting_name(item, &Room::name, copy_mode)), QStringLiteral("Terem neve"));
  code = with_accessible_name(new TextField(starting_code(item, &Room::code, copy_mode)),
                              QStringLiteral("Terem rövidítése"));
  site = with_accessible_name(new ComboField(), QStringLiteral("Feladatellátási hely"));
  for (const Site& record : BranchSiteService(service).sites()) site->addItem(record.name, record.id);
  if (item) {
    // A room whose site is gone opens without one, so that saving asks for a site instead of
    // moving the room to the first one in silence.
    site->setCurrentIndex(site->findData(project.room_site_id(item->id).value_or(QString())));
  }
  room_type = with_accessible_name(new ComboField(), QStringLiteral("Teremtípus"));
  for (const QString& type : ROOM_TYPES) room_type->addItem(type, type);
  if (item) {
    if (item->room_type.isEmpty()) {
      // A room stored without a type keeps none unless the user picks one: an edit of its
      // capacity must not give it the first type.
      room_type->addItem(QStringLiteral("Nincs megadva"), QString());
    } else if (room_type->findData(item->room_type) < 0) {
      // A stored type outside ROOM_TYPES becomes a sixth entry, so that the lookup below finds it
      // and saving keeps it.
      room_type->addItem(item->room_type, item->room_type);
    }
    room_type->setCurrentIndex(room_type->findData(item->room_type));
  }
  home_class = with_accessible_name(new ComboField(), QStringLiteral("Osztály terme"));
  // The stored class can only be set aside here, because the combo has no entries yet; the refresh
  // on the next line reads it as the wanted selection.
  if (editing) initial_home_class_ = item->home_class_id;
  refresh_home_classes();
  capacity = EditorScaffold::optional_count_field(10000, item ? item->capacity : std::nullopt,
                                                  QStringLiteral("Terem kapacitása"));
  status = EditorScaffold::status_field(QStringLiteral("Terem állapota"), !editing || item->active);
  notes = with_accessible_name(new TextField(item ? item->notes : QString()), QStringLiteral("Terem megjegyzése"));

  form->addRow(QStringLiteral("Név *"), name);
  form->addRow(QStringLiteral("Rövidítés *"), code);
  form->addRow(QStringLiteral("Feladatellátási hely *"), site);
  form->addRow(QStringLiteral("Típus"), room_type);
  form->addRow(QStringLiteral("Osztály terme"), home_class);
  form->addRow(QStringLiteral("Kapacitás"), capacity);
  form->addRow(QStringLiteral("Állapot"), status);
  form->addRow(QStringLiteral("Megjegyzés"), notes);

  frame.scaffold.add_error_line_and_buttons(
      *this, "RoomEditorDialog::validate", [this] { validate(); },
      editing ? QStringLiteral("Módosítások mentése") : QStringLiteral("Terem létrehozása"));

  // Connected after the fields are set up: filling the site combo earlier would otherwise call the
  // refresh while home_class is still null.
  connect(site, &QComboBox::currentIndexChanged, this,
          guarded("RoomEditorDialog::site", [this] { refresh_home_classes(); }));
  focus_text_field_without_selection(name);
}

// Refills the home classes for the chosen site and keeps the selection if that class is offered
// there too. Otherwise the entry without a class is selected, and going back to the former site
// does not bring the old choice back, because by then the combo itself holds the empty one.
void RoomEditorDialog::refresh_home_classes() {
  // An empty combo marks the first call, when the stored class is wanted. Later the current entry
  // counts, even if it is the one without a class, so a cleared home class is not restored from
  // the stored value.
  const QVariant kept = home_class->count() > 0 ? home_class->currentData()
                        : initial_home_class_   ? QVariant(*initial_home_class_)
                                                : QVariant();
  const QString site_id = site->currentData().toString();
  std::vector<const NamedEntity*> classes;
  for (const auto& [id, record] : service_.projects().project().classes) {
    // Without a chosen site no class is offered, not even one whose own site id is empty.
    if (record.active && !site_id.isEmpty() && record.site_id == site_id) classes.push_back(&record);
  }
  // The id breaks ties between equal names, so their order does not depend on the sort.
  std::sort(classes.begin(), classes.end(), [](const NamedEntity* a, const NamedEntity* b) {
    return std::tuple(hungarian_natural_key(a->name), a->id) < std::tuple(hungarian_natural_key(b->name), b->id);
  });
  // Holds back the combo's signals until the function returns, so that listeners see neither the
  // emptied list nor the passing selections made while it is refilled.
  const QSignalBlocker blocker(home_class);
  home_class->clear();
  home_class->addItem(QStringLiteral("Nem osztályterem"), QVariant());
  for (const NamedEntity* record : classes) home_class->addItem(record->name, record->id);
  const int index = kept.isValid() ? home_class->findData(kept) : -1;
  home_class->setCurrentIndex(index >= 0 ? index : 0);
}

std::optional<int> RoomEditorDialog::capacity_value() const { return MasterPageBase::optional_count(capacity); }

// Checks the fields in the order of the form and stops at the first gap. A name or code of spaces
// alone counts as missing, but the text in the field is not trimmed here.
void RoomEditorDialog::validate() {
  if (name->text().trimmed().isEmpty()) return EditorScaffold::show_problem(error, QStringLiteral("Add meg a terem nevét."), name);
  if (code->text().trimmed().isEmpty()) return EditorScaffold::show_problem(error, QStringLiteral("Add meg a terem rövidítését."), code);
  // The data is invalid when no entry is selected, as for a room whose site is gone or a project
  // without sites.
  if (!site->currentData().isValid()) return EditorScaffold::show_problem(error, QStringLiteral("Válassz feladatellátási helyet."), site);
  error->hide();
  finish();
}

}  // namespace zorvek
