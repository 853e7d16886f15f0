// The settings panel of the planning page: its tabs for the scope, the planning depth with the
// change budget, and the protection, and the controls the page's mode shows or hides.

#include "ui/planning/planning_settings_panel.h"

#include "ui/planning/planning_metrics.h"
#include "ui/planning/planning_selection_list.h"
#include "ui/planning/planning_style.h"
#include "ui/planning/planning_texts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/named_label.h"
#include "ui_system/components/text_fields.h"
#include "ui_system/components/vertical_scroll.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zorvek {

namespace {

struct ScopeKey {
  const char* key;
  const char* text;
};

// The scope keys in the order of the scope list.
constexpr ScopeKey SCOPE_KEYS[] = {
    {"view", "Aktuális órarendi nézet"},
    {"selected", "Kijelölt órakártyák"},
    {"profile", "Aktuális órarendi profil"},
    {"classes", "Egy vagy több osztály"},
    {"groups", "Egy vagy több csoport"},
    {"teachers", "Egy vagy több tanár"},
    {"rooms", "Egy vagy több terem"},
    {"sites", "Egy vagy több feladatellátási hely"},
    {"days", "Egy vagy több nap"},
    {"project", "Teljes projekt"},
};

QLabel* plain_label(const QString& text, QWidget* parent) { return new QLabel(text, parent); }

// A tab page: a frameless scroll area around a content widget named after the page.
QVBoxLayout* add_section(QTabWidget& tabs, const char* object_name, const QString& accessible_name,
                         const QString& title) {
  auto* scroll = new QScrollArea(&tabs);
  scroll->setObjectName(QString::fromLatin1(object_name) + QStringLiteral("Scroll"));
  make_vertical_scroll(*scroll);
  auto* content = new QWidget(scroll);
  content->setObjectName(QString::fromLatin1(object_name));
  content->setAccessibleName(accessible_name);
  content->setMinimumWidth(0);
  auto* layout = new QVBoxLayout(content);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->setSpacing(8);
  scroll->setWidget(content);
  tabs.addTab(scroll, title);
  return layout;
}

// The settings only the change modes use, the last block of a tab: hidden until such a mode
// is chosen, their caption first.
QVBoxLayout* add_change_mode_block(QVBoxLayout& tab_layout, QFrame*& block, const char* object_name,
                                   const QString& caption) {
  block = new QFrame(tab_layout.parentWidget());
  block->setObjectName(QString::fromLatin1(object_name));
  auto* layout = new QVBoxLayout(block);
  layout->setContentsMargins(0, 4, 0, 0);
  layout->setSpacing(6);
  layout->addWidget(plain_label(caption, block));
  block->hide();
  tab_layout.addWidget(block);
  tab_layout.addStretch(1);
  return layout;
}

void make_summary_label(QLabel* label, const char* object_name) {
  label->setObjectName(QString::fromLatin1(object_name));
  label->setWordWrap(true);
  label->setMinimumWidth(0);
  label->setSizePolicy(QSizePolicy::Ignored, label->sizePolicy().verticalPolicy());
}

}  // namespace

PlanningSettingsPanel::PlanningSettingsPanel(PlanningSettingsSession session, QWidget* parent)
    : SectionCard(parent), session_(session) {
  build_interface();
  connect_controls();
}

void PlanningSettingsPanel::build_interface() {
  setObjectName(QStringLiteral("PlanningLeftPanel"));
  set_side_panel_width(*this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->setSpacing(8);
  left_panel_title =
      named_label(QStringLiteral("Érintett órák és beállítások"), QStringLiteral("PlanningSectionTitle"), this);
  layout->addWidget(left_panel_title);

  auto* summary = new QFrame(this);
  summary->setObjectName(QStringLiteral("PlanningSettingsSummary"));
  auto* summary_layout = new QHBoxLayout(summary);
  summary_layout->setContentsMargins(0, 0, 0, 0);
  summary_layout->setSpacing(6);
  scope_total_metric = new PlanningMiniMetric(QStringLiteral("Érintett"), summary);
  scope_placed_metric = new PlanningMiniMetric(QStringLiteral("Elhelyezett"), summary);
  scope_unplaced_metric = new PlanningMiniMetric(QStringLiteral("Elhelyezetlen"), summary);
  for (PlanningMiniMetric* metric : {scope_total_metric, scope_placed_metric, scope_unplaced_metric}) {
    summary_layout->addWidget(metric, 1);
  }
  layout->addWidget(summary);

  settings_sections = new QTabWidget(this);
  settings_sections->setObjectName(QStringLiteral("PlanningSettingsSections"));
  settings_sections->setAccessibleName(QStringLiteral("Tervezési beállítások lapjai"));
  settings_sections->setTabPosition(QTabWidget::North);
  settings_sections->setFocusPolicy(Qt::StrongFocus);
  QTabBar* bar = settings_sections->tabBar();
  bar->setObjectName(QStringLiteral("PlanningSettingsTabBar"));
  bar->setAccessibleName(QStringLiteral("Érintett órák, tervezési mód és védelem lapok"));
  bar->setFocusPolicy(Qt::StrongFocus);
  bar->setExpanding(true);
  bar->setUsesScrollButtons(false);
  layout->addWidget(settings_sections, 1);

  // Tab "Érintett órák".
  QVBoxLayout* scope_layout = add_section(*settings_sections, "PlanningScopeSection",
                                          QStringLiteral("Hatókör beállításai"), QStringLiteral("Érintett órák"));
  QWidget* scope_page = scope_layout->parentWidget();
  scope_layout->addWidget(plain_label(QStringLiteral("Érintett órák köre"), scope_page));
  scope_combo = new ComboField(scope_page, true);
  for (const ScopeKey& key : SCOPE_KEYS) {
    scope_combo->addItem(QString::fromUtf8(key.text), QString::fromLatin1(key.key));
  }
  scope_combo->setAccessibleName(QStringLiteral("A tervezésben érintett órák köre"));
  scope_search = new SearchField(QStringLiteral("Órakártya keresése…"), scope_page, true);
  scope_search->setAccessibleName(QStringLiteral("Keresés a választható órakártyák között"));
  scope_search->hide();
  scope_entities = new PlanningSelectionList(scope_page);
  scope_entities->setObjectName(QStringLiteral("PlanningScopeEntities"));
  scope_entities->setSelectionMode(QAbstractItemView::MultiSelection);
  scope_entities->setMaximumHeight(116);
  scope_entities->setAccessibleName(QStringLiteral("Az érintett órák kijelöléséhez választható elemek"));
  scope_entities->hide();
  scope_selection_hint = named_label(
      QStringLiteral("Kattints több elemre a kijelöléshez; újabb kattintással megszüntetheted a kijelölést."),
      QStringLiteral("PlanningSelectionHint"), scope_page, true);
  scope_selection_hint->hide();
  unplaced_only = new QCheckBox(QStringLiteral("Csak jelenleg elhelyezetlen órák"), scope_page);
  unplaced_only->setChecked(true);
  unplaced_only->setFocusPolicy(Qt::TabFocus);
  scope_summary = new QLabel(scope_page);
  make_summary_label(scope_summary, "PlanningScopeSummary");
  scope_summary->setAccessibleName(QStringLiteral("Az érintett órák összefoglalása"));
  scope_preview = new SecondaryButton(QStringLiteral("Érintett órák előnézete"), scope_page, QStringLiteral("compact"));
  for (QWidget* widget : std::initializer_list<QWidget*>{scope_combo, scope_search, scope_entities,
                                                         scope_selection_hint, unplaced_only, scope_summary,
                                                         scope_preview}) {
    scope_layout->addWidget(widget);
  }
  scope_layout->addStretch(1);

  // Tab "Tervezési mód".
  QVBoxLayout* search_layout = add_section(*settings_sections, "PlanningSearchSection",
                                           QStringLiteral("A tervezési mód beállításai"), QStringLiteral("Tervezési mód"));
  QWidget* search_page = search_layout->parentWidget();
  search_layout->addWidget(plain_label(QStringLiteral("Aktív órarendi környezet"), search_page));
  context_summary = new QLabel(search_page);
  make_summary_label(context_summary, "PlanningContextSummary");
  search_layout->addWidget(context_summary);
  search_layout->addWidget(plain_label(QStringLiteral("Tervezési mód"), search_page));
  budget_combo = new ComboField(search_page, true);
  for (const PlanningDepthOption& option : PLANNING_MODE_OPTIONS) {
    budget_combo->addItem(option.label.toString(), option.preset.toString());
  }
  budget_combo->setCurrentIndex(DEFAULT_PLANNING_DEPTH_INDEX);
  budget_combo->setAccessibleName(QStringLiteral("Tervezési mód"));
  budget_combo->setAccessibleDescription(QStringLiteral(
      "Az Alapos és a Nagyon alapos mód több lehetséges elhelyezést néz át, ezért tovább tarthat. A tervezés hamarabb "
      "befejeződik, ha elkészült a terv."));
  budget_combo->setToolTip(QStringLiteral(
      "Gyors: legfeljebb 15 mp. Normál: legfeljebb 1 perc. Alapos: legfeljebb 5 perc. Nagyon alapos: legfeljebb 15 "
      "perc. A tervezés bármelyik módban hamarabb befejeződhet, ha elkészült."));
  search_layout->addWidget(budget_combo);
  QVBoxLayout* change_budget_layout = add_change_mode_block(*search_layout, change_budget_settings,
                                                            "PlanningChangeBudgetSettings",
                                                            QStringLiteral("Változtatási keret"));
  change_budget = new QSpinBox(change_budget_settings);
  change_budget->setRange(0, FULL_REGENERATION_CHANGE_BUDGET);
  change_budget->setValue(24);
  change_budget->setSuffix(QStringLiteral(" óracsoport"));
  change_budget->setAccessibleName(QStringLiteral("Legfeljebb módosítható, együtt kezelendő óracsoportok"));
  change_budget_layout->addWidget(change_budget);
  quality_summary = new QLabel(
      QStringLiteral("A rendszer először minden kötelező szabályt betart, majd az ajánlott szabályoktól való eltérést "
                     "és a szükséges áthelyezések számát csökkenti."),
      change_budget_settings);
  make_summary_label(quality_summary, "PlanningContextSummary");
  quality_summary->setAccessibleName(QStringLiteral("Minőségi prioritások összefoglalása"));
  change_budget_layout->addWidget(quality_summary);

  // Tab "Védelem".
  QVBoxLayout* protection_layout = add_section(*settings_sections, "PlanningProtectionSection",
                                               QStringLiteral("Védelmi beállítások"), QStringLiteral("Védelem"));
  QWidget* protection_page = protection_layout->parentWidget();
  existing_protected = new QCheckBox(QStringLiteral("Meglévő elhelyezések védve"), protection_page);
  existing_protected->setChecked(true);
  existing_protected->setEnabled(false);
  existing_protected->setFocusPolicy(Qt::TabFocus);
  existing_protected->setAccessibleDescription(
      QStringLiteral("Elhelyezés módban minden meglévő elhelyezés változatlan marad."));
  protection_layout->addWidget(existing_protected);
  QVBoxLayout* change_set_layout = add_change_mode_block(*protection_layout, change_set_settings,
                                                         "PlanningChangeSetSettings",
                                                         QStringLiteral("Külön kijelölt védett órák"));
  protection_list = new PlanningSelectionList(change_set_settings);
  protection_list->setObjectName(QStringLiteral("PlanningProtectionList"));
  protection_list->setSelectionMode(QAbstractItemView::MultiSelection);
  protection_list->setMaximumHeight(82);
  protection_list->setAccessibleName(QStringLiteral("Külön kijelölt védett órák"));
  protection_list->setAccessibleDescription(QStringLiteral(
      "Kattints az órákra a védelem be- vagy kikapcsolásához. A kijelölt órák elhelyezése változatlan marad."));
  change_set_layout->addWidget(protection_list);
  protection_selection_hint =
      named_label(QStringLiteral("Kattints több órára a védelemhez; újabb kattintással megszüntetheted a kijelölést."),
                  QStringLiteral("PlanningSelectionHint"), change_set_settings, true);
  change_set_layout->addWidget(protection_selection_hint);
  protection_preview = new SecondaryButton(QStringLiteral("Védelem előnézete"), change_set_settings, QStringLiteral("compact"));
  change_set_layout->addWidget(protection_preview);
  accept_scope_closure = new QCheckBox(QStringLiteral("Az érintett órák körének automatikus bővítése"), change_set_settings);
  accept_scope_closure->setFocusPolicy(Qt::TabFocus);
  accept_scope_closure->setAccessibleDescription(
      QStringLiteral("Csak a jelzett, együtt kezelendő órakártyákkal bővíti az érintett órák körét."));
  change_set_layout->addWidget(accept_scope_closure);
  settings_sections->setCurrentIndex(0);
}

void PlanningSettingsPanel::connect_controls() {
  connect(scope_combo, &QComboBox::currentIndexChanged, this,
          guarded("PlanningSettingsPanel::scope_combo", [this] { emit scopeEdited(); }));
  connect(scope_search, &QLineEdit::textChanged, this, [this](const QString& text) {
    run_guarded("PlanningSettingsPanel::scope_search", [this, &text] { scope_entities->filter_rows(text); });
  });
  connect(scope_entities, &QListWidget::itemSelectionChanged, this,
          guarded("PlanningSettingsPanel::scope_entities", [this] { emit scopeEdited(); }));
  connect(unplaced_only, &QCheckBox::toggled, this,
          guarded("PlanningSettingsPanel::unplaced_only", [this] { emit scopeEdited(); }));
  connect(protection_list, &QListWidget::itemSelectionChanged, this,
          guarded("PlanningSettingsPanel::protection_list", [this] { emit configurationEdited(); }));
  connect(accept_scope_closure, &QCheckBox::toggled, this,
          guarded("PlanningSettingsPanel::scope_closure", [this] { emit configurationEdited(); }));
  connect(change_budget, &QSpinBox::valueChanged, this,
          guarded("PlanningSettingsPanel::change_budget", [this] { emit configurationEdited(); }));
  connect(budget_combo, &QComboBox::currentIndexChanged, this,
          guarded("PlanningSettingsPanel::budget_combo", [this] { emit configurationEdited(); }));
}

void PlanningSettingsPanel::set_running(bool active) {
  for (QWidget* widget : std::initializer_list<QWidget*>{scope_combo, budget_combo, scope_search, scope_entities,
                                                         scope_preview, protection_list, protection_preview,
                                                         accept_scope_closure, change_budget}) {
    widget->setEnabled(!active);
  }
  const QString key = scope_key();
  unplaced_only->setEnabled(!active && key != QLatin1String("days") && key != QLatin1String("selected"));
}

void PlanningSettingsPanel::show_settings_of_mode() {
  const bool placement = mode_ == QLatin1String("placement");
  const bool optimisation = mode_ == QLatin1String("optimisation");
  const bool partial_change_set = !placement && !full_regeneration_;
  change_set_settings->setVisible(partial_change_set);
  change_budget_settings->setVisible(!placement);
  accept_scope_closure->setVisible(optimisation);
  existing_protected->setVisible(placement);
  settings_sections->setCurrentIndex(placement ? 0 : 2);
  if (!placement) {
    const QSignalBlocker blocker(unplaced_only);
    unplaced_only->setChecked(false);
    // The scope follows the cleared box, so the counts shown are those of the cards the
    // change-set run would really take.
    scope_.unplaced_only = false;
  }
}

}  // namespace zorvek
