/*
 * Turns the stored timetable rules of one class or group into editable widgets and hands the
 * edited state back as a settings record. The constructor picks the profiles that matter and sorts
 * the rules into per-profile state before a widget exists; add_pages then builds two tabs over
 * that state. One set of load combos serves every shown profile, so their values move to and from
 * loads_ whenever the profile changes. Blocked times live in the profile views instead. payload()
 * needs the pages, first collects what the combos still hold, and merges the settings kept aside
 * for content that is not shown.
 */
#include "ui/rules/target_scheduling_editor.h"

#include "application/timetable/timetable_view_state.h"
#include "domain/timetable_spans.h"
#include "editing_session/session_commands.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/named_label.h"
#include "ui_system/components/panel_parts.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <set>
#include <stdexcept>

namespace zorvek {

// Wording handed to the AvailabilityMatrix of the second tab, so that its cells speak of allowed
// and forbidden times. The initialisers must stay in the declaration order of the struct's fields,
// as C++ requires for designated initialisers.
const AvailabilityTerminology TARGET_AVAILABILITY_TERMINOLOGY{
    .available_text = QStringLiteral("Engedélyezett"),
    .unavailable_text = QStringLiteral("Tiltott"),
    .available_state = QStringLiteral("engedélyezett"),
    .unavailable_state = QStringLiteral("tiltott"),
    .locked_state = QStringLiteral("közös szabály miatt tiltott"),
    .make_available_tooltip = QStringLiteral("Kattintással engedélyezhető."),
    .make_unavailable_tooltip = QStringLiteral("Kattintással tiltható."),
};

namespace {

// Marks an item added for a stored value that the combo's range does not offer.
constexpr int EXTRA_ITEM_ROLE = Qt::UserRole + 1;

// Text of the first, data-less entry in the limit combos and in the latest-period combo; the entry
// is recognised by its missing data, not by this text.
const QString NO_LIMIT = QStringLiteral("Nincs külön korlát");
const QString NO_AFTERNOON_TOOLTIP =
    QStringLiteral("Ehhez az órarendi profilhoz előbb délutáni kezdőórát kell beállítani az órarendi profiloknál.");

// Reads a limit from the item's data, not its text. An item without data means no limit and gives
// nullopt, while a stored 0 is valid data and comes back as a real limit of zero.
std::optional<int> int_value(const QComboBox* combo) {
  const QVariant data = combo->currentData();
  return data.isValid() ? std::optional<int>(data.toInt()) : std::nullopt;
}

// The same reading for combos whose data is a string, such as a period id: the first entry carries
// no data and gives nullopt.
std::optional<QString> text_value(const QComboBox* combo) {
  const QVariant data = combo->currentData();
  return data.isValid() ? std::optional<QString>(data.toString()) : std::nullopt;
}

// Selects the item holding value; a value the combo does not offer is added as an extra item,
// so that an unchanged save keeps it instead of silently taking the first item.
void select_value(QComboBox* combo, const QVariant& value, const QString& extra_text) {
  // An invalid QVariant stands for "nothing stored" and selects the first item. This suits the
  // limit and period combos, whose first item is the one without a limit.
  if (!value.isValid()) {
    combo->setCurrentIndex(0);
    return;
  }
  int index = combo->findData(value);
  // With the daily maximum offering 1 to 12, a stored 15 is not found, so an item with data 15 is
  // appended as the last one and selected; int_value then reads 15 back.
  if (index < 0) {
    combo->addItem(extra_text, value);
    index = combo->count() - 1;
  }
  combo->setCurrentIndex(index);
}

// Offers the no-limit entry followed by one item per value, both ends included. limit_combo(0, 8,
// ...) has ten items: index 0 has no data, index 1 holds 0 and index 9 holds 8, so an index is
// never the value itself.
QComboBox* limit_combo(int minimum, int maximum, const QString& pattern, const QString& accessible_name) {
  auto* combo = new ComboField();
  combo->setAccessibleName(accessible_name);
  combo->addItem(NO_LIMIT);
  for (int value = minimum; value <= maximum; ++value) combo->addItem(pattern.arg(value), value);
  return combo;
}

// Both orders offer the same two levels, and the stored data is the level name that rules carry in
// requirement_level. The flag changes just which one comes first: the daily maximum leads with
// mandatory, the general load level with recommended.
QComboBox* level_combo(bool mandatory_first, const QString& accessible_name) {
  auto* combo = new ComboField();
  combo->setAccessibleName(accessible_name);
  const std::pair<QString, QString> mandatory{QStringLiteral("Kötelező – nem sérthető meg"), QStringLiteral("mandatory")};
  const std::pair<QString, QString> recommended{QStringLiteral("Ajánlott – javítási cél a tervezőnek"),
                                                QStringLiteral("recommended")};
  for (const auto& [text, value] : mandatory_first ? std::array{mandatory, recommended} : std::array{recommended, mandatory}) {
    combo->addItem(text, value);
  }
  return combo;
}

// Returns a titled card and points form at the new, empty form layout inside it. The caller reuses
// one form variable for successive cards, so the rows of a card must be added before the next call
// moves the pointer on. The card has no parent yet; adding it to a layout of the page gives it
// one.
QFrame* settings_card(const QString& title, const QString& description, QFormLayout*& form) {
  auto* card = named(new QFrame(), QStringLiteral("TeacherAvailabilitySettings"));
  auto* layout = new QVBoxLayout(card);
  layout->setContentsMargins(14, 12, 14, 12);
  layout->addWidget(named_label(title, "TeacherAvailabilitySectionTitle"));
  layout->addWidget(named_label(description, "TeacherAvailabilityHelper", nullptr, true));
  form = new QFormLayout();
  layout->addLayout(form);
  return card;
}

}  // namespace

// Reads everything it needs from the open project and throws std::logic_error for an unknown kind
// or a missing target. Profiles are collected before the rules are loaded, because load_rule_state
// decides by profiles_ whether a setting is shown or kept aside, and marks the blocked cells in
// those same views.
TargetSchedulingEditor::TargetSchedulingEditor(SessionCommands& session, const QString& target_kind,
                                               const QString& target_id)
    : session_(session), kind_(target_kind), target_id_(target_id) {
  if (kind_ != u"class" && kind_ != u"group") throw std::logic_error("TargetSchedulingEditor: unknown target kind");
  const ProjectAggregate& project = session.projects().project();
  if (is_class()) {
    const NamedEntity* school_class = project.classes.find(target_id);
    if (school_class == nullptr) throw std::logic_error("TargetSchedulingEditor: unknown class");
    target_name_ = school_class->name;
  } else {
    const Group* group = project.groups.find(target_id);
    if (group == nullptr) throw std::logic_error("TargetSchedulingEditor: unknown group");
    target_name_ = group->name;
    // A group's blocked times cover its terminal activities too; payload() reports the same fixed
    // value, as groups get no checkbox for it.
    terminal_activities_ = true;
  }
  collect_profiles(project);
  load_rule_state(project);
}

// Chooses the profiles the editor offers. A class contributes its own profile; a group can span
// several, so the profiles of its classes and of the classes on its lesson cards are joined. The
// set drops duplicates: three classes on two profiles give two entries.
void TargetSchedulingEditor::collect_profiles(const ProjectAggregate& project) {
  std::set<QString> ids;
  if (is_class()) {
    ids.insert(class_profile_id(project, target_id_));
  } else {
    const Group& group = project.groups.at(target_id_);
    for (const QString& class_id : group.class_ids()) ids.insert(class_profile_id(project, class_id));
    // Cards of the group may name classes that the group itself does not list, so both the card's
    // class list and its single class_id are taken into account.
    for (const auto& [id, card] : project.lesson_cards) {
      if (card.group_id != target_id_) continue;
      for (const QString& class_id : card.class_ids) ids.insert(class_profile_id(project, class_id));
      ids.insert(class_profile_id(project, card.class_id));
    }
  }
  // An empty id names no profile, so it is removed before the lookup.
  ids.erase(QString());
  std::vector<ScheduleProfile> chosen;
  for (const QString& id : ids) {
    const ScheduleProfile* profile = project.schedule_profiles.find(id);
    if (profile != nullptr && profile->active) chosen.push_back(*profile);
  }
  // If the target leads to no active profile, the active profiles of the project are offered
  // instead, so that the editor still has something to show.
  if (chosen.empty()) chosen = active_schedule_profiles(project);
  profiles_ = availability_profiles(project, std::move(chosen));
}

// Splits the rules into owned and shared ones, then unpacks each owned rule into the field its
// widget will later show. It runs once, from the constructor, and fills loads_, hidden_loads_,
// hidden_blocks_, the target-wide values and the cell marks in profiles_.
void TargetSchedulingEditor::load_rule_state(const ProjectAggregate& project) {
  const EntityConstraintPlanner planner(session_.rule_service());
  owned_rules_ = planner.target_constraint_rules(kind_, target_id_, false);
  // The call with true also returns rules that are not the editor's own; what remains after taking
  // out owned_rules_ is shared. Those rules are never turned into editable values, they just lock
  // cells or count in the notice.
  for (const TimetableRule& rule : planner.target_constraint_rules(kind_, target_id_, true)) {
    if (!owned_rules_.contains(rule)) shared_rules_.push_back(rule);
  }
  // The load state of a rule's first profile: the shown profile's, or a kept one for a
  // profile of the project the editor does not show.
  const auto load_of = [&](const TimetableRule& rule) -> LoadState* {
    // The returned pointer goes into a std::map, whose nodes do not move on later insertions.
    // Looking up a profile creates its entry, with every limit unset.
    if (rule.targets.schedule_profiles.isEmpty()) return nullptr;
    const QString& profile_id = rule.targets.schedule_profiles.front();
    if (find_availability_profile(profiles_, profile_id) != nullptr) return &loads_[profile_id];
    if (project.schedule_profiles.contains(profile_id)) return &hidden_loads_[profile_id];
    return nullptr;
  };
  // The load rules share one strength combo, so a single mandatory one among them sets it to
  // mandatory. With a recommended balance rule and a mandatory latest-period rule the combo shows
  // mandatory. Blocked times and the daily maximum are left out of this test: the latter has its
  // own level combo.
  bool quality_mandatory = false;
  for (const TimetableRule& rule : owned_rules_) {
    const QJsonObject& config = rule.config;
    const QString& type = rule.rule_type;
    if (type != u"teacher_unavailable_time" && type != u"class_daily_max" && rule.requirement_level == u"mandatory") {
      quality_mandatory = true;
    }
    if (type == u"teacher_unavailable_time") {
      // For a class, a blocking rule without applies_to counts as covering all activities, just
      // like one that says so. One such rule is enough to tick the checkbox for the whole class.
      if (is_class() && (!config.contains(u"applies_to") || config.value(u"applies_to").toString() == u"all_activities")) {
        terminal_activities_ = true;
      }
      if (rule.targets.schedule_profiles.isEmpty()) continue;
      const QString label = stored_interval_label(rule, target_name_, QStringLiteral(" nem elérhető"));
      // The interval becomes marked cells of its profile's view; what falls on a profile or
      // weekday without cells goes to hidden_blocks_, from where payload() hands it on.
      mark_own_interval(profiles_, project, rule.targets.schedule_profiles.front(), stored_interval(rule, label),
                        hidden_blocks_);
    } else if (type == u"class_daily_max") {
      daily_max_value_ = config.value(u"max_lessons_per_day").toInt();
      daily_max_level_value_ = rule.requirement_level;
    } else if (type == u"daily_load_balance") {
      // The types handled from here on are stored per profile, unlike the daily maximum and the
      // balance above, which exist once per target.
      balance_value_ = config.value(u"max_difference").toInt();
    } else if (LoadState* load = load_of(rule)) {
      if (type == u"target_latest_period") {
        load->latest = config.value(u"period_id").toString();
      } else if (type == u"late_start_days_max") {
        load->late_start_period = config.value(u"earliest_period_id").toString();
        load->late_start_days = config.value(u"max_days_per_week").toInt();
      } else if (type == u"afternoon_load_limit") {
        load->afternoon = config.value(u"maximum").toInt();
      } else if (type == u"isolated_late_lesson") {
        load->isolated = config.value(u"min_gap_periods").toInt();
      }
    }
  }
  if (quality_mandatory) quality_level_value_ = QStringLiteral("mandatory");
  // Locking comes after the own intervals are marked. Shared rules of other types have no cells to
  // lock; show_availability_profile counts them in its notice.
  for (const TimetableRule& rule : shared_rules_) {
    if (rule.rule_type == u"teacher_unavailable_time") lock_shared_rule_cells(profiles_, rule);
  }
}

// The matrix pointer doubles as the "pages exist" flag, here and in payload(). Both pages are
// built before anything is shown, since the two show methods write into their widgets. The profile
// combos are connected after they were filled, so the first display needs these explicit calls.
void TargetSchedulingEditor::add_pages(QTabWidget* tabs) {
  if (matrix != nullptr) throw std::logic_error("TargetSchedulingEditor::add_pages called twice");
  tabs->addTab(build_load_page(), QStringLiteral("Terhelés és napi rend"));
  tabs->addTab(build_availability_page(), QStringLiteral("Részletes tiltások"));
  show_load_profile();
  show_availability_profile();
}

// Builds the load tab. Target-wide values (strength, daily maximum, balance) are selected right
// here and stay put when the profile changes; the combos for latest period, late starts, afternoon
// and isolated lessons are left unset for show_load_profile to fill.
QWidget* TargetSchedulingEditor::build_load_page() {
  auto* page = named(new QWidget(), QStringLiteral("TargetLoadTab"));
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(10, 12, 10, 10);
  auto* load_bar = new ScheduleProfileBar(QStringLiteral("Terhelési órarendi profil"), profiles_, 10, -1);
  quality_profile = load_bar->combo;
  layout->addWidget(load_bar);
  auto* scroll = named(new QScrollArea(), QStringLiteral("TargetLoadScroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  auto* content = new QWidget();
  auto* content_layout = vertical_box(content, {0, 0, 0, 0}, 10);
  content_layout->addWidget(
      named_label(QStringLiteral("Csak a valóban szükséges korlátokat állítsd be. A korlát nélküli "
                                 "mezők nem hoznak létre szabályt."),
                  "TeacherAvailabilityHelper", nullptr, true));
  QFormLayout* form = nullptr;
  QFrame* strength = settings_card(QStringLiteral("Szabályerősség"),
                                   QStringLiteral("Az ajánlott célokat az optimalizáló javítja; a kötelezőket minden terv "
                                                  "betartja."),
                                   form);
  quality_level = level_combo(false, QStringLiteral("Terhelési szabályok erőssége"));
  select_value(quality_level, quality_level_value_, quality_level_value_);
  form->addRow(QStringLiteral("Erősség"), quality_level);
  content_layout->addWidget(strength);

  auto* grid = new QGridLayout();
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(10);
  // The daily maximum widgets exist for classes alone. For a group both pointers stay null, so
  // later code must test is_class() before using them.
  if (is_class()) {
    QFrame* card = settings_card(
        QStringLiteral("Napi tanórák"),
        QStringLiteral("Az aznapi órák számát korlátozza, nem azt, hogy hányadik óráig tarthat a nap. A legkésőbbi órát a "
                       "Napi befejezés mező szabályozza. A félórás kártya is egy órarendi helynek számít; a csoportos "
                       "foglalkozás a saját órakártya-beállítása szerint számít bele."),
        form);
    daily_max = limit_combo(1, 12, QStringLiteral("Legfeljebb %1 tanóra"), QStringLiteral("Osztály napi tanóráinak maximuma"));
    select_value(daily_max, daily_max_value_ ? QVariant(*daily_max_value_) : QVariant(),
                 QStringLiteral("Legfeljebb %1 tanóra").arg(daily_max_value_.value_or(0)));
    daily_max_level = level_combo(true, QStringLiteral("Osztály napi tanóramaximumának erőssége"));
    select_value(daily_max_level, daily_max_level_value_, daily_max_level_value_);
    form->addRow(QStringLiteral("Maximum"), daily_max);
    form->addRow(QStringLiteral("Erősség"), daily_max_level);
    grid->addWidget(card, 0, 0);
  }
  QFrame* finish = settings_card(QStringLiteral("Napi befejezés"),
                                 QStringLiteral("A célpont órái legkésőbb a kiválasztott tanóra végéig tarthatnak."), form);
  latest = new ComboField();
  latest->setAccessibleName(QStringLiteral("Legkésőbbi megengedett tanóra"));
  form->addRow(QStringLiteral("Legkésőbbi óra"), latest);
  // A group has no daily maximum card, so this card moves to the first column instead of leaving a
  // gap there.
  grid->addWidget(finish, 0, is_class() ? 1 : 0);

  QFrame* late = settings_card(QStringLiteral("Késői kezdések"),
                               QStringLiteral("Korlátozza, hány napon kezdődhet az első óra a kijelölt tanórában vagy később."),
                               form);
  late_start_period = new ComboField();
  late_start_period->setAccessibleName(QStringLiteral("Késői kezdés küszöbórája"));
  late_start_days = limit_combo(0, 7, QStringLiteral("Legfeljebb %1 nap hetente"), QStringLiteral("Későn kezdődő napok heti maximuma"));
  form->addRow(QStringLiteral("Küszöb"), late_start_period);
  form->addRow(QStringLiteral("Maximum"), late_start_days);
  grid->addWidget(late, 1, 0);

  QFrame* afternoon_card = settings_card(QStringLiteral("Délutáni terhelés"),
                                         QStringLiteral("Az órarendi profil délutáni kezdőórájától számított napi terhelés."), form);
  afternoon = limit_combo(0, 12, QStringLiteral("Legfeljebb %1 délutáni óra naponta"), QStringLiteral("Délutáni órák napi maximuma"));
  form->addRow(QStringLiteral("Maximum"), afternoon);
  grid->addWidget(afternoon_card, 1, 1);

  QFrame* balance_card = settings_card(QStringLiteral("Napi terhelés egyensúlya"),
                                       QStringLiteral("A legterheltebb és a legkevésbé terhelt tanítási nap közötti különbség."),
                                       form);
  balance = limit_combo(0, 8, QStringLiteral("Legfeljebb %1 óra eltérés"), QStringLiteral("Napi terhelés megengedett különbsége"));
  // The balance belongs to the target, not to a profile, so it is set once. A stored difference of
  // 10 lies beyond the offered 0 to 8 and becomes an extra item.
  select_value(balance, balance_value_ ? QVariant(*balance_value_) : QVariant(),
               QStringLiteral("Legfeljebb %1 óra eltérés").arg(balance_value_.value_or(0)));
  form->addRow(QStringLiteral("Eltérés"), balance);
  grid->addWidget(balance_card, 2, 0);

  QFrame* isolated_card = settings_card(QStringLiteral("Elszigetelt késői óra"),
                                        QStringLiteral("Kerülje a hosszabb üres sáv után egyedül maradó késői órát."), form);
  isolated = limit_combo(1, 6, QStringLiteral("Legalább %1 üres óra esetén kerülendő"),
                         QStringLiteral("Elszigetelt késői óra kerülésének küszöbe"));
  form->addRow(QStringLiteral("Üres sáv"), isolated);
  grid->addWidget(isolated_card, 2, 1);
  content_layout->addLayout(grid);
  content_layout->addStretch(1);
  scroll->setWidget(content);
  layout->addWidget(scroll, 1);

  // The page is the context object, so the connection ends with the page. The lambda captures the
  // editor itself, which therefore has to outlive any signal the combo can still send.
  QObject::connect(quality_profile, &QComboBox::currentIndexChanged, page, [this](int) {
    run_guarded("TargetSchedulingEditor::load_profile", [&] { show_load_profile(); });
  });
  return page;
}

// Builds the tab with the weekly matrix. It creates matrix and shared_notice but puts no cells or
// text in them; show_availability_profile does that for the selected profile.
QWidget* TargetSchedulingEditor::build_availability_page() {
  auto* page = named(new QWidget(), QStringLiteral("TargetAvailabilityTab"));
  auto* layout = vertical_box(page, {10, 12, 10, 10}, 10);
  auto* availability_bar = new ScheduleProfileBar(QStringLiteral("Részletes tiltások órarendi profilja"), profiles_, 10, -1);
  availability_profile = availability_bar->combo;
  layout->addWidget(availability_bar);
  const QString scope =
      is_class() ? QStringLiteral("Alapból ezek a tiltások csak a rendes tanórákra vonatkoznak. A napközi és a tanulószoba "
                                  "továbbra is kerülhet későbbi időpontra. ")
                 : QStringLiteral("Ez minden csoportórára vonatkozik; az automatikus elhelyezés engedélyezése külön lapon "
                                  "állítható. ");
  layout->addWidget(
      named_label(QStringLiteral("Opcionális – csak különleges kivételekhez. A piros időpontokba az "
                                 "automatikus tervező nem helyez órát, és az ellenőrzés a kézi elhelyezést "
                                 "is jelzi. ") +
                      scope + QStringLiteral("Kattints egy cellára az engedélyezés vagy tiltás váltásához."),
                  "TeacherAvailabilityHelper", nullptr, true));
  // Groups get no checkbox and the pointer stays null; payload() answers true for them without
  // reading it.
  if (is_class()) {
    include_terminal_activities = new QCheckBox(QStringLiteral("A tiltások a napközire és a tanulószobára is vonatkozzanak"));
    include_terminal_activities->setAccessibleName(QStringLiteral("Osztálytiltások alkalmazása napközire és tanulószobára"));
    include_terminal_activities->setToolTip(QStringLiteral("Csak akkor kapcsold be, ha az osztály ezekben az időpontokban "
                                                           "napközin vagy tanulószobán sem vehet részt."));
    include_terminal_activities->setChecked(terminal_activities_);
    layout->addWidget(include_terminal_activities);
  }
  auto* card = named(new QFrame(), QStringLiteral("TeacherAvailabilityCard"));
  auto* card_layout = new QVBoxLayout(card);
  card_layout->setContentsMargins(14, 12, 14, 14);
  auto* header = new QHBoxLayout();
  header->addWidget(named_label(QStringLiteral("Heti részletes tiltások"), "TeacherAvailabilitySectionTitle"));
  header->addStretch(1);
  auto* allow = new SecondaryButton(QStringLiteral("Kijelölt nap engedélyezése"), nullptr, QStringLiteral("compact"));
  auto* block = new SecondaryButton(QStringLiteral("Kijelölt nap tiltása"), nullptr, QStringLiteral("compact"));
  auto* clear = new SecondaryButton(QStringLiteral("Saját tiltások törlése"), nullptr, QStringLiteral("compact"));
  // The casts give the braced list one element type, which the loop needs to deduce it.
  for (QPushButton* button : {static_cast<QPushButton*>(allow), static_cast<QPushButton*>(block), static_cast<QPushButton*>(clear)}) {
    header->addWidget(button);
  }
  card_layout->addLayout(header);
  matrix = new AvailabilityMatrix(TARGET_AVAILABILITY_TERMINOLOGY);
  matrix->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  matrix->setAccessibleName(is_class() ? QStringLiteral("Osztály heti elérhetősége") : QStringLiteral("Csoport heti elérhetősége"));
  card_layout->addWidget(matrix, 1);
  layout->addWidget(card, 1);
  // Hidden at first, so that no empty label takes up room before there is a sentence to show.
  shared_notice = named_label(QString(), "TeacherAvailabilitySharedNotice", nullptr, true);
  shared_notice->hide();
  layout->addWidget(shared_notice);

  QObject::connect(availability_profile, &QComboBox::currentIndexChanged, page, [this](int) {
    run_guarded("TargetSchedulingEditor::availability_profile", [&] { show_availability_profile(); });
  });
  QObject::connect(allow, &QPushButton::clicked, page, [this] {
    run_guarded("TargetSchedulingEditor::allow", [&] { matrix->set_current_day_unavailable(false); });
  });
  QObject::connect(block, &QPushButton::clicked, page, [this] {
    run_guarded("TargetSchedulingEditor::block", [&] { matrix->set_current_day_unavailable(true); });
  });
  QObject::connect(clear, &QPushButton::clicked, page,
                   [this] { run_guarded("TargetSchedulingEditor::clear", [&] { matrix->clear_editable(); }); });
  return page;
}

// Rebuilds a period combo for one profile, because the offered periods are that profile's own
// lessons. The period id is the data and label plus times the text. Clearing also removes any
// extra item left by the previous profile.
void TargetSchedulingEditor::fill_period_combo(QComboBox* combo, const QString& empty_text, const AvailabilityProfile& view,
                                               const std::optional<QString>& stored) {
  // Clearing and refilling would otherwise emit index changes for half-filled states.
  const QSignalBlocker blocker(combo);
  combo->clear();
  combo->addItem(empty_text);
  for (const BellPeriod& period : view.lessons) {
    combo->addItem(period.label + QStringLiteral(" · ") + period.start_time + u'–' + period.end_time, period.id);
  }
  // A stored period that this profile's lessons do not contain is added with its bare id as text,
  // as there is no label or time to show for it.
  select_value(combo, stored ? QVariant(*stored) : QVariant(), stored.value_or(QString()));
}

// Copies the load combos into the state of the profile they were filled for. That profile is
// shown_load_profile_, not the one selected in quality_profile, which has already changed when the
// switch signal arrives. Before the first display no profile is recorded, and the still unfilled
// combos must not overwrite the loaded rules.
void TargetSchedulingEditor::store_shown_load() {
  if (find_availability_profile(profiles_, shown_load_profile_) == nullptr || latest == nullptr) return;
  LoadState& load = loads_[shown_load_profile_];
  load.latest = text_value(latest);
  const std::optional<QString> threshold = text_value(late_start_period);
  const std::optional<int> days = int_value(late_start_days);
  // A late-start limit needs both halves; one alone makes no rule and is not kept.
  load.late_start_period = threshold && days ? threshold : std::nullopt;
  load.late_start_days = threshold && days ? days : std::nullopt;
  load.afternoon = int_value(afternoon);
  load.isolated = int_value(isolated);
}

// Switches the load combos to the selected profile. The order matters: save the old profile's
// values, refill the combos, and record the new profile last. Refilling first would lose unsaved
// edits, and recording first would store the old values under the new profile.
void TargetSchedulingEditor::show_load_profile() {
  store_shown_load();
  AvailabilityProfile* view = find_availability_profile(profiles_, quality_profile->currentData().toString());
  if (view == nullptr) return;
  // A profile without load rules gets a fresh entry here, so its combos all show no limit. The
  // reference stays valid while other entries are added to the map.
  const LoadState& load = loads_[view->profile.id];
  fill_period_combo(latest, NO_LIMIT, *view, load.latest);
  fill_period_combo(late_start_period, QStringLiteral("Nincs késői kezdési korlát"), *view, load.late_start_period);
  const auto select_int = [](QComboBox* combo, const std::optional<int>& value, const QString& pattern) {
    // An extra item added for another profile's stored value does not belong to this one.
    for (int index = combo->count() - 1; index > 0; --index) {
      if (combo->itemData(index, EXTRA_ITEM_ROLE).toBool()) combo->removeItem(index);
    }
    // The extra item is added here, with its mark, before select_value looks for it; select_value
    // would add one without the mark, and the cleanup above would miss it later. Late-start days
    // offer 0 to 7, so a stored 9 gets a marked item that disappears when the next profile is
    // shown.
    if (value && combo->findData(*value) < 0) {
      combo->addItem(pattern.arg(*value), *value);
      combo->setItemData(combo->count() - 1, true, EXTRA_ITEM_ROLE);
    }
    select_value(combo, value ? QVariant(*value) : QVariant(), pattern.arg(value.value_or(0)));
  };
  select_int(late_start_days, load.late_start_days, QStringLiteral("Legfeljebb %1 nap hetente"));
  select_int(afternoon, load.afternoon, QStringLiteral("Legfeljebb %1 délutáni óra naponta"));
  select_int(isolated, load.isolated, QStringLiteral("Legalább %1 üres óra esetén kerülendő"));
  // The boundary counts just when it is set and names one of this profile's lessons; an id that
  // matches none of them leaves the combo disabled as well.
  const auto& start = view->profile.afternoon_start_period_id;
  const bool has_afternoon = start && std::any_of(view->lessons.begin(), view->lessons.end(),
                                                  [&](const BellPeriod& period) { return period.id == *start; });
  // Without an afternoon boundary the limit cannot be edited here, but a stored one is kept:
  // clearing it would delete the rule on a save that changed nothing.
  afternoon->setEnabled(has_afternoon);
  afternoon->setToolTip(has_afternoon ? QString() : NO_AFTERNOON_TOOLTIP);
  shown_load_profile_ = view->profile.id;
}

// Loads the selected profile's days, lessons and cells into the matrix and rebuilds the notice.
// Unlike the load tab it copies nothing back first: payload() takes the blocked cells from each
// view's own set.
void TargetSchedulingEditor::show_availability_profile() {
  AvailabilityProfile* view = find_availability_profile(profiles_, availability_profile->currentData().toString());
  if (view == nullptr) return;
  matrix->set_matrix(view->days, view->lessons, view->own, view->locked);
  QStringList sentences;
  if (!view->locked.empty()) {
    sentences << QStringLiteral("%1 időpontot közös szabály tilt; ezek itt nem oldhatók fel.").arg(view->locked.size());
  }
  // This count covers the shared rules of the target as a whole, so it stays the same for every
  // profile, while the number of locked cells belongs to the shown one.
  const auto others = std::count_if(shared_rules_.begin(), shared_rules_.end(),
                                    [](const TimetableRule& rule) { return rule.rule_type != u"teacher_unavailable_time"; });
  if (others > 0) sentences << QStringLiteral("%1 további, a Kapcsolatok oldalon létrehozott szabály is érvényes.").arg(others);
  shared_notice->setText(sentences.join(u' '));
  shared_notice->setVisible(!sentences.isEmpty());
}

// Collects the settings of every profile, including those never selected, into one record. It
// changes no rule, but it does update loads_ from the combos first, since the edits of the visible
// profile exist nowhere else until then.
TargetSchedulingPayload TargetSchedulingEditor::payload() {
  if (matrix == nullptr) throw std::logic_error("TargetSchedulingEditor::payload before add_pages");
  store_shown_load();
  TargetSchedulingPayload result;
  const auto put_load = [&](const QString& profile_id, const LoadState& load) {
    result.latest_period_ids[profile_id] = load.latest;
    // The limit is written if both halves are present. A threshold period with 0 days is complete,
    // because the optionals are tested for presence, not for a nonzero value.
    result.late_start_limits[profile_id] =
        load.late_start_period && load.late_start_days
            ? std::optional<LateStartLimit>(LateStartLimit{.earliest_period_id = *load.late_start_period,
                                                           .max_days_per_week = *load.late_start_days})
            : std::nullopt;
    result.afternoon_maximums[profile_id] = load.afternoon;
    result.isolated_late_gaps[profile_id] = load.isolated;
  };
  // Each shown profile gets an entry in every map, even when it has no limits; nullopt then says
  // that the profile has none. Blocked cells are joined into runs of time.
  for (const AvailabilityProfile& view : profiles_) {
    result.unavailable_intervals[view.profile.id] = blocked_time_runs(view.days, view.lessons, view.own);
    put_load(view.profile.id, loads_[view.profile.id]);
  }
  // Appending matters here: a shown profile can also have intervals on a weekday that is not
  // shown, and assigning would throw away the runs just computed from its cells.
  for (const auto& [profile_id, intervals] : hidden_blocks_) {
    auto& entry = result.unavailable_intervals[profile_id];
    entry.insert(entry.end(), intervals.begin(), intervals.end());
  }
  // The keys cannot clash with the loop over profiles_, because load_of keeps a profile's settings
  // in hidden_loads_ only if profiles_ does not contain it.
  for (const auto& [profile_id, load] : hidden_loads_) put_load(profile_id, load);
  // For groups the class widgets are null, so these lines must not touch them; a group reports no
  // daily maximum, and its level is a fixed filler value.
  result.daily_max = is_class() ? int_value(daily_max) : std::nullopt;
  result.daily_max_requirement_level = is_class() ? daily_max_level->currentData().toString() : QStringLiteral("mandatory");
  result.daily_balance_max_difference = int_value(balance);
  const QString quality = quality_level->currentData().toString();
  result.quality_requirement_level = quality.isEmpty() ? QStringLiteral("recommended") : quality;
  result.availability_includes_terminal_activities = is_class() ? include_terminal_activities->isChecked() : true;
  return result;
}

}  // namespace zorvek
