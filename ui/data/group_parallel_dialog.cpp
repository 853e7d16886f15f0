/*
 * Builds the tabbed window that edits how one group is scheduled and hands the result to the
 * session's rules in a single call. The constructor reads the stored placement policy first,
 * because both the placement tab and load_policy() depend on it. Building that tab also works out
 * the relevant schedule profiles and the two summaries that update_placement_form() later writes
 * into the note. The widgets hold the edits until save() gathers them together with the chosen
 * partners and the payload of the embedded scheduling editor. A refused or failed save leaves the
 * window open with a message; only a successful one accepts it.
 */
#include "ui/data/group_parallel_dialog.h"

#include "application/editing/group_link_planner.h"
#include "application/timetable/timetable_view_state.h"
#include "domain/errors.h"
#include "domain/user_failure_text.h"
#include "editing_session/rule_edits.h"
#include "editing_session/session_commands.h"
#include "local_logging/library_log.h"
#include "sorting/hungarian_natural_key.h"
#include "ui/data/editor_frame.h"
#include "ui/rules/inline_notice.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/event_guard.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <set>
#include <tuple>

namespace zorvek {

namespace {

// This text and the next are compared for equality with a rule's notes to tell which rules count
// as made by this editor. Changing either one would make rules stored with the present text raise
// the warning about rules made elsewhere.
const QString PLACEMENT_MARKER = QStringLiteral("Csoport-elhelyezés-szerkesztő");
const QString PARALLEL_MARKER = QStringLiteral("Csoportpárhuzam-szerkesztő");
// Indexed by weekday key minus one, so key 1 shows "H" and key 7 shows "V". The order must stay in
// step with the keys that the policy's "weekdays" array uses.
constexpr const char16_t* WEEKDAY_LABELS[] = {u"H", u"K", u"Sze", u"Cs", u"P", u"Szo", u"V"};

// The box is created without a parent; the layout it is later added to gives it one, and with that
// an owner. The QVariant beside each text is what load_policy() searches for and save() reads, so
// the visible texts can change without touching stored rules.
QComboBox* combo(const char* object_name, const QString& accessible_name,
                 const QList<std::pair<QString, QVariant>>& items) {
  auto* box = new ComboField();
  box->setObjectName(QLatin1String(object_name));
  box->setAccessibleName(accessible_name);
  for (const auto& [text, value] : items) box->addItem(text, value);
  return box;
}

}  // namespace

// The title is read through the parameter session_, because the base class is constructed before
// the session member exists.
GroupParallelDialog::GroupParallelDialog(MasterDataSession session_, const QString& group_id_, QWidget* parent,
                                         const std::optional<QStringList>& initial_partner_group_ids)
    : ConstraintsDialog(
          QStringLiteral("%1 órarendi beállításai")
              .arg(record_name(session_.commands->projects().project().groups, group_id_, "GroupParallelDialog: unknown group")),
          QStringLiteral("Állítsd be az automatikus elhelyezést, az elérhető időpontokat, a terhelést és "
                         "az együtt futó csoportokat."),
          parent),
      session(session_),
      group_id(group_id_) {
  fit_to_screen({960, 540, 720, 420});
  // Must come before build_placement_tab(), which takes the ticked periods from the policy, and
  // before load_policy(), which does nothing without one.
  policy_ = GroupLinkPlanner(session.commands->rule_service()).group_placement_rule(group_id);
  tabs = named(new QTabWidget(), QStringLiteral("GroupSchedulingTabs"));
  tabs->setAccessibleName(QStringLiteral("Csoport órarendi beállításainak lapjai"));
  tabs->setMinimumHeight(0);
  // With an ignored vertical size hint and no minimum height, a tall page cannot force the window
  // beyond the size fitted to the screen; the tabs just take the space that is left.
  tabs->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
  content->addWidget(tabs, 1);
  tabs->addTab(build_placement_tab(), QStringLiteral("Automatikus elhelyezés"));
  // The editor puts its own pages into the same tab widget, so calling add_pages() here places
  // them between the placement tab and the partner tab. It is kept as a member because save()
  // needs its payload.
  editor = std::make_unique<TargetSchedulingEditor>(*session.commands, QStringLiteral("group"), group_id);
  editor->add_pages(tabs);
  tabs->addTab(build_partner_tab(initial_partner_group_ids), QStringLiteral("Párhuzamos órák"));

  // An error message describes the values at the last save attempt, so a change to one of the
  // placement inputs connected below removes it.
  const auto clear = [this] { run_guarded("GroupParallelDialog::clear_error", [&] { clear_error(); }); };
  for (QComboBox* box : {mode, level, week_mode}) connect(box, &QComboBox::currentIndexChanged, this, clear);
  for (const auto& [key, box] : weekdays) connect(box, &QCheckBox::toggled, this, clear);
  connect(periods, &CheckableComboField::selectionChanged, this, clear);
  connect(buffer, &QSpinBox::valueChanged, this, clear);
  load_policy();
  update_placement_form();
  // Connected only after the stored values are loaded, so loading does not trigger it. The direct
  // call above sets the rows and the note once, also when there is no policy and the mode never
  // changes.
  connect(mode, &QComboBox::currentIndexChanged, this,
          guarded("GroupParallelDialog::mode", [this] { update_placement_form(); }));

  bool foreign = false;
  for (const TimetableRule& rule : session.commands->rule_service().rules(false)) {
    if (!rule.targets.groups.contains(group_id)) continue;
    // Parallel and placement rules have separate markers: a rule of one type carrying the other
    // type's marker still counts as foreign. Other rule types that target the group never raise
    // the warning.
    if ((rule.rule_type == u"parallel_groups_same_time" && rule.notes != PARALLEL_MARKER) ||
        (rule.rule_type == u"group_placement_policy" && rule.notes != PLACEMENT_MARKER)) {
      foreign = true;
    }
  }
  // Without a foreign rule the label is not created and warning stays null, so code that reads it
  // must check first.
  if (foreign) {
    warning = new QLabel(QStringLiteral("Ehhez a csoporthoz a Kapcsolatok oldalon is tartozik szabály. Ez a szerkesztő azt "
                                        "nem módosítja."));
    warning->setObjectName(QStringLiteral("DialogInlineWarning"));
    warning->setWordWrap(true);
    content->addWidget(warning);
  }
  connect(buttons->primary_button, &QPushButton::clicked, this,
          guarded("GroupParallelDialog::save", [this] { save(); }));
  mode->setFocus();
}

// Expects the group to exist in the project. Besides the page, it fills relevant_profile_ids_,
// profile_summary_ and card_summary_, and it appends to the id list without clearing it, so it is
// meant to run once per dialog.
QWidget* GroupParallelDialog::build_placement_tab() {
  const ProjectAggregate& project = session.commands->projects().project();
  const Group& group = project.groups.at(group_id);
  QStringList affected = group.class_ids();
  int card_count = 0;
  for (const auto& [id, card] : project.lesson_cards) {
    if (card.group_id != group_id) continue;
    ++card_count;
    // A card may name a class that is not among the group's source classes, and that class's
    // profile matters too. A card without a class still counts in the summary but adds no profile.
    if (!card.class_id.isEmpty()) affected << card.class_id;
  }
  // The set collapses repeats: two source classes and three cards that all lead to one profile
  // leave a single id. That count matters below, where a single relevant profile shortens the
  // period texts.
  std::set<QString> profile_ids;
  for (const QString& class_id : affected) {
    const QString profile_id = class_profile_id(project, class_id);
    if (!profile_id.isEmpty()) profile_ids.insert(profile_id);
  }
  QStringList profile_names;
  for (const QString& id : profile_ids) {
    // The id is kept even if the profile itself is not found. The names can therefore be empty
    // while ids exist, and the summary then falls back to a general phrase.
    relevant_profile_ids_ << id;
    if (const ScheduleProfile* profile = project.schedule_profiles.find(id)) profile_names << profile->name;
  }
  profile_summary_ = profile_names.isEmpty() ? QStringLiteral("az érintett osztály profilja") : profile_names.join(QStringLiteral(", "));
  QStringList source_names;
  for (const QString& class_id : group.class_ids()) {
    if (const NamedEntity* school_class = project.classes.find(class_id)) source_names << school_class->name;
  }
  card_summary_ = QStringLiteral("Érintett órakártyák: %1 · Forrásosztályok: %2")
                      .arg(QString::number(card_count),
                           source_names.isEmpty() ? QStringLiteral("nincs megadva") : source_names.join(QStringLiteral(", ")));

  auto* page = named(new QWidget(), QStringLiteral("GroupPlacementTab"));
  auto* layout = vertical_box(page, {10, 12, 10, 10}, 10);
  auto* card = named(new QFrame(), QStringLiteral("EntityConstraintCard"));
  card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  auto* form = new QFormLayout(card);
  form->setContentsMargins(16, 12, 16, 12);
  form->setHorizontalSpacing(18);
  form->setVerticalSpacing(9);
  // The first entry carries an empty QVariant, which reads back as an empty string.
  // update_placement_form() and save() both take that as "no placement rule".
  mode = combo("GroupPlacementMode", QStringLiteral("Automatikus elhelyezés módja"),
               {{QStringLiteral("Rendes tanóraként – nincs külön időkorlát"), QVariant()},
                {QStringLiteral("Csak kijelölt periódusokba"), QStringLiteral("allowed_periods")},
                {QStringLiteral("Forrásosztályok tanórái után"), QStringLiteral("after_source_classes")}});
  level = combo("GroupPlacementLevel", QStringLiteral("Elhelyezési szabály erőssége"),
                {{QStringLiteral("Kötelező – nem sérthető meg"), QStringLiteral("mandatory")},
                 {QStringLiteral("Ajánlott – eltérés engedhető"), QStringLiteral("recommended")}});
  week_mode = combo("GroupPlacementWeekMode", QStringLiteral("Elhelyezési szabály hete"),
                    {{QStringLiteral("Minden effektív hét"), QStringLiteral("every")},
                     {QStringLiteral("A hét"), QStringLiteral("A")},
                     {QStringLiteral("B hét"), QStringLiteral("B")}});
  auto* days = new QWidget();
  auto* days_layout = new QHBoxLayout(days);
  days_layout->setContentsMargins(0, 0, 0, 0);
  for (int key = 1; key <= 7; ++key) {
    const QString label = QString::fromUtf16(WEEKDAY_LABELS[key - 1]);
    auto* box = new QCheckBox(label);
    box->setObjectName(QStringLiteral("GroupPlacementWeekday%1").arg(key));
    box->setAccessibleName(QStringLiteral("%1 nap engedélyezése").arg(label));
    // Monday to Friday start ticked, the same default load_policy() uses for a policy that has no
    // "weekdays" entry.
    box->setChecked(key <= 5);
    weekdays[key] = box;
    days_layout->addWidget(box);
  }
  days_layout->addStretch(1);
  buffer = named(new QSpinBox(), QStringLiteral("GroupPlacementBuffer"));
  buffer->setAccessibleName(QStringLiteral("Várakozó periódusok száma a tanórák után"));
  buffer->setRange(0, 4);
  buffer->setSuffix(QStringLiteral(" periódus"));
  periods = new CheckableComboField(QStringLiteral("periódus"), nullptr, QStringLiteral("Válassz engedélyezett periódusokat…"));
  periods->setObjectName(QStringLiteral("GroupPlacementPeriods"));
  periods->setAccessibleName(QStringLiteral("Engedélyezett periódusok"));

  // The periods named by the policy are collected here and not in load_policy(), because they also
  // decide which periods are offered.
  QSet<QString> selected;
  if (policy_) {
    for (const QJsonValue& value : policy_->config.value(u"allowed_period_ids").toArray()) selected.insert(value.toString());
  }
  std::vector<BellPeriod> offered;
  for (const auto& [id, period] : project.bell_periods) {
    if (period.slot_type != u"lesson") continue;
    const bool chosen = selected.contains(id);
    const bool relevant = relevant_profile_ids_.contains(period.schedule_profile_id);
    // A period already chosen is offered even if it is inactive or belongs to another profile, so
    // the stored choice stays visible. Others must be active and belong to a relevant profile, or
    // to any profile when none is relevant. Non-lesson slots were dropped above, chosen or not.
    if ((period.active || chosen) && (relevant || relevant_profile_ids_.isEmpty() || chosen)) offered.push_back(period);
  }
  const auto profile_name = [&](const QString& id) {
    const ScheduleProfile* profile = project.schedule_profiles.find(id);
    return profile != nullptr ? profile->name : QString();
  };
  std::sort(offered.begin(), offered.end(), [&](const BellPeriod& a, const BellPeriod& b) {
    // Periods are grouped by profile name, then ordered by index. A missing index counts as 999
    // and so lands after the usual numbers; start time and id settle ties, which keeps the order
    // repeatable.
    return std::tuple(profile_name(a.schedule_profile_id).toCaseFolded(), a.period_index.value_or(999), a.start_time, a.id) <
           std::tuple(profile_name(b.schedule_profile_id).toCaseFolded(), b.period_index.value_or(999), b.start_time, b.id);
  });
  QList<CheckableComboItem> items;
  for (const BellPeriod& period : offered) {
    QString text = period.label + QStringLiteral(" · ") + period.start_time + u'–' + period.end_time;
    const bool relevant = relevant_profile_ids_.contains(period.schedule_profile_id);
    // The profile name is left out only when there is one relevant profile and the period belongs
    // to it. A period "1" from 08:00 to 08:45 then reads "1 · 08:00–08:45"; with two relevant
    // profiles the name follows, since both may have such a period.
    if (!(relevant_profile_ids_.size() == 1 && relevant)) {
      const QString name = profile_name(period.schedule_profile_id);
      text += QStringLiteral(" · ") + (name.isEmpty() ? QStringLiteral("Ismeretlen profil") : name);
    }
    // Only periods kept because they were already chosen can get this suffix: when relevant
    // profiles are known, the filter above admits no other outsider.
    if (!relevant && !relevant_profile_ids_.isEmpty()) text += QStringLiteral(" · másik órarendi profil");
    items.push_back({.id = period.id, .label = text, .enabled = true});
  }
  periods->set_items(items, selected);

  form->addRow(QStringLiteral("Elhelyezés módja"), mode);
  form->addRow(QStringLiteral("Szabály erőssége"), level);
  form->addRow(QStringLiteral("Érvényes hét"), week_mode);
  form->addRow(QStringLiteral("Engedélyezett napok"), days);
  form->addRow(QStringLiteral("Tanórák utáni várakozás"), buffer);
  form->addRow(QStringLiteral("Engedélyezett periódusok"), periods);
  layout->addWidget(card);
  // Created empty; update_placement_form() writes the text, so it must run after this page is
  // built.
  note = named(new QLabel(), QStringLiteral("DataDerivedInfo"));
  note->setWordWrap(true);
  note->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  layout->addWidget(note);
  layout->addStretch(1);
  return page;
}

QWidget* GroupParallelDialog::build_partner_tab(const std::optional<QStringList>& initial_partner_group_ids) {
  const ProjectAggregate& project = session.commands->projects().project();
  // The stored partners always stay chosen; the caller's partners join them.
  QStringList start = GroupLinkPlanner(session.commands->rule_service()).group_parallel_group_ids(group_id);
  if (initial_partner_group_ids) start << *initial_partner_group_ids;
  QStringList starting;
  // Drops the group itself and repeats while keeping the first position. For group g1, stored
  // partners g2, g3 and passed ones g3, g1, g4 give g2, g3, g4.
  for (const QString& id : start) {
    if (id != group_id && !starting.contains(id)) starting << id;
  }
  std::vector<Group> candidates;
  for (const auto& [id, group] : project.groups) {
    // Inactive groups are offered only if they are already partners, so an existing link to one
    // stays visible and can be removed.
    if (id != group_id && (group.active || starting.contains(id))) candidates.push_back(group);
  }
  // The stable sort leaves groups whose names have equal keys in the order in which the project
  // lists them.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Group& a, const Group& b) {
                     return hungarian_natural_key(a.name) < hungarian_natural_key(b.name);
                   });
  const std::vector<SelectorItem> items = selector_items(candidates, [&project](const Group& group) {
    QStringList names;
    for (const QString& class_id : group.class_ids()) {
      if (const NamedEntity* school_class = project.classes.find(class_id)) names << school_class->name;
    }
    return names.isEmpty() ? QStringLiteral("Nincs forrásosztály") : names.join(QStringLiteral(", "));
  });
  auto* page = named(new QWidget(), QStringLiteral("GroupParallelTab"));
  auto* layout = vertical_box(page, {10, 12, 10, 10}, 10);
  partners = new EntityMultiSelector(QStringLiteral("Egy időben tartandó csoportok"), QStringLiteral("csoport"),
                                     QStringLiteral("Csoport keresése…"), QStringLiteral("Forrásosztály szűrése…"));
  partners->set_items(items, starting);
  layout->addWidget(partners, 1);
  auto* notice_label = new QLabel(QStringLiteral(
      "Az automatikus terv az egyező hosszúságú és heti rendű órákat együtt helyezi el. Az összeillő A- és B-hetes "
      "pluszórák ugyanazt az órarendi helyet kapják, de váltott héten futnak. Átfedő párhuzamos készletek biztonságosan "
      "egyesülnek."));
  notice_label->setObjectName(QStringLiteral("DataInlineNotice"));
  notice_label->setWordWrap(true);
  layout->addWidget(notice_label);
  return page;
}

// Runs after both the widgets and their error-clearing connections exist. Without a policy the
// defaults set while building stay in place.
void GroupParallelDialog::load_policy() {
  if (!policy_) return;
  const QJsonObject& config = policy_->config;
  const auto select = [](QComboBox* box, const QString& value) {
    const int index = box->findData(value);
    // A stored value that matches no entry leaves the box on its present one, which is the first
    // after building, instead of blanking it.
    if (index >= 0) box->setCurrentIndex(index);
  };
  select(mode, config.value(u"mode").toString());
  select(level, policy_->requirement_level);
  select(week_mode, config.value(u"week_mode").toString(QStringLiteral("every")));
  std::set<int> days;
  // A missing entry and an empty array differ: the first means Monday to Friday, the second
  // unticks each day.
  if (config.contains(u"weekdays")) {
    for (const QJsonValue& value : config.value(u"weekdays").toArray()) days.insert(value.toInt());
  } else {
    days = {1, 2, 3, 4, 5};
  }
  for (const auto& [key, box] : weekdays) box->setChecked(days.contains(key));
  // The spin box limits the value to its range of 0 to 4, so a stored 6 would show as 4, and a
  // save in the after-classes mode would then send 4.
  buffer->setValue(config.value(u"buffer_periods").toInt(0));
}

// The widget must be the field of a form row and already have a parent with a layout. Hiding the
// row, not just the widget, takes its label away and closes the gap.
void GroupParallelDialog::set_row_visible(QWidget* field, bool visible) {
  auto* form = qobject_cast<QFormLayout*>(field->parentWidget()->layout());
  if (form != nullptr) form->setRowVisible(field, visible);
}

void GroupParallelDialog::update_placement_form() {
  const QString chosen = mode->currentData().toString();
  const bool any = !chosen.isEmpty();
  // The weekday row's field is the container around the check boxes, reached here through the
  // parent of the first one.
  for (QWidget* field : {static_cast<QWidget*>(level), static_cast<QWidget*>(week_mode), weekdays.at(1)->parentWidget()}) {
    set_row_visible(field, any);
  }
  // Hiding a row keeps its value, so switching modes back and forth loses no input. save() makes
  // sure that a hidden buffer or period list is not sent.
  set_row_visible(buffer, chosen == u"after_source_classes");
  set_row_visible(periods, chosen == u"allowed_periods");
  QString explanation;
  if (!any) {
    explanation = QStringLiteral("A tervező a csoport óráit rendes tanóraként helyezheti el. Csak a tanár, a "
                                 "forrásosztályok, a terem és a többi tényleges szabály korlátozza őket.");
  } else if (chosen == u"allowed_periods") {
    explanation = QStringLiteral("A teljes órablokknak a kijelölt periódusokban és napokon belül kell maradnia. "
                                 "Választható órarendi profil: %1.")
                      .arg(profile_summary_);
  } else {
    explanation = QStringLiteral("A csoport órája az adott napi forrásosztályi tanórák vége és a beállított várakozás után "
                                 "kezdődhet. Ehhez a forrásosztályok rendes óráinak elhelyezettnek kell lenniük, és minden "
                                 "más kötelező korlátnak is teljesülnie kell.");
  }
  note->setText(card_summary_ + QStringLiteral(" · ") + explanation);
}

// The map is ordered by key, so the result ascends: with Wednesday and Monday ticked it is 1, 3.
QList<int> GroupParallelDialog::checked_weekdays() const {
  QList<int> keys;
  for (const auto& [key, box] : weekdays) {
    if (box->isChecked()) keys << key;
  }
  return keys;
}

void GroupParallelDialog::save() {
  const QString chosen = mode->currentData().toString();
  const QString strength = level->currentData().toString();
  const QString week = week_mode->currentData().toString();
  // Values that belong to another mode are neutralised. With a buffer of 2 set and the mode then
  // changed to allowed periods, the request carries buffer 0 and the chosen periods. Days, week
  // and strength are passed along even without a mode.
  const GroupPlacementRequest placement{
      .mode = chosen.isEmpty() ? std::nullopt : std::optional<QString>(chosen),
      .allowed_period_ids = chosen == u"allowed_periods" ? periods->selected_ids() : QStringList(),
      .weekdays = checked_weekdays(),
      .week_mode = week.isEmpty() ? QStringLiteral("every") : week,
      .buffer_periods = chosen == u"after_source_classes" ? buffer->value() : 0,
      .requirement_level = strength.isEmpty() ? QStringLiteral("mandatory") : strength};
  try {
    session.rules->set_group_scheduling_constraints(group_id, placement, partners->selected_ids(), editor->payload());
  } catch (const ZorvekError&) {
    // These errors carry a refusal that can be shown to the user. Returning without accept() keeps
    // the window and its inputs, so the values can be corrected and saved again.
    invalid(user_failure_text(std::current_exception()));
    return;
  } catch (...) {
    // Not a refusal of the settings but a fault: it goes to the diagnostics log with its
    // causes, and the person gets a way forward instead of the fault's own text.
    log_failure(library_log(), QtCriticalMsg, QStringLiteral("A csoport órarendi beállításainak mentése sikertelen."),
                std::current_exception());
    invalid(QStringLiteral("A beállításokat most nem sikerült menteni. Zárd be ezt az ablakot, majd próbáld meg újra."));
    return;
  }
  accept();
}

}  // namespace zorvek
