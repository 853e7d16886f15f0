/*
 * Builds and runs the editor dialog for one schedule profile, from stored data to checked values.
 * The constructor reads the stored slots, builds three tabs of prefilled widgets and adds a shared
 * error line and the buttons. After that the widgets hold the working state: slot rows live in the
 * table, and set_zero_hour, add_lesson and delete_current_row change it in place. The reader
 * methods turn the widgets back into plain rows and values. validate uses them to check the name,
 * the slot numbers and then the days and slots together, and it calls finish only when all of
 * these pass.
 */
#include "ui/data/schedule_profile_editor_dialog.h"

#include "application/editing/master_data_service.h"
#include "application/editing/next_lesson_proposal.h"
#include "domain/errors.h"
#include "ui/data/editor_frame.h"
#include "ui/data/master_data_details_panel.h"
#include "ui/data/master_page_base.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/text_fields.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTime>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace zorvek {

// Indexed by weekday key minus one: key 1 is "Hétfő" at index 0 and key 7 is "Vasárnap" at index
// 6. Both build_data_tab and teaching_days depend on this order.
const std::array<QString, 7> ScheduleProfileEditorDialog::DAY_NAMES = {
    QStringLiteral("Hétfő"),  QStringLiteral("Kedd"),    QStringLiteral("Szerda"),  QStringLiteral("Csütörtök"),
    QStringLiteral("Péntek"), QStringLiteral("Szombat"), QStringLiteral("Vasárnap")};

namespace {

constexpr DialogSize PROFILE_DIALOG_SIZE{820, 640, 640, 480};

// Must match the order of the addTab calls in the constructor, because show_problem passes them to
// setCurrentIndex. The third tab has no constant since no message is sent there.
constexpr int DATA_TAB = 0;
constexpr int SLOTS_TAB = 1;

// These must agree with the six header labels in build_slots_tab. The resize loop there also
// relies on the columns from LABEL_COLUMN to ACTIVE_COLUMN being consecutive.
constexpr int TYPE_COLUMN = 0;
constexpr int NUMBER_COLUMN = 1;
constexpr int LABEL_COLUMN = 2;
constexpr int START_COLUMN = 3;
constexpr int END_COLUMN = 4;
constexpr int ACTIVE_COLUMN = 5;
// Both roles sit on the type cell. The cell shows Hungarian text, while TYPE_ROLE keeps the raw
// type such as "lesson" and PROFILE_ID_ROLE keeps the id of the slot, so neither has to be worked
// out from what is displayed.
constexpr int TYPE_ROLE = Qt::UserRole;
constexpr int PROFILE_ID_ROLE = Qt::UserRole + 1;

// Used for printing and for parsing, so slot times given as text, such as "07:10" in
// set_zero_hour, have to follow it too.
const QString PROFILE_TIME_FORMAT = QStringLiteral("HH:mm");

const EditorTitles PROFILE_EDITOR_TITLES{QStringLiteral("Új órarendi profil"),
                                         QStringLiteral("Órarendi profil másolata"),
                                         QStringLiteral("Órarendi profil szerkesztése")};

// A tab whose form scrolls: the tab itself, the layout inside the named scroll area, and that
// scroll area.
struct ScrollingTab {
  QWidget* tab;
  QVBoxLayout* content;
  QScrollArea* scroll;
};

// The tab is created without a parent; it gets one when the constructor hands it to addTab.
// Callers put their fields into the returned content layout, not into the outer layout, or they
// would not scroll.
ScrollingTab scrolling_tab(const QString& object_name, const QString& scroll_name) {
  auto* tab = new QWidget();
  tab->setObjectName(object_name);
  auto* layout = new QVBoxLayout(tab);
  layout->setContentsMargins(12, 10, 12, 10);
  auto [content, scroll] = MasterPageBase::add_editor_scroll_body(layout);
  scroll->setAccessibleName(scroll_name);
  return {tab, content, scroll};
}

// For display only. Any type other than "break" and "lunch" reads as a lesson here, so logic must
// compare the raw type stored under TYPE_ROLE instead of this text.
QString slot_type_text(const QString& type) {
  if (type == u"break") return QStringLiteral("Szünet");
  if (type == u"lunch") return QStringLiteral("Ebédszünet");
  return QStringLiteral("Tanóra");
}

// The zero-period policies this editor offers is "forbidden" alone; a profile that stores
// another one keeps it selectable, so saving an unrelated change does not overwrite it.
QString zero_period_policy_text(const QString& policy) {
  if (policy == u"avoid") return QStringLiteral("Lehetőleg kerülje");
  if (policy == u"allowed") return QStringLiteral("Rendes tanóraként is használható");
  return QStringLiteral("Csak külön órarendi szabállyal");
}

// The visible texts can change freely, but the item data "off", "normal" and "strong" are what
// timetable_principles reads back and what the stored value is matched against. The items have to
// be added before combo_select, which has nothing to find in an empty combo.
ComboField* strength_combo(const QString& value, const QString& accessible_name, const QString& tooltip) {
  auto* combo = new ComboField();
  combo->addItem(QStringLiteral("Ne vegye figyelembe"), QStringLiteral("off"));
  combo->addItem(QStringLiteral("Vegye figyelembe"), QStringLiteral("normal"));
  combo->addItem(QStringLiteral("Kiemelten kezelje"), QStringLiteral("strong"));
  MasterPageBase::combo_select(combo, value);
  combo->setAccessibleName(accessible_name);
  combo->setToolTip(tooltip);
  combo->setAccessibleDescription(tooltip);
  return combo;
}

QSpinBox* period_spin(int value, const QString& accessible_name) {
  auto* spin = new QSpinBox();
  // Set before the value, because a QSpinBox clamps to its current range. A stored 0 would show as
  // 1 and a stored 30 as 24, and the clamped number is what timetable_principles then returns.
  spin->setRange(1, 24);
  spin->setSuffix(QStringLiteral(". óra"));
  spin->setValue(value);
  spin->setAccessibleName(accessible_name);
  return spin;
}

QLabel* help_label(const QString& text, const QString& object_name) {
  auto* label = new QLabel(text);
  label->setObjectName(object_name);
  label->setWordWrap(true);
  return label;
}

// The six lessons of a new profile: lesson n from (7 + n):00 to (7 + n):45.
std::vector<ProfileSlotRow> default_lessons() {
  std::vector<ProfileSlotRow> rows;
  // The start hour is 7 + number, so lesson 1 runs from 08:00 to 08:45 and lesson 6 from 13:00 to
  // 13:45. The rows carry no id, as they match no stored slot yet.
  for (int number = 1; number <= 6; ++number) {
    rows.push_back({.slot_type = QStringLiteral("lesson"),
                    .lesson_number = number,
                    .label = QStringLiteral("%1. óra").arg(number),
                    .start_time = QTime(7 + number, 0).toString(PROFILE_TIME_FORMAT),
                    .end_time = QTime(7 + number, 45).toString(PROFILE_TIME_FORMAT)});
  }
  return rows;
}

}  // namespace

// No item means a new profile, an item alone means editing it, and an item with copy_mode means a
// new profile prefilled from it. The tabs must be built before the last line, since build_data_tab
// creates the name field that receives the focus.
ScheduleProfileEditorDialog::ScheduleProfileEditorDialog(MasterDataService& service_, QWidget* parent,
                                                         const std::optional<ScheduleProfile>& item_, bool copy_mode_)
    : RecordEditorDialog(parent), service(service_), item(item_), copy_mode(copy_mode_) {
  const QString title = editor_title(item, copy_mode, PROFILE_EDITOR_TITLES);
  EditorScaffold scaffold(this, QStringLiteral("ScheduleProfileEditorDialog"), title,
                          QStringLiteral("Tanítási napok és pontos idősávok egy profilban."),
                          {.body = {22, 14, 22, 8}, .body_spacing = 8, .footer = STRUCTURE_EDITOR_SPACING.footer});
  QVBoxLayout* body = scaffold.body;

  tabs = named(new QTabWidget(), QStringLiteral("ScheduleProfileTabs"));
  tabs->setAccessibleName(QStringLiteral("Órarendi profil szerkesztési lapjai"));
  tabs->setDocumentMode(true);
  // Read once and passed on, so the afternoon combo and the slot table start from the same list.
  // It is empty for a new profile, which makes build_slots_tab fall back to default_lessons.
  const std::vector<BellPeriod> initial_slots =
      item ? ScheduleProfileService(service).profile_slots(item->id) : std::vector<BellPeriod>{};
  tabs->addTab(build_data_tab(), QStringLiteral("Adatok"));
  tabs->addTab(build_slots_tab(initial_slots), QStringLiteral("Idősávok"));
  tabs->addTab(build_principles_tab(), QStringLiteral("Órarendi alapelvek"));
  body->addWidget(tabs, 1);

  // Placed below the tab widget and not inside a tab, so a message stays visible whichever tab is
  // open.
  error = EditorScaffold::error_line();
  error->setAccessibleName(QStringLiteral("Órarendi profil hibaüzenete"));
  body->addWidget(error);

  buttons = scaffold.add_buttons("ScheduleProfileEditorDialog::validate", [this] { validate(); });
  fit_to_screen(PROFILE_DIALOG_SIZE);
  focus_text_field_without_selection(name);
}

// Creates the fields first and then overwrites their selections from the item, so a new profile
// simply keeps the first entry of each combo. The day check boxes and their ids go into day_checks
// and day_ids, which teaching_days reads later.
QWidget* ScheduleProfileEditorDialog::build_data_tab() {
  // True only when the stored profile itself is being changed; a copy counts as a new profile
  // here.
  const bool editing = item && !copy_mode;
  auto [tab, content, scroll] =
      scrolling_tab(QStringLiteral("ScheduleProfileDataTab"), QStringLiteral("Profil adatai görgethető űrlap"));
  scroll_area = scroll;

  QFormLayout* form = EditorScaffold::add_form(content);
  name = with_accessible_name(new TextField(starting_name(item, &ScheduleProfile::name, copy_mode)),
                              QStringLiteral("Név"));
  short_name = with_accessible_name(new TextField(starting_code(item, &ScheduleProfile::short_name, copy_mode)),
                                    QStringLiteral("Rövid név"));
  week_mode = with_accessible_name(new ComboField(), QStringLiteral("Hétciklus"));
  week_mode->addItem(QStringLiteral("Egyhetes rend"), QStringLiteral("single"));
  week_mode->addItem(QStringLiteral("A/B hét"), QStringLiteral("AB"));
  first_week = with_accessible_name(new ComboField(), QStringLiteral("Első hét"));
  first_week->addItem(QStringLiteral("A hét"), QStringLiteral("A"));
  first_week->addItem(QStringLiteral("B hét"), QStringLiteral("B"));
  status = EditorScaffold::status_field(QStringLiteral("Állapot"), true);
  notes = with_accessible_name(new TextField(item ? item->notes : QString()), QStringLiteral("Megjegyzés"));
  if (item) {
    MasterPageBase::combo_select(week_mode, item->week_cycle_mode);
    // A profile without a stored first week shows "A". This does not leak into a single-week
    // profile, because first_week_value returns nothing unless the cycle is "AB".
    MasterPageBase::combo_select(first_week, item->first_week_type.value_or(QStringLiteral("A")));
  }
  // Index 1 is chosen only when editing an inactive profile. A copy of an inactive profile starts
  // at index 0, just like a new one.
  status->setCurrentIndex(editing && !item->active ? 1 : 0);
  // The first week matters only for the A/B cycle, so its combo is disabled otherwise. It keeps
  // its selection while disabled, and switching to a single week and back does not lose the
  // choice.
  const auto follow_cycle = [this] { first_week->setEnabled(week_mode->currentData().toString() == u"AB"); };
  // Called once by hand, after the stored cycle was selected, because the connection below reacts
  // only to later changes. The connected lambda copies follow_cycle, as the local variable is gone
  // once this method returns.
  follow_cycle();
  connect(week_mode, &QComboBox::currentIndexChanged, this,
          [follow_cycle] { run_guarded("ScheduleProfileEditorDialog::week_mode", follow_cycle); });
  form->addRow(QStringLiteral("Név *"), name);
  form->addRow(QStringLiteral("Rövid név"), short_name);
  form->addRow(QStringLiteral("Hétciklus"), week_mode);
  form->addRow(QStringLiteral("Első hét"), first_week);
  form->addRow(QStringLiteral("Állapot"), status);
  form->addRow(QStringLiteral("Megjegyzés"), notes);

  auto* days_label = named(new QLabel(QStringLiteral("Tanítási napok")), QStringLiteral("EntityEditorFieldLabel"));
  content->addWidget(days_label);
  auto* days_panel = named(new QFrame(), QStringLiteral("ScheduleProfileDaysPanel"));
  auto* days_row = horizontal_box(days_panel, {12, 8, 12, 8}, 8);
  // Keyed by weekday so the loop below can look up each of the seven days, whatever order the
  // service returns them in or if some are absent. emplace keeps the first entry if a weekday
  // occurs twice.
  std::map<int, TeachingDay> stored;
  if (item) {
    for (const TeachingDay& day : ScheduleProfileService(service).profile_days(item->id)) {
      stored.emplace(day.weekday_key, day);
    }
  }
  for (int key = 1; key <= 7; ++key) {
    auto* check = new QCheckBox(DAY_NAMES[static_cast<std::size_t>(key - 1)]);
    check->setObjectName(QStringLiteral("ScheduleProfileDayCheck"));
    check->setAccessibleName(QStringLiteral("%1 tanítási nap").arg(check->text()));
    check->setCursor(Qt::PointingHandCursor);
    check->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const auto found = stored.find(key);
    if (found != stored.end()) {
      check->setChecked(found->second.active);
      // A copy takes over the ticks but not the ids, so its days are not tied to the day rows of
      // the source profile.
      day_ids[key] = copy_mode ? QString() : found->second.id;
    } else {
      // Decided for each day on its own: a day without a stored row is ticked from Monday to
      // Friday (keys 1 to 5) and left unticked for keys 6 and 7. For a new profile this gives the
      // usual five-day week.
      check->setChecked(key <= 5);
      day_ids[key] = QString();
    }
    day_checks[key] = check;
    days_row->addWidget(check, 1);
  }
  content->addWidget(days_panel);
  content->addStretch(1);
  return tab;
}

// Fills the afternoon combo and the table from the stored slots. From then on the table is the
// only record of the rows: add, delete and the zero-hour box change it directly, and time_slots
// reads it back.
QWidget* ScheduleProfileEditorDialog::build_slots_tab(const std::vector<BellPeriod>& initial_slots) {
  auto* tab = named(new QWidget(), QStringLiteral("ScheduleProfileSlotsTab"));
  auto* layout = vertical_box(tab, {12, 10, 12, 12}, 10);

  auto* form = new QFormLayout();
  afternoon_start = with_accessible_name(new ComboField(), QStringLiteral("Délutáni időszak kezdete"));
  // The invalid QVariant marks "no choice"; afternoon_start_value turns it into an empty optional.
  afternoon_start->addItem(QStringLiteral("Nincs beállítva"), QVariant());
  for (const BellPeriod& slot : initial_slots) {
    // Breaks, lunch and inactive slots cannot start the afternoon, so only active lessons are
    // offered. The item data is the slot id, while the label and times are only for reading. With
    // no stored slots the combo holds just the "Nincs beállítva" entry.
    if (slot.slot_type != u"lesson" || !slot.active) continue;
    afternoon_start->addItem(QStringLiteral("%1 · %2–%3").arg(slot.label, slot.start_time, slot.end_time), slot.id);
  }
  if (item && !copy_mode && item->afternoon_start_period_id) {
    MasterPageBase::combo_select(afternoon_start, *item->afternoon_start_period_id);
  }
  form->addRow(QStringLiteral("Délutáni időszak kezdete"), afternoon_start);
  layout->addLayout(form);

  auto* heading_row = new QHBoxLayout();
  auto* heading = named(new QLabel(QStringLiteral("Idősávok")), QStringLiteral("EntityEditorFieldLabel"));
  heading_row->addWidget(heading);
  heading_row->addStretch(1);
  zero_hour = named(new QCheckBox(QStringLiteral("0. óra használata")), QStringLiteral("ScheduleProfileZeroHourCheck"));
  zero_hour->setAccessibleName(QStringLiteral("Nulladik tanóra használata"));
  zero_hour->setCursor(Qt::PointingHandCursor);
  heading_row->addWidget(zero_hour);
  layout->addLayout(heading_row);

  slot_table = named(new QTableWidget(0, 6), QStringLiteral("ScheduleProfileSlotsTable"));
  slot_table->setAccessibleName(QStringLiteral("Profil pontos idősávjai"));
  slot_table->setHorizontalHeaderLabels({QStringLiteral("Típus"), QStringLiteral("Sorszám"), QStringLiteral("Megnevezés"),
                                    QStringLiteral("Kezdés"), QStringLiteral("Vége"), QStringLiteral("Aktív")});
  slot_table->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  slot_table->setMinimumHeight(260);
  slot_table->verticalHeader()->hide();
  slot_table->setSelectionBehavior(QAbstractItemView::SelectRows);
  slot_table->setSelectionMode(QAbstractItemView::SingleSelection);
  QHeaderView* columns = slot_table->horizontalHeader();
  columns->setSectionResizeMode(TYPE_COLUMN, QHeaderView::ResizeToContents);
  columns->setSectionResizeMode(NUMBER_COLUMN, QHeaderView::ResizeToContents);
  for (int column = LABEL_COLUMN; column <= ACTIVE_COLUMN; ++column) {
    columns->setSectionResizeMode(column, QHeaderView::Stretch);
  }
  layout->addWidget(slot_table, 1);

  std::vector<ProfileSlotRow> rows;
  for (const BellPeriod& slot : initial_slots) {
    ProfileSlotRow row = kept_slot_row(slot);
    if (copy_mode) row.id.clear();  // a copy makes new slots
    rows.push_back(std::move(row));
  }
  // Depends on the rows, not on the item, so an existing profile without any stored slot also
  // opens with the six default lessons.
  if (rows.empty()) rows = default_lessons();
  for (const ProfileSlotRow& row : rows) append_slot_row(row);
  // The box takes its first state from the rows, before toggled is connected, so this line only
  // mirrors the table and changes nothing in it.
  zero_hour->setChecked(zero_hour_row() >= 0);
  // toggled fires for a user's click and also for the setChecked call in delete_current_row, so
  // both ways of removing the zero hour end in set_zero_hour. The clicked signal would miss the
  // second.
  connect(zero_hour, &QCheckBox::toggled, this,
          [this](bool checked) { run_guarded("ScheduleProfileEditorDialog::zero_hour", [&] { set_zero_hour(checked); }); });

  auto* button_row = new QHBoxLayout();
  add_lesson_button = new SecondaryButton(QStringLiteral("Tanóra hozzáadása"));
  delete_row_button = new SecondaryButton(QStringLiteral("Kijelölt sor törlése"));
  button_row->addWidget(add_lesson_button);
  button_row->addWidget(delete_row_button);
  button_row->addStretch(1);
  layout->addLayout(button_row);
  connect(add_lesson_button, &QPushButton::clicked, this,
          guarded("ScheduleProfileEditorDialog::add_lesson", [this] { add_lesson(); }));
  connect(delete_row_button, &QPushButton::clicked, this,
          guarded("ScheduleProfileEditorDialog::delete_row", [this] { delete_current_row(); }));
  return tab;
}

// Shows the values of the item, or the defaults for a new profile, through one source reference,
// so the widgets below need no separate branch for the two cases.
QWidget* ScheduleProfileEditorDialog::build_principles_tab() {
  // Only the policy is given here; the other fields keep the default values of ScheduleProfile.
  const ScheduleProfile defaults{.regular_zero_period_policy = QStringLiteral("forbidden")};
  // Binds to an existing object in both cases, without a copy. defaults has to stay a named local
  // that lives as long as source is used.
  const ScheduleProfile& source = item ? *item : defaults;
  auto [tab, content, scroll] = scrolling_tab(QStringLiteral("ScheduleProfilePrinciplesTab"),
                                              QStringLiteral("Órarendi alapelvek görgethető űrlap"));
  principles_scroll_area = scroll;
  content->addWidget(help_label(QStringLiteral("Ezek az ajánlások az automatikus elhelyezés, az optimalizálás és az "
                                               "újratervezés közös viselkedését szabályozzák."),
                                QStringLiteral("ScheduleProfilePrinciplesHelp")));

  auto* zero_form = new QFormLayout();
  regular_zero_period_policy = with_accessible_name(new ComboField(),
                                                    QStringLiteral("A nulladik óra csak külön szabállyal használható"));
  // Added first, so QComboBox selects it by itself. A different stored policy becomes the second
  // entry and is then selected explicitly.
  regular_zero_period_policy->addItem(zero_period_policy_text(QStringLiteral("forbidden")), QStringLiteral("forbidden"));
  if (source.regular_zero_period_policy != u"forbidden") {
    regular_zero_period_policy->addItem(zero_period_policy_text(source.regular_zero_period_policy),
                                        source.regular_zero_period_policy);
    MasterPageBase::combo_select(regular_zero_period_policy, source.regular_zero_period_policy);
  }
  zero_form->addRow(QStringLiteral("Rendes tanóra a 0. órában"), regular_zero_period_policy);
  content->addLayout(zero_form);

  content->addWidget(help_label(QStringLiteral("Lehetőleg legkésőbb eddig tartson a tanítás"),
                                QStringLiteral("ScheduleProfilePrinciplesHeading")));
  content->addWidget(help_label(QStringLiteral("Puha tervezési ajánlás: későbbi órát nem tilt meg. Az osztályonként "
                                               "eltérő kötelező napi maximumot a Kapcsolatok oldalon állítsd be."),
                                QStringLiteral("ScheduleProfilePrinciplesHelp")));
  auto* grades = new QGridLayout();
  grades->setHorizontalSpacing(12);
  grades->setVerticalSpacing(6);
  for (int grade = 1; grade <= 12; ++grade) {
    const std::size_t index = static_cast<std::size_t>(grade - 1);
    // The stored list may be shorter than twelve. With 8 stored values, grade 8 uses index 7 of
    // the list, while grade 9 has index 8 and takes its number from the default table, which
    // therefore needs an entry for all twelve grades.
    const int value = index < source.latest_periods_by_grade.size() ? source.latest_periods_by_grade[index]
                                                                     : DEFAULT_LATEST_PERIODS_BY_GRADE[index];
    auto* spin = period_spin(value, QStringLiteral("Lehetőleg legkésőbb eddig tartson a tanítás a(z) %1. évfolyamon").arg(grade));
    auto* label = new QLabel(QStringLiteral("%1. évfolyam").arg(grade));
    label->setBuddy(spin);
    // Four grades per line, each line taking two grid rows with the label above its spin box.
    // Grade 7 gives 2 * (6 / 4) = 2 and 6 % 4 = 2, so its label is at row 2, column 2 and its spin
    // box at row 3. The integer division is intended.
    const int row = 2 * ((grade - 1) / 4);
    const int column = (grade - 1) % 4;
    grades->addWidget(label, row, column);
    grades->addWidget(spin, row + 1, column);
    // timetable_principles looks up every grade from 1 to 12 with at(), which throws if one is
    // missing, so both loops must cover the same range.
    latest_period_by_grade[grade] = spin;
  }
  content->addLayout(grades);
  auto* unknown_form = new QFormLayout();
  latest_period_unknown = period_spin(
      source.latest_period_unknown,
      QStringLiteral("Lehetőleg legkésőbb eddig tartson a tanítás, ha az évfolyam nem ismerhető fel"));
  unknown_form->addRow(QStringLiteral("Ha az évfolyam nem ismerhető fel"), latest_period_unknown);
  content->addLayout(unknown_form);
  content->addWidget(help_label(QStringLiteral("A program ezt az értéket csak akkor veszi figyelembe, ha egy osztály "
                                               "évfolyama nincs megadva vagy nem állapítható meg."),
                                QStringLiteral("ScheduleProfileUnknownGradeHelp")));

  content->addWidget(help_label(QStringLiteral("Tervezési preferenciák"), QStringLiteral("ScheduleProfilePrinciplesHeading")));
  content->addWidget(help_label(QStringLiteral("Ezek nem kötelező szabályok. A „Vegye figyelembe” normál, a „Kiemelten "
                                               "kezelje” háromszoros súllyal rangsorolja a szabályos tervek közül a "
                                               "kedvezőbb órarendet."),
                                QStringLiteral("ScheduleProfilePrinciplesHelp")));
  student_gap_strength = strength_combo(
      source.student_gap_strength, QStringLiteral("Tanulói lyukasórák kerülésének erőssége"),
      QStringLiteral("Csökkenti az osztályok belső lyukasóráit és indokolatlan késői kezdését."));
  weekly_distribution_strength = strength_combo(
      source.weekly_distribution_strength, QStringLiteral("Heti tantárgyi elosztás erőssége"),
      QStringLiteral("Egyenletesebben osztja el a tantárgy alkalmait, és kerüli az indokolatlan ismétlést egy napon."));
  placement_preservation_strength = strength_combo(
      source.placement_preservation_strength, QStringLiteral("Meglevő elhelyezések megőrzésének erőssége"),
      QStringLiteral("Optimalizáláskor és újratervezéskor csökkenti a már elhelyezett órák áthelyezését; nem zárolás."));
  struct Preference {
    QString title;
    ComboField* combo;
    QString description;
  };
  // The array copies the combo pointers, so the three combos must be created before it; otherwise
  // it would hold null pointers and the rows would be built without their fields.
  const Preference preferences[] = {
      {QStringLiteral("Tanulói lyukasórák"), student_gap_strength,
       QStringLiteral("Csökkenti az osztályok belső lyukasóráit és a késői kezdést.")},
      {QStringLiteral("Heti tantárgyi elosztás"), weekly_distribution_strength,
       QStringLiteral("Egyenletesebb heti elosztásra törekszik, és kerüli a felesleges napi ismétlést.")},
      {QStringLiteral("Meglévő elhelyezések megőrzése"), placement_preservation_strength,
       QStringLiteral("Újratervezéskor kevésbé mozgatja a meglévő órákat. A biztos rögzítéshez használd a zárolást.")},
  };
  auto* preference_grid = new QGridLayout();
  preference_grid->setHorizontalSpacing(14);
  preference_grid->setVerticalSpacing(5);
  preference_grid->setColumnStretch(1, 1);
  int row = 0;
  // Each preference takes two grid rows: title and combo, then the description below the combo in
  // column 1. The third one, with row equal to 2, fills grid rows 4 and 5.
  for (const Preference& preference : preferences) {
    auto* title = new QLabel(preference.title);
    title->setBuddy(preference.combo);
    preference_grid->addWidget(title, 2 * row, 0);
    preference_grid->addWidget(preference.combo, 2 * row, 1);
    preference_grid->addWidget(help_label(preference.description, QStringLiteral("ScheduleProfilePreferenceHelp")),
                               2 * row + 1, 1);
    ++row;
  }
  content->addLayout(preference_grid);
  content->addStretch(1);
  return tab;
}

// The one place where table rows are made, so it has to set every cell that the readers later use
// without a null check. A negative position appends; set_zero_hour passes 0 to put its row at the
// top, and the rows below shift down.
void ScheduleProfileEditorDialog::append_slot_row(const ProfileSlotRow& row, int position) {
  const int at = position < 0 ? slot_table->rowCount() : position;
  slot_table->insertRow(at);
  auto* type = new QTableWidgetItem(slot_type_text(row.slot_type));
  // Leaving out ItemIsEditable keeps the type text from being typed over, so it cannot drift from
  // the raw type stored under TYPE_ROLE.
  type->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  type->setData(TYPE_ROLE, row.slot_type);
  type->setData(PROFILE_ID_ROLE, row.id);
  slot_table->setItem(at, TYPE_COLUMN, type);
  // A slot without a lesson number gets an empty cell, which time_slots turns back into an empty
  // optional. The number and label cells keep the default flags and can be edited in the table.
  slot_table->setItem(at, NUMBER_COLUMN,
                 new QTableWidgetItem(row.lesson_number ? QString::number(*row.lesson_number) : QString()));
  slot_table->setItem(at, LABEL_COLUMN, new QTableWidgetItem(row.label));
  slot_table->setItem(at, START_COLUMN, new QTableWidgetItem(row.start_time));
  slot_table->setItem(at, END_COLUMN, new QTableWidgetItem(row.end_time));
  auto* active = new QTableWidgetItem();
  // The active state lives in the check mark alone; the cell has no text and cannot be edited as
  // text.
  active->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
  active->setCheckState(row.active ? Qt::Checked : Qt::Unchecked);
  slot_table->setItem(at, ACTIVE_COLUMN, active);
  const std::pair<int, QString> editors[] = {{START_COLUMN, QStringLiteral("%1 kezdete")},
                                             {END_COLUMN, QStringLiteral("%1 vége")}};
  for (const auto& [column, accessible] : editors) {
    // The lambda below captures this item, not the row number, because inserting the zero hour at
    // the top or deleting a row changes the numbers of the rows after it.
    QTableWidgetItem* cell = slot_table->item(at, column);
    auto* editor = new QTimeEdit(QTime::fromString(cell->text(), PROFILE_TIME_FORMAT));
    editor->setObjectName(QStringLiteral("ScheduleProfileTimeEdit"));
    editor->setDisplayFormat(PROFILE_TIME_FORMAT);
    editor->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    editor->setFrame(false);
    editor->setButtonSymbols(QAbstractSpinBox::NoButtons);
    editor->setAccessibleName(accessible.arg(row.label));
    // The cell's text follows its editor, so the row reads the same with or without it.
    connect(editor, &QTimeEdit::timeChanged, this, [cell](const QTime& time) { cell->setText(time.toString(PROFILE_TIME_FORMAT)); });
    // The table takes ownership of the editor, so removing the row disposes of it together with
    // the items.
    slot_table->setCellWidget(at, column, editor);
  }
}

// The time editor is the first source, formatted as "HH:mm". The item text is the fallback for a
// cell without an editor, and a cell with neither gives an empty string.
QString ScheduleProfileEditorDialog::cell_time(int row, int column) const {
  if (const auto* editor = qobject_cast<const QTimeEdit*>(slot_table->cellWidget(row, column))) {
    return editor->time().toString(PROFILE_TIME_FORMAT);
  }
  const QTableWidgetItem* cell = slot_table->item(row, column);
  return cell ? cell->text() : QString();
}

// Finds the first lesson row whose number text, once trimmed, is "0", or returns -1. The active
// flag plays no part, so an inactive zero hour still counts as present, and a break is skipped
// whatever its number says. The item pointers are used unchecked, relying on append_slot_row
// having filled both cells.
int ScheduleProfileEditorDialog::zero_hour_row() const {
  for (int row = 0; row < slot_table->rowCount(); ++row) {
    if (slot_table->item(row, TYPE_COLUMN)->data(TYPE_ROLE).toString() == u"lesson" &&
        slot_table->item(row, NUMBER_COLUMN)->text().trimmed() == u"0") {
      return row;
    }
  }
  return -1;
}

// Adds or removes the zero-hour row to match the check box. Removal keeps a backup for the life of
// the dialog, so ticking the box again brings back the edited label, the times and the slot id
// instead of a blank default.
void ScheduleProfileEditorDialog::set_zero_hour(bool enabled) {
  const int existing = zero_hour_row();
  if (enabled) {
    // Keeps a second zero hour from being inserted when the table already has one.
    if (existing >= 0) return;
    // The backup wins when there is one. Otherwise the row runs from 07:10 to 07:55, which ends
    // five minutes before the first default lesson at 08:00.
    ProfileSlotRow row = zero_hour_backup_.value_or(ProfileSlotRow{.slot_type = QStringLiteral("lesson"),
                                                                   .lesson_number = 0,
                                                                   .label = QStringLiteral("0. óra"),
                                                                   .start_time = QStringLiteral("07:10"),
                                                                   .end_time = QStringLiteral("07:55")});
    // Ticking the box means the zero hour is to be used, so the row comes back active even if it
    // was inactive when it was removed.
    row.active = true;
    append_slot_row(row, 0);
    slot_table->selectRow(0);
    return;
  }
  if (existing < 0) return;
  // Has to be read before removeRow, which destroys the cells. Keeping the id lets a restored row
  // still stand for the same stored slot.
  zero_hour_backup_ = ProfileSlotRow{.id = slot_table->item(existing, TYPE_COLUMN)->data(PROFILE_ID_ROLE).toString(),
                                     .slot_type = QStringLiteral("lesson"),
                                     .lesson_number = 0,
                                     .label = slot_table->item(existing, LABEL_COLUMN)->text().trimmed(),
                                     .start_time = cell_time(existing, START_COLUMN),
                                     .end_time = cell_time(existing, END_COLUMN)};
  slot_table->removeRow(existing);
}

void ScheduleProfileEditorDialog::delete_current_row() {
  const int row = slot_table->currentRow();
  if (row < 0) return;
  // Unticking the box emits toggled, and set_zero_hour(false) then saves the backup and removes
  // the row. Removing the row directly here would leave the box ticked and keep no backup.
  if (row == zero_hour_row()) {
    zero_hour->setChecked(false);
    return;
  }
  slot_table->removeRow(row);
}

// Hands the whole table, breaks included, to propose_next_lesson and appends what it returns. The
// number goes over as raw text, so a cell that holds no valid number does not stop the rows from
// being collected.
bool ScheduleProfileEditorDialog::add_lesson() {
  std::vector<SlotTableRow> rows;
  for (int row = 0; row < slot_table->rowCount(); ++row) {
    rows.push_back({.slot_type = slot_table->item(row, TYPE_COLUMN)->data(TYPE_ROLE).toString(),
                    .number_text = slot_table->item(row, NUMBER_COLUMN)->text(),
                    .label = slot_table->item(row, LABEL_COLUMN)->text(),
                    .start_time = cell_time(row, START_COLUMN),
                    .end_time = cell_time(row, END_COLUMN)});
  }
  LessonProposal proposal;
  // A refusal leaves the table untouched: the message is shown on the slots tab and the caller
  // gets false.
  try {
    proposal = propose_next_lesson(rows);
  } catch (const ZorvekError& refusal) {
    show_problem(refusal.message(), SLOTS_TAB);
    return false;
  }
  // No position and no id are given, so the lesson lands at the end as a slot that is not stored
  // yet.
  append_slot_row({.slot_type = QStringLiteral("lesson"),
                   .lesson_number = proposal.lesson_number,
                   .label = proposal.label,
                   .start_time = proposal.start_time,
                   .end_time = proposal.end_time});
  // Counts after the insertion: with six rows before, rowCount is now 7 and row 6 is selected.
  slot_table->selectRow(slot_table->rowCount() - 1);
  slot_table->scrollToBottom();
  return true;
}

// Returns all seven days in weekday order, ticked or not, so an unticked day is passed on as
// inactive instead of being left out. It needs the maps that build_data_tab fills.
std::vector<ProfileDayRow> ScheduleProfileEditorDialog::teaching_days() const {
  std::vector<ProfileDayRow> days;
  for (int key = 1; key <= 7; ++key) {
    days.push_back({.id = day_ids.at(key),
                    .weekday_key = key,
                    .name = DAY_NAMES[static_cast<std::size_t>(key - 1)],
                    .active = day_checks.at(key)->isChecked()});
  }
  return days;
}

// Reads the rows in table order and stops at the first number that does not parse, so the caller
// gets either all rows or an exception.
std::vector<ProfileSlotRow> ScheduleProfileEditorDialog::time_slots() const {
  std::vector<ProfileSlotRow> rows;
  for (int row = 0; row < slot_table->rowCount(); ++row) {
    const QString number_text = slot_table->item(row, NUMBER_COLUMN)->text().trimmed();
    std::optional<int> number;
    // An empty number is allowed and stays an empty optional, as for a break. Text such as "2a" or
    // "1.5" makes toInt clear ok, and the error quotes that text.
    if (!number_text.isEmpty()) {
      bool ok = false;
      number = number_text.toInt(&ok);
      if (!ok) {
        throw ValidationError(QStringLiteral("A sorszám csak egész szám lehet: „%1”.").arg(number_text));
      }
    }
    // sort_order is the visible position counted from 0, so a zero hour inserted at the top gets 0
    // and the lessons after it move up by one.
    rows.push_back({.id = slot_table->item(row, TYPE_COLUMN)->data(PROFILE_ID_ROLE).toString(),
                    .slot_type = slot_table->item(row, TYPE_COLUMN)->data(TYPE_ROLE).toString(),
                    .lesson_number = number,
                    .label = slot_table->item(row, LABEL_COLUMN)->text().trimmed(),
                    .start_time = cell_time(row, START_COLUMN),
                    .end_time = cell_time(row, END_COLUMN),
                    .sort_order = row,
                    .active = slot_table->item(row, ACTIVE_COLUMN)->checkState() == Qt::Checked});
  }
  return rows;
}

ProfilePrinciples ScheduleProfileEditorDialog::timetable_principles() const {
  ProfilePrinciples principles{.regular_zero_period_policy = regular_zero_period_policy->currentData().toString(),
                               .latest_periods_by_grade = {},
                               .latest_period_unknown = latest_period_unknown->value(),
                               .student_gap_strength = student_gap_strength->currentData().toString(),
                               .weekly_distribution_strength = weekly_distribution_strength->currentData().toString(),
                               .placement_preservation_strength =
                                   placement_preservation_strength->currentData().toString()};
  // Appends in grade order, which puts grade 1 at index 0 and grade 12 at index 11, the same
  // layout that build_principles_tab reads.
  for (int grade = 1; grade <= 12; ++grade) principles.latest_periods_by_grade.push_back(latest_period_by_grade.at(grade)->value());
  return principles;
}

QString ScheduleProfileEditorDialog::week_cycle() const { return week_mode->currentData().toString(); }

// Ignores the first-week combo for a single-week cycle, although the disabled combo still holds a
// selection.
std::optional<QString> ScheduleProfileEditorDialog::first_week_value() const {
  if (week_cycle() != u"AB") return std::nullopt;
  return first_week->currentData().toString();
}

bool ScheduleProfileEditorDialog::active_value() const { return status->currentData().toBool(); }

// An empty optional stands for "Nincs beállítva"; an empty id is treated the same way, so callers
// never receive an empty string.
std::optional<QString> ScheduleProfileEditorDialog::afternoon_start_value() const {
  const QVariant value = afternoon_start->currentData();
  if (!value.isValid() || value.toString().isEmpty()) return std::nullopt;
  return value.toString();
}

// Puts the message on the shared error line and opens the tab where the user can correct the
// input.
void ScheduleProfileEditorDialog::show_problem(const QString& message, int tab) {
  show_error(message);
  tabs->setCurrentIndex(tab);
}

// Stops at the first problem, so the user sees one message at a time. The principles need no check
// here, because their spin boxes and combos only yield values from a fixed range or list.
void ScheduleProfileEditorDialog::validate() {
  if (name->text().trimmed().isEmpty()) {
    show_problem(QStringLiteral("Add meg a profil nevét."), DATA_TAB);
    // Done after show_problem has switched to the data tab, so the field is on the visible page
    // when it takes the focus.
    name->setFocus(Qt::OtherFocusReason);
    return;
  }
  // Kept outside the try blocks because the handler below inspects the days to pick a tab.
  const std::vector<ProfileDayRow> days = teaching_days();
  std::vector<ProfileSlotRow> rows;
  // Handled apart from the check below, because a number that does not parse is always a matter
  // for the slots tab, whatever days are ticked.
  try {
    rows = time_slots();
  } catch (const ZorvekError& refusal) {
    show_problem(refusal.message(), SLOTS_TAB);
    return;
  }
  try {
    validate_profile_rows(week_cycle(), first_week_value(), days, rows);
  } catch (const ZorvekError& refusal) {
    // The days are ticked on the data tab: a refusal for want of an active day is shown
    // where it can be mended, every other one beside the slot table.
    const bool no_active_day = std::none_of(days.begin(), days.end(), [](const ProfileDayRow& day) { return day.active; });
    show_problem(refusal.message(), no_active_day ? DATA_TAB : SLOTS_TAB);
    return;
  }
  finish();
}

}  // namespace zorvek
