/*
 * Runs the printing page: an A4 tab for hand-picked timetables and an A3 tab for overviews of a
 * whole scope, both narrowed by one shared context bar. Choices flow from the context bar and
 * entity_options_ through context_entity_options() into the A4 list and the A3 count, which in
 * turn decide whether the tabs' buttons are enabled. A button or the print key goes to request(),
 * which builds a PrintCenterRequest from the widgets as they stand and emits outputRequested();
 * the output itself is left to the receiver. refresh() brings in new project data and keeps
 * selections whose ids still exist.
 */
#include "ui/output/printing_center_page.h"

#include "ui/output/output_page_frame.h"
#include "ui/output/selection_list_parts.h"

#include "domain/sorted_texts.h"
#include "domain/user_failure_text.h"
#include "domain/weekday_names.h"
#include "local_logging/library_log.h"
#include "ui_system/components/badges.h"
#include "ui_system/components/banners.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/cards.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/named_label.h"
#include "ui_system/components/text_fields.h"
#include "ui_system/responsive.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QResizeEvent>
#include <QScrollArea>
#include <QShortcut>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>
#include <utility>

namespace zorvek {

namespace {

// Shared by both tabs; the settings panels have no field for it.
constexpr double PRINT_MARGIN_MM = 6.0;
// Both tabs offer the same scopes from SCOPE_OPTIONS and differ only in the wording. The scope
// travels as an int in the item data, which individual_scope() and aggregate_scope() cast back.
ComboField* scope_choice(bool individual, const QString& accessible_name, QWidget* parent) {
  QList<std::pair<QString, QVariant>> entries;
  for (const PrintScopeOption& option : SCOPE_OPTIONS) {
    entries.append({QString::fromUtf8(individual ? option.individual_label : option.aggregate_label),
                    static_cast<int>(option.scope)});
  }
  return choice_box(entries, accessible_name, parent);
}

// A button whose plain popup menu holds one panel.
void attach_panel_menu(QPushButton* button, QWidget* panel) {
  auto* menu = new QMenu(button);
  auto* action = new QWidgetAction(menu);
  // The action takes ownership of the panel, and the menu belongs to the button. The panel stays
  // alive while the menu is closed, so its settings can be read at any time.
  action->setDefaultWidget(panel);
  menu->addAction(action);
  button->setMenu(menu);
}

// The settings button at the end of a tab's controls; its menu holds the tab's print settings.
void add_settings_button(QHBoxLayout& controls, QWidget* card, SecondaryButton* button, QWidget* settings,
                         const QString& accessible_name, int settings_width) {
  // The page creates its controls under the body, before any card exists; here the button moves to
  // the card that shows it.
  button->setParent(card);
  button->set_icon_kind(QStringLiteral("settings"));
  button->setAccessibleName(accessible_name);
  controls.addWidget(button);
  settings->setMinimumWidth(settings_width);
  attach_panel_menu(button, settings);
}

// The request of one tab: its timetables, the week and page of its settings panel, and the
// print context's filters.
PrintCenterRequest tab_request(TimetableScope scope, QStringList entity_ids, const PrintSettingsPanel& settings,
                               LayoutSettings layout, const PrintContextBar& context) {
  // The names are bound by position, so they must follow the order in which selected_filters()
  // fills its array: branches, sites, profiles.
  const auto [branches, sites, profiles] = context.selected_filters();
  return {.scope = scope,
          .selected_entity_ids = std::move(entity_ids),
          .week_selection = settings.week_selection(),
          .page = settings.page_settings(PRINT_MARGIN_MM),
          .layout = std::move(layout),
          .branch_ids = branches,
          .site_ids = sites,
          .profile_ids = profiles};
}

// A tab of the page: one card that fills it, its title and count badge in the first row.
struct TabCard {
  // The tab goes into the tab widget, the card is the parent for the controls, and the column
  // takes the rows below the title.
  QWidget* tab;
  QWidget* card;
  QVBoxLayout* column;
};

TabCard tab_card(QTabWidget* tabs, const QString& title, QWidget* badge, int spacing) {
  auto* tab = new QWidget(tabs);
  auto* tab_layout = vertical_box(tab, {0, 14, 0, 0}, 12);
  auto* card = new SectionCard(tab);
  auto* column = vertical_box(card, {16, 14, 16, 14}, spacing);
  auto* title_row = new QHBoxLayout();
  title_row->addWidget(named_label(title, "ZorvekSectionTitle", card));
  title_row->addStretch(1);
  badge->setParent(card);
  title_row->addWidget(badge);
  column->addLayout(title_row);
  tab_layout->addWidget(card, 1);
  return {tab, card, column};
}

}  // namespace

QString scope_search_label(TimetableScope scope) {
  for (const PrintScopeOption& option : SCOPE_OPTIONS) {
    if (option.scope == scope) return QString::fromUtf8(option.search_label);
  }
  // For a scope that SCOPE_OPTIONS doesn't list, a general wording that still fits the search
  // field's sentence.
  return QStringLiteral("az órarendek");
}

PrintActions::PrintActions(QWidget* parent)
    : QWidget(parent),
      preview_button(new PrimaryButton(QStringLiteral("Előnézet"), this)),
      pdf_button(new SecondaryButton(QStringLiteral("Mentés PDF-ként"), this)),
      print_button(new SecondaryButton(QStringLiteral("Nyomtatás"), this)) {
  auto* row = horizontal_box(this, {0, 0, 0, 4}, 8);
  // The added 4 makes room for the 4 in the row's margins above, so the buttons keep their full
  // height.
  setMinimumHeight(RoleButton::height_for(QStringLiteral("default")) + 4);
  row->addStretch(1);
  const struct {
    RoleButton* button;
    const char* icon;
    QString description;
    ExportKind kind;
  } buttons[] = {
      {preview_button, "print", QStringLiteral("Nyomtatási előnézet megnyitása."), ExportKind::PrintPreview},
      {pdf_button, "document", QStringLiteral("PDF mentési helyének kiválasztása."), ExportKind::Pdf},
      {print_button, "print", QStringLiteral("Natív rendszer-nyomtatási ablak megnyitása."), ExportKind::Print}};
  for (const auto& entry : buttons) {
    entry.button->set_icon_kind(QString::fromLatin1(entry.icon));
    entry.button->setAccessibleDescription(entry.description);
    row->addWidget(entry.button);
    // The lambda outlives the constructor, while the entry refers to an array that ends with it;
    // the kind is therefore copied out first.
    const ExportKind kind = entry.kind;
    connect(entry.button, &QPushButton::clicked, this, [this, kind] { emit requested(kind); });
  }
}

void PrintActions::set_enabled(bool enabled) {
  for (RoleButton* button : {preview_button, pdf_button, print_button}) button->setEnabled(enabled);
}

// Most controls are created under the body because the tabs and cards don't exist yet; the two
// build functions then move them into their cards. Signals are connected after the widgets are set
// up and before the contexts are filled in, so filling them already runs the same handlers as a
// later change by the user.
PrintingCenterPage::PrintingCenterPage(OutputEntityOptions entity_options,
                                       std::vector<PrintContextOption> context_options, QWidget* parent)
    : QWidget(parent),
      scroll(new QScrollArea(this)),
      body(new QWidget()),
      request_failure_banner(new ErrorBanner(QString(), body)),
      context_bar(new PrintContextBar(body)),
      mode_tabs(new QTabWidget(body)),
      selection_badge(new StatusBadge(QStringLiteral("Nincs kiválasztott órarend"), QStringLiteral("count"), body)),
      scope_box(scope_choice(true, QStringLiteral("Egyéni órarend típusa"), body)),
      entity_picker(new SecondaryButton(QStringLiteral("Órarendek kiválasztása"), body)),
      entity_panel(new QWidget(body)),
      search_field(new SearchField(QString(), entity_panel)),
      entity_list(new QListWidget(entity_panel)),
      a4_settings_button(new SecondaryButton(QStringLiteral("Beállítások"), body)),
      a4_settings(new PrintSettingsPanel(QStringLiteral("A4"), {.legend = true}, body)),
      a4_actions(new PrintActions(body)),
      count_badge(new StatusBadge(QStringLiteral("0 órarend"), QStringLiteral("count"), body)),
      a3_scope_box(scope_choice(false, QStringLiteral("Összesített órarend típusa"), body)),
      layout_box(choice_box({{QStringLiteral("Nagyított egyéni órarend"), QStringLiteral("entity_pages")},
                             {QStringLiteral("Napi áttekintő"), QStringLiteral("day_overview")},
                             {QStringLiteral("Heti áttekintő"), QStringLiteral("week_overview")},
                             {QStringLiteral("Részletes heti áttekintő"), QStringLiteral("multipage_overview")},
                             {QStringLiteral("Fali poszter - 2×2 lap"), QStringLiteral("poster_2x2")}},
                            QStringLiteral("A3 elrendezési mód"), body)),
      day_box(choice_box({{QStringLiteral("Mindegyik tanítási nap"), 0}},
                         QStringLiteral("Az egynapos A3 áttekintés napja"), body)),
      a3_settings_button(new SecondaryButton(QStringLiteral("Beállítások"), body)),
      a3_settings(new PrintSettingsPanel(QStringLiteral("A3"), {.poster_overlap = true, .page_numbers = true}, body)),
      estimate_label(named_label(QString(), "ZorvekHelperText", body)),
      readability_badge(new StatusBadge(QStringLiteral("Jól olvasható"), QStringLiteral("success"), body)),
      a3_actions(new PrintActions(body)),
      print_shortcut(new QShortcut(QKeySequence::Print, this)),
      entity_options_(std::move(entity_options)) {
  setObjectName(QStringLiteral("PrintingCenterPage"));
  setAccessibleName(QStringLiteral("Nyomtatás"));
  // The item data is the weekday number, 1 to 7, after the entry with 0 for all teaching days.
  // Index 1 is therefore weekday 1, and as no signal is connected yet, choosing it starts no
  // update.
  for (int weekday = 1; weekday <= 7; ++weekday) day_box->addItem(weekday_name(weekday), weekday);
  day_box->setCurrentIndex(1);

  body_layout_ = lay_out_output_page(*this, *scroll, QStringLiteral("PrintingCenterScroll"), *body,
                                     QStringLiteral("PrintingCenterBody"));
  request_failure_banner->setObjectName(QStringLiteral("PrintingRequestFailure"));
  request_failure_banner->hide();
  body_layout_->addWidget(request_failure_banner);
  body_layout_->addWidget(context_bar);
  mode_tabs->setObjectName(QStringLiteral("PrintingModeTabs"));
  mode_tabs->setAccessibleName(QStringLiteral("Nyomtatási mód"));
  // This tab has to stay first: request_preview_of_current_tab() takes index 0 to mean the A4 tab.
  mode_tabs->addTab(build_individual_tab(), QStringLiteral("Egyéni órarendek (A4)"));
  mode_tabs->addTab(build_aggregate_tab(), QStringLiteral("Összesített órarendek (A3)"));
  body_layout_->addWidget(mode_tabs);
  body_layout_->addStretch(1);
  // The body was created without a parent; from here on the scroll area owns it.
  scroll->setWidget(body);
  print_shortcut->setContext(Qt::WindowShortcut);

  connect_signals();
  context_bar->set_options(std::move(context_options));
  populate_individual_entities();
  update_aggregate_count();
  // Lays the page out for a width of 1600 until the first resize event brings the real one. It
  // needs body_layout_, so it can't run before the layout is made.
  apply_width_mode(1600);
}

// Puts the type choice, the button with the popup list of timetables and the settings button in
// one row, with the output buttons below. The search field and the list sit in entity_panel, which
// is handed to the button's menu.
QWidget* PrintingCenterPage::build_individual_tab() {
  const auto [tab, card, column] = tab_card(mode_tabs, QStringLiteral("Nyomtatandó órarendek"), selection_badge, 9);
  column->addWidget(named_label(QStringLiteral("Válassz típust, majd a lenyíló listában egy vagy több órarendet."),
                                "ZorvekHelperText", card, true));
  auto* controls = new QHBoxLayout();
  controls->setSpacing(8);
  scope_box->setParent(card);
  scope_box->setMinimumWidth(180);
  controls->addWidget(scope_box, 1);
  entity_picker->setParent(card);
  entity_picker->set_icon_kind(QStringLiteral("calendar"));
  entity_picker->setAccessibleName(QStringLiteral("Nyomtatandó órarendek kiválasztása"));
  controls->addWidget(entity_picker);

  entity_panel->setMinimumSize(410, 320);
  auto* panel = vertical_box(entity_panel, {12, 12, 12, 12}, 8);
  panel->addWidget(search_field);
  entity_list->setObjectName(QStringLiteral("PrintingEntitySelector"));
  entity_list->setSelectionMode(QAbstractItemView::MultiSelection);
  entity_list->setAccessibleName(QStringLiteral("Nyomtatandó órarendek többszörös kiválasztása"));
  entity_list->setMinimumHeight(220);
  panel->addWidget(entity_list, 1);
  add_selection_buttons(panel, entity_list, QStringLiteral("Összes kiválasztása"), "PrintingCenterPage::selectAll",
                        "PrintingCenterPage::clearEntities");
  auto* menu = named(new PersistentSelectionMenu(entity_panel, entity_picker), QStringLiteral("PrintingEntityMenu"));
  entity_picker->setMenu(menu);

  add_settings_button(*controls, card, a4_settings_button, a4_settings, QStringLiteral("A4 nyomtatási beállítások"),
                      390);
  column->addLayout(controls);
  a4_actions->setParent(card);
  column->addWidget(a4_actions);
  return tab;
}

// This tab has no list to pick from: its output covers all timetables the chosen contexts offer
// for the scope, so the badge in the title row shows their number rather than a selection.
QWidget* PrintingCenterPage::build_aggregate_tab() {
  const auto [tab, card, column] = tab_card(mode_tabs, QStringLiteral("Összesített órarendek (A3)"), count_badge, 10);

  auto* controls = new QHBoxLayout();
  controls->setSpacing(8);
  a3_scope_box->setParent(card);
  controls->addWidget(a3_scope_box, 1);
  layout_box->setParent(card);
  controls->addWidget(layout_box, 2);
  day_box->setParent(card);
  day_box->setMinimumWidth(130);
  controls->addWidget(day_box);
  add_settings_button(*controls, card, a3_settings_button, a3_settings, QStringLiteral("A3 nyomtatási beállítások"),
                      410);
  column->addLayout(controls);

  auto* estimate_row = new QHBoxLayout();
  estimate_label->setParent(card);
  estimate_label->setAccessibleName(QStringLiteral("Becsült A3 oldalszám"));
  estimate_row->addWidget(estimate_label);
  estimate_row->addStretch(1);
  readability_badge->setParent(card);
  estimate_row->addWidget(readability_badge);
  column->addLayout(estimate_row);
  a3_actions->setParent(card);
  column->addWidget(a3_actions);
  return tab;
}

void PrintingCenterPage::connect_signals() {
  // The chosen contexts limit what both tabs may offer, so the A4 list and the A3 count are
  // renewed together.
  connect(context_bar, &PrintContextBar::selectionChanged, this, guarded("PrintingCenterPage::contexts", [this] {
            populate_individual_entities();
            update_aggregate_count();
          }));
  // Another scope starts as the first one does, with every timetable of it selected.
  connect(scope_box, &QComboBox::currentIndexChanged, this, guarded("PrintingCenterPage::scope", [this] {
            // The list has to be filled first, because the default selection is decided by the
            // rows of the new scope.
            populate_individual_entities();
            ensure_default_selection();
          }));
  connect(search_field, &QLineEdit::textChanged, this,
          guarded("PrintingCenterPage::search", [this] { filter_entities(); }));
  connect(entity_list, &QListWidget::itemSelectionChanged, this,
          guarded("PrintingCenterPage::entities", [this] { selection_changed(); }));
  // The type changes the count, and the layout and the day change the estimate. The settings panel
  // needs no connection, as its values don't enter the estimate and are read when a request is
  // built.
  for (ComboField* box : {a3_scope_box, layout_box, day_box}) {
    connect(box, &QComboBox::currentIndexChanged, this,
            guarded("PrintingCenterPage::aggregate", [this] { update_aggregate_count(); }));
  }
  connect(a4_actions, &PrintActions::requested, this, [this](ExportKind kind) {
    run_guarded("PrintingCenterPage::individualRequest", [this, kind] { request(true, kind); });
  });
  connect(a3_actions, &PrintActions::requested, this, [this](ExportKind kind) {
    run_guarded("PrintingCenterPage::aggregateRequest", [this, kind] { request(false, kind); });
  });
  connect(print_shortcut, &QShortcut::activated, this,
          guarded("PrintingCenterPage::printKey", [this] { request_preview_of_current_tab(); }));
}

// The project flag is stored first, since the steps after it already enable or disable the buttons
// by it. An absent option leaves that part of the page as it is. The last two calls carry the new
// flag to the buttons even when both options are absent.
void PrintingCenterPage::refresh(std::optional<OutputEntityOptions> options,
                                 std::optional<std::vector<PrintContextOption>> context_options,
                                 bool has_active_project) {
  has_active_project_ = has_active_project;
  if (options) set_entity_options(std::move(*options));
  if (context_options) set_context_options(std::move(*context_options));
  selection_changed();
  update_aggregate_count();
}

void PrintingCenterPage::set_entity_options(OutputEntityOptions options) {
  entity_options_ = std::move(options);
  populate_individual_entities();
  update_aggregate_count();
}

// No further update is called for here: set_options() ends by emitting selectionChanged(), and the
// slot connected to it refills the A4 list and the A3 count.
void PrintingCenterPage::set_context_options(std::vector<PrintContextOption> options) {
  context_bar->set_options(std::move(options));
}

std::vector<PrintContextOption> PrintingCenterPage::selected_context_options() const {
  return context_bar->selected_options();
}

std::vector<OutputChoice> PrintingCenterPage::context_entity_options(TimetableScope scope) const {
  const auto found = entity_options_.find(scope);
  // A scope with no entry in the options offers nothing, which leaves the tab that shows it
  // without enabled buttons.
  if (found == entity_options_.end()) return {};
  return context_bar->offered_entities(found->second, scope);
}

TimetableScope PrintingCenterPage::individual_scope() const {
  return static_cast<TimetableScope>(scope_box->currentData().toInt());
}

TimetableScope PrintingCenterPage::aggregate_scope() const {
  return static_cast<TimetableScope>(a3_scope_box->currentData().toInt());
}

void PrintingCenterPage::populate_individual_entities() {
  // Taken before the list is cleared and matched by id, so a renamed timetable stays selected and
  // one that is gone drops out. With 7a and 8b selected and new rows 7a and 9c, only 7a remains.
  const QStringList selected_before = item_ids(*entity_list, true);
  const QString label = scope_search_label(individual_scope());
  search_field->setPlaceholderText(QStringLiteral("Keresés %1 között…").arg(label));
  search_field->setAccessibleName(QStringLiteral("Keresés %1 között").arg(label));
  {
    // Keeps the list quiet while the rows are replaced; selection_changed() runs once at the end.
    const QSignalBlocker blocker(entity_list);
    entity_list->clear();
    for (const auto& [id, name] : context_entity_options(individual_scope())) {
      auto* item = new QListWidgetItem(name, entity_list);
      item->setToolTip(name);
      item->setData(ENTITY_ID_ROLE, id);
      item->setSelected(selected_before.contains(id));
    }
  }
  // New rows start out visible, so the current search text has to be applied to them again.
  filter_entities();
  selection_changed();
}

// Compares case-folded texts and ignores spaces around the query, so " 7.A" finds "7.a osztály";
// an empty query shows every row. Hiding a row doesn't deselect it: a timetable picked earlier
// still counts and is still requested while the search hides it.
void PrintingCenterPage::filter_entities() {
  const QString query = search_field->text().trimmed().toCaseFolded();
  for (int row = 0; row < entity_list->count(); ++row) {
    QListWidgetItem* item = entity_list->item(row);
    item->setHidden(!query.isEmpty() && !item->text().toCaseFolded().contains(query));
  }
}

void PrintingCenterPage::selection_changed() {
  const qsizetype count = entity_list->selectedItems().size();
  selection_badge->set_state(
      count == 0 ? QStringLiteral("Nincs kiválasztott órarend") : QStringLiteral("%1 órarend kiválasztva").arg(count),
      QStringLiteral("count"));
  entity_picker->setText(count == 0 ? QStringLiteral("Órarendek kiválasztása")
                                    : QStringLiteral("Kiválasztva: %1").arg(count));
  // Contexts can be on offer with none chosen, and choice_ready() is false then; a selected
  // timetable alone doesn't enable the output.
  a4_actions->set_enabled(has_active_project_ && count >= 1 && context_bar->choice_ready());
}

// Selects everything once for a given scope and set of rows, and tells whether it did. With rows
// a, b and c and nothing selected, all three are selected; if the user then clears them, the next
// call finds the same key and leaves the list empty. Only the latest key is kept, so moving to
// another scope and back can select everything again.
bool PrintingCenterPage::ensure_default_selection() {
  const std::pair key{individual_scope(), item_ids(*entity_list, false)};
  if (!entity_list->selectedItems().isEmpty() || key == default_selection_key_) return false;
  default_selection_key_ = key;
  if (entity_list->count() == 0) return false;
  {
    // Without the blocker the connected slot could run during the selection as well; the call
    // below reports the finished result once.
    const QSignalBlocker blocker(entity_list);
    select_all(*entity_list);
  }
  selection_changed();
  return true;
}

// The ids come out in the same order whichever way the user clicked them, so equal selections give
// equal requests.
QStringList PrintingCenterPage::selected_entity_ids() const { return sorted_distinct(item_ids(*entity_list, true)); }

PrintCenterRequest PrintingCenterPage::individual_request() const {
  LayoutSettings layout = a4_settings->layout_settings();
  // The A4 tab has no layout choice: each timetable is printed by itself, whatever default the
  // settings panel leaves in this field.
  layout.aggregate_mode = QStringLiteral("entity_pages");
  return tab_request(individual_scope(), selected_entity_ids(), *a4_settings, layout, *context_bar);
}

PrintCenterRequest PrintingCenterPage::aggregate_request() const {
  // Everything offered is taken, in the order of the entity options; the A3 tab has no selection
  // of its own.
  QStringList offered;
  for (const OutputChoice& choice : context_entity_options(aggregate_scope())) offered.append(choice.first);
  const QString mode = layout_box->currentData().toString();
  const QVariant day = day_box->currentData();
  LayoutSettings layout = a3_settings->layout_settings();
  layout.aggregate_mode = mode;
  // The entry for all teaching days holds 0, which is a valid value and passes through; 1 is used
  // only when the box has no current entry. The day is filled in for the other layouts too, where
  // the box is hidden.
  layout.aggregate_day_key = day.isValid() ? day.toInt() : 1;
  // The pointer is not null because a3_settings is created with the poster_overlap extra; without
  // that extra this line would fail.
  layout.poster_overlap_mm = static_cast<double>(a3_settings->poster_overlap->value());
  // Only the enlarged single timetables follow the chosen grid; the overviews keep days in rows.
  if (mode != u"entity_pages") layout.grid_orientation = QStringLiteral("days_rows");
  return tab_request(aggregate_scope(), offered, *a3_settings, layout, *context_bar);
}

void PrintingCenterPage::request(bool individual, ExportKind kind) {
  const PrintCenterRequest built = individual ? individual_request() : aggregate_request();
  // The print key gets here without going through the buttons, so an empty list of timetables has
  // to be turned away here as well. No signal is sent and the banner stays as it was.
  if (built.selected_entity_ids.isEmpty()) return;
  // A receiver that refuses the request in its own slot must not take the page down with it.
  try {
    // Hidden before the new attempt, so a failure shown afterwards belongs to the request just
    // sent and not to an earlier one.
    request_failure_banner->hide();
    emit outputRequested(kind, built);
  } catch (...) {
    // The banner and the log get the same text, taken from the exception being handled. The page
    // stays usable, and the next request can be sent at once.
    request_failure_banner->setText(user_failure_text(std::current_exception()));
    request_failure_banner->show();
    qCCritical(library_log).noquote() << "PrintingCenterPage output request" << request_failure_banner->text();
  }
}

// Goes by the tab in view, so the same key previews the A4 selection or the A3 overview.
void PrintingCenterPage::request_preview_of_current_tab() {
  request(mode_tabs->currentIndex() == 0, ExportKind::PrintPreview);
}

// Brings the A3 tab in line with its choices: the count, the rows that matter for the layout, the
// page estimate, the readability badge and the buttons. It has to run after any change to the
// scope, layout, day, contexts, entity options or project flag, since nothing here is computed on
// demand.
void PrintingCenterPage::update_aggregate_count() {
  const QString mode = layout_box->currentData().toString();
  const int count = static_cast<int>(context_entity_options(aggregate_scope()).size());
  count_badge->set_state(QStringLiteral("%1 órarend").arg(count), QStringLiteral("count"));
  // The grid row is shown only for the layout in which aggregate_request() keeps the chosen grid;
  // the others are forced to days in rows. Hidden rows keep their values.
  a3_settings->form()->setRowVisible(a3_settings->grid, mode == u"entity_pages");
  a3_settings->form()->setRowVisible(a3_settings->poster_overlap, mode == u"poster_2x2");
  day_box->setVisible(mode == u"day_overview");

  const std::vector<PrintContextOption> selected = selected_context_options();
  // A project without contexts prints as one block, so the count starts from at least 1.
  const int contexts = std::max(1, static_cast<int>(selected.size()));
  int pages = contexts;
  QString detail;
  if (mode == u"day_overview") {
    detail = day_box->currentText();
    // For all days, the pages are the teaching days of the chosen contexts added up: contexts of 5
    // and 6 days give 11, while a single day would give 2, one for each context. A context with a
    // day count of 0 still counts as one page.
    if (day_box->currentData().toInt() == 0 && !selected.empty()) {
      pages = 0;
      for (const PrintContextOption& option : selected) pages += std::max(1, option.day_count);
    }
  } else if (mode == u"week_overview") {
    detail = QStringLiteral("teljes hét, egy lapra sűrítve");
  } else if (mode == u"poster_2x2") {
    // Four sheets for each context, so two contexts give 8, however many timetables they hold.
    pages = 4 * contexts;
    detail = QStringLiteral("négy összeilleszthető lap intézményegységenként");
  } else if (mode == u"multipage_overview") {
    pages = 4 * contexts;
    detail = QStringLiteral("legfeljebb négy részletes lap intézményegységenként");
  } else {
    // One page for each timetable: 30 timetables give 30 pages, and the number of contexts plays
    // no part.
    pages = count;
    detail = QStringLiteral("egy órarend egy nagyított oldalon");
  }
  estimate_label->setText(QStringLiteral("Várható oldalszám: %1 · %2").arg(QString::number(pages), detail));

  // The weekly overview puts all timetables on one sheet, so their number decides how small the
  // text gets. 10 are readable, 12 are compact and 15 bring the warning with a hint in the
  // tooltip. The daily overview has more room and turns compact at 24.
  if (mode == u"week_overview" && count >= 15) {
    readability_badge->set_state(QStringLiteral("Áttekintő - apró feliratok"), QStringLiteral("warning"));
    readability_badge->setToolTip(QStringLiteral("Részletes olvasáshoz válaszd a Részletes heti áttekintőt."));
  } else {
    if ((mode == u"week_overview" && count >= 11) || (mode == u"day_overview" && count >= 24)) {
      readability_badge->set_state(QStringLiteral("Kompakt"), QStringLiteral("info"));
    } else if (mode == u"poster_2x2") {
      readability_badge->set_state(QStringLiteral("Fali méret"), QStringLiteral("success"));
    } else {
      readability_badge->set_state(QStringLiteral("Jól olvasható"), QStringLiteral("success"));
    }
    // The same badge serves all states, so the hint from an earlier warning must be cleared here.
    readability_badge->setToolTip(QString());
  }
  // Follows the rule of the A4 buttons, with the number of offered timetables in place of the
  // selected ones.
  a3_actions->set_enabled(has_active_project_ && count >= 1 && context_bar->choice_ready());
}

// Fits the margins and the popup panels to the page width. The panels live in menus and don't
// shrink with the page, so their minimum widths are set here. These values replace the ones given
// in the build functions, because the constructor ends with a call to this method; a change made
// only there has no lasting effect.
void PrintingCenterPage::apply_width_mode(int width) {
  const int margin = responsive_policy.page_margin(width);
  body_layout_->setContentsMargins(margin, 14, margin, 18);
  context_bar->update_widths();
  const bool compact = responsive_policy.is_compact(width);
  entity_panel->setMinimumWidth(compact ? 330 : 410);
  a4_settings->setMinimumWidth(compact ? 330 : 390);
  a3_settings->setMinimumWidth(compact ? 340 : 410);
}

void PrintingCenterPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The widget already has its new size when Qt delivers this event, so width() is the new width.
  run_guarded("PrintingCenterPage::resizeEvent", [this] { apply_width_mode(width()); });
}

}  // namespace zorvek
