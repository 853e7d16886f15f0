/*
 * Lays out one form with the controls for the parameters of all rule types, then shows and hides
 * rows to fit the type at hand. The constructor fills the choices from the project and registers
 * each type-dependent row in a map keyed by WizardField. show_fields_of() walks that map and
 * rewords the main value, after which update_group_fields() narrows two rows by the placement
 * mode; the latter runs again whenever that mode changes. values() reads the controls without
 * looking at row visibility, so what was entered in a hidden row is still reported.
 */
#include "ui/rules/rule_settings_page.h"

#include "sorting/hungarian_natural_key.h"
#include "ui_system/components/chosen_id.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/named_label.h"
#include "ui_system/components/page_headers.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/text_fields.h"
#include "ui_system/components/vertical_scroll.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace zorvek {

// The project is read only while the page is being built. Combo boxes and lists take over texts
// and ids, the pointers into the project live in local lists, and the connected lambdas capture
// nothing but this, so later changes to the project do not show here. Widgets created without a
// parent get one from the form or layout they are added to.
RuleSettingsPage::RuleSettingsPage(const ProjectAggregate& project, const QString& title, const QString& subtitle,
                                   QWidget* parent)
    : QWidget(parent) {
  auto* layout = vertical_box(this, {8, 6, 8, 6}, 10);
  layout->addWidget(new PageHeader(title, subtitle));
  auto* scroll = named(new QScrollArea(), QStringLiteral("RuleWizardSettingsScroll"));
  make_vertical_scroll(*scroll);
  auto* body = new QWidget();
  body->setMaximumWidth(820);
  settings_form = new QFormLayout(body);
  settings_form->setContentsMargins(4, 4, 12, 8);
  // The body already has its form layout here; QScrollArea expects that, and a layout added
  // afterwards may leave the body invisible.
  scroll->setWidget(body);
  layout->addWidget(scroll, 1);

  name = new TextField();
  settings_form->addRow(QStringLiteral("Név *"), name);
  level = new ComboField();
  level->addItem(QStringLiteral("Kötelező"), QStringLiteral("mandatory"));
  level->addItem(QStringLiteral("Nagyon fontos"), QStringLiteral("recommended_very"));
  level->addItem(QStringLiteral("Lehetőleg"), QStringLiteral("recommended"));
  level->addItem(QStringLiteral("Enyhe preferencia"), QStringLiteral("recommended_mild"));
  level->setAccessibleDescription(QStringLiteral(
      "A kötelező szabály tiltja a nem megfelelő elhelyezést. Az ajánlott szabály eltérhet, ha másképp nem "
      "készíthető el az órarend."));
  // Only "mandatory" and "recommended" are stored; the three recommended grades are read back
  // from the precedence, so a choice can reopen under another grade.
  level->setToolTip(QStringLiteral(
      "Csak a kötelező és az ajánlott szint tárolódik. Az ajánlott fokozatot újranyitáskor az elsőbbség "
      "határozza meg, ezért például a kis elsőbbségű „Nagyon fontos” szabály „Enyhe preferencia” fokozattal "
      "nyílik meg újra."));
  settings_form->addRow(QStringLiteral("Szint"), level);
  active = new QCheckBox(QStringLiteral("Aktív"));
  active->setChecked(true);
  settings_form->addRow(QStringLiteral("Állapot"), active);

  auto* priority_control = named(new QWidget(), QStringLiteral("RulePriorityControl"));
  auto* priority_layout = vertical_box(priority_control, {0, 0, 0, 0}, 4);
  auto* priority_row = new QHBoxLayout();
  priority_value = named_label(QStringLiteral("Normál"), "RulePriorityValue");
  priority_row->addWidget(priority_value);
  priority_row->addStretch(1);
  const QString priority_help =
      QStringLiteral("Ha több kapcsolat egyszerre alkalmazható, a nagyobb elsőbbségű kerül előrébb.");
  priority_row->addWidget(named_label(priority_help, "RulePriorityHelp"));
  priority_layout->addLayout(priority_row);
  priority = named(new QSlider(Qt::Horizontal), QStringLiteral("RulePrioritySlider"));
  priority->setRange(0, 1000);
  priority->setValue(900);
  priority->setAccessibleName(QStringLiteral("Kapcsolat elsőbbsége"));
  priority->setToolTip(priority_help);
  priority_layout->addWidget(priority);
  auto* scale = new QHBoxLayout();
  scale->addWidget(named_label(QStringLiteral("Kisebb"), "RulePriorityScale"));
  scale->addStretch(1);
  scale->addWidget(named_label(QStringLiteral("Nagyobb"), "RulePriorityScale"));
  priority_layout->addLayout(scale);
  settings_form->addRow(QStringLiteral("Elsőbbség"), priority_control);
  // Connected after the starting value was set, so the literal label text above stands until the
  // slider's value first changes. Anyone who changes the starting value has to look at that text
  // as well.
  connect(priority, &QSlider::valueChanged, this, [this](int value) { priority_value->setText(priority_label(value)); });

  auto* primary_card = named(new QFrame(), QStringLiteral("RulePrimaryValueCard"));
  auto* primary_layout = horizontal_box(primary_card, {16, 12, 16, 12}, 16);
  auto* primary_texts = new QVBoxLayout();
  primary_texts->setSpacing(3);
  primary_title = named_label(QStringLiteral("A szabály értéke"), "RulePrimaryValueTitle");
  primary_title->setMaximumWidth(360);
  primary_help = named_label(QStringLiteral("Ez a szám határozza meg a szabály tényleges korlátját."),
                             "RulePrimaryValueHelp", nullptr, true);
  primary_help->setMaximumWidth(360);
  // With an ignored horizontal size hint the long help text wraps inside the card instead of
  // pushing it wider.
  primary_help->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  primary_texts->addWidget(primary_title);
  primary_texts->addWidget(primary_help);
  primary_layout->addLayout(primary_texts, 1);
  primary_value = named(new QSpinBox(), QStringLiteral("RulePrimaryValueSpinBox"));
  // The upper bound only holds until show_fields_of() sets the maximum of the chosen type.
  primary_value->setRange(0, 120);
  primary_value->setValue(7);
  primary_value->setFixedWidth(150);
  primary_value->setAccessibleName(QStringLiteral("A szabály kiemelt értéke"));
  primary_layout->addWidget(primary_value, 0, Qt::AlignVCenter);
  settings_form->addRow(primary_card);
  // The card is registered, not the spin box inside it, because the card is what the form knows as
  // the row.
  set_field_row(WizardField::Primary, primary_card);

  // Adding and registering in one step keeps the form and the map on the same widget. Rows added
  // with a bare addRow(), such as the name, priority and notes, are not in the map and therefore
  // stay visible for every type.
  const auto add_row = [&](WizardField field, const QString& label, QWidget* widget) {
    settings_form->addRow(label, widget);
    set_field_row(field, widget);
  };
  weekday = new QSpinBox();
  weekday->setRange(1, 7);
  add_row(WizardField::Weekday, QStringLiteral("Hét napja (1–7)"), weekday);
  start = new TextField(QStringLiteral("08:00"));
  add_row(WizardField::Start, QStringLiteral("Kezdés / legkorábbi"), start);
  end = new TextField(QStringLiteral("16:00"));
  add_row(WizardField::End, QStringLiteral("Befejezés / legkésőbbi"), end);
  block_size = new QSpinBox();
  block_size->setRange(2, 6);
  add_row(WizardField::BlockSize, QStringLiteral("Blokkméret"), block_size);
  notes = new TextField();
  settings_form->addRow(QStringLiteral("Megjegyzés"), notes);
  week_mode = new ComboField();
  week_mode->addItem(QStringLiteral("Minden effektív hét"), QStringLiteral("every"));
  week_mode->addItem(QStringLiteral("A hét"), QStringLiteral("A"));
  week_mode->addItem(QStringLiteral("B hét"), QStringLiteral("B"));
  add_row(WizardField::WeekMode, QStringLiteral("Effektív hét"), week_mode);
  measurement = new ComboField();
  // The box stays empty here; its options depend on the rule type and are filled in by
  // show_fields_of().
  add_row(WizardField::Measurement, QStringLiteral("Mérés / kapcsolat"), measurement);

  std::vector<const BellPeriod*> bell_slots;
  for (const auto& [id, slot] : project.bell_periods) {
    if (slot.active) bell_slots.push_back(&slot);
  }
  // Slots are grouped by profile id and then ordered by start time. The times are compared as
  // text, so clock order rests on zero-padded hours: "08:00" comes before "10:00", while "8:00"
  // would come after it. The id settles ties.
  std::sort(bell_slots.begin(), bell_slots.end(), [](const BellPeriod* a, const BellPeriod* b) {
    return std::tuple(a->schedule_profile_id, a->start_time, a->id) < std::tuple(b->schedule_profile_id, b->start_time, b->id);
  });
  // The caller chooses the text for a profile id that the project does not have: the period box
  // passes an empty one, the group period list a visible label.
  const auto profile_name = [&](const QString& id, const QString& missing) {
    const ScheduleProfile* profile = project.schedule_profiles.find(id);
    return profile ? profile->name : missing;
  };
  period = new ComboField();
  break_choice = new ComboField();
  for (const BellPeriod* slot : bell_slots) {
    const QString times = slot->start_time + QChar(0x2013) + slot->end_time;
    if (slot->slot_type == u"lesson") {
      period->addItem(QStringLiteral("%1 · %2 · %3").arg(profile_name(slot->schedule_profile_id, {}), slot->label, times),
                      slot->id);
    } else {
      // Whatever is not a "lesson" slot ends up here, so a new slot type would appear among the
      // breaks without further change.
      break_choice->addItem(QStringLiteral("%1 · %2").arg(slot->label, times), slot->id);
    }
  }
  add_row(WizardField::Period, QStringLiteral("Periódus"), period);
  add_row(WizardField::Break, QStringLiteral("Szünet"), break_choice);
  structure = new ComboField();
  QList<const LessonStructure*> structures;
  for (const auto& [id, record] : project.lesson_structures) structures.push_back(&record);
  std::sort(structures.begin(), structures.end(), [](const LessonStructure* a, const LessonStructure* b) {
    return std::tuple(hungarian_natural_key(a->display_name), a->id) <
           std::tuple(hungarian_natural_key(b->display_name), b->id);
  });
  for (const LessonStructure* record : structures) structure->addItem(record->display_name, record->id);
  add_row(WizardField::Structure, QStringLiteral("Órastruktúra"), structure);
  first_card = new ComboField();
  second_card = new ComboField();
  QStringList card_ids;
  for (const auto& [id, card] : project.lesson_cards) card_ids << id;
  // Cards are offered in id order, not by the text shown, so both card boxes list them alike and
  // independently of the container's order.
  card_ids.sort();
  for (const QString& id : card_ids) {
    const LessonCard& card = project.lesson_cards.at(id);
    const NamedEntity* subject = project.subjects.find(card.subject_id);
    QStringList classes;
    for (const QString& class_id : card.class_ids) {
      // Class ids without a matching class are left out of the label. If none can be resolved, the
      // card's own class_id is shown below, so the entry still says something about the class.
      if (const NamedEntity* school_class = project.classes.find(class_id)) classes << school_class->name;
    }
    // A card whose classes are named 5.a and 5.b reads "Matematika · 5.a + 5.b". An unknown
    // subject is shown by its id. Passing both texts to one arg() call matters: chained calls
    // would also replace a "%2" that happened to stand in a subject's name.
    const QString text = QStringLiteral("%1 · %2").arg(subject ? subject->name : card.subject_id,
                                                       classes.isEmpty() ? card.class_id : classes.join(QStringLiteral(" + ")));
    first_card->addItem(text, id);
    second_card->addItem(text, id);
  }
  add_row(WizardField::FirstCard, QStringLiteral("Első foglalkozás"), first_card);
  add_row(WizardField::SecondCard, QStringLiteral("Második foglalkozás"), second_card);
  include_empty = new QCheckBox(QStringLiteral("Az üres munkanap is számít"));
  add_row(WizardField::IncludeEmpty, QStringLiteral("Üres nap kezelése"), include_empty);
  group_mode = new ComboField();
  group_mode->addItem(QStringLiteral("Csak kijelölt periódusokba"), QStringLiteral("allowed_periods"));
  group_mode->addItem(QStringLiteral("Forrásosztályok tanórái után"), QStringLiteral("after_source_classes"));
  group_mode->setAccessibleName(QStringLiteral("Csoport automatikus elhelyezésének módja"));
  add_row(WizardField::GroupMode, QStringLiteral("Elhelyezés módja"), group_mode);
  auto* days = new QWidget();
  auto* days_layout = horizontal_box(days, {0, 0, 0, 0}, 10);
  const QStringList day_labels = {"H", "K", "Sze", "Cs", "P", "Szo", "V"};
  for (int day = 0; day < 7; ++day) {
    auto* box = new QCheckBox(day_labels.at(day));
    // Indexes 0 to 4, Monday to Friday, start ticked. The order of the boxes is the order of the
    // days, and values() relies on it to number them.
    box->setChecked(day < 5);
    box->setAccessibleName(QStringLiteral("%1 nap engedélyezése").arg(day_labels.at(day)));
    days_layout->addWidget(box);
    weekday_boxes.push_back(box);
  }
  days_layout->addStretch(1);
  add_row(WizardField::Weekdays, QStringLiteral("Engedélyezett napok"), days);
  group_periods = named(new QListWidget(), QStringLiteral("RuleWizardGroupPeriods"));
  group_periods->setAccessibleName(QStringLiteral("Engedélyezett periódusok"));
  group_periods->setMinimumHeight(150);
  group_periods->setMaximumHeight(190);
  std::vector<const BellPeriod*> lessons;
  for (const BellPeriod* slot : bell_slots) {
    if (slot->slot_type == u"lesson") lessons.push_back(slot);
  }
  // Unlike the period box, this list follows the period index within a profile, and the start time
  // only decides between equal indexes. A slot without an index counts as 999, so it goes behind
  // the numbered ones: index 2 at 08:55 precedes a slot without an index at 07:10.
  std::sort(lessons.begin(), lessons.end(), [](const BellPeriod* a, const BellPeriod* b) {
    return std::tuple(a->schedule_profile_id, a->period_index.value_or(999), a->start_time, a->id) <
           std::tuple(b->schedule_profile_id, b->period_index.value_or(999), b->start_time, b->id);
  });
  for (const BellPeriod* slot : lessons) {
    auto* item = new QListWidgetItem(QStringLiteral("%1 · %2 · %3").arg(
                                         profile_name(slot->schedule_profile_id, QStringLiteral("Ismeretlen profil")),
                                         slot->label, slot->start_time + QChar(0x2013) + slot->end_time),
                                     group_periods);
    item->setData(Qt::UserRole, slot->id);
    // Rows can be ticked but not selected, since only the check state is read back and a
    // highlighted row could be mistaken for a chosen one.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  add_row(WizardField::GroupPeriods, QStringLiteral("Engedélyezett periódusok"), group_periods);
  buffer = new QSpinBox();
  buffer->setRange(0, 4);
  buffer->setSuffix(QStringLiteral(" periódus"));
  buffer->setAccessibleName(QStringLiteral("Várakozó periódusok száma a forrásosztály órái után"));
  add_row(WizardField::Buffer, QStringLiteral("Tanórák utáni várakozás"), buffer);

  auto* room_card = named(new QFrame(), QStringLiteral("RuleRoomMinimumCard"));
  auto* room_layout = vertical_box(room_card, {12, 10, 12, 12}, 8);
  room_layout->addWidget(named_label(
      QStringLiteral("Jelöld ki a használható termeket, és add meg, melyikből hány óra kötelező hetente. A 0 értékű "
                     "terem tartalékként használható. Több osztály kijelölésekor a minimum minden osztályra külön "
                     "érvényes."),
      "RulePrimaryValueHelp", nullptr, true));
  room_table = named(new QTableWidget(0, 2), QStringLiteral("RuleRoomMinimumTable"));
  room_table->setAccessibleName(QStringLiteral("Heti teremminimumok"));
  room_table->setHorizontalHeaderLabels({QStringLiteral("Használható terem"), QStringLiteral("Heti minimum")});
  room_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  room_table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  room_table->verticalHeader()->hide();
  room_table->setMinimumHeight(230);
  room_table->setMaximumHeight(310);
  QList<const Room*> rooms;
  for (const auto& [id, room] : project.rooms) {
    if (room.active) rooms.push_back(&room);
  }
  std::sort(rooms.begin(), rooms.end(), [](const Room* a, const Room* b) {
    return std::tuple(hungarian_natural_key(a->name), a->id) < std::tuple(hungarian_natural_key(b->name), b->id);
  });
  for (const Room* room : rooms) {
    const int row = room_table->rowCount();
    room_table->insertRow(row);
    auto* item = new QTableWidgetItem(room->name);
    item->setData(Qt::UserRole, room->id);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    room_table->setItem(row, 0, item);
    auto* minimum = new QSpinBox();
    minimum->setRange(0, 168);
    minimum->setSuffix(QStringLiteral(" óra"));
    // Matches the unticked state the row starts in; from here on the itemChanged handler below
    // switches the field with the tick.
    minimum->setEnabled(false);
    minimum->setAccessibleName(QStringLiteral("%1 heti minimuma").arg(room->name));
    room_table->setCellWidget(row, 1, minimum);
  }
  room_layout->addWidget(room_table);
  settings_form->addRow(QStringLiteral("Teremelosztás"), room_card);
  set_field_row(WizardField::RoomTable, room_card);
  // Connected after the loop, so the handler does not run while the rows are being filled.
  connect(room_table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    run_guarded("RuleWizardDialog::room", [&] {
      // The signal reports changes to any item of the table, while the tick that matters sits in
      // the first column.
      if (item->column() != 0) return;
      auto* minimum = qobject_cast<QSpinBox*>(room_table->cellWidget(item->row(), 1));
      if (minimum == nullptr) return;
      const bool ticked = item->checkState() == Qt::Checked;
      minimum->setEnabled(ticked);
      // Unticking drops the number as well: a room set to 3, unticked and ticked again starts from
      // 0, so a disabled field does not go on showing an old minimum.
      if (!ticked) minimum->setValue(0);
    });
  });
  // This has to come after the period list and buffer rows are registered. Filling the mode box
  // already changes its index, and had the signal been connected then, update_group_fields() would
  // have looked up rows missing from the map and at() would have thrown.
  connect(group_mode, &QComboBox::currentIndexChanged, this,
          [this](int) { run_guarded("RuleWizardDialog::group_mode", [&] { update_group_fields(); }); });
}

// The widget must be the one passed to addRow(), because setRowVisible() finds the row by it; a
// control nested in a card or box would not match. Registering a field twice keeps the later
// widget.
void RuleSettingsPage::set_field_row(WizardField field, QWidget* row_widget) { field_rows_[field] = row_widget; }

// Can be called again whenever the type changes. Apart from the main value's limit and the
// measurement choice, it leaves the entered values alone, so going back to an earlier type finds
// them as they were.
void RuleSettingsPage::show_fields_of(const QString& type) {
  shown_type_ = type;
  const std::set<WizardField> fields = wizard_fields(type);
  for (const auto& [field, widget] : field_rows_) settings_form->setRowVisible(widget, fields.contains(field));
  // Has to follow the loop, which goes by type alone and may have just shown both group rows. It
  // also needs shown_type_ to hold the new type already.
  update_group_fields();
  const PrimaryValueCopy copy = wizard_primary_value_copy(type);
  primary_title->setText(copy.title);
  primary_help->setText(copy.help);
  primary_value->setSuffix(copy.suffix.isEmpty() ? QString() : QStringLiteral(" ") + copy.suffix);
  // Lowering the maximum pulls a larger value down with it: 40 under a maximum of 10 becomes 10,
  // and a later type with a higher maximum does not bring the 40 back.
  primary_value->setMaximum(wizard_primary_maximum(type));
  // Taken before clear(), which discards the current choice along with the options.
  const QString remembered = measurement->currentData().toString();
  measurement->clear();
  for (const MeasurementOption& option : wizard_measurement_options(type)) measurement->addItem(option.text, option.value);
  // The search goes by the stored value, not the text, so the choice survives even if the next
  // type words the option differently. A result of -1 means the type does not offer it, and the
  // earlier choice is then dropped.
  const int index = measurement->findData(remembered);
  if (index >= 0) measurement->setCurrentIndex(index);
}

// At most one of the two rows is visible. For "group_placement_policy" the mode
// "after_source_classes" shows the buffer and hides the period list, "allowed_periods" does the
// reverse, and any other type hides both. Ticks and numbers in a hidden row are kept, so switching
// the mode back and forth loses nothing.
void RuleSettingsPage::update_group_fields() {
  const bool placement = shown_type_ == u"group_placement_policy";
  const QString mode = group_mode->currentData().toString();
  settings_form->setRowVisible(field_rows_.at(WizardField::GroupPeriods), placement && mode == u"allowed_periods");
  settings_form->setRowVisible(field_rows_.at(WizardField::Buffer), placement && mode == u"after_source_classes");
}

// Takes no account of the shown type: ticked periods are returned even while the buffer mode hides
// their list. The name, level, state, priority and notes are not part of the result and have to be
// read from the public controls.
RuleWizardValues RuleSettingsPage::values() const {
  RuleWizardValues v;
  v.primary = primary_value->value();
  v.weekday = weekday->value();
  v.start = start->text();
  v.end = end->text();
  v.block_size = block_size->value();
  v.week_mode = week_mode->currentData().toString();
  v.measurement = measurement->currentData().toString();
  v.period_id = chosen_id(period);
  v.break_id = chosen_id(break_choice);
  v.structure_id = chosen_id(structure);
  v.first_card_id = chosen_id(first_card);
  v.second_card_id = chosen_id(second_card);
  v.include_empty = include_empty->isChecked();
  v.group_mode = group_mode->currentData().toString();
  // Cleared so that the ticked boxes alone decide the days, whatever a new RuleWizardValues starts
  // with.
  v.weekdays.clear();
  for (int day = 0; day < weekday_boxes.size(); ++day) {
    // Box positions count from 0 and stored days from 1, in the same 1 to 7 range as the weekday
    // field: Monday at index 0 becomes 1, Sunday at index 6 becomes 7.
    if (weekday_boxes.at(day)->isChecked()) v.weekdays.insert(day + 1);
  }
  for (int row = 0; row < group_periods->count(); ++row) {
    const QListWidgetItem* item = group_periods->item(row);
    if (item->checkState() == Qt::Checked) v.group_period_ids.insert(item->data(Qt::UserRole).toString());
  }
  for (int row = 0; row < room_table->rowCount(); ++row) {
    const QTableWidgetItem* item = room_table->item(row, 0);
    // The first cell is used without a null check because the constructor gives each row an item
    // there; code that adds rows must do the same.
    if (item->checkState() != Qt::Checked) continue;
    const auto* minimum = qobject_cast<const QSpinBox*>(room_table->cellWidget(row, 1));
    // A ticked room is entered even when its minimum is 0, since being in the map is what marks it
    // as usable. With room A ticked at 3, B ticked at 0 and C unticked, the map holds A with 3 and
    // B with 0; skipping zeros would lose B as a reserve.
    v.room_minimums[item->data(Qt::UserRole).toString()] = minimum ? minimum->value() : 0;
  }
  return v;
}

}  // namespace zorvek
