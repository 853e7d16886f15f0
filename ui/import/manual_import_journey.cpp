/*
 * Drives a fixed sequence of entry steps on one reusable page, followed by a completion page.
 * `current_step_` indexes the step table, the next-button labels and `step_states_`, and `refresh`
 * rewrites the page from it, then emits `entriesRequested`. The owner answers through
 * `set_entries`, and reports changes or imports through `mark_manual_change` and
 * `complete_contract`; these three ignore a contract other than the current step's. User actions
 * leave as signals that carry the contract, and an entry id where a row is meant. `advance` moves
 * on, or after the last step shows the totals and asks for a data check.
 */
#include "ui/import/manual_import_journey.h"

#include "importing/sources/kreta_master_data/master_data_contracts.h"
#include "ui/import/import_source_row.h"
#include "ui/import/manual_import_completion_page.h"
#include "ui/import/manual_import_source_help.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/plain_label.h"
#include "ui_system/components/plain_text_labels.h"
#include "ui_system/icons.h"
#include "ui_system/tokens.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace zorvek {

namespace {

// The word forms of one kind of entity, keyed by the ending of its contract's source kind.
struct EntityCopy {
  // Compared with the end of the source kind's text in `row_for`.
  QString suffix;
  QString singular;
  // The object form, needed where a sentence says "add a ...": "Adj hozzá egy tanárt".
  QString accusative;
  // Heading of the list's first column, the one that shows the entry titles.
  QString header;
};

// Built on first use: the contracts are constants of another translation unit.
const std::array<ImportSourceRow, ManualImportJourney::STEP_COUNT>& manual_steps() {
  // The order of the rows is the order of the steps, and `current_step_` is the index.
  // `NEXT_STEP_LABELS` has to follow the same order. The table lives until the program ends, so
  // `current_contract` can return a reference into it.
  static const std::array<ImportSourceRow, ManualImportJourney::STEP_COUNT> steps{{
      {TEACHERS_V1.contract_id, QStringLiteral("Tanárok"),
       QStringLiteral("Adj hozzá tanárokat egyenként, listából vagy KRÉTA-fájlból."), QStringLiteral("teachers")},
      {CLASSES_V1.contract_id, QStringLiteral("Osztályok"),
       QStringLiteral("Adj hozzá osztályokat egyenként, listából vagy KRÉTA-fájlból."), QStringLiteral("classes")},
      {GROUPS_V1.contract_id, QStringLiteral("Csoportok"),
       QStringLiteral("Adj hozzá csoportokat, majd ellenőrizd a kapcsolódó osztályokat."), QStringLiteral("groups")},
      {ROOMS_V1.contract_id, QStringLiteral("Termek"),
       QStringLiteral("Adj hozzá termeket egyenként, listából vagy KRÉTA-fájlból."), QStringLiteral("rooms")},
      {SUBJECTS_V1.contract_id, QStringLiteral("Tantárgyak"),
       QStringLiteral("Adj hozzá tantárgyakat egyenként vagy egyszerre több sorból."), QStringLiteral("subjects")},
  }};
  return steps;
}

// Looked up by suffix and not by step number, so the order here does not matter as long as no
// suffix is also the ending of another row's kind.
const std::array<EntityCopy, 5> ENTITY_COPY_BY_SUFFIX{{
    {QStringLiteral("teachers"), QStringLiteral("tanár"), QStringLiteral("tanárt"), QStringLiteral("Tanár neve")},
    {QStringLiteral("classes"), QStringLiteral("osztály"), QStringLiteral("osztályt"), QStringLiteral("Osztály neve")},
    {QStringLiteral("groups"), QStringLiteral("csoport"), QStringLiteral("csoportot"), QStringLiteral("Csoport neve")},
    {QStringLiteral("rooms"), QStringLiteral("terem"), QStringLiteral("termet"), QStringLiteral("Terem neve")},
    {QStringLiteral("subjects"), QStringLiteral("tantárgy"), QStringLiteral("tantárgyat"),
     QStringLiteral("Tantárgy neve")},
}};

// Indexed by the step being left, so each label names the step after it: index 0, the teachers,
// reads "on to the classes". The last label leads to the completion page.
const std::array<QString, ManualImportJourney::STEP_COUNT> NEXT_STEP_LABELS{
    QStringLiteral("Tovább az osztályokhoz"), QStringLiteral("Tovább a csoportokhoz"),
    QStringLiteral("Tovább a termekhez"), QStringLiteral("Tovább a tantárgyakhoz"),
    QStringLiteral("Tovább az adatellenőrzéshez")};

// The first row, in table order, whose suffix ends the contract's source kind.
template <typename Row, std::size_t N>
const Row* row_for(const std::array<Row, N>& table, const SourceContractId& contract) {
  // The result points into `table`, so the table must outlive its use; a kind that matches no row
  // gives null.
  const QString kind = source_kind_text(contract.source_kind);
  const auto found = std::find_if(table.begin(), table.end(), [&](const Row& row) { return kind.endsWith(row.suffix); });
  return found == table.end() ? nullptr : &*found;
}

const EntityCopy& entity_copy(const SourceContractId& contract) {
  const EntityCopy* copy = row_for(ENTITY_COPY_BY_SUFFIX, contract);
  // `refresh` makes this lookup whenever a step opens, so a step whose contract has no row here
  // fails on opening instead of showing a page with missing words.
  if (copy == nullptr) throw std::logic_error("A guided step's contract has no word forms");
  return *copy;
}

// Turns "tanár" into "Tanár" for texts that start with the noun; an empty word stays empty.
QString capitalised(const QString& word) { return word.left(1).toUpper() + word.mid(1); }

}  // namespace

// Members are initialised in the order the class declares them, and some depend on earlier ones:
// `entry_list` must come before `empty_state`, which is its child, and `empty_state` before its
// two labels. Keep that order when moving declarations. The widgets made without a parent get one
// when a layout or the page stack takes them.
ManualImportJourney::ManualImportJourney(QWidget* parent)
    : QWidget(parent),
      pages(new QStackedWidget(this)),
      step_panel(new QFrame()),
      step_icon(plain_label(QStringLiteral("ManualImportStepIcon"), nullptr)),
      step_title(plain_label(QStringLiteral("ManualImportTitle"), nullptr)),
      step_description(wrapped_plain_label(QStringLiteral("ManualImportDescription"), QString(), nullptr)),
      entry_title(plain_label(QStringLiteral("ManualEntryTitle"), nullptr)),
      entry_hint(plain_label(QStringLiteral("ManualEntryHint"), nullptr)),
      entry_count(plain_label(QStringLiteral("ManualEntryCount"), nullptr)),
      create_button(new PrimaryButton()),
      edit_button(new SecondaryButton()),
      delete_button(new SecondaryButton()),
      entry_list(new QTreeWidget()),
      empty_state(new QFrame(entry_list)),
      empty_title(plain_label(QStringLiteral("ManualEntryEmptyTitle"), empty_state)),
      empty_description(wrapped_plain_label(QStringLiteral("ManualEntryEmptyDescription"), QString(), empty_state)),
      bulk_label(plain_label(QStringLiteral("ManualEntryBulkLabel"), nullptr)),
      clipboard_button(new PrimaryButton(QStringLiteral("Adatok beillesztése a vágólapról"))),
      file_button(new SecondaryButton(QStringLiteral("KRÉTA-fájl kiválasztása"))),
      help_button(new IconButton(QStringLiteral("help"), manual_import_source_help_title(), nullptr, QStringLiteral("ghost"), true)),
      previous_button(new SecondaryButton(QStringLiteral("Előző lépés"))),
      next_button(new PrimaryButton()),
      completion(new ManualImportCompletionPage()),
      start_options_button(new SecondaryButton(QStringLiteral("Vissza a három lehetőséghez"), this)) {
  setObjectName(QStringLiteral("ManualImportJourney"));
  setAccessibleName(QStringLiteral("Kézi adatbevitel lépésről lépésre"));
  step_states_.fill(ManualStepState::Pending);

  auto* layout = vertical_box(this, {0, 0, 0, 0}, 12);
  auto* heading_row = new QHBoxLayout();
  auto* heading = plain_text_label(QStringLiteral("ImportCenterSectionTitle"),
                                   QStringLiteral("Adatok megadása lépésről lépésre"), this);
  heading_row->addWidget(heading, 1);
  start_options_button->set_icon_kind(QStringLiteral("left"));
  start_options_button->setToolTip(
      QStringLiteral("A TTF, a gyors kézi és a részletes importálási lehetőségek megnyitása"));
  heading_row->addWidget(start_options_button);
  layout->addLayout(heading_row);

  // The step bar takes its titles and icons from the step table, so it is built here in the body.
  // It must exist before `connect_signals` and `reset`, which both use it.
  std::vector<ManualImportStepBar::Step> steps;
  for (const ImportSourceRow& step : manual_steps()) steps.push_back({.title = step.title, .icon_kind = step.icon_kind});
  step_row = new ManualImportStepBar(steps, this);
  layout->addLayout(step_row);

  pages->setObjectName(QStringLiteral("ManualImportPages"));
  // The order sets the page numbers that the other methods rely on: 0 for the step page in
  // `go_to_step`, 1 for the completion page in `show_complete` and `showing_completion`.
  pages->addWidget(build_step_page());
  pages->addWidget(completion);
  layout->addWidget(pages, 1);

  connect_signals();
  // This opens the first step, but the owner cannot have connected to the signals yet, so the
  // first `entriesRequested` does not reach it. The count keeps its loading text until the owner
  // calls `set_entries` or `reset`.
  reset();
}

// Arranges the widgets created in the constructor inside `step_panel`. Texts that depend on the
// step are left to `refresh`, and the outer layout is kept in `panel_layout_` so that
// `apply_width_mode` can tighten it later.
QWidget* ManualImportJourney::build_step_page() {
  step_panel->setObjectName(QStringLiteral("ManualImportPanel"));
  panel_layout_ = vertical_box(step_panel, {22, 18, 22, 18}, 12);

  auto* heading = new QHBoxLayout();
  auto* icon_surface = named(new QFrame(step_panel), QStringLiteral("ManualImportIconSurface"));
  icon_surface->setFixedSize(54, 54);
  auto* surface_layout = new QVBoxLayout(icon_surface);
  surface_layout->setContentsMargins(0, 0, 0, 0);
  step_icon->setAlignment(Qt::AlignCenter);
  surface_layout->addWidget(step_icon, 0, Qt::AlignCenter);
  heading->addWidget(icon_surface, 0, Qt::AlignTop);
  auto* copy = new QVBoxLayout();
  copy->setSpacing(3);
  copy->addWidget(step_title);
  copy->addWidget(step_description);
  heading->addLayout(copy, 1);
  panel_layout_->addLayout(heading);

  auto* entry_header = new QHBoxLayout();
  auto* entry_copy = new QVBoxLayout();
  entry_copy->setSpacing(1);
  entry_copy->addWidget(entry_title);
  entry_copy->addWidget(entry_hint);
  entry_header->addLayout(entry_copy, 1);
  entry_header->addWidget(entry_count, 0, Qt::AlignVCenter);
  panel_layout_->addLayout(entry_header);

  auto* toolbar = named(new QWidget(step_panel), QStringLiteral("ManualEntryActionToolbar"));
  auto* toolbar_layout = horizontal_box(toolbar, {0, 0, 0, 0}, 8);
  create_button->set_icon_kind(QStringLiteral("plus"));
  edit_button->set_icon_kind(QStringLiteral("edit"));
  delete_button->set_icon_kind(QStringLiteral("trash"));
  delete_button->setProperty("danger", true);
  toolbar_layout->addWidget(create_button);
  toolbar_layout->addWidget(edit_button);
  toolbar_layout->addWidget(delete_button);
  toolbar_layout->addStretch();
  panel_layout_->addWidget(toolbar);

  entry_list->setObjectName(QStringLiteral("ManualEntryList"));
  entry_list->setColumnCount(2);
  entry_list->setRootIsDecorated(false);
  entry_list->setAlternatingRowColors(false);
  // Lets the view measure one row and use that height for the rest, so entries should not need
  // rows of different heights.
  entry_list->setUniformRowHeights(true);
  // The names keep their whole width through the page's look, which the list takes only when
  // it first shows (after the window filled it); the details take the rest of the row.
  entry_list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  entry_list->header()->setStretchLastSection(true);
  panel_layout_->addWidget(entry_list, 1);

  // The overlay sits over the list's viewport; it neither takes focus nor catches clicks.
  empty_state->setObjectName(QStringLiteral("ManualEntryEmptyState"));
  empty_state->setFocusPolicy(Qt::NoFocus);
  empty_state->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* empty_layout = new QVBoxLayout(empty_state);
  empty_layout->setContentsMargins(24, 18, 24, 18);
  empty_layout->addStretch();
  empty_title->setAlignment(Qt::AlignCenter);
  empty_description->setAlignment(Qt::AlignCenter);
  empty_layout->addWidget(empty_title);
  empty_layout->addWidget(empty_description);
  empty_layout->addStretch();
  // Stays hidden until `set_entries` reports an empty list, so a list still waiting for its rows
  // is not described as empty.
  empty_state->hide();
  // No layout manages the overlay, so `eventFilter` watches the viewport's resizes and moves the
  // overlay along.
  entry_list->viewport()->installEventFilter(this);

  panel_layout_->addWidget(bulk_label);

  auto* source_row = new QHBoxLayout();
  source_row->setSpacing(10);
  clipboard_button->set_icon_kind(QStringLiteral("copy"));
  clipboard_button->setToolTip(QStringLiteral("A vágólap tartalmának biztonságos ellenőrzése"));
  source_row->addWidget(clipboard_button, 1);
  auto* file_group = new QHBoxLayout();
  file_group->setSpacing(6);
  file_button->set_icon_kind(QStringLiteral("open"));
  file_group->addWidget(file_button, 1);
  help_button->setAccessibleDescription(
      QStringLiteral("Az aktuális adattípushoz szükséges XLSX-fájl KRÉTA-menüjének megnyitása."));
  file_group->addWidget(help_button);
  source_row->addLayout(file_group, 1);
  panel_layout_->addLayout(source_row);

  auto* navigation = new QHBoxLayout();
  navigation->setSpacing(10);
  previous_button->set_icon_kind(QStringLiteral("left"));
  navigation->addWidget(previous_button);
  navigation->addStretch();
  next_button->set_icon_kind(QStringLiteral("right"));
  next_button->setAccessibleDescription(QStringLiteral("Ezt a lépést most üresen is továbbviheted."));
  navigation->addWidget(next_button);
  panel_layout_->addLayout(navigation);
  return step_panel;
}

// Every handler runs through `run_guarded` or `guarded` under a name of its own. Follow this for
// new ones: opening a step can throw in `entity_copy`, and Qt does not support exceptions that
// leave a slot and pass through its event loop.
void ManualImportJourney::connect_signals() {
  connect(step_row, &ManualImportStepBar::stepChosen, this,
          [this](int step) { run_guarded("ManualImportJourney step button", [&] { go_to_step(step); }); });
  connect(clipboard_button, &QPushButton::clicked, this,
          guarded("journey clipboard", [this] { emit clipboardRequested(current_contract()); }));
  connect(file_button, &QPushButton::clicked, this,
          guarded("journey file", [this] { emit fileRequested(current_contract()); }));
  connect(create_button, &QPushButton::clicked, this,
          guarded("journey create", [this] { emit createRequested(current_contract()); }));
  // Shared by the edit button and a double click on a row. The id is read at the moment of the
  // action, and the empty check is needed because a double click does not depend on the button
  // being enabled.
  const auto edit_current = [this] {
    run_guarded("journey edit", [&] {
      const QString id = current_entry_id();
      if (!id.isEmpty()) emit editRequested(current_contract(), id);
    });
  };
  connect(edit_button, &QPushButton::clicked, this, edit_current);
  connect(entry_list, &QTreeWidget::itemDoubleClicked, this, edit_current);
  // Shared by the delete button and the Delete key. The key's action is not disabled together with
  // the button, so the id check is what stops it when no row is current.
  const auto delete_current = [this] {
    run_guarded("journey delete", [&] {
      const QString id = current_entry_id();
      if (!id.isEmpty()) emit deleteRequested(current_contract(), id);
    });
  };
  connect(delete_button, &QPushButton::clicked, this, delete_current);
  // Delete on the list's chosen row is the page's delete, with the window's question.
  auto* delete_key = new QAction(entry_list);
  delete_key->setShortcut(QKeySequence::Delete);
  // The shortcut works only while the list itself has the focus, so pressing Delete elsewhere in
  // the window does not ask to remove an entry.
  delete_key->setShortcutContext(Qt::WidgetShortcut);
  entry_list->addAction(delete_key);
  connect(delete_key, &QAction::triggered, this, delete_current);
  // Covers row changes made by the user; `refresh` and `set_entries` also update the buttons
  // themselves after rebuilding the list.
  connect(entry_list, &QTreeWidget::currentItemChanged, this, guarded("journey row", [this] { update_row_actions(); }));
  connect(help_button, &QToolButton::clicked, this, guarded("journey help", [this] { show_manual_import_source_help(this, current_step_ == 0, current_contract()); }));
  connect(previous_button, &QPushButton::clicked, this, [this] {
    run_guarded("journey previous", [&] {
      // Step 0 has no predecessor, and -1 would make the table lookups in `refresh` throw.
      if (current_step_ > 0) go_to_step(current_step_ - 1);
    });
  });
  connect(next_button, &QPushButton::clicked, this, guarded("journey next", [this] { skip_current(); }));
  connect(completion->back_to_subjects_button, &QPushButton::clicked, this,
          guarded("journey back", [this] { go_to_step(STEP_COUNT - 1); }));
  connect(completion->finish_button, &QPushButton::clicked, this, guarded("journey finish", [this] { emit finished(); }));
  connect(start_options_button, &QPushButton::clicked, this,
          guarded("journey start options", [this] { emit startOptionsRequested(); }));
}

void ManualImportJourney::reset() {
  // The states are cleared before the step opens, because `refresh` passes them to the step bar.
  // Going to step 0 also leaves the completion page if it is showing.
  step_states_.fill(ManualStepState::Pending);
  entry_list->clear();
  go_to_step(0);
}

// Switches the three ways of adding data; editing, deleting and moving between steps are
// unaffected. `refresh` does not touch these flags, so the setting lasts across steps.
void ManualImportJourney::set_import_enabled(bool enabled) {
  clipboard_button->setEnabled(enabled);
  file_button->setEnabled(enabled);
  create_button->setEnabled(enabled);
}

bool ManualImportJourney::complete_contract(const SourceContractId& contract) {
  // A result that arrives after the user has moved to another step is refused, so it cannot
  // complete the wrong one.
  if (contract != current_contract()) return false;
  // Marked before `advance`, which redraws the step bar and, on the last step, counts the states
  // for the completion page.
  step_states_.at(static_cast<std::size_t>(current_step_)) = ManualStepState::Complete;
  advance();
  return true;
}

bool ManualImportJourney::mark_manual_change(const SourceContractId& contract) {
  if (contract != current_contract()) return false;
  step_states_.at(static_cast<std::size_t>(current_step_)) = ManualStepState::Complete;
  // Redraws just the step bar. The entry list and its count stay as they are until the owner sends
  // the new rows with `set_entries`.
  step_row->show_states(current_step_, step_states_);
  return true;
}

bool ManualImportJourney::set_entries(const SourceContractId& contract, const std::vector<ManualEntry>& entries) {
  if (contract != current_contract()) return false;
  const EntityCopy& copy = entity_copy(contract);
  // Must be read before `clear`, which removes the row holding the id. It matters when the owner
  // updates the list of the open step; after a step change `refresh` has already emptied the list,
  // so there is nothing to restore.
  const QString remembered = current_entry_id();
  entry_list->clear();
  QTreeWidgetItem* restored = nullptr;
  for (const ManualEntry& entry : entries) {
    // Passing the list as parent appends the row and makes the tree its owner, so a later `clear`
    // deletes it.
    auto* item = new QTreeWidgetItem(entry_list, {entry.title, entry.detail});
    item->setToolTip(0, entry.title);
    item->setToolTip(1, entry.detail);
    // The id is stored on column 0, where `current_entry_id` looks for it.
    item->setData(0, Qt::UserRole, entry.id);
    if (!remembered.isEmpty() && entry.id == remembered) restored = item;
  }
  // If the remembered entry is gone, no row is chosen here and `update_row_actions` below disables
  // edit and delete.
  if (restored != nullptr) entry_list->setCurrentItem(restored);
  // Hungarian keeps the noun in the singular after a number, so one form serves every count: 1
  // gives "1 tanár" and 12 gives "12 tanár".
  const QString count = QStringLiteral("%1 %2").arg(QString::number(entries.size()), copy.singular);
  entry_count->setText(count);
  entry_count->setAccessibleName(count);
  entry_list->setAccessibleDescription(
      QStringLiteral("%1 rögzített %2. A lista üresen is továbbléphető.")
          .arg(QString::number(entries.size()), copy.singular));
  empty_state->setVisible(entries.empty());
  if (entries.empty()) {
    // Aligned and raised on showing, so that the overlay covers the viewport, which is its sibling
    // inside the list.
    place_empty_state();
    empty_state->raise();
  }
  update_row_actions();
  return true;
}

void ManualImportJourney::apply_width_mode(int width) {
  // The limit itself counts as compact: 1365 gives margins of 14 and 10, spacing 8 and no hint,
  // while 1366 gives the roomier values that `build_step_page` starts with. Change those in both
  // places.
  const bool compact = width <= 1365;
  if (compact) {
    panel_layout_->setContentsMargins(14, 10, 14, 10);
  } else {
    panel_layout_->setContentsMargins(22, 18, 22, 18);
  }
  panel_layout_->setSpacing(compact ? 8 : 12);
  entry_hint->setVisible(!compact);
  entry_list->setMinimumHeight(compact ? 110 : 168);
  completion->apply_width_mode();
}

// Stays on the last step's contract while the completion page is showing, because `show_complete`
// leaves `current_step_` alone. Late reports for that step are therefore still accepted.
const SourceContractId& ManualImportJourney::current_contract() const {
  return manual_steps().at(static_cast<std::size_t>(current_step_)).contract;
}

QString ManualImportJourney::current_title() const {
  return manual_steps().at(static_cast<std::size_t>(current_step_)).title;
}

bool ManualImportJourney::showing_completion() const { return pages->currentIndex() == 1; }

bool ManualImportJourney::eventFilter(QObject* watched, QEvent* event) {
  run_guarded("ManualImportJourney::eventFilter", [&] {
    if (watched == entry_list->viewport() && event->type() == QEvent::Resize) place_empty_state();
  });
  // The event is watched and not consumed, so the viewport still handles its own resize.
  return QWidget::eventFilter(watched, event);
}

// Expects a step from 0 to STEP_COUNT - 1; outside that range the `at` lookups in `refresh` throw.
// The step's state is not touched, so a step passed over through the step bar stays Pending. The
// index is set first because `refresh` works from it.
void ManualImportJourney::go_to_step(int step) {
  current_step_ = step;
  pages->setCurrentIndex(0);
  refresh();
}

// Callers record the state of the current step first, since both paths below display the states.
// With five steps, index 4 goes to the completion page and lower ones open the next step.
void ManualImportJourney::advance() {
  if (current_step_ == STEP_COUNT - 1) {
    // The last step's list is asked for once more, so the window sees the final state.
    refresh();
    show_complete();
    return;
  }
  go_to_step(current_step_ + 1);
  // Puts keyboard users on the new step's first action instead of leaving them on the button they
  // just pressed.
  create_button->setFocus(Qt::ShortcutFocusReason);
}

void ManualImportJourney::skip_current() {
  auto& state = step_states_.at(static_cast<std::size_t>(current_step_));
  // A step completed by an import or a reported change keeps that state; Pending becomes Skipped.
  // A skipped step can still become Complete later if the user returns and changes something.
  if (state != ManualStepState::Complete) state = ManualStepState::Skipped;
  advance();
}

// Rewrites everything on the step page that depends on the step, then asks for its rows. It also
// runs on the last step just before the completion page, so it must be repeatable without changing
// any step state.
void ManualImportJourney::refresh() {
  const ImportSourceRow& step = manual_steps().at(static_cast<std::size_t>(current_step_));
  const EntityCopy& copy = entity_copy(step.contract);
  const QString singular_upper = capitalised(copy.singular);

  step_title->setText(QStringLiteral("%1 megadása").arg(step.title));
  step_description->setText(step.description);
  entry_title->setText(QStringLiteral("%1 hozzáadása egyenként").arg(step.title));
  // The title is lowered because it stands mid-sentence here: "Tanárok" becomes "tanárok".
  entry_hint->setText(
      QStringLiteral("A hozzáadott %1 azonnal megjelennek az alábbi előnézeti listában.").arg(step.title.toLower()));
  entry_list->setHeaderLabels({copy.header, QStringLiteral("További adatok")});
  entry_list->setAccessibleName(QStringLiteral("%1 előnézeti listája").arg(step.title));
  empty_title->setText(QStringLiteral("Még nincs hozzáadott %1").arg(copy.singular));
  empty_title->setAccessibleName(QStringLiteral("Üres %1lista").arg(copy.singular));
  empty_description->setText(
      QStringLiteral("Adj hozzá egy %1, illessz be egy listát, vagy tölts be adatokat KRÉTA-fájlból.")
          .arg(copy.accusative));

  create_button->setText(QStringLiteral("Új %1").arg(copy.singular));
  create_button->setToolTip(QStringLiteral("Új %1 hozzáadása").arg(copy.singular));
  // Copied from the tooltip, so the tooltip has to be set first; the same holds for the edit and
  // delete buttons.
  create_button->setAccessibleName(create_button->toolTip());
  edit_button->setText(QStringLiteral("%1 szerkesztése").arg(singular_upper));
  edit_button->setToolTip(QStringLiteral("Kiválasztott %1 szerkesztése").arg(copy.singular));
  edit_button->setAccessibleName(edit_button->toolTip());
  delete_button->setText(QStringLiteral("%1 törlése").arg(singular_upper));
  delete_button->setToolTip(QStringLiteral("Kiválasztott %1 törlése").arg(copy.singular));
  delete_button->setAccessibleName(delete_button->toolTip());
  bulk_label->setText(QStringLiteral("Több %1 hozzáadása egyszerre").arg(copy.singular));

  file_button->setText(QStringLiteral("KRÉTA-fájl kiválasztása"));
  file_button->setToolTip(current_step_ == 0
                              ? QStringLiteral("A KRÉTA „Alkalmazottak munkaügyi adatai” XLSX-exportjának kiválasztása.")
                              : QStringLiteral("Az aktuális adattípus KRÉTA XLSX-fájljának kiválasztása."));
  help_button->setToolTip(manual_import_source_help_title());
  help_button->setAccessibleName(manual_import_source_help_title());
  step_icon->setPixmap(zorvek_icon(step.icon_kind, IconRole::Illustration, COLORS.teal_700).pixmap(32, 32));

  previous_button->setEnabled(current_step_ != 0);
  next_button->setText(NEXT_STEP_LABELS.at(static_cast<std::size_t>(current_step_)));

  // The old step's rows go before the new ones are requested. A directly connected owner may call
  // `set_entries` during the emit below, and clearing afterwards would wipe out its answer.
  entry_list->clear();
  entry_count->setText(QStringLiteral("Betöltés…"));
  entry_count->setAccessibleName(QStringLiteral("%1lista betöltése").arg(singular_upper));
  empty_state->hide();
  update_row_actions();
  step_row->show_states(current_step_, step_states_);

  // Emitted after the page is fully set up, so a receiver that answers at once finds the right
  // step, texts and step bar.
  emit entriesRequested(step.contract);
  // The signal counts steps from 1 while `current_step_` counts from 0, so the teachers are
  // announced as step 1 and the subjects as step 5.
  emit stepChanged(current_step_ + 1, step.title);
}

// Edit and delete need a target, so they follow the current row's id; a row with an empty id
// counts as none.
void ManualImportJourney::update_row_actions() {
  const bool has_entry = !current_entry_id().isEmpty();
  edit_button->setEnabled(has_entry);
  delete_button->setEnabled(has_entry);
}

// Overlay and viewport are both children of the list, so the viewport's geometry can be used
// without converting coordinates.
void ManualImportJourney::place_empty_state() { empty_state->setGeometry(entry_list->viewport()->geometry()); }

void ManualImportJourney::show_complete() {
  // Pending steps are in neither count: states of Complete, Skipped, Skipped, Pending and Complete
  // give 2 completed and 2 skipped.
  const auto count = [this](ManualStepState wanted) {
    return std::count(step_states_.begin(), step_states_.end(), wanted);
  };
  completion->show_counts(count(ManualStepState::Complete), count(ManualStepState::Skipped));
  // The last step's "Tovább az adatellenőrzéshez" promises a check.
  completion->request_check();
  // Shown after the counts and check text are written, so the card does not appear with old
  // values. The focus follows once the finish button's page is the current one.
  pages->setCurrentIndex(1);
  completion->finish_button->setFocus(Qt::ShortcutFocusReason);
}

// No current row gives an empty id, which the edit, delete and restore code treats as nothing
// chosen.
QString ManualImportJourney::current_entry_id() const {
  const QTreeWidgetItem* item = entry_list->currentItem();
  return item == nullptr ? QString() : item->data(0, Qt::UserRole).toString();
}

}  // namespace zorvek
