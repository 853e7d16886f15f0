/*
 * Shows the saved import mappings in a filtered table and lets the user open a mapping's target,
 * switch the mapping on or off, or delete it. Filter changes go to the model, after which
 * refresh_selection() picks the first row and selection_changed() sets the buttons to suit it.
 * Toggling and deleting pass through change(), which calls the service, shows a refusal in the
 * dialog or reloads the model. Changes take effect as they are made, so closing the dialog neither
 * saves nor reverts them.
 */
#include "ui/import/saved_mappings_dialog.h"

#include "application/project/project_service.h"
#include "domain/errors.h"
#include "editing_session/saved_mappings_model.h"
#include "ui_system/components/banners.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/message_box.h"
#include "ui_system/components/plain_label.h"
#include "ui_system/components/text_fields.h"
#include "ui_system/components/wizard_bars.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace zorvek {

namespace {

using namespace Qt::StringLiterals;

// The first text is what the user reads; the second is the item data that filters_changed() hands
// to the model, so it has to stay a value the model understands.
void add_choices(ComboField* combo, std::initializer_list<std::pair<QString, QString>> choices) {
  for (const auto& [label, value] : choices) combo->addItem(label, value);
}

}  // namespace

SavedMappingsDialog::SavedMappingsDialog(ProjectService& projects, QWidget* parent, bool interactive_prompts)
    : QDialog(parent),
      header(new WizardHeader(this)),
      notice(new InfoBanner(
          u"A forrásazonosságok nem jelennek meg. A lista csak a szerződést és a projektbeli célt mutatja."_s, this)),
      search(new SearchField(u"Keresés célnév szerint"_s, this)),
      contract(new ComboField(this)),
      target(new ComboField(this)),
      status(new ComboField(this)),
      table(new QTableView(this)),
      empty(plain_label(u"ZorvekEmptyState"_s, this)),
      failure(new ErrorBanner(QString(), this)),
      open_target(new SecondaryButton(u"Megnyitás az Adatokban"_s, this)),
      toggle_active(new SecondaryButton(u"Inaktiválás"_s, this)),
      delete_button(new DangerButton(u"Végleges törlés"_s, this)),
      close_button(new PrimaryButton(u"Bezárás"_s, this)),
      service_(projects),
      model_(new SavedMappingsModel(projects, service_, this)),
      interactive_prompts_(interactive_prompts) {
  setWindowTitle(u"Mentett összerendelések – ZORVEK Ridevuz"_s);
  setObjectName(u"SavedMappingsDialog"_s);
  setModal(true);
  resize(1060, 650);
  setMinimumSize(820, 540);
  setAccessibleName(u"Mentett import-összerendelések"_s);

  auto* outer = vertical_box(this, {0, 0, 0, 0}, 0);
  header->title->setText(u"Mentett összerendelések"_s);
  outer->addWidget(header);

  // The body layout starts without a parent; outer takes it over once it is filled.
  auto* body = vertical_box(nullptr, {20, 16, 20, 16}, 12);
  notice->setWordWrap(true);
  body->addWidget(notice);

  auto* filters = new QHBoxLayout();
  filters->addWidget(search, 1);
  contract->addItem(u"Minden forrástípus"_s, QString());
  for (const QString& text : model_->contract_choices()) contract->addItem(text, text);
  add_choices(target, {{u"Minden céltípus"_s, QString()},
                       {u"Tanárok"_s, u"teacher"_s},
                       {u"Osztályok"_s, u"class"_s},
                       {u"Csoportok"_s, u"group"_s},
                       {u"Tantárgyak"_s, u"subject"_s},
                       {u"Termek"_s, u"room"_s}});
  add_choices(status, {{u"Minden állapot"_s, u"all"_s},
                       {u"Aktív"_s, u"active"_s},
                       {u"Inaktív"_s, u"inactive"_s},
                       {u"Érvénytelen cél"_s, u"invalid"_s}});
  filters->addWidget(contract);
  filters->addWidget(target);
  filters->addWidget(status);
  body->addLayout(filters);

  table->setObjectName(u"SavedMappingsTable"_s);
  // The model is set before the selection signal is connected further down, because setModel()
  // gives the table a new selection model and a connection to an earlier one would miss the row
  // changes.
  table->setModel(model_);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  // Cells are read-only; a mapping changes only through the buttons and the service.
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Contract texts and time stamps are read whole: the columns take the width of their contents.
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // The last column is the exception to sizing by contents and fills the width left over.
  table->horizontalHeader()->setStretchLastSection(true);
  table->setAccessibleName(u"Mentett összerendelések táblázata"_s);
  body->addWidget(table, 1);

  empty->setText(u"Nincs a szűrésnek megfelelő mentett összerendelés."_s);
  empty->setAlignment(Qt::AlignCenter);
  body->addWidget(empty);
  failure->setWordWrap(true);
  // Stays hidden until change() meets a refusal.
  failure->hide();
  body->addWidget(failure);

  auto* actions = new QHBoxLayout();
  actions->addWidget(open_target);
  actions->addWidget(toggle_active);
  actions->addWidget(delete_button);
  actions->addStretch(1);
  actions->addWidget(close_button);
  body->addLayout(actions);
  outer->addLayout(body, 1);

  // The connections come after the combos are filled: adding the first item to an empty combo
  // already changes its current index and would run filters_changed() in the middle of
  // construction.
  connect(header, &WizardHeader::closeRequested, this, &QDialog::reject);
  connect(search, &QLineEdit::textChanged, this, guarded("SavedMappingsDialog::search", [this] { filters_changed(); }));
  for (ComboField* combo : {contract, target, status}) {
    connect(combo, &QComboBox::currentIndexChanged, this,
            guarded("SavedMappingsDialog::filter", [this] { filters_changed(); }));
  }
  // Covers moves by mouse and keyboard alike, since both change the current row.
  connect(table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          guarded("SavedMappingsDialog::selection", [this] { selection_changed(); }));
  connect(open_target, &QPushButton::clicked, this, guarded("SavedMappingsDialog::open", [this] { open_selected(); }));
  connect(toggle_active, &QPushButton::clicked, this,
          guarded("SavedMappingsDialog::toggle", [this] { toggle_selected(); }));
  connect(delete_button, &QPushButton::clicked, this,
          guarded("SavedMappingsDialog::delete", [this] { delete_selected(); }));
  // This button ends the dialog as accepted, while the header's close ends it as rejected.
  connect(close_button, &QPushButton::clicked, this, &QDialog::accept);

  // No handler has run yet, so the first row, the empty text and the button states are set up
  // here.
  refresh_selection();
}

SavedMappingsDialog::~SavedMappingsDialog() = default;

// Gives null when no row is current. The row comes from the model, so callers copy the fields they
// need before a step that may reload it.
const SavedMappingRow* SavedMappingsDialog::selected() const {
  const QModelIndex current = table->currentIndex();
  return current.isValid() ? model_->row_at(current.row()) : nullptr;
}

// Reads all the filters together whichever one changed. A status combo with no current item yields
// empty text, which is passed on as "all".
void SavedMappingsDialog::filters_changed() {
  const QString status_value = status->currentData().toString();
  model_->set_filters(search->text(), contract->currentData().toString(), target->currentData().toString(),
                      status_value.isEmpty() ? u"all"_s : status_value);
  refresh_selection();
}

// Makes the first row current whatever was selected before, so after toggling the third row the
// first one is selected.
void SavedMappingsDialog::refresh_selection() {
  empty->setVisible(model_->rowCount() == 0);
  if (model_->rowCount() > 0) {
    table->selectionModel()->setCurrentIndex(model_->index(0, 0),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  // Called directly because the table signals only a change of current row: an emptied list, or a
  // different mapping now standing in row 0, could otherwise leave the buttons in their old state.
  selection_changed();
}

// Only opening needs a valid target; a mapping whose target is invalid can still be toggled or
// deleted. The toggle button names the action that would follow, so an inactive row offers
// reactivation.
void SavedMappingsDialog::selection_changed() {
  const SavedMappingRow* row = selected();
  open_target->setEnabled(row != nullptr && row->target_valid);
  toggle_active->setEnabled(row != nullptr);
  delete_button->setEnabled(row != nullptr);
  toggle_active->setText(row != nullptr && !row->active ? u"Újraaktiválás"_s : u"Inaktiválás"_s);
}

void SavedMappingsDialog::open_selected() {
  const SavedMappingRow* row = selected();
  // Repeats the condition that enables the button, so a direct call cannot request an invalid
  // target.
  if (row == nullptr || !row->target_valid) return;
  // Type and id are copied so that they stay valid whatever the receiver does to the model. The
  // signal goes out before accept() closes the dialog.
  const QString type = row->target_type;
  const QString id = row->target_id;
  emit openTargetRequested(type, id);
  accept();
}

// Runs one service call. A ZorvekError becomes the error text, and the table and selection stay as
// they were; another kind of exception passes on to the caller. Success clears an earlier error
// before the reload.
template <typename Change>
void SavedMappingsDialog::change(Change&& body) {
  try {
    body();
  } catch (const ZorvekError& refusal) {
    failure->setText(refusal.message());
    failure->show();
    return;
  }
  failure->hide();
  model_->refresh();
  refresh_selection();
}

void SavedMappingsDialog::toggle_selected() {
  const SavedMappingRow* row = selected();
  if (row == nullptr) return;
  const QString id = row->mapping_id;
  // The state is taken from the row as displayed and decides the direction: an active mapping is
  // deactivated, an inactive one reactivated.
  const bool active = row->active;
  change([&] {
    if (active) {
      service_.deactivate_mapping(id);
    } else {
      service_.reactivate_mapping(id);
    }
  });
}

void SavedMappingsDialog::delete_selected() {
  const SavedMappingRow* row = selected();
  if (row == nullptr) return;
  // The id is copied before the question, because events can be handled while the prompt is open.
  // Declining leaves everything untouched.
  const QString id = row->mapping_id;
  if (!confirm_delete()) return;
  change([&] { service_.delete_mapping(id); });
}

bool SavedMappingsDialog::confirm_delete() {
  // With prompts switched off the answer is yes at once, so deletion can run without a user
  // present.
  if (!interactive_prompts_) return true;
  return confirm_with_yes(this, u"Összerendelés végleges törlése"_s,
                          u"A törlés nem töröl projektadatot vagy órakártyát. Folytatod?"_s);
}

}  // namespace zorvek
