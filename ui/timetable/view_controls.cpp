#include "ui/timetable/view_controls.h"

#include "application/project/settings_store.h"
#include "application/timetable/timetable_view_state.h"
#include "domain/text_rules.h"
#include "editing_session/aggregate_timetable_model.h"
#include "editing_session/session_grid.h"
#include "sorting/hungarian_natural_key.h"
#include "ui/timetable/grade_multi_select_field.h"
#include "ui/timetable/timetable_entity_presentation.h"
#include "ui/timetable/timetable_full_view_chip.h"
#include "ui/timetable/timetable_target_selector.h"
#include "ui/timetable/timetable_toolbar_separator.h"
#include "ui/timetable/timetable_view_type_control.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/repolish.h"
#include "ui_system/components/segmented_control.h"
#include "ui_system/icons.h"
#include "ui_system/metrics.h"
#include "ui_system/tokens.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace zorvek {

const QStringList TIMETABLE_VIEW_TYPES{QStringLiteral("class"),        QStringLiteral("teacher"),
                                       QStringLiteral("subject"),      QStringLiteral("room"),
                                       QStringLiteral("summary"),      QStringLiteral("all_teachers"),
                                       QStringLiteral("all_subjects"), QStringLiteral("all_rooms")};

QString view_type_kind(const QString& view_type) {
  if (view_type == u"teacher" || view_type == u"all_teachers") return QStringLiteral("teacher");
  if (view_type == u"subject" || view_type == u"all_subjects") return QStringLiteral("subject");
  if (view_type == u"room" || view_type == u"all_rooms") return QStringLiteral("room");
  return QStringLiteral("class");
}

bool is_full_view_type(const QString& view_type) { return TIMETABLE_VIEW_TYPES.indexOf(view_type) >= 4; }

QString full_view_type_of(const QString& kind) {
  if (kind == u"teacher") return QStringLiteral("all_teachers");
  if (kind == u"subject") return QStringLiteral("all_subjects");
  if (kind == u"room") return QStringLiteral("all_rooms");
  return QStringLiteral("summary");
}

namespace {

const QStringList FILTER_KEYS{QStringLiteral("class_id"), QStringLiteral("teacher_id"), QStringLiteral("room_id"),
                              QStringLiteral("group_id"), QStringLiteral("subject_id")};

QString filter_key_of(const QString& kind) { return kind + QStringLiteral("_id"); }

ViewControls::Filters empty_filters() {
  ViewControls::Filters filters;
  for (const QString& key : FILTER_KEYS) filters.insert(key, QString());
  return filters;
}

// Names sorted by the shared Hungarian natural key, then by id: "9.A" before "10.A".
template <class Map>
TimetableTargetPopover::Options entity_options(const Map& records, const QSet<QString>& ids) {
  struct Entry {
    HungarianSortKey key;
    QString label;
    QString id;
  };
  std::vector<Entry> entries;
  for (const QString& id : ids) {
    if (const auto* record = records.find(id)) entries.push_back({hungarian_natural_key(record->name), record->name, id});
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.key != b.key) return a.key < b.key;
    return code_point_less(a.id, b.id);
  });
  TimetableTargetPopover::Options options;
  for (const Entry& entry : entries) options.append({entry.label, entry.id});
  return options;
}

template <class Map>
int active_count(const Map& records, const QSet<QString>& ids) {
  int count = 0;
  for (const QString& id : ids) {
    const auto* record = records.find(id);
    if (record && record->active) ++count;
  }
  return count;
}

void set_current_data(ComboField* combo, const QVariant& value) {
  const int index = combo->findData(value);
  if (index >= 0 && index != combo->currentIndex()) combo->setCurrentIndex(index);
}

QString view_type_label(const QString& view_type) {
  const QString& label = entity_presentation(view_type_kind(view_type)).label;
  return is_full_view_type(view_type) ? QStringLiteral("Teljes nézet · %1").arg(label) : label;
}

}  // namespace

ViewControls::ViewControls(SettingsStore* settings, QWidget* parent)
    : QWidget(parent),
      view_type_combo(new ComboField(this, true)),
      entity_combo(new ComboField(this, true)),
      target_selector(new TimetableTargetSelector),
      collapse_button(new IconButton(QStringLiteral("up"), QStringLiteral("Órarendi vezérlősáv összecsukása"), this,
                                     QStringLiteral("ghost"), true)),
      settings_(settings),
      filters_(empty_filters()) {
  setObjectName(QStringLiteral("ZorvekTimetableControlRow"));
  setAttribute(Qt::WA_StyledBackground, true);
  setProperty("collapsed", false);
  setProperty("compact", false);
  view_type_combo->hide();
  entity_combo->hide();
  for (const QString& view_type : TIMETABLE_VIEW_TYPES) {
    view_type_combo->addItem(view_type_label(view_type), view_type);
    view_options_.insert(view_type, {{QString(), QString()}});
  }
  entity_combo->addItem(QString(), QString());
  collapse_button->setObjectName(QStringLiteral("ZorvekTimetableControlsToggle"));
  collapse_button->hide();
  fit_recheck_.setSingleShot(true);
  fit_recheck_.setInterval(0);
  build_widgets();
  connect_widgets();
  apply_width_mode(1600);
  const QString stored = settings_ ? settings_->value(COLLAPSED_KEY, QStringLiteral("false")).toString() : QString();
  const QString folded = case_folded(stored.trimmed());
  // Applied once from scratch, so that the content and the button agree with the flag.
  collapsed_ = !(folded == u"1" || folded == u"yes" || folded == u"true");
  set_collapsed(!collapsed_, false);
}

ViewControls::~ViewControls() = default;

void ViewControls::build_widgets() {
  auto* outer = vertical_box(this, {0, 0, 0, 0}, 0);
  content_ = named(new QWidget(this), QStringLiteral("ZorvekTimetableControlExpanded"));
  outer->addWidget(content_);
  layout_ = horizontal_box(content_, {8, 4, 8, 4}, 8);

  scope_selector_ = new SegmentedControl(
      {{QStringLiteral("individual"), QStringLiteral("Egyedi nézet")}, {QStringLiteral("all"), QStringLiteral("Teljes nézet")}},
      content_);
  scope_selector_->setProperty("toolbarModeSelector", true);
  scope_selector_->setAccessibleName(QStringLiteral("Órarendi nézet terjedelme"));

  layout_selector_ = new SegmentedControl({{QStringLiteral("weekly"), QStringLiteral("Heti áttekintő")},
                                           {QStringLiteral("day_class"), QStringLiteral("Nap × osztály")}},
                                          content_);
  layout_selector_->setProperty("fullViewLayoutSelector", true);
  layout_selector_->setAccessibleName(QStringLiteral("A teljes órarend elrendezése"));
  layout_selector_->setToolTip(QStringLiteral("Heti áttekintő vagy napok szerint csoportosított osztálynézet"));

  compact_layout_selector_ = new ComboField(content_, true);
  compact_layout_selector_->setProperty("timetableToolbarCombo", true);
  compact_layout_selector_->addItem(QStringLiteral("Elrendezés: heti"), QStringLiteral("weekly"));
  compact_layout_selector_->addItem(QStringLiteral("Elrendezés: nap × osztály"), QStringLiteral("day_class"));
  compact_layout_selector_->setMinimumWidth(174);
  compact_layout_selector_->setMaximumWidth(190);
  compact_layout_selector_->setAccessibleName(QStringLiteral("A teljes órarend elrendezése"));
  compact_layout_selector_->setToolTip(QStringLiteral("A teljes órarend elrendezésének kiválasztása"));

  grade_field_ = new GradeMultiSelectField(content_);
  grade_field_->setProperty("timetableToolbarCombo", true);
  grade_field_->setMinimumWidth(148);
  grade_field_->setMaximumWidth(168);
  grade_field_->setAccessibleName(QStringLiteral("A Nap × osztály nézet évfolyama"));
  grade_field_->setToolTip(QStringLiteral("A napok alatt megjelenő osztályok évfolyama"));

  mode_separator_ = new TimetableToolbarSeparator(content_);
  view_type_control_ = new TimetableViewTypeControl(content_);

  period_selector_ = new ComboField(content_, true);
  period_selector_->setAccessibleName(QStringLiteral("Tanítási időszak"));
  period_selector_->setMinimumWidth(132);
  period_selector_->setMaximumWidth(172);
  period_selector_->hide();

  target_selector->setParent(content_);

  room_button_ = new SecondaryButton(QString(), content_, QStringLiteral("compact"));
  room_button_->set_icon_kind(QStringLiteral("rooms"));
  room_button_->setObjectName(QStringLiteral("TimetableBulkRoomButton"));

  colour_selector_ = new ComboField(content_, true);
  colour_selector_->setProperty("timetableToolbarCombo", true);
  for (const auto& [text, value] : {std::pair{"Szín: automatikus", "auto"}, {"Szín: tantárgy", "subject"},
                                    {"Szín: tanár", "teacher"}, {"Szín: osztály", "class"}}) {
    colour_selector_->addItem(QString::fromUtf8(text), QString::fromLatin1(value));
  }
  if (auto* caret = colour_selector_->findChild<QLabel*>()) caret->setObjectName(QStringLiteral("TimetableTargetCaret"));
  colour_selector_->setAccessibleName(QStringLiteral("Órakártyák színezése"));
  colour_selector_->setAccessibleDescription(QStringLiteral(
      "Kiválasztja, hogy az órakártyák színe automatikusan, tantárgy, tanár vagy osztály szerint jelenjen meg."));
  colour_selector_->setToolTip(QStringLiteral("Órakártyák színezése automatikusan, tantárgy, tanár vagy osztály szerint"));
  colour_selector_->setMinimumWidth(138);
  colour_selector_->setMaximumWidth(164);

  chip_ = new TimetableFullViewChip(content_);

  density_selector_ = new SegmentedControl({{QStringLiteral("detailed"), QStringLiteral("Részletes")},
                                            {QStringLiteral("normal"), QStringLiteral("Kompakt")},
                                            {QStringLiteral("overview"), QStringLiteral("Teljes hét")}},
                                           content_);
  density_selector_->setProperty("fullViewDensitySelector", true);
  density_selector_->setAccessibleName(QStringLiteral("A teljes órarendi nézet részletessége"));
  density_selector_->setToolTip(QStringLiteral("Részletes, kompakt vagy a teljes hetet a képernyőre illesztő nézet"));

  compact_density_selector_ = new ComboField(content_, true);
  compact_density_selector_->setProperty("timetableToolbarCombo", true);
  compact_density_selector_->addItem(QStringLiteral("Nézet: részletes"), QStringLiteral("detailed"));
  compact_density_selector_->addItem(QStringLiteral("Nézet: kompakt"), QStringLiteral("normal"));
  compact_density_selector_->addItem(QStringLiteral("Nézet: teljes hét"), QStringLiteral("overview"));
  compact_density_selector_->setMinimumWidth(168);
  compact_density_selector_->setMaximumWidth(178);
  compact_density_selector_->setAccessibleName(QStringLiteral("A teljes órarend részletessége"));
  compact_density_selector_->setToolTip(QStringLiteral("A teljes órarend részletességének kiválasztása"));

  clear_button_ = new IconButton(QStringLiteral("trash"), QStringLiteral("Órarend kiürítése"), content_,
                                 QStringLiteral("ghost"), true);
  clear_button_->setObjectName(QStringLiteral("TimetableClearPlacementsButton"));
  clear_button_->setProperty("destructiveAction", true);
  clear_button_->setAccessibleDescription(QStringLiteral(
      "Az aktuális nézethez tartozó elhelyezett órákat megerősítés után visszateszi az Órakártyák közé."));
  clear_button_->hide();

  overflow_button_ = new OverflowButton(QStringLiteral("Órarendi műveletek"), content_, true);
  overflow_button_->setToolTip(QStringLiteral("Órarendi műveletek"));
  overflow_menu_ = new QMenu(overflow_button_);
  overflow_menu_->setAccessibleName(QStringLiteral("További nézetvezérlők"));
  overflow_button_->setMenu(overflow_menu_);
  overflow_button_->hide();

  for (QWidget* widget : std::initializer_list<QWidget*>{scope_selector_, layout_selector_, compact_layout_selector_,
                                                         grade_field_, mode_separator_, view_type_control_,
                                                         period_selector_, target_selector, room_button_,
                                                         colour_selector_, chip_, density_selector_,
                                                         compact_density_selector_}) {
    layout_->addWidget(widget);
  }
  layout_->addStretch(1);
  layout_->addWidget(overflow_button_);
  for (QWidget* hidden : std::initializer_list<QWidget*>{layout_selector_, compact_layout_selector_, grade_field_,
                                                         chip_, density_selector_, compact_density_selector_}) {
    hidden->hide();
  }

  auto* search = new QShortcut(QKeySequence::Find, this);
  search->setContext(Qt::WidgetWithChildrenShortcut);
  connect(search, &QShortcut::activated, this, guarded("ViewControls search", [this] { emit searchRequested(); }));
}

void ViewControls::connect_widgets() {
  for (const auto& [scope, segment] : scope_selector_->buttons()) {
    const QString key = scope;
    connect(segment, &QPushButton::clicked, this, [this, key] {
      run_guarded("ViewControls scope", [&] {
        const QString kind = view_type_control_->checked_kind();
        choose_scope_or_kind(key, kind.isEmpty() ? QStringLiteral("class") : kind);
      });
    });
  }
  connect(view_type_control_, &TimetableViewTypeControl::changed, this, [this](const QString& kind) {
    run_guarded("ViewControls kind", [&] {
      QPushButton* all = scope_selector_->button(QStringLiteral("all"));
      choose_scope_or_kind(all && all->isChecked() ? QStringLiteral("all") : QStringLiteral("individual"), kind);
    });
  });
  connect(view_type_combo, &QComboBox::currentIndexChanged, this,
          guarded("ViewControls view type", [this] { view_type_changed(); }));
  connect(entity_combo, &QComboBox::currentIndexChanged, this,
          guarded("ViewControls entity", [this] { entity_changed(); }));
  connect(target_selector, &TimetableTargetSelector::selectionChanged, this, [this](const QString& id) {
    run_guarded("ViewControls target", [&] { set_current_data(entity_combo, id); });
  });
  connect(period_selector_, &QComboBox::currentIndexChanged, this, [this] {
    run_guarded("ViewControls period", [&] { emit periodChanged(period_selector_->currentData().toString()); });
  });
  connect(colour_selector_, &QComboBox::currentIndexChanged, this, [this] {
    run_guarded("ViewControls colour", [&] { emit colorBasisChanged(colour_selector_->currentData().toString()); });
  });
  connect(room_button_, &QPushButton::clicked, this,
          guarded("ViewControls rooms", [this] { emit bulkRoomRequested(); }));
  connect(clear_button_, &QAbstractButton::clicked, this,
          guarded("ViewControls clear", [this] { emit clearTimetableRequested(); }));
  connect(collapse_button, &QAbstractButton::clicked, this,
          guarded("ViewControls collapse", [this] { toggle_collapsed(); }));
  for (const auto& [layout, segment] : layout_selector_->buttons()) {
    const QString key = layout;
    connect(segment, &QPushButton::clicked, this,
            [this, key] { run_guarded("ViewControls layout", [&] { choose_layout(key); }); });
  }
  connect(compact_layout_selector_, &QComboBox::currentIndexChanged, this, [this] {
    run_guarded("ViewControls layout", [&] { choose_layout(compact_layout_selector_->currentData().toString()); });
  });
  connect(grade_field_, &CheckableComboField::selectionChanged, this,
          guarded("ViewControls grades", [this] { grades_changed(); }));
  for (const auto& [density, segment] : density_selector_->buttons()) {
    const QString key = density;
    connect(segment, &QPushButton::clicked, this,
            [this, key] { run_guarded("ViewControls density", [&] { emit fullViewDensityChanged(key); }); });
  }
  connect(compact_density_selector_, &QComboBox::currentIndexChanged, this, [this] {
    run_guarded("ViewControls density",
                [&] { emit fullViewDensityChanged(compact_density_selector_->currentData().toString()); });
  });
  connect(overflow_menu_, &QMenu::aboutToShow, this, [this] {
    run_guarded("ViewControls overflow", [&] {
      const QList<QAction*> entries = overflow_menu_->actions();
      for (std::size_t position = 0; position < actions_.size() && position < static_cast<std::size_t>(entries.size());
           ++position) {
        entries[static_cast<qsizetype>(position)]->setEnabled(actions_[position]->isEnabled());
      }
    });
  });
  connect(&fit_recheck_, &QTimer::timeout, this, guarded("ViewControls fit", [this] { escalate_fit(); }));
}

// --- Configuring from the session --------------------------------------------------------

void ViewControls::configure(const ProjectAggregate& project, const SessionGrid& session) {
  const SessionView& view = session.view();
  const QString& profile_id = view.schedule_profile_id;

  const QStringList periods = ordered_teaching_period_ids(project, profile_id);
  {
    const QSignalBlocker blocker(period_selector_);
    period_selector_->clear();
    for (const QString& id : periods) period_selector_->addItem(project.teaching_periods.at(id).name, id);
    const int index = period_selector_->findData(view.teaching_period_id);
    period_selector_->setCurrentIndex(index >= 0 ? index : (periods.isEmpty() ? -1 : 0));
  }
  period_selector_->setVisible(periods.size() >= 2);
  fit_row();

  const TimetableProfileScope scope = timetable_profile_scope(project, profile_id);
  QList<std::pair<QString, QString>> grades;
  for (const QString& key : profile_grade_keys(project, profile_id)) {
    grades.append({key, GradeMultiSelectField::grade_label(key)});
  }
  {
    const QSignalBlocker blocker(grade_field_);
    grade_field_->set_grades(grades, selected_grades_);
  }
  selected_grades_ = grade_field_->selected_grade_ids();

  const TimetableViewFilters& filters = view.filters;
  filters_ = {{QStringLiteral("class_id"), filters.class_id},
              {QStringLiteral("teacher_id"), filters.teacher_id},
              {QStringLiteral("room_id"), filters.room_id},
              {QStringLiteral("group_id"), filters.group_id},
              {QStringLiteral("subject_id"), filters.subject_id}};

  entity_lists_ = {{QStringLiteral("class"), entity_options(project.classes, scope.class_ids)},
                   {QStringLiteral("teacher"), entity_options(project.teachers, scope.teacher_ids)},
                   {QStringLiteral("room"), entity_options(project.rooms, scope.room_ids)},
                   {QStringLiteral("subject"), entity_options(project.subjects, scope.subject_ids)}};
  active_counts_ = {{QStringLiteral("class"), active_count(project.classes, scope.class_ids)},
                    {QStringLiteral("teacher"), active_count(project.teachers, scope.teacher_ids)},
                    {QStringLiteral("room"), active_count(project.rooms, scope.room_ids)},
                    {QStringLiteral("subject"), active_count(project.subjects, scope.subject_ids)}};

  QString view_type = preferred_view_type_;
  QString entity;
  for (const QString& kind : {QStringLiteral("class"), QStringLiteral("teacher"), QStringLiteral("room"),
                              QStringLiteral("subject")}) {
    const QString id = filters_.value(filter_key_of(kind));
    if (!id.isEmpty()) {
      view_type = kind;
      entity = id;
      break;
    }
  }
  {
    const QSignalBlocker blocker(view_type_combo);
    view_type_combo->clear();
    for (const QString& type : TIMETABLE_VIEW_TYPES) view_type_combo->addItem(view_type_label(type), type);
    view_type_combo->setCurrentIndex(std::max(0, view_type_combo->findData(view_type)));
  }
  view_options_.clear();
  for (const QString& type : TIMETABLE_VIEW_TYPES) {
    view_options_.insert(type, is_full_view_type(type) ? TimetableTargetPopover::Options{{QString(), QString()}}
                                                       : entity_lists_.value(view_type_kind(type)));
  }
  fill_entity_combo(view_type, entity);
  sync_visible_controls(view_type, entity_combo->currentData().toString());
  renew_target_tooltip();
  rebuild_overflow_menu();
  apply_editor_actions();
}

void ViewControls::fill_entity_combo(const QString& view_type, const QString& entity_id) {
  const QSignalBlocker blocker(entity_combo);
  entity_combo->clear();
  for (const auto& [label, id] : view_options_.value(view_type)) entity_combo->addItem(label, id);
  const int index = entity_combo->findData(entity_id);
  entity_combo->setCurrentIndex(index >= 0 ? index : (entity_combo->count() > 0 ? 0 : -1));
}

// --- The user's choices ------------------------------------------------------------------

void ViewControls::choose_scope_or_kind(const QString& scope, const QString& kind) {
  set_current_data(view_type_combo, scope == u"all" ? full_view_type_of(kind) : kind);
}

void ViewControls::view_type_changed() {
  const QString view_type = view_type_combo->currentData().toString();
  if (view_type.isEmpty()) return;
  if (is_full_view_type(view_type)) preferred_view_type_ = view_type;
  const TimetableTargetPopover::Options options = view_options_.value(view_type);
  const QString entity = options.isEmpty() ? QString() : options.front().second;
  fill_entity_combo(view_type, entity);
  sync_visible_controls(view_type, entity);
  renew_target_tooltip();
  apply_view_to_filters(view_type, entity);
  emit primaryViewChanged(view_type, entity);
}

void ViewControls::entity_changed() {
  const QString view_type = view_type_combo->currentData().toString();
  const QString entity = entity_combo->currentData().toString();
  target_selector->set_selected(entity);
  renew_target_tooltip();
  apply_view_to_filters(view_type, entity);
  emit primaryViewChanged(view_type, entity);
}

void ViewControls::apply_view_to_filters(const QString& view_type, const QString& entity_id) {
  Filters next = empty_filters();
  if (!is_full_view_type(view_type) && !entity_id.isEmpty()) next.insert(filter_key_of(view_type_kind(view_type)), entity_id);
  if (next == filters_) return;
  filters_ = next;
  emit filtersChanged(Filters(filters_));
}

void ViewControls::sync_visible_controls(const QString& view_type, const QString& entity_id) {
  const bool full = is_full_view_type(view_type);
  const QString kind = view_type_kind(view_type);
  if (QPushButton* segment = scope_selector_->button(full ? QStringLiteral("all") : QStringLiteral("individual"))) {
    segment->setChecked(true);
  }
  view_type_control_->set_checked(kind);
  room_button_->show();
  if (full) {
    room_button_->setText(QStringLiteral("Termek kiosztása"));
    room_button_->setAccessibleName(QStringLiteral("Termek kiosztása"));
    room_button_->setToolTip(QStringLiteral("Ütközésmentes teremajánlás az összes elhelyezett, nem zárolt órához"));
    room_button_->setAccessibleDescription(
        QStringLiteral("A teljes órarend összes elhelyezett órájához ajánl termet. A zárolt órák kimaradnak."));
  } else {
    room_button_->setText(QStringLiteral("Terem beállítása"));
    room_button_->setAccessibleName(QStringLiteral("Terem beállítása"));
    room_button_->setToolTip(QStringLiteral("Terem beállítása a megjelenített, nem zárolt órákhoz"));
    room_button_->setAccessibleDescription(QStringLiteral(
        "Az Egyedi nézetben látható elhelyezett órák termét módosítja. A zárolt órák kimaradnak."));
  }
  if (full) {
    full_view_ = true;
    target_selector->hide();
    chip_->set_summary(kind, active_counts_.value(kind));
    apply_full_view_condensation();
    fit_row();
    return;
  }
  full_view_ = false;
  chip_->hide();
  density_selector_->hide();
  compact_density_selector_->hide();
  apply_layout_controls();
  target_selector->set_options(kind, entity_lists_.value(kind), entity_id);
  target_selector->show();
  apply_editor_actions();
  fit_row();
}

void ViewControls::renew_target_tooltip() {
  target_selector->setToolTip(QStringLiteral("A nézet kiválasztott eleme: %1").arg(target_selector->text()));
}

void ViewControls::set_color_basis(const QString& basis) {
  static const QStringList KNOWN{QStringLiteral("auto"), QStringLiteral("class"), QStringLiteral("subject"),
                                 QStringLiteral("teacher")};
  const QString value = KNOWN.contains(basis) ? basis : QStringLiteral("auto");
  const int index = colour_selector_->findData(value);
  if (index == colour_selector_->currentIndex()) return;
  const QSignalBlocker blocker(colour_selector_);
  colour_selector_->setCurrentIndex(index);
}

// --- Collapsing ---------------------------------------------------------------------------

void ViewControls::set_collapsed(bool collapsed, bool persist) {
  if (collapsed == collapsed_ && content_->isHidden() == collapsed) return;
  content_->setVisible(!collapsed);
  collapsed_ = collapsed;
  setFixedHeight(collapsed ? 0 : CONTROLS.timetable_control_row);
  setProperty("collapsed", collapsed);
  collapse_button->setIcon(zorvek_icon(collapsed ? QStringLiteral("caret-down") : QStringLiteral("up"), IconRole::Inline,
                                       QString(COLORS.text_inverse)));
  const QString text = collapsed ? QStringLiteral("Órarendi vezérlősáv kinyitása")
                                 : QStringLiteral("Órarendi vezérlősáv összecsukása");
  collapse_button->setToolTip(text);
  collapse_button->setAccessibleName(text);
  collapse_button->setProperty("controlsExpanded", !collapsed);
  repolish(collapse_button);
  repolish(this);
  if (persist && settings_) settings_->setValue(COLLAPSED_KEY, collapsed);
}

void ViewControls::toggle_collapsed() { set_collapsed(!collapsed_, true); }

// --- Installed actions --------------------------------------------------------------------

void ViewControls::install_history_buttons(QAbstractButton* undo_button, QAbstractButton* redo_button) {
  int position = layout_->indexOf(overflow_button_);  // right after the stretch
  for (QAbstractButton* button : {undo_button, redo_button}) {
    button->setParent(content_);
    button->setFixedSize(40, 40);
    layout_->insertWidget(position++, button);
    button->show();
  }
  redo_button_ = redo_button;
}

void ViewControls::install_editor_actions(QAbstractButton* batch_plan_button, QAbstractButton* create_button,
                                          QAbstractButton* manage_button) {
  int position = redo_button_ ? layout_->indexOf(redo_button_) + 1 : layout_->indexOf(overflow_button_);
  first_action_separator_ = new TimetableToolbarSeparator(content_);
  second_action_separator_ = new TimetableToolbarSeparator(content_);
  const struct {
    QAbstractButton* button;
    const char* name;
    const char* tooltip;
    const char* icon;
  } looks[] = {{batch_plan_button, "Automatikus terv", "Automatikus óraelhelyezés-tervező", "magic-wand"},
               {create_button, "Új óra létrehozása", "Új órakártya létrehozása", "plus"},
               {manage_button, "Az összes órakártya kezelése", "Órakártyák kezelése", "squares-four"},
               {clear_button_, "Órarend kiürítése", "Elhelyezett órák visszarakása az Órakártyák közé", "trash"}};
  layout_->insertWidget(position++, first_action_separator_);
  actions_.clear();
  for (const auto& look : looks) {
    QAbstractButton* button = look.button;
    if (button == clear_button_) layout_->insertWidget(position++, second_action_separator_);
    button->setParent(content_);
    button->setText(QString());
    button->setMinimumSize(40, 40);
    button->setMaximumSize(40, 40);
    button->setProperty("sizeVariant", QStringLiteral("compact"));
    button->setAccessibleName(QString::fromUtf8(look.name));
    button->setToolTip(QString::fromUtf8(look.tooltip));
    button->setIcon(zorvek_icon(QString::fromLatin1(look.icon), IconRole::Inline,
                                button == clear_button_ ? QString(COLORS.danger) : QString(COLORS.teal_700)));
    repolish(button);
    layout_->insertWidget(position++, button);
    actions_.push_back(button);
  }
  rebuild_overflow_menu();
  apply_editor_actions();
}

void ViewControls::rebuild_overflow_menu() {
  overflow_menu_->clear();
  for (QAbstractButton* button : actions_) {
    QAction* entry = overflow_menu_->addAction(button->icon(), button->accessibleName());
    entry->setToolTip(button->toolTip());
    entry->setEnabled(button->isEnabled());
    connect(entry, &QAction::triggered, button, [button] { run_guarded("ViewControls overflow entry", [&] { button->click(); }); });
  }
}

}  // namespace zorvek
