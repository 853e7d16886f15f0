// The lesson-card manager page: its widgets, connections, width modes and summary.
#include "ui/lesson_cards/lesson_card_manager_page.h"

#include "editing_session/editing_session.h"
#include "editing_session/lesson_card_manager_model.h"
#include "ui/lesson_cards/lesson_card_manager_table.h"
#include "ui/lesson_cards/lesson_card_planning_delegate.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/cards.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/details_drawer.h"
#include "ui_system/components/details_panel.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/flow_layout.h"
#include "ui_system/components/named_label.h"
#include "ui_system/components/page_headers.h"
#include "ui_system/components/row_overflow_menu.h"
#include "ui_system/components/table_footer.h"
#include "ui_system/components/text_fields.h"
#include "ui_system/responsive.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace zorvek {

namespace {

constexpr int ACTION_COLUMN = LessonCardManagerModel::ACTION_COLUMN;
constexpr int PLANNING_COLUMN = LessonCardManagerModel::PLANNING_COLUMN;

ComboField* combo(QWidget* parent, int minimum_width, const QString& accessible_name,
                  const QList<std::pair<QString, QVariant>>& entries = {}) {
  auto* field = new ComboField(parent);
  field->setMinimumWidth(minimum_width);
  field->setAccessibleName(accessible_name);
  for (const auto& [label, data] : entries) field->addItem(label, data);
  return field;
}

SecondaryButton* secondary(const QString& text, const QString& icon, QWidget* parent) {
  auto* button = new SecondaryButton(text, parent);
  if (!icon.isEmpty()) button->set_icon_kind(icon);
  return button;
}

}  // namespace

LessonCardManagerPage::LessonCardManagerPage(EditingSession& session_, QWidget* parent)
    : QWidget(parent),
      session(session_),
      model(new LessonCardManagerModel(session_, this)),
      table(new LessonCardManagerTable()) {
  setObjectName(QStringLiteral("LessonCardManagerPage"));
  setAccessibleName(QStringLiteral("Órakártyák kezelése"));
  auto* layout = vertical_box(this, {20, 14, 20, 14}, 12);
  build_heading(layout);
  build_summary(layout);
  build_filters(layout);
  build_body(layout);
  details_drawer = new ZorvekDetailsDrawer(this, QStringLiteral("Órakártya részletei"), QStringLiteral("right"), 340);
  details_drawer->hide();
  menu = new ZorvekRowOverflowMenu(this);
  connect_widgets();

  populate_filter_options();
  table->sortByColumn(1, Qt::AscendingOrder);
  sync_create_action();
  after_model_reset();
}

LessonCardManagerPage::~LessonCardManagerPage() = default;

void LessonCardManagerPage::guarded(const char* where, const std::function<void()>& body) {
  run_guarded(where, body);
}

void LessonCardManagerPage::build_heading(QVBoxLayout* layout) {
  auto* row = new QHBoxLayout();
  row->setSpacing(12);
  heading = new PageHeader(QStringLiteral("Órakártyák kezelése"),
                           QStringLiteral("Az összes kézi és TTF-ből létrehozott órakártya egy helyen."), this);
  back_button = secondary(QStringLiteral("Vissza az órarendhez"), QStringLiteral("left"), this);
  back_button->setToolTip(QStringLiteral("Visszatérés a heti órarendhez"));
  create_button = new PrimaryButton(QString(), this);
  create_button->set_icon_kind(QStringLiteral("plus"));
  row->addWidget(heading, 1);
  // Inside the data center the heading is hidden: the buttons keep their own width at the end.
  row->addStretch(0);
  row->addWidget(back_button);
  row->addWidget(create_button);
  layout->addLayout(row);
}

void LessonCardManagerPage::build_summary(QVBoxLayout* layout) {
  summary = named(new QFrame(this), QStringLiteral("LessonCardManagerSummary"));
  auto* row = horizontal_box(summary, {14, 8, 14, 8}, 18);
  for (QLabel** metric : {&metric_total, &metric_placed, &metric_unplaced, &metric_imported}) {
    *metric = new QLabel(summary);
    (*metric)->setObjectName(QStringLiteral("LessonCardManagerMetric"));
    row->addWidget(*metric);
  }
  row->addStretch(1);
  bulk_button = secondary(QStringLiteral("Szűrt kártyák módosítása"), QStringLiteral("edit"), summary);
  bulk_button->setToolTip(QStringLiteral("A jelenlegi szűrés minden találatának tömeges módosítása"));
  bulk_button->setAccessibleDescription(
      QStringLiteral("Megnyitja a tömeges szerkesztőt a jelenleg látható órakártyákhoz."));
  row->addWidget(bulk_button);
  layout->addWidget(summary);
}

void LessonCardManagerPage::build_filters(QVBoxLayout* layout) {
  filters = named(new QFrame(this), QStringLiteral("LessonCardManagerFilters"));
  auto* rows = vertical_box(filters, {12, 10, 12, 10}, 8);

  auto* first = new QHBoxLayout();
  first->setSpacing(8);
  search = new SearchField(QStringLiteral("Keresés tantárgy, osztály, csoport vagy tanár szerint…"), filters);
  search->setAccessibleName(QStringLiteral("Órakártyák keresése"));
  location_filter = combo(filters, 170, QStringLiteral("Elhelyezési állapot szűrő"),
                          {{QStringLiteral("Minden elhelyezés"), QStringLiteral("all")},
                           {QStringLiteral("Elhelyezett"), QStringLiteral("placed")},
                           {QStringLiteral("Elhelyezetlen"), QStringLiteral("unplaced")}});
  view_mode = combo(filters, 170, QStringLiteral("Órakártya-nézet"),
                    {{QStringLiteral("Tanítási feladatok"), QStringLiteral("tasks")},
                     {QStringLiteral("Egyedi kártyák"), QStringLiteral("cards")}});
  compact_teacher_picker = combo(filters, 190, QStringLiteral("Tanár kiválasztása tanítási feladathoz"));
  compact_teacher_picker->hide();
  more_filters_button = secondary(QStringLiteral("További szűrők"), QStringLiteral("filter"), filters);
  more_filters_menu = new QMenu(more_filters_button);
  more_filters_menu->setAccessibleName(QStringLiteral("További órakártya-szűrők"));
  more_filters_button->setMenu(more_filters_menu);
  more_filters_button->hide();
  first->addWidget(search, 1);
  first->addWidget(location_filter);
  first->addWidget(view_mode);
  first->addWidget(compact_teacher_picker);
  first->addWidget(more_filters_button);
  rows->addLayout(first);

  facet_container = new QWidget(filters);
  // The facets wrap onto a second row where one row cannot hold them at their natural widths.
  auto* second = new FlowLayout(facet_container);
  target_filter = combo(facet_container, 180, QStringLiteral("Osztály vagy csoport szűrő"));
  subject_filter = combo(facet_container, 160, QStringLiteral("Tantárgy szűrő"));
  source_filter = combo(facet_container, 150, QStringLiteral("Órakártya forrásának szűrője"),
                        {{QStringLiteral("Minden forrás"), QStringLiteral("all")},
                         {QStringLiteral("TTF-import"), QStringLiteral("imported")},
                         {QStringLiteral("Kézi"), QStringLiteral("manual")}});
  teacher_filter = combo(facet_container, 170, QStringLiteral("Tanár szűrő"));
  week_filter = combo(facet_container, 150, QStringLiteral("Hétmód szűrő"),
                      {{QStringLiteral("Minden hétmód"), QStringLiteral("all")},
                       {QStringLiteral("Minden héten"), QStringLiteral("every")},
                       {QStringLiteral("A hét"), QStringLiteral("A")},
                       {QStringLiteral("B hét"), QStringLiteral("B")},
                       {QStringLiteral("A/B választandó"), QStringLiteral("pending")}});
  sort_combo = combo(facet_container, 180, QStringLiteral("Órakártyák rendezése"),
                     {{QStringLiteral("Osztály/csoport szerint"), 1},
                      {QStringLiteral("Tantárgy szerint"), 0},
                      {QStringLiteral("Tanár szerint"), 2},
                      {QStringLiteral("Elhelyezés szerint"), 3}});
  clear_filters = secondary(QStringLiteral("Szűrők törlése"), QStringLiteral("close"), facet_container);
  clear_filters->setAccessibleDescription(QStringLiteral("Törli a keresést és minden órakártya-szűrőt."));
  for (QWidget* widget : std::initializer_list<QWidget*>{target_filter, subject_filter, source_filter, teacher_filter,
                                                         week_filter, sort_combo, clear_filters}) {
    second->addWidget(widget);
  }
  rows->addWidget(facet_container);
  layout->addWidget(filters);
}

void LessonCardManagerPage::build_body(QVBoxLayout* layout) {
  body_layout_ = new QHBoxLayout();
  body_layout_->setSpacing(12);

  teacher_list_card = named(new SectionCard(this), QStringLiteral("LessonCardTeacherListCard"));
  auto* teachers = vertical_box(teacher_list_card, {12, 12, 12, 12}, 8);
  auto* title = named_label(QStringLiteral("Tanárok"), QStringLiteral("SectionTitle"), teacher_list_card);
  auto* helper = named_label(QStringLiteral("Válassz tanárt, majd add hozzá a tanítási feladatát."),
                             QStringLiteral("HelperText"), teacher_list_card, true);
  teacher_list = named(new QListWidget(teacher_list_card), QStringLiteral("LessonCardTeacherList"));
  teacher_list->setAccessibleName(QStringLiteral("Tanárok tanítási feladatok szerint"));
  teacher_list->setAccessibleDescription(
      QStringLiteral("Fel és le nyíllal választhatsz tanárt. Az új feladat a kiválasztott tanárhoz készül."));
  teacher_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  teacher_list->setMinimumWidth(205);
  teacher_list->setMaximumWidth(250);
  teachers->addWidget(title);
  teachers->addWidget(helper);
  teachers->addWidget(teacher_list, 1);
  body_layout_->addWidget(teacher_list_card);

  table_card = named(new SectionCard(this), QStringLiteral("LessonCardManagerTableCard"));
  auto* table_layout = vertical_box(table_card, {0, 0, 0, 0}, 0);

  selection_bar = named(new QFrame(table_card), QStringLiteral("LessonCardSelectionBar"));
  auto* bar = horizontal_box(selection_bar, {12, 7, 12, 7}, 10);
  selection_label = named(new QLabel(selection_bar), QStringLiteral("LessonCardSelectionCount"));
  selection_bulk = new PrimaryButton(QStringLiteral("Tömeges szerkesztés"), selection_bar);
  selection_bulk->set_icon_kind(QStringLiteral("edit"));
  selection_structure = secondary(QStringLiteral("Struktúra létrehozása kijelölt kártyákból"), QString(), selection_bar);
  selection_structure->setAccessibleDescription(
      QStringLiteral("A kijelölés látható sorrendjével készít szerkeszthető órastruktúrát."));
  selection_parallel = secondary(QStringLiteral("Párhuzamosan tartandó"), QStringLiteral("relationships"), selection_bar);
  selection_parallel->setAccessibleName(QStringLiteral("A kijelölt tanítási feladatok csoportjainak párhuzamosítása"));
  selection_parallel->setAccessibleDescription(QStringLiteral(
      "Azonos tantárgyú, hosszúságú és heti rendű óráikat a rendszer együtt tervezi, az ellenőrzés pedig figyeli az "
      "egyezést."));
  selection_clear = secondary(QStringLiteral("Kiválasztás törlése"), QString(), selection_bar);
  bar->addWidget(selection_label);
  bar->addStretch(1);
  // A narrow table puts the selection's buttons in rows rather than over each other.
  auto* selection_buttons = new QWidget(selection_bar);
  auto* buttons_flow = new FlowLayout(selection_buttons);
  for (QWidget* button : std::initializer_list<QWidget*>{selection_bulk, selection_structure, selection_parallel,
                                                         selection_clear}) {
    button->setParent(selection_buttons);
    buttons_flow->addWidget(button);
  }
  bar->addWidget(selection_buttons, 0, Qt::AlignVCenter);
  selection_bar->hide();

  table->setParent(table_card);
  table->setModel(model);
  table->setSelectionMode(QAbstractItemView::ExtendedSelection);
  table->configure_presentation(-1, ACTION_COLUMN, true);
  // The planning delegate paints like the kit's and replaces the one just installed.
  QAbstractItemDelegate* kit_delegate = table->itemDelegate();
  table->setItemDelegate(new LessonCardPlanningDelegate(table, PLANNING_COLUMN, -1, ACTION_COLUMN, true));
  kit_delegate->deleteLater();
  table->setAccessibleName(QStringLiteral("Az összes órakártya"));
  table->setAccessibleDescription(QStringLiteral(
      "Fel és le nyíllal választhatsz. Enter vagy dupla kattintás: szerkesztés. Az Órarend oszlopban Szóközzel "
      "kapcsolhatod, hogy az órakártyát el kell-e helyezni."));
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->fit_columns();

  footer = new ZorvekTableFooter(table_card, QStringLiteral("A TTF-kártyák forráskapcsolata megmarad."));
  table_layout->addWidget(selection_bar);
  table_layout->addWidget(table, 1);
  table_layout->addWidget(footer);
  body_layout_->addWidget(table_card, 1);

  details = new ZorvekDetailsPanel(QStringLiteral("órakártya"), QString(), this);
  details->configure_actions({
      {.key = QStringLiteral("edit"), .text = QStringLiteral("Órakártya szerkesztése"), .icon = QStringLiteral("edit")},
      {.key = QStringLiteral("duplicate"), .text = QStringLiteral("Másolat készítése"), .icon = QStringLiteral("copy")},
      {.key = QStringLiteral("jump"), .text = QStringLiteral("Megmutatás az órarendben"),
       .icon = QStringLiteral("calendar")},
      {.key = QStringLiteral("task_edit"), .text = QStringLiteral("Tanítási feladat szerkesztése"),
       .icon = QStringLiteral("edit")},
      {.key = QStringLiteral("expand"), .text = QStringLiteral("Egyedi kártyák megnyitása"),
       .icon = QStringLiteral("document")},
      {.key = QStringLiteral("delete"), .text = QStringLiteral("Órakártya törlése"), .icon = QStringLiteral("trash"),
       .danger = true},
  });
  details_scroll = named(new QScrollArea(this), QStringLiteral("LessonCardDetailsScroll"));
  details_scroll->setFrameShape(QFrame::NoFrame);
  details_scroll->setWidgetResizable(true);
  details_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  details_scroll->setWidget(details);
  const int scroll_bar = details_scroll->verticalScrollBar()->sizeHint().width();
  // The panel takes its full width: its longest action ("Megmutatás az Órakártyák panelen")
  // needs it, and a narrow table scrolls sideways rather than cutting a button's text.
  details_scroll->setFixedWidth(details->maximumWidth() + scroll_bar);
  body_layout_->addWidget(details_scroll);
  layout->addLayout(body_layout_, 1);
}

void LessonCardManagerPage::connect_widgets() {
  connect(back_button, &QPushButton::clicked, this, [this] { guarded("back", [this] { emit backRequested(); }); });
  connect(create_button, &QPushButton::clicked, this, [this] { guarded("create", [this] { create_current_view(); }); });
  connect(bulk_button, &QPushButton::clicked, this, [this] { guarded("bulk visible", [this] { bulk_edit_visible(); }); });
  connect(more_filters_menu, &QMenu::aboutToShow, this,
          [this] { guarded("more filters", [this] { rebuild_more_filters_menu(); }); });
  connect(selection_bulk, &QPushButton::clicked, this,
          [this] { guarded("selection bulk", [this] { bulk_edit_selected(); }); });
  connect(selection_structure, &QPushButton::clicked, this, [this] {
    guarded("selection structure", [this] { emit createStructureRequested(selected_card_ids()); });
  });
  connect(selection_parallel, &QPushButton::clicked, this,
          [this] { guarded("selection parallel", [this] { open_parallel_groups(); }); });
  connect(selection_clear, &QPushButton::clicked, this,
          [this] { guarded("selection clear", [this] { table->clearSelection(); }); });

  connect(details, &ZorvekDetailsPanel::actionRequested, this,
          [this](const QString& key) { guarded("details action", [&] { details_action(key); }); });
  connect(menu, &ZorvekRowOverflowMenu::actionRequested, this,
          [this](const QString& key) { guarded("row menu action", [&] { details_action(key); }); });
  connect(search, &QLineEdit::textChanged, this, [this](const QString& text) {
    guarded("search", [&] { apply_filter(&LessonCardManagerModel::set_query, text); });
  });
  for (ComboField* field :
       {location_filter, source_filter, target_filter, subject_filter, teacher_filter, week_filter}) {
    connect(field, &QComboBox::currentIndexChanged, this,
            [this, field] { guarded("filter", [&] { apply_combo_filter(field); }); });
  }
  connect(view_mode, &QComboBox::currentIndexChanged, this, [this] {
    guarded("view mode", [this] {
      apply_filter(&LessonCardManagerModel::set_view_mode, view_mode->currentData().toString());
      sync_create_action();
    });
  });
  connect(sort_combo, &QComboBox::currentIndexChanged, this, [this] { guarded("sort", [this] { apply_sort(); }); });
  connect(clear_filters, &QPushButton::clicked, this, [this] { guarded("reset", [this] { reset_filters(); }); });
  connect(table, &QAbstractItemView::doubleClicked, this,
          [this] { guarded("activation", [this] { activate_selected(); }); });
  connect(table, &LessonCardManagerTable::editRequested, this,
          [this] { guarded("activation", [this] { activate_selected(); }); });
  connect(table, &ZorvekDataTable::rowActionRequested, this,
          [this](const QModelIndex& index, const QPoint& point) {
            guarded("row menu", [&] { show_row_menu(index, point); });
          });
  connect(table, &ZorvekDataTable::rowInfoRequested, this,
          [this](const QModelIndex& index) { guarded("row details", [&] { open_row_details(index); }); });
  connect(table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) { guarded("current row", [&] { show_details(current.row()); }); });
  connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { guarded("selection", [this] { selection_changed(); }); });
  // A reset loses the table's selection: whatever resets the model (an edit elsewhere, an
  // undo, the planning column) keeps the selected card unless an action chose another.
  connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
    guarded("model about to reset", [this] {
      if (!restore_card_id_) remember_selected();
    });
  });
  connect(model, &QAbstractItemModel::modelReset, this, [this] { guarded("model reset", [this] { after_model_reset(); }); });
  // A move patches the moved card's row without a reset; the counts follow it all the same.
  connect(model, &QAbstractItemModel::dataChanged, this, [this] { guarded("model data", [this] { update_summary(); }); });
  connect(model, &QAbstractItemModel::layoutChanged, this,
          [this] { guarded("model layout", [this] { after_model_reset(); }); });
  connect(&session, &EditingSession::changed, this, [this] { guarded("session change", [this] { session_changed(); }); });
  connect(teacher_list, &QListWidget::currentItemChanged, this,
          [this](QListWidgetItem* item) { guarded("teacher", [&] { teacher_list_changed(item); }); });
  connect(compact_teacher_picker, &QComboBox::currentIndexChanged, this,
          [this] { guarded("compact teacher", [this] { compact_teacher_changed(); }); });
}

void LessonCardManagerPage::refresh() {
  remember_selected();
  populate_filter_options();
  model->refresh();
}

void LessonCardManagerPage::set_live(bool live) {
  model->set_live(live);
  if (live && options_stale_) {
    remember_selected();
    populate_filter_options();
  }
}

void LessonCardManagerPage::session_changed() {
  if (!model->is_live()) {
    options_stale_ = true;
    return;
  }
  populate_filter_options();
}

void LessonCardManagerPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  guarded("show", [this] { set_live(true); });
}

void LessonCardManagerPage::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  guarded("hide", [this] { set_live(false); });
}

void LessonCardManagerPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  guarded("resize", [this] {
    // Below full HD the teacher list keeps its least width, so that the table gets the rest.
    teacher_list->setMaximumWidth(width() < 1600 ? teacher_list->minimumWidth() : 250);
    if (details_drawer->isVisible()) details_drawer->update_geometry();
  });
}


void LessonCardManagerPage::apply_width_mode(int window_width) {
  const bool compact = responsive_policy.is_compact(window_width);
  compact_ = compact;
  const int side = responsive_policy.page_margin(window_width);
  const int vertical = compact ? 10 : 14;
  layout()->setContentsMargins(side, vertical, side, vertical);
  heading->set_compact(compact);
  facet_container->setVisible(!compact);
  more_filters_button->setVisible(compact);
  table->set_compact(compact);
  table->set_compact_rows(compact);
  footer->note_label()->setVisible(!compact);
  if (compact) {
    if (details_drawer->panel() != details) {
      details_scroll->takeWidget();
      details_drawer->set_panel(details);
    }
    details_scroll->hide();
  } else {
    details_drawer->close_drawer();
    if (details_drawer->panel() == details) {
      details_drawer->take_panel(this);
      details_scroll->setWidget(details);
    }
    details_scroll->show();
    details->show();
  }
  sync_create_action();
  selection_changed();
}

void LessonCardManagerPage::after_model_reset() {
  update_summary();
  restore_selection();
}

void LessonCardManagerPage::update_summary() {
  const ProjectAggregate& project = session.project();
  const int total = static_cast<int>(project.lesson_cards.size());
  const int placed = static_cast<int>(project.placements.size());
  int imported = 0;
  for (const auto& [id, card] : project.lesson_cards) {
    if (card.is_import_owned()) ++imported;
  }
  const int visible_cards = static_cast<int>(model->visible_card_ids().size());
  metric_total->setText(QStringLiteral("%1 összesen").arg(total));
  metric_placed->setText(QStringLiteral("%1 elhelyezve").arg(placed));
  metric_unplaced->setText(QStringLiteral("%1 elhelyezetlen").arg(total - placed));
  metric_imported->setText(QStringLiteral("%1 TTF-ből").arg(imported));
  bulk_button->setEnabled(visible_cards > 0);
  bulk_button->setText(QStringLiteral("Szűrt kártyák módosítása (%1)").arg(visible_cards));
  footer->set_count(visible_cards, total, QStringLiteral("órakártya"));
  const QString noun = tasks_view() ? QStringLiteral("tanítási feladat") : QStringLiteral("órakártya");
  footer->note_label()->setText(
      QStringLiteral("%1 %2 · A TTF-kártyák forráskapcsolata megmarad.").arg(QString::number(model->rowCount()), noun));
  footer->note_label()->setVisible(!compact_);
}

}  // namespace zorvek
