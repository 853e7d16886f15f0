// The settings panel of the planning page: its tabs for the scope, the planning depth with the
// change budget, and the protection, and the controls the page's mode shows or hides; then
// what it turns into a run's request.

#include "ui/planning/planning_settings_panel.h"

#include "application/planning/rooms/room_assignment.h"
#include "application/planning/services/planning_depth.h"
#include "domain/sorted_texts.h"
#include "editing_session/placement_previews.h"
#include "editing_session/session_commands.h"
#include "editing_session/session_grid.h"
#include "sorting/hungarian_natural_key.h"
#include "ui/planning/planning_metrics.h"
#include "ui/planning/planning_scope_counts.h"
#include "ui/planning/planning_selectable_cards.h"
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

#include <algorithm>
#include <tuple>

namespace zorvek {

namespace {

// A scope kind: the key is stored as the item's data and compared as text throughout this panel
// and in planning_scope_of_choice(), while the text is only shown. A changed key has to be changed
// in those comparisons too.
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
  // The returned layout belongs to the content widget, so callers get the page to use as a parent
  // through parentWidget().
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
  // The content has its layout by now, as QScrollArea requires before setWidget(). Rows added
  // later through the returned layout still take part in it.
  scroll->setWidget(content);
  tabs.addTab(scroll, title);
  return layout;
}

// The settings only the change modes use, the last block of a tab: hidden until such a mode
// is chosen, their caption first.
QVBoxLayout* add_change_mode_block(QVBoxLayout& tab_layout, QFrame*& block, const char* object_name,
                                   const QString& caption) {
  // The block is a reference to the caller's own pointer, set here so that show_settings_of_mode()
  // can show and hide the frame later.
  block = new QFrame(tab_layout.parentWidget());
  block->setObjectName(QString::fromLatin1(object_name));
  auto* layout = new QVBoxLayout(block);
  layout->setContentsMargins(0, 4, 0, 0);
  layout->setSpacing(6);
  layout->addWidget(plain_label(caption, block));
  block->hide();
  tab_layout.addWidget(block);
  // The stretch closes the tab and keeps its controls at the top while the block is hidden, so
  // further widgets belong in the returned layout and not in the tab's.
  tab_layout.addStretch(1);
  return layout;
}

void make_summary_label(QLabel* label, const char* object_name) {
  label->setObjectName(QString::fromLatin1(object_name));
  label->setWordWrap(true);
  label->setMinimumWidth(0);
  // With the Ignored policy a long summary wraps at the width the panel gives it, where its size
  // hint could otherwise push the panel wider. The vertical policy stays as it was.
  label->setSizePolicy(QSizePolicy::Ignored, label->sizePolicy().verticalPolicy());
}

}  // namespace

// The controls are built and given their starting values before they are connected, so setting
// those values emits neither scopeEdited nor configurationEdited.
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
  // In this mode a plain click toggles one row and leaves the others alone, which is what the hint
  // below the list tells the user.
  scope_entities->setSelectionMode(QAbstractItemView::MultiSelection);
  scope_entities->setMaximumHeight(116);
  scope_entities->setAccessibleName(QStringLiteral("Az érintett órák kijelöléséhez választható elemek"));
  scope_entities->hide();
  scope_selection_hint = named_label(
      QStringLiteral("Kattints több elemre a kijelöléshez; újabb kattintással megszüntetheted a kijelölést."),
      QStringLiteral("PlanningSelectionHint"), scope_page, true);
  scope_selection_hint->hide();
  unplaced_only = new QCheckBox(QStringLiteral("Csak jelenleg elhelyezetlen órák"), scope_page);
  // This is only the starting value: read_scope() clears the box for the "days" and "selected"
  // kinds, and show_settings_of_mode() clears it for the change modes.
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
  // Each item carries the key of its depth, which current_budget() parses back. The default is
  // chosen by index, so DEFAULT_PLANNING_DEPTH_INDEX has to fit the order of
  // PLANNING_MODE_OPTIONS.
  for (const PlanningDepthOption& option : PLANNING_MODE_OPTIONS) {
    budget_combo->addItem(option.label.toString(), planning_depth_key(option.depth));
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
  // The upper limit is the same value that settings() passes for a full regeneration, whatever
  // this box holds then.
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
  // The box states a rule and is not a choice: it stays ticked and disabled. set_running() leaves
  // it out, and show_settings_of_mode() only decides whether it is seen.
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
  // The box is offered for optimisation only. A regeneration takes in the linked cards without
  // asking, as closure_accepted() shows.
  accept_scope_closure = new QCheckBox(QStringLiteral("Az érintett órák körének automatikus bővítése"), change_set_settings);
  accept_scope_closure->setFocusPolicy(Qt::TabFocus);
  accept_scope_closure->setAccessibleDescription(
      QStringLiteral("Csak a jelzett, együtt kezelendő órakártyákkal bővíti az érintett órák körét."));
  change_set_layout->addWidget(accept_scope_closure);
  settings_sections->setCurrentIndex(0);
}

void PlanningSettingsPanel::connect_controls() {
  // Two signals tell the page what has changed: scopeEdited for the controls that feed scope_, and
  // configurationEdited for protection, closure, budget and depth. The panel does not re-read
  // anything on its own here, so whoever handles scopeEdited has to call read_scope().
  connect(scope_combo, &QComboBox::currentIndexChanged, this,
          guarded("PlanningSettingsPanel::scope_combo", [this] { emit scopeEdited(); }));
  // A search only hides rows. It does not change the scope, so no signal goes out.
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

// Locks the controls that would change the request while work is running. The tabs themselves stay
// usable, so the settings can still be looked at.
void PlanningSettingsPanel::set_running(bool active) {
  for (QWidget* widget : std::initializer_list<QWidget*>{scope_combo, budget_combo, scope_search, scope_entities,
                                                         scope_preview, protection_list, protection_preview,
                                                         accept_scope_closure, change_budget}) {
    widget->setEnabled(!active);
  }
  const QString key = scope_key();
  // The end of a run must not enable this box for kinds where it has no meaning, so the same two
  // keys are left out as in read_scope().
  unplaced_only->setEnabled(!active && key != QLatin1String("days") && key != QLatin1String("selected"));
}

// Fits the controls to mode_ and full_regeneration_, which have to be set before. Placement shows
// the fixed protection box and hides both change blocks. A partial change run shows the protection
// list and the change budget, with the closure box added for optimisation. A full regeneration
// hides the whole protection block, because protection() then ignores the ticks in it.
void PlanningSettingsPanel::show_settings_of_mode() {
  const bool placement = mode_ == PlanningMode::Placement;
  const bool optimisation = mode_ == PlanningMode::Optimisation;
  const bool partial_change_set = !placement && !full_regeneration_;
  change_set_settings->setVisible(partial_change_set);
  change_budget_settings->setVisible(!placement);
  accept_scope_closure->setVisible(optimisation);
  existing_protected->setVisible(placement);
  // The indexes follow the order in which build_interface() adds the tabs: 0 is "Érintett órák"
  // and 2 is "Védelem". materialize_scope() relies on the same order when it sets the title of tab
  // 2.
  settings_sections->setCurrentIndex(placement ? 0 : 2);
  if (!placement) {
    // Blocked, so that no scopeEdited goes out in the middle of a mode change. The counts on
    // screen follow only when materialize_scope() runs next.
    const QSignalBlocker blocker(unplaced_only);
    unplaced_only->setChecked(false);
    // The scope follows the cleared box, so the counts shown are those of the cards the
    // change-set run would really take.
    scope_.unplaced_only = false;
  }
}

// What the settings panel turns into a run's request: the scope read from its controls, the
// snapshot of the project under that scope, the protection, the settings, and what the start
// dialog is given of them.
namespace {

// The kinds whose list is filled by collection_rows(). The two belong together: a key added here
// without a branch there would show an empty list. "selected" is left out, as its rows are cards
// and are built separately.
bool is_collection_key(const QString& key) {
  static const QStringList KEYS{QStringLiteral("classes"), QStringLiteral("groups"), QStringLiteral("teachers"),
                                QStringLiteral("rooms"),   QStringLiteral("sites"),  QStringLiteral("days")};
  return KEYS.contains(key);
}

// Explains the state of the unplaced-only box; read_scope() uses the text both as the tooltip and
// as the accessible description.
QString unplaced_only_hint(const QString& key) {
  if (key == QLatin1String("days")) {
    return QStringLiteral("A nap szerinti hatókör csak már elhelyezett órákra értelmezhető.");
  }
  if (key == QLatin1String("selected")) {
    return QStringLiteral("A listában eleve csak elhelyezetlen órakártyák választhatók.");
  }
  return QStringLiteral("Csak a jelenleg elhelyezetlen órák kerüljenek az érintett körbe.");
}

struct EntityRow {
  QString id;
  QString text;
};

// The entities of a collection key as (id, name), active or not.
std::vector<EntityRow> collection_rows(const ProjectAggregate& project, const QString& key) {
  std::vector<EntityRow> rows;
  // The maps hold different entity types, so the lambda is generic and needs only an id and a name
  // from each. A key that matches none of the branches gives no rows.
  const auto add_all = [&rows](const auto& map) {
    for (const auto& [id, entity] : map) rows.push_back({id, entity.name});
  };
  if (key == QLatin1String("classes")) add_all(project.classes);
  if (key == QLatin1String("groups")) add_all(project.groups);
  if (key == QLatin1String("teachers")) add_all(project.teachers);
  if (key == QLatin1String("rooms")) add_all(project.rooms);
  if (key == QLatin1String("sites")) add_all(project.sites);
  if (key == QLatin1String("days")) add_all(project.teaching_days);
  std::vector<std::pair<HungarianSortKey, EntityRow>> keyed;
  keyed.reserve(rows.size());
  // The sort key is worked out once for each row instead of in every comparison. std::move is only
  // a cast here, so row.text is still whole when the key is made from it.
  for (EntityRow& row : rows) keyed.emplace_back(hungarian_natural_key(row.text), std::move(row));
  std::sort(keyed.begin(), keyed.end(), [](const auto& left, const auto& right) {
    // The id decides between equal names, so two teachers with the same name keep one order on
    // every rebuild.
    return std::tie(left.first, left.second.id) < std::tie(right.first, right.second.id);
  });
  rows.clear();
  for (auto& [folded, row] : keyed) rows.push_back(std::move(row));
  return rows;
}

// Reads the rows in list order, the hidden and the unticked ones included; selected_ids() is the
// one that looks at ticks.
QStringList list_ids(const QListWidget& list) {
  QStringList ids;
  for (int row = 0; row < list.count(); ++row) ids.push_back(list.item(row)->data(Qt::UserRole).toString());
  return ids;
}

QStringList sorted_copy(QStringList ids) {
  std::sort(ids.begin(), ids.end());
  return ids;
}

}  // namespace

// Falls back to "view" when there is no list yet or the current item carries no key, so callers
// can compare the result without testing for an empty one.
QString PlanningSettingsPanel::scope_key() const {
  if (!scope_combo) return QStringLiteral("view");
  const QString key = scope_combo->currentData().toString();
  return key.isEmpty() ? QStringLiteral("view") : key;
}

// An unknown key leaves the choice as it was. No scopeEdited is emitted, so scope_ and the entity
// list stay on the former kind until read_scope() is called.
void PlanningSettingsPanel::select_scope_key_silently(const QString& key) {
  const int index = scope_combo->findData(key);
  if (index < 0) return;
  const QSignalBlocker blocker(scope_combo);
  scope_combo->setCurrentIndex(index);
}

// Describes the view the scope is resolved against. The selected cards come from one of two
// places: with the "selected" kind they are the ticked rows, with any other kind the single card
// armed in the editor, if there is one.
PlanningViewContext PlanningSettingsPanel::context() const {
  const SessionView& view = session_.grid.view();
  QStringList selected;
  if (scope_key() == QLatin1String("selected")) {
    for (const QString& id : scope_entities->selected_ids()) {
      // The list is renewed only by rebuild_scope_entities(), so a row may belong to a card that
      // has since left the project. Such ids are dropped.
      if (session_.commands.project().lesson_cards.contains(id)) selected.push_back(id);
    }
    std::sort(selected.begin(), selected.end());
  } else if (const std::optional<QString>& armed = session_.previews.preview_lesson_id(); armed && !armed->isEmpty()) {
    selected.push_back(*armed);
  }
  return PlanningViewContext{.profile_id = view.schedule_profile_id,
                             .week_scope = view.week_scope,
                             .week_start = view.week_start,
                             .filters = view.filters,
                             .selected_card_ids = selected};
}

// Brings the entity list in line with the kind. The rows are replaced only when the set of ids
// differs, because a rebuild throws away the user's ticks and this runs on every read_scope().
void PlanningSettingsPanel::rebuild_scope_entities(const QString& key) {
  if (key == QLatin1String("selected")) {
    const QList<PlanningChoice> rows = planning_selectable_cards(session_.commands, session_.grid);
    QStringList wanted;
    for (const PlanningChoice& row : rows) wanted.push_back(row.value);
    // Both sides are sorted, so only the ids count and not their order: rows b, a, c against
    // wanted a, b, c lead to no rebuild.
    if (sorted_copy(list_ids(*scope_entities)) != sorted_copy(wanted)) {
      // Clearing and ticking rows would each emit itemSelectionChanged and so scopeEdited, while
      // read_scope() is still at work. It reads the ticks itself right after the rebuild.
      const QSignalBlocker blocker(scope_entities);
      scope_entities->clear();
      const std::optional<QString>& armed = session_.previews.preview_lesson_id();
      for (const PlanningChoice& row : rows) {
        auto* item = new QListWidgetItem(row.label, scope_entities);
        item->setData(Qt::UserRole, row.value);
        // The item was put into the list by its constructor, which also gave the list ownership.
        // The tick has to come after that, because the selection is kept by the list and not by
        // the item.
        if (armed && *armed == row.value) item->setSelected(true);
      }
    }
    scope_search->show();
    // New rows start visible, so the text still standing in the search field is applied to them
    // again.
    scope_entities->filter_rows(scope_search->text());
    scope_entities->show();
    scope_selection_hint->show();
    return;
  }
  scope_search->hide();
  if (is_collection_key(key)) {
    const std::vector<EntityRow> rows = collection_rows(session_.commands.project(), key);
    QStringList wanted;
    for (const EntityRow& row : rows) wanted.push_back(row.id);
    if (sorted_copy(list_ids(*scope_entities)) != sorted_copy(wanted)) {
      // Blocked for the same reason as for the cards above: the caller picks up the new selection
      // without a signal.
      const QSignalBlocker blocker(scope_entities);
      scope_entities->clear();
      for (const EntityRow& row : rows) {
        auto* item = new QListWidgetItem(row.text, scope_entities);
        item->setData(Qt::UserRole, row.id);
      }
      // The list is rebuilt without its filter, so a search of the card key leaves no row hidden.
      if (scope_entities->count() > 0) scope_entities->setCurrentRow(0);
    }
    scope_entities->show();
    scope_selection_hint->show();
    return;
  }
  // "view", "profile" and "project" have no list of their own. The rows are only hidden, not
  // removed, which lets their ticks come back with the same kind.
  scope_entities->hide();
  scope_selection_hint->hide();
}

// Reads the controls into scope_ and then resolves it. The order matters: the list must hold the
// rows of the current kind before its ticks are read, and scope_ must be complete before
// materialize_scope() uses it. busy keeps the unplaced-only box disabled during a run.
void PlanningSettingsPanel::read_scope(bool busy) {
  const QString key = scope_key();
  const bool forced_off = key == QLatin1String("days") || key == QLatin1String("selected");
  if (forced_off) {
    // Blocked, as the change would otherwise emit scopeEdited and ask for another read from inside
    // this one. The box is not ticked again when another kind is chosen later.
    const QSignalBlocker blocker(unplaced_only);
    unplaced_only->setChecked(false);
  }
  unplaced_only->setEnabled(!forced_off && !busy);
  unplaced_only->setToolTip(unplaced_only_hint(key));
  unplaced_only->setAccessibleDescription(unplaced_only_hint(key));

  rebuild_scope_entities(key);
  // A hidden list may still hold ticks of an earlier kind, so it is read only for the kinds that
  // show it. After ticking two classes and switching to "project", no ids are passed on.
  const QStringList ticked =
      is_collection_key(key) || key == QLatin1String("selected") ? scope_entities->selected_ids() : QStringList{};
  scope_ = planning_scope_of_choice(key, ticked, unplaced_only->isChecked(), session_.grid.view().schedule_profile_id);
  materialize_scope();
}

// Resolves scope_ as it stands, without reading the scope controls into it again, and renews every
// count and summary on the panel.
void PlanningSettingsPanel::materialize_scope() {
  const ProjectAggregate& project = session_.commands.project();
  // The refresh comes first, because refresh_protection_list() and current_movable_scope() below
  // take their cards from the snapshot it leaves in snapshots_. The domain revision, the scope,
  // the view and the placement flag go in together, as the result depends on them all.
  const MaterializedPlanningScope& resolved =
      snapshots_.refresh(project, session_.commands.projects().domain_revision(), scope_, context(),
                         mode_ == PlanningMode::Placement)
          .scope;

  scope_total_metric->set_value(static_cast<int>(resolved.card_ids.size()));
  scope_placed_metric->set_value(static_cast<int>(resolved.placed_card_ids.size()));
  scope_unplaced_metric->set_value(static_cast<int>(resolved.unplaced_card_ids.size()));

  QStringList week_labels;
  for (const QString& week_mode : resolved.week_modes) week_labels.push_back(week_mode_label(week_mode));
  QString summary = QStringLiteral("%1 órarendi profil · Heti rend: %2")
                        .arg(QString::number(resolved.profile_ids.size()),
                             week_labels.isEmpty() ? QStringLiteral("—") : week_labels.join(QStringLiteral(", ")));
  if (resolved.planning_disabled_count > 0) {
    summary += QStringLiteral(" · Órarendi elhelyezésből kizárva: %1").arg(resolved.planning_disabled_count);
  }
  const SessionView& view = session_.grid.view();
  // The note appears only when the view has filters that the user might expect to count.
  if (scope_key() == QLatin1String("project") && view.filters.active_count() > 0) {
    summary += QStringLiteral("\nA Teljes projekt hatókörben nem érvényesülnek az órarendi nézet szűrői.");
  }

  // The viewed profile may be missing from the project; a dash then stands for its name.
  const ScheduleProfile* profile = project.schedule_profiles.find(view.schedule_profile_id);
  context_summary->setText(QStringLiteral("%1 · Megjelenített hét: %2\nAktív szűrők: %3")
                               .arg(profile ? profile->name : QStringLiteral("—"), week_scope_label(view.week_scope),
                                    QString::number(view.filters.active_count())));

  // The list has to match the new snapshot before the movable scope is worked out, because
  // protection() reads the ticks from its rows.
  refresh_protection_list();

  if (change_set_mode()) {
    // These counts depend on the ticked protection and on the accepted closure as well as on the
    // scope, so they are worked out anew each time. With 3 protected cards the tab reads "Védelem
    // (3)".
    const MaterializedMovableScope movable = current_movable_scope();
    settings_sections->setTabText(2, QStringLiteral("Védelem (%1)").arg(movable.protected_card_ids.size()));
    summary += QStringLiteral("\nMozgatható: %1 · Az érintett körön kívül változatlan: %2")
                   .arg(QString::number(movable.movable_card_ids.size()),
                        QString::number(movable.outside_fixed_card_ids.size()));
    if (movable.closure_required) {
      summary += QStringLiteral("\nBevonandó kapcsolt órák: %1").arg(movable.closure_added_card_ids.size());
    }
  } else {
    // Placement has no movable cards to count. The plain title is set again so that the number of
    // an earlier change mode does not stay on the tab.
    settings_sections->setTabText(2, QStringLiteral("Védelem"));
  }
  scope_summary->setText(summary);
}

// Lists the placed cards of the current snapshot as rows that can be protected. Without a snapshot
// the list is left as it is.
void PlanningSettingsPanel::refresh_protection_list() {
  if (!protection_list || !snapshots_.snapshot()) return;
  // Read before the list is cleared, since the ticks live only in its rows. They are put back
  // below on the cards that are still listed; ticks of cards that dropped out of the scope are
  // lost.
  const QStringList protected_ids = protection().protected_card_ids;
  const QStringList& wanted = snapshots_.snapshot()->scope.placed_card_ids;
  // Compared without sorting, because the rows are added in exactly the order of the placed ids.
  // An unchanged list returns here and keeps its ticks and scroll position.
  if (list_ids(*protection_list) == wanted) return;
  const QSignalBlocker blocker(protection_list);
  protection_list->clear();
  const ProjectAggregate& project = session_.commands.project();
  for (const QString& id : wanted) {
    // The display and the card are looked up separately and either may be absent: without a
    // display a fixed text is shown, and without a card the row counts as not locked.
    const LessonDisplay* display = session_.grid.lessons().find(id);
    QString text = display ? QStringLiteral("%1 · %2").arg(display->subject, display->group)
                           : QStringLiteral("Ismeretlen órakártya");
    const LessonCard* card = project.lesson_cards.find(id);
    const bool locked = card && card->is_locked;
    if (locked) text += QStringLiteral(" · tartósan zárolt");
    auto* item = new QListWidgetItem(text, protection_list);
    item->setData(Qt::UserRole, id);
    item->setToolTip(locked ? QStringLiteral("Tartós kártyazár; az optimalizálás nem mozgathatja.")
                            : QStringLiteral("A kijelöléssel ez az óra változatlan marad."));
    if (locked) {
      // A locked card stays fixed through the services anyway; its row cannot be ticked.
      item->setSelected(true);
      // Without this flag the row also gets the arrow cursor from PlanningSelectionList, and
      // protection() leaves it out of the ticked ids.
      item->setFlags(item->flags() & ~Qt::ItemIsSelectable);
    } else if (protected_ids.contains(id)) {
      item->setSelected(true);
    }
  }
}

// Gives the cards a run must leave in place, from one of two sources. A full regeneration takes
// the locked cards of the whole scope and ignores the ticks; any other run takes the rows ticked
// by the user. With three rows, one locked and one ticked, the second way returns just the ticked
// id.
PlanningProtection PlanningSettingsPanel::protection() const {
  if (!protection_list) return {};
  if (full_regeneration_) {
    QStringList locked;
    // Before the first materialize_scope() there is no snapshot, and the protection is empty.
    if (snapshots_.snapshot()) {
      const ProjectAggregate& project = session_.commands.project();
      for (const QString& id : snapshots_.snapshot()->scope.card_ids) {
        const LessonCard* card = project.lesson_cards.find(id);
        if (card && card->is_locked) locked.push_back(id);
      }
    }
    return make_planning_protection(std::move(locked));
  }
  QStringList ticked;
  for (int row = 0; row < protection_list->count(); ++row) {
    const QListWidgetItem* item = protection_list->item(row);
    // The toolkit reports an unselectable row as selected once marked; it never counts.
    if (item->isSelected() && (item->flags() & Qt::ItemIsSelectable)) {
      ticked.push_back(item->data(Qt::UserRole).toString());
    }
  }
  return make_planning_protection(std::move(ticked));
}

// Regeneration accepts the linked cards without the box, which is hidden in that mode; otherwise
// the box decides.
bool PlanningSettingsPanel::closure_accepted() const {
  return mode_ == PlanningMode::Regeneration || (accept_scope_closure && accept_scope_closure->isChecked());
}

// Collects the settings of a run from the controls. The number in the change budget box is ignored
// for a full regeneration: with 24 in the box the constant is still passed. current_budget() can
// throw, and the exception reaches the caller of this method.
OptimisationSettings PlanningSettingsPanel::settings() const {
  return make_optimisation_settings(
      OptimisationSettings{.budget = current_budget(),
                           .change_budget = full_regeneration_ ? FULL_REGENERATION_CHANGE_BUDGET : change_budget->value(),
                           .accept_scope_closure = closure_accepted(),
                           .full_regeneration = full_regeneration_});
}

// Works from the last snapshot and the present ticks, so a changed tick counts at once while a
// changed scope needs materialize_scope() first. Without a snapshot the result is empty and its
// counts are 0.
MaterializedMovableScope PlanningSettingsPanel::current_movable_scope() const {
  if (!snapshots_.snapshot()) return {};
  return materialize_movable_scope(*snapshots_.snapshot(), protection(), closure_accepted());
}

// Words the three counts of the movable scope for a full regeneration. full_regeneration_ has to
// be set already, because only then does protection() supply the locked cards that the third
// number speaks of.
QString PlanningSettingsPanel::full_regeneration_summary() const {
  const MaterializedMovableScope movable = current_movable_scope();
  return QStringLiteral(
             "%1 elhelyezett, nem zárolt órakártya kerül vissza a tervezőbe; %2 már elhelyezetlen kártya is részt vesz a "
             "keresésben. %3 zárolt vagy zároláshoz kapcsolt óra változatlan marad. A projekt csak a kész terv "
             "alkalmazásakor változik, és az alkalmazás egyetlen lépésben visszavonható.")
      .arg(QString::number(movable.movable_card_ids.size()), QString::number(movable.unplaced_card_ids.size()),
           QString::number(movable.protected_card_ids.size()));
}

// Replaces the whole selection: rows not named in ids lose their tick, and ids without a row are
// passed over. The list must already hold the rows of the wanted kind, and scope_ follows only
// with the next read_scope().
void PlanningSettingsPanel::select_scope_entities_silently(const QStringList& ids) {
  const QSignalBlocker blocker(scope_entities);
  for (int row = 0; row < scope_entities->count(); ++row) {
    QListWidgetItem* item = scope_entities->item(row);
    item->setSelected(ids.contains(item->data(Qt::UserRole).toString()));
  }
}

// Changes the box alone; scope_ takes the value over when read_scope() runs, which may clear it
// again for "days" and "selected".
void PlanningSettingsPanel::set_unplaced_only_silently(bool unplaced) {
  const QSignalBlocker blocker(unplaced_only);
  unplaced_only->setChecked(unplaced);
}

SearchBudget PlanningSettingsPanel::current_budget() const {
  // The combo holds each depth by its key: one that names no depth is refused, not run at normal.
  const QString key = budget_combo->currentData().toString();
  const std::optional<PlanningDepth> depth = parse_planning_depth_key(key);
  if (!depth) throw unknown_depth_error(key);
  return depth_preset(*depth);
}

// Tells whether a run could have rooms to assign. That takes the feature switch, a snapshot, a
// mode that places cards, an active room in the project and at least one considered card without
// any room.
bool PlanningSettingsPanel::room_assignment_option_summary() const {
  if (!SHOW_PLANNING_ROOM_ASSIGNMENT || !snapshots_.snapshot()) return false;
  const MaterializedPlanningScope& scope = snapshots_.snapshot()->scope;
  // Regeneration looks at every card of the scope, placement only at the unplaced ones.
  // Optimisation has no list, and the null pointer ends the method with false.
  const QStringList* considered = mode_ == PlanningMode::Regeneration ? &scope.card_ids
                                  : mode_ == PlanningMode::Placement  ? &scope.unplaced_card_ids
                                                                         : nullptr;
  if (!considered || considered->isEmpty()) return false;
  const ProjectAggregate& project = session_.commands.project();
  if (!has_active_room(project)) return false;
  // One card is enough: with unplaced cards a and b, where only b has no room, the answer is true.
  // An id without a card in the project does not count.
  return std::any_of(considered->begin(), considered->end(), [&project](const QString& card_id) {
    const LessonCard* card = project.lesson_cards.find(card_id);
    return card && card->all_room_ids().isEmpty();
  });
}

}  // namespace zorvek
