#include "ui/planning/automatic_planning_workspace.h"

#include "models/editing_session.h"
#include "ui/planning/planning_content_host.h"
#include "ui/planning/planning_metrics.h"
#include "ui/planning/planning_selection_list.h"
#include "ui/planning/planning_status_delegate.h"
#include "ui/planning/planning_style.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/cards.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/details_drawer.h"
#include "ui_system/components/empty_state.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/repolish.h"
#include "ui_system/components/segmented_control.h"
#include "ui_system/components/text_fields.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QSpinBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zorvek {

namespace {

QLabel* named_label(const QString& text, const char* object_name, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(object_name));
  return label;
}

SecondaryButton* icon_secondary(const QString& text, const QString& icon, QWidget* parent,
                                const QString& size = QStringLiteral("compact")) {
  auto* button = new SecondaryButton(text, parent, size);
  button->set_icon_kind(icon);
  return button;
}

}  // namespace

AutomaticPlanningWorkspace::AutomaticPlanningWorkspace(EditingSession& editing_session, TimetableModel* model,
                                                       QWidget* parent)
    : QWidget(parent), session(editing_session), timetable_model(model) {
  setObjectName(QStringLiteral("AutomaticPlanningWorkspace"));
  setAccessibleName(QStringLiteral("Automatikus tervezés"));
  thread_pool_.setMaxThreadCount(1);
  process_runtime_ = new PlanningProcessRuntime(this);
  busy_timer_.setInterval(1000);
  connect(&busy_timer_, &QTimer::timeout, this,
          [this] { run_guarded("AutomaticPlanningWorkspace::busy_timer", [this] { update_busy_hint(); }); });
  build_interface();
  connect_controls();
  refresh_context();
  apply_width_mode(width(), true);
}

AutomaticPlanningWorkspace::~AutomaticPlanningWorkspace() {
  // No pool task may outlive the page it reports to, forgotten ones included; the runtime,
  // a child of the page, ends its children when it goes.
  if (cancel_event_) cancel_event_->set();
  for (const auto& [generation, work] : workers_) {
    if (work.cancel_event) work.cancel_event->set();
  }
  thread_pool_.clear();
  thread_pool_.waitForDone();
}

void AutomaticPlanningWorkspace::build_interface() {
  root_layout = new QVBoxLayout(this);
  root_layout->setContentsMargins(14, 10, 14, 10);
  root_layout->setSpacing(9);
  build_header();
  build_mode_row();
  build_content();
  build_action_bar();
  sync_action_emphasis();
  apply_local_style(*this);
}

void AutomaticPlanningWorkspace::build_header() {
  auto* row = new QHBoxLayout;
  auto* titles = new QVBoxLayout;
  titles->setSpacing(1);
  page_title = named_label(QStringLiteral("Automatikus tervezés"), "PlanningPageTitle", this);
  page_title->setProperty("compact", false);
  subtitle = named_label(QStringLiteral("Órakártyák biztonságos elhelyezése a meglévő órarend védelmével."),
                         "PlanningSubtitle", this);
  titles->addWidget(page_title);
  titles->addWidget(subtitle);
  row->addLayout(titles);
  row->addStretch(1);
  project_badge = named_label(QString(), "PlanningProjectBadge", this);
  status_label = named_label(QStringLiteral("Készen áll"), "PlanningRunStatus", this);
  status_label->setAccessibleName(QStringLiteral("Tervezési futás állapota"));
  row->addWidget(project_badge);
  row->addWidget(status_label);
  root_layout->addLayout(row);
}

void AutomaticPlanningWorkspace::build_mode_row() {
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  mode_control = new SegmentedControl({{QStringLiteral("placement"), QStringLiteral("Órák tervezése")},
                                       {QStringLiteral("full_regeneration"),
                                        QStringLiteral("Teljes órarend újragenerálása")}},
                                      this);
  mode_control->setAccessibleName(QStringLiteral("Automatikus tervezési mód"));
  mode_control->setProperty("compact", false);
  QPushButton* placement = mode_control->button(QStringLiteral("placement"));
  placement->setToolTip(QStringLiteral(
      "Az indítási ablakban választható ki az érintett kör, valamint az, hogy csak az elhelyezetlen vagy minden nem "
      "zárolt órát tervezze újra."));
  placement->setAccessibleDescription(QStringLiteral("Órák elhelyezése a következő ablakban kiválasztott hatókörben."));
  QPushButton* full = mode_control->button(QStringLiteral("full_regeneration"));
  full->setToolTip(QStringLiteral("A teljes órarendet újra elkészíti, a zárolt órák megtartásával."));
  full->setAccessibleDescription(
      QStringLiteral("Teljes órarend újragenerálása a zárolások változatlan megtartásával."));

  test_button = icon_secondary(QStringLiteral("Órarend tesztelése"), QStringLiteral("check"), this);
  test_button->setAccessibleDescription(QStringLiteral(
      "Részletesen ellenőrzi az osztályok, tanárok, tantárgyak, kapcsolatok, termek és zárolások tervezhetőségét."));
  parallel_overview_button =
      icon_secondary(QStringLiteral("Párhuzamos kapcsolatok"), QStringLiteral("relationships"), this);
  parallel_overview_button->setAccessibleDescription(QStringLiteral(
      "Megmutatja, mely órakártyákat kezeli a tervező egyetlen párhuzamos egységként, és hol hiányos a kapcsolat."));
  // The overview it opens comes with the rules workspace; until then the button is not offered.
  parallel_overview_button->hide();
  settings_toggle = icon_secondary(QStringLiteral("Szűrők és beállítások"), QStringLiteral("settings"), this);
  settings_toggle->setCheckable(true);
  settings_toggle->setAccessibleDescription(
      QStringLiteral("Az érintett órák, a védelem és a tervezési mód beállításainak megnyitása."));
  // The start dialog sets scope and depth; the drawer has no visible opener.
  settings_toggle->hide();
  advisor_toggle = icon_secondary(QStringLiteral("Tanácsadó"), QStringLiteral("help"), this);
  advisor_toggle->setCheckable(true);
  advisor_toggle->setChecked(true);
  advisor_toggle->setAccessibleDescription(QStringLiteral("A jobb oldali összesítő és Tanácsadó panel megjelenítése."));

  row->addWidget(mode_control, 0);
  row->addStretch(1);
  row->addWidget(test_button);
  row->addWidget(parallel_overview_button);
  row->addWidget(advisor_toggle);
  root_layout->addLayout(row);
}

void AutomaticPlanningWorkspace::build_content() {
  content_host = new PlanningContentHost(this);
  content_layout = new QHBoxLayout(content_host);
  content_layout->setContentsMargins(0, 0, 0, 0);
  content_layout->setSpacing(8);
  build_left_panel();
  build_center_panel();
  build_right_panel();
  content_layout->addWidget(center_panel, 1);
  content_layout->addWidget(right_panel, 0);
  settings_drawer = new ZorvekDetailsDrawer(content_host, QStringLiteral("Szűrők és beállítások"),
                                            QStringLiteral("left"), 400);
  advisor_drawer = new ZorvekDetailsDrawer(content_host, QStringLiteral("Tanácsadó"), QStringLiteral("right"), 388);
  settings_drawer->set_panel(left_panel);
  connect(content_host, &PlanningContentHost::resized, this, [this] {
    run_guarded("AutomaticPlanningWorkspace::content_resized", [this] { update_drawer_geometry(); });
  });
  root_layout->addWidget(content_host, 1);
}

void AutomaticPlanningWorkspace::build_center_panel() {
  center_panel = new SectionCard(content_host);
  center_panel->setObjectName(QStringLiteral("PlanningCenterPanel"));
  center_panel->setMinimumWidth(420);
  auto* layout = new QVBoxLayout(center_panel);
  layout->setContentsMargins(12, 10, 12, 12);
  layout->setSpacing(8);

  mode_explanation = named_label(QString(), "PlanningModeExplanation", center_panel);
  mode_explanation->setWordWrap(true);
  layout->addWidget(mode_explanation);

  auto* metrics = new QHBoxLayout;
  metrics->setSpacing(8);
  metric_primary = new MetricCard(QStringLiteral("Tervben"), QStringLiteral("0"), center_panel);
  metric_secondary = new MetricCard(QStringLiteral("Beállítást igényel"), QStringLiteral("0"), center_panel);
  metric_tertiary = new MetricCard(QStringLiteral("Kimaradt"), QStringLiteral("0"), center_panel);
  for (MetricCard* card : {metric_primary, metric_secondary, metric_tertiary}) metrics->addWidget(card, 1);
  layout->addLayout(metrics);

  results_title = named_label(QStringLiteral("Érintett órák"), "PlanningResultsTitle", center_panel);
  layout->addWidget(results_title);

  auto* filters = new QHBoxLayout;
  search = new SearchField(QStringLiteral("Keresés az eredmények között…"), center_panel, true);
  result_filter = new ComboField(center_panel, true);
  result_filter->addItems({QStringLiteral("Minden"), QStringLiteral("Tervbe kerül"),
                           QStringLiteral("Beállítás szükséges"), QStringLiteral("Beállítás kell"),
                           QStringLiteral("Függőségre vár"), QStringLiteral("Több idő szükséges"),
                           QStringLiteral("Nem talált helyet"), QStringLiteral("Zárolt")});
  filters->addWidget(search, 1);
  filters->addWidget(result_filter);
  layout->addLayout(filters);

  phase_label = named_label(QStringLiteral("1/4 · Előkészítés"), "PlanningPhaseLabel", center_panel);
  phase_label->setAccessibleName(QStringLiteral("A tervezés aktuális fázisa"));
  phase_label->hide();
  progress = new QProgressBar(center_panel);
  progress->setObjectName(QStringLiteral("PlanningProgress"));
  progress->setAccessibleName(QStringLiteral("Automatikus tervezés előrehaladása"));
  progress->setTextVisible(true);
  progress->hide();
  busy_hint = named_label(QString(), "PlanningBusyHint", center_panel);
  busy_hint->setAccessibleName(QStringLiteral("Az automatikus tervezés állapota"));
  busy_hint->setWordWrap(true);
  busy_hint->hide();
  layout->addWidget(phase_label);
  layout->addWidget(progress);
  layout->addWidget(busy_hint);

  table_stack = new QStackedWidget(center_panel);
  table_stack->setObjectName(QStringLiteral("PlanningResultsStack"));
  table = new QTableWidget(0, 7, table_stack);
  table->setObjectName(QStringLiteral("PlanningResultsTable"));
  table->setAccessibleName(QStringLiteral("Automatikus tervezés eredménylistája"));
  table->setHorizontalHeaderLabels({QStringLiteral("Órakártya"), QStringLiteral("Profil"), QStringLiteral("Célhely"),
                                    QStringLiteral("Hét"), QStringLiteral("Állapot"),
                                    QStringLiteral("Kötelező szabály"), QStringLiteral("Megjegyzés")});
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // At a narrow window the columns scroll sideways rather than lose the last ones.
  table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  table->setTextElideMode(Qt::ElideRight);
  table->setWordWrap(false);
  table->verticalHeader()->hide();
  table->verticalHeader()->setDefaultSectionSize(36);
  QHeaderView* header = table->horizontalHeader();
  header->setSectionResizeMode(QHeaderView::Interactive);
  header->setMinimumSectionSize(64);
  header->setStretchLastSection(true);
  const int widths[] = {180, 115, 145, 74, 122, 72};
  for (int column = 0; column < 6; ++column) table->setColumnWidth(column, widths[column]);
  table->setItemDelegateForColumn(4, new PlanningStatusDelegate(table));
  empty_results = new EmptyState(QStringLiteral("Még nincs terv"),
                                 QStringLiteral("Indítsd el a tervezést az eredmények megjelenítéséhez."),
                                 QStringLiteral("magic-wand"), table_stack);
  table_stack->addWidget(table);
  table_stack->addWidget(empty_results);
  table_stack->setCurrentWidget(empty_results);
  layout->addWidget(table_stack, 1);
}

void AutomaticPlanningWorkspace::build_right_panel() {
  right_panel = new SectionCard(content_host);
  right_panel->setObjectName(QStringLiteral("PlanningRightPanel"));
  right_panel->setMinimumWidth(280);
  right_panel->setMaximumWidth(360);
  auto* layout = new QVBoxLayout(right_panel);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->setSpacing(8);

  right_panel_title = named_label(QStringLiteral("Összesítés és Tanácsadó"), "PlanningSectionTitle", right_panel);
  right_status = named_label(QStringLiteral("Még nincs eredmény"), "PlanningAdvisorStatus", right_panel);
  right_status->setProperty("tone", QStringLiteral("neutral"));
  right_summary = named_label(QStringLiteral("Indítsd el a tervezést az összesítés megjelenítéséhez."),
                              "PlanningAdvisorSummary", right_panel);
  right_summary->setWordWrap(true);
  right_summary->setMinimumWidth(0);
  // The whole message wraps: a reason cut after three lines would hide why the plan stopped.
  right_summary->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  right_summary->setSizePolicy(QSizePolicy::Ignored, right_summary->sizePolicy().verticalPolicy());
  right_summary->setAccessibleName(QStringLiteral("Eredmény összegzése"));
  right_stats = named_label(QString(), "PlanningAdvisorStats", right_panel);
  right_stats->setWordWrap(true);
  right_stats->setMinimumWidth(0);
  right_stats->setSizePolicy(QSizePolicy::Ignored, right_stats->sizePolicy().verticalPolicy());

  advisor_tabs = new QTabWidget(right_panel);
  advisor_tabs->setObjectName(QStringLiteral("PlanningAdvisorTabs"));
  advisor_tabs->setAccessibleName(QStringLiteral("Okok és tanácsok"));
  const auto make_list = [this](const char* object_name, const QString& accessible_name) {
    auto* list = new QListWidget(advisor_tabs);
    list->setObjectName(QString::fromLatin1(object_name));
    list->setAccessibleName(accessible_name);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setMouseTracking(true);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A long reason wraps onto more lines instead of ending in an ellipsis.
    list->setWordWrap(true);
    list->setResizeMode(QListView::Adjust);
    return list;
  };
  bottlenecks = make_list("PlanningBottlenecks", QStringLiteral("Legfontosabb szűk keresztmetszetek"));
  advisor = make_list("PlanningAdvisor", QStringLiteral("Javasolt teendők"));
  advisor_tabs->addTab(bottlenecks, QStringLiteral("Okok (0)"));
  advisor_tabs->addTab(advisor, QStringLiteral("Tanácsok (0)"));

  advisor_empty = named_label(QStringLiteral("Még nincs feltárt ok vagy tanács."), "PlanningAdvisorEmpty", right_panel);
  advisor_empty->setAlignment(Qt::AlignCenter);
  advisor_empty->setWordWrap(true);
  advisor_detail = named_label(QString(), "PlanningAdvisorDetail", right_panel);
  advisor_detail->setWordWrap(true);
  advisor_detail->setMinimumWidth(0);
  advisor_detail->setMaximumHeight(160);
  advisor_detail->setSizePolicy(QSizePolicy::Ignored, advisor_detail->sizePolicy().verticalPolicy());
  advisor_detail->setAccessibleName(QStringLiteral("A kiválasztott ok vagy tanács részletei"));
  advisor_detail->hide();
  advisor_open = new SecondaryButton(QStringLiteral("Érintett elem megnyitása"), right_panel, QStringLiteral("compact"));
  advisor_open->setEnabled(false);

  layout->addWidget(right_panel_title);
  layout->addWidget(right_status);
  layout->addWidget(right_summary);
  layout->addWidget(right_stats);
  layout->addWidget(advisor_tabs, 1);
  layout->addWidget(advisor_empty, 1);
  layout->addWidget(advisor_detail);
  layout->addWidget(advisor_open);
}

void AutomaticPlanningWorkspace::build_action_bar() {
  action_bar = new QFrame(this);
  action_bar->setObjectName(QStringLiteral("PlanningActionBar"));
  auto* layout = new QHBoxLayout(action_bar);
  layout->setContentsMargins(0, 8, 0, 0);
  layout->setSpacing(8);
  const QString size = QStringLiteral("default");
  back_button = icon_secondary(QStringLiteral("Vissza az órarendhez"), QStringLiteral("left"), action_bar, size);
  quality_button = icon_secondary(QStringLiteral("Aktuális órarend minősége"), QStringLiteral("view"), action_bar, size);
  quality_button->setAccessibleDescription(QStringLiteral(
      "A jelenleg alkalmazott órarend teljességét, lyukasóráit, eloszlását és teremváltásait értékeli."));
  variants_button = icon_secondary(QStringLiteral("Tervváltozatok"), QStringLiteral("cards"), action_bar, size);
  variants_button->setEnabled(false);
  cancel_button = new TertiaryButton(QStringLiteral("Megszakítás"), action_bar);
  cancel_button->setEnabled(false);
  cancel_button->hide();
  preview_button = icon_secondary(QStringLiteral("Előnézet"), QStringLiteral("view"), action_bar, size);
  preview_button->setEnabled(false);
  run_button = new PrimaryButton(QStringLiteral("Tervezés indítása"), action_bar);
  run_button->set_icon_kind(QStringLiteral("magic-wand"));
  apply_button = new PrimaryButton(QStringLiteral("Terv alkalmazása"), action_bar);
  apply_button->set_icon_kind(QStringLiteral("check"));
  apply_button->setMinimumWidth(176);
  apply_button->setEnabled(false);
  // Whoever enables or disables the apply button moves the emphasis with it.
  apply_button->installEventFilter(this);

  layout->addWidget(back_button);
  layout->addWidget(quality_button);
  layout->addWidget(variants_button);
  layout->addStretch(1);
  layout->addWidget(cancel_button);
  layout->addWidget(preview_button);
  layout->addWidget(run_button);
  layout->addWidget(apply_button);
  root_layout->addWidget(action_bar);
}

void AutomaticPlanningWorkspace::connect_controls() {
  const auto guarded = [this](const char* where, auto body) {
    return [where, body] { run_guarded(where, [&body] { body(); }); };
  };
  connect(&session, &EditingSession::domainEdited, this,
          guarded("AutomaticPlanningWorkspace::domain_edited", [this] { session_domain_edited(); }));
  connect(back_button, &QPushButton::clicked, this, [this] { emit returnRequested(); });
  connect(scope_combo, &QComboBox::currentIndexChanged, this,
          guarded("AutomaticPlanningWorkspace::scope_combo", [this] { scope_changed(); }));
  connect(scope_search, &QLineEdit::textChanged, this, [this](const QString& text) {
    run_guarded("AutomaticPlanningWorkspace::scope_search", [this, &text] { filter_scope_entities(text); });
  });
  connect(scope_entities, &QListWidget::itemSelectionChanged, this,
          guarded("AutomaticPlanningWorkspace::scope_entities", [this] { scope_changed(); }));
  connect(unplaced_only, &QCheckBox::toggled, this,
          guarded("AutomaticPlanningWorkspace::unplaced_only", [this] { scope_changed(); }));
  connect(protection_list, &QListWidget::itemSelectionChanged, this,
          guarded("AutomaticPlanningWorkspace::protection_list", [this] { change_set_configuration_changed(); }));
  connect(accept_scope_closure, &QCheckBox::toggled, this,
          guarded("AutomaticPlanningWorkspace::scope_closure", [this] { change_set_configuration_changed(); }));
  connect(change_budget, &QSpinBox::valueChanged, this,
          guarded("AutomaticPlanningWorkspace::change_budget", [this] { change_set_configuration_changed(); }));
  connect(budget_combo, &QComboBox::currentIndexChanged, this,
          guarded("AutomaticPlanningWorkspace::budget_combo", [this] { change_set_configuration_changed(); }));
  connect(settings_toggle, &QPushButton::toggled, this, [this](bool visible) {
    run_guarded("AutomaticPlanningWorkspace::settings_toggle", [this, visible] { toggle_settings(visible); });
  });
  connect(advisor_toggle, &QPushButton::toggled, this, [this](bool visible) {
    run_guarded("AutomaticPlanningWorkspace::advisor_toggle", [this, visible] { toggle_advisor(visible); });
  });
  connect(settings_drawer, &ZorvekDetailsDrawer::closed, this,
          guarded("AutomaticPlanningWorkspace::settings_drawer_closed", [this] { settings_drawer_closed(); }));
  connect(advisor_drawer, &ZorvekDetailsDrawer::closed, this,
          guarded("AutomaticPlanningWorkspace::advisor_drawer_closed", [this] { advisor_drawer_closed(); }));
  for (const auto& [key, button] : mode_control->buttons()) {
    const QString mode_key = key;
    connect(button, &QPushButton::clicked, this, [this, mode_key] {
      run_guarded("AutomaticPlanningWorkspace::mode_control", [this, &mode_key] { set_mode(mode_key); });
    });
  }
  connect(cancel_button, &QPushButton::clicked, this,
          guarded("AutomaticPlanningWorkspace::cancel_button", [this] { cancel_run(); }));
  connect_result_controls();
  connect_preview_controls();
  connect_tools_controls();
  connect_run_controls();
}

void AutomaticPlanningWorkspace::apply_width_mode(int width, bool force) {
  const ResponsiveMode mode = responsive_policy.mode_for(std::max(width, 1));
  if (!force && responsive_mode_ == mode) {
    update_drawer_geometry();
    return;
  }
  const std::optional<ResponsiveMode> previous = responsive_mode_;
  responsive_mode_ = mode;
  const bool compact = mode == ResponsiveMode::Compact;
  drawer_layout_active_ = compact;

  const int margin = responsive_policy.page_margin(width);
  root_layout->setContentsMargins(margin, 10, margin, 10);
  for (QWidget* widget : {static_cast<QWidget*>(this), static_cast<QWidget*>(page_title),
                          static_cast<QWidget*>(mode_control)}) {
    widget->setProperty("compact", compact);
    repolish(widget);
  }
  subtitle->setVisible(!compact);
  project_badge->setVisible(mode == ResponsiveMode::Wide);
  mode_explanation->setVisible(mode == ResponsiveMode::Wide);
  left_panel_title->hide();
  set_drawer_panel_style(left_panel, true);

  if (compact) {
    if (advisor_drawer->panel() != right_panel) {
      content_layout->removeWidget(right_panel);
      advisor_drawer->set_panel(right_panel);
    }
    right_panel_title->hide();
    set_drawer_panel_style(right_panel, true);
    if (previous != ResponsiveMode::Compact) {
      settings_drawer->close_drawer();
      advisor_drawer->close_drawer();
      set_checked_silently(settings_toggle, false);
      set_checked_silently(advisor_toggle, false);
    }
    left_panel->setVisible(settings_toggle->isChecked());
    right_panel->setVisible(advisor_toggle->isChecked());
  } else {
    settings_drawer->close_drawer();
    set_checked_silently(settings_toggle, false);
    // The layout is no longer a drawer layout, so its closed handler leaves the panel alone.
    advisor_drawer->close_drawer();
    if (advisor_drawer->panel() == right_panel) {
      advisor_drawer->take_panel(content_host);
      content_layout->addWidget(right_panel, 0);
    }
    right_panel_title->show();
    set_drawer_panel_style(right_panel, false);
    if (!previous || *previous == ResponsiveMode::Compact) set_checked_silently(advisor_toggle, true);
    right_panel->setVisible(advisor_toggle->isChecked());
  }
  update_drawer_geometry();
}

void AutomaticPlanningWorkspace::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  run_guarded("AutomaticPlanningWorkspace::resizeEvent", [this, event] {
    if (!content_host) return;
    apply_width_mode(event->size().width());
    update_drawer_geometry();
  });
}

bool AutomaticPlanningWorkspace::eventFilter(QObject* watched, QEvent* event) {
  if (watched == apply_button && event->type() == QEvent::EnabledChange) {
    run_guarded("AutomaticPlanningWorkspace::eventFilter", [this] { sync_action_emphasis(); });
  }
  return QWidget::eventFilter(watched, event);
}

void AutomaticPlanningWorkspace::update_drawer_geometry() {
  if (!settings_drawer || !advisor_drawer) return;
  settings_drawer->update_geometry(0, 0);
  advisor_drawer->update_geometry(0, 0);
}

void AutomaticPlanningWorkspace::toggle_settings(bool visible) {
  if (visible) {
    if (advisor_toggle->isChecked()) {
      set_checked_silently(advisor_toggle, false);
      if (drawer_layout_active_) advisor_drawer->close_drawer();
      right_panel->hide();
    }
    left_panel->show();
    settings_drawer->open_drawer(settings_toggle);
    update_drawer_geometry();
  } else {
    settings_drawer->close_drawer();
    left_panel->hide();
  }
  settings_toggle->setAccessibleDescription(visible ? QStringLiteral("A Szűrők és beállítások panel nyitva.")
                                                    : QStringLiteral("A Szűrők és beállítások panel zárva."));
}

void AutomaticPlanningWorkspace::toggle_advisor(bool visible) {
  if (visible) {
    if (settings_toggle->isChecked()) {
      set_checked_silently(settings_toggle, false);
      settings_drawer->close_drawer();
      left_panel->hide();
    }
    right_panel->show();
    if (drawer_layout_active_) {
      advisor_drawer->open_drawer(advisor_toggle);
      update_drawer_geometry();
    }
  } else {
    if (drawer_layout_active_) advisor_drawer->close_drawer();
    right_panel->hide();
  }
  advisor_toggle->setAccessibleDescription(visible ? QStringLiteral("A Tanácsadó panel nyitva.")
                                                   : QStringLiteral("A Tanácsadó panel zárva."));
}

void AutomaticPlanningWorkspace::settings_drawer_closed() {
  left_panel->hide();
  set_checked_silently(settings_toggle, false);
  settings_toggle->setAccessibleDescription(QStringLiteral("A Szűrők és beállítások panel zárva."));
}

void AutomaticPlanningWorkspace::advisor_drawer_closed() {
  if (!drawer_layout_active_) return;
  right_panel->hide();
  set_checked_silently(advisor_toggle, false);
  advisor_toggle->setAccessibleDescription(QStringLiteral("A Tanácsadó panel zárva."));
}

void AutomaticPlanningWorkspace::sync_action_emphasis() {
  if (!apply_button || !run_button) return;
  const bool apply_ready = apply_button->isEnabled();
  run_button->setProperty("uiRole", apply_ready ? QStringLiteral("secondary") : QStringLiteral("primary"));
  apply_button->setProperty("uiRole", apply_ready ? QStringLiteral("primary") : QStringLiteral("secondary"));
  repolish(run_button);
  repolish(apply_button);
}

void AutomaticPlanningWorkspace::set_checked_silently(SecondaryButton* button, bool checked) {
  const QSignalBlocker blocker(button);
  button->setChecked(checked);
}

void AutomaticPlanningWorkspace::set_drawer_panel_style(QWidget* panel, bool active) {
  panel->setProperty("drawerMode", active);
  repolish(panel);
}

}  // namespace zorvek
