#include "ui/rules/rule_wizard_dialog.h"

#include "application/editing/rule_descriptions.h"
#include "application/editing/rule_service.h"
#include "domain/errors.h"
#include "domain/ids.h"
#include "domain/rule_validation.h"
#include "domain/sorted_texts.h"
#include "domain/user_failure_text.h"
#include "sorting/hungarian_natural_key.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/chosen_id.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/named_label.h"
#include "ui_system/components/page_headers.h"
#include "ui_system/components/text_fields.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace zorvek {

namespace {

const QStringList STEP_TEXTS = {QStringLiteral("1. Szabálytípus"), QStringLiteral("2. Érintettek"),
                                QStringLiteral("3. Beállítások"), QStringLiteral("4. Összegzés")};
const QStringList STEP_SUBTITLES = {QStringLiteral("Válassz a támogatott sablonokból."),
                                    QStringLiteral("Jelöld ki a szabály valódi célpontjait."),
                                    QStringLiteral("Add meg a típushoz tartozó paramétereket."),
                                    QStringLiteral("Ellenőrizd a kapcsolatot mentés előtt.")};

QWidget* page_with_header(int step, QVBoxLayout*& layout, int spacing) {
  auto* page = new QWidget();
  layout = vertical_box(page, {8, 6, 8, 6}, spacing);
  layout->addWidget(new PageHeader(STEP_TEXTS.at(step), STEP_SUBTITLES.at(step)));
  return page;
}

template <class Records, class Name>
QList<std::pair<QString, QString>> by_folded_name(const Records& records, Name name_of) {
  QList<std::pair<QString, QString>> entries;
  for (const auto& [id, record] : records) entries.push_back({id, name_of(record)});
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& a, const auto& b) { return hungarian_natural_key(a.second) < hungarian_natural_key(b.second); });
  return entries;
}

void select_data(QComboBox* combo, const std::optional<QString>& value) {
  if (!value) return;
  combo->setCurrentIndex(combo->findData(*value));
}

}  // namespace

bool RuleWizardDialog::opens_in_wizard(const TimetableRule& rule) { return !wizard_type_of(rule).isEmpty(); }

RuleWizardDialog::RuleWizardDialog(RuleService& service, const ProjectService& projects, QWidget* parent,
                                   const std::optional<TimetableRule>& rule)
    : QDialog(parent), service_(service), projects_(projects) {
  if (rule && !opens_in_wizard(*rule)) throw std::logic_error("RuleWizardDialog: a plain room pool rule");
  setObjectName(QStringLiteral("RuleWizardDialog"));
  setModal(true);
  setWindowTitle(rule ? QStringLiteral("Kapcsolat szerkesztése") : QStringLiteral("Új kapcsolat"));
  resize(900, 620);
  auto* root = vertical_box(this, {14, 12, 14, 12}, 10);

  step_rail = named(new QListWidget(), QStringLiteral("RuleWizardStepRail"));
  step_rail->setFlow(QListView::LeftToRight);
  step_rail->setWrapping(false);
  step_rail->setSpacing(6);
  step_rail->setFixedHeight(48);
  step_rail->setGridSize(QSize(208, 38));
  step_rail->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  step_rail->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  step_rail->setFocusPolicy(Qt::NoFocus);
  step_rail->setAttribute(Qt::WA_TransparentForMouseEvents);
  step_rail->addItems(STEP_TEXTS);
  root->addWidget(step_rail);

  pages = named(new QStackedWidget(), QStringLiteral("RuleWizardPages"));
  root->addWidget(pages, 1);
  error_label = named_label(QString(), "EntityEditorError", nullptr, true);
  error_label->hide();
  root->addWidget(error_label);
  auto* footer = new QHBoxLayout();
  cancel_button = new SecondaryButton(QStringLiteral("Mégse"));
  back_button = new SecondaryButton(QStringLiteral("Vissza"));
  next_button = new PrimaryButton(QStringLiteral("Tovább"));
  footer->addWidget(cancel_button);
  footer->addStretch(1);
  footer->addWidget(back_button);
  footer->addWidget(next_button);
  root->addLayout(footer);

  pages->addWidget(build_type_page());
  pages->addWidget(build_targets_page());
  pages->addWidget(build_settings_page());
  pages->addWidget(build_summary_page());

  connect(cancel_button, &QPushButton::clicked, this, &QDialog::reject);
  connect(back_button, &QPushButton::clicked, this, guarded("RuleWizardDialog::back", [this] { back(); }));
  connect(next_button, &QPushButton::clicked, this, guarded("RuleWizardDialog::next", [this] { next(); }));
  connect(pages, &QStackedWidget::currentChanged, this,
          [this](int) { run_guarded("RuleWizardDialog::page", [&] { page_changed(); }); });

  building_ = false;
  rule_ = rule;
  load(rule);
  pages->setCurrentIndex(0);
  page_changed();
}

QWidget* RuleWizardDialog::build_type_page() {
  QVBoxLayout* layout = nullptr;
  QWidget* page = page_with_header(0, layout, 12);
  auto* row = new QHBoxLayout();
  auto* card = named(new QFrame(), QStringLiteral("RuleWizardTypeCard"));
  card->setMaximumWidth(680);
  auto* card_layout = vertical_box(card, {18, 16, 18, 18}, 8);
  card_layout->addWidget(named_label(QStringLiteral("Milyen területre vonatkozik?"), "RuleWizardFieldTitle"));
  category = new ComboField();
  category->setAccessibleName(QStringLiteral("Szabálykategória"));
  for (const WizardCategory& entry : wizard_categories()) category->addItem(entry.label, entry.key);
  card_layout->addWidget(category);
  card_layout->addWidget(named_label(QStringLiteral("Melyik szabályt szeretnéd létrehozni?"), "RuleWizardFieldTitle"));
  rule_type = new ComboField();
  rule_type->setAccessibleName(QStringLiteral("Szabálytípus"));
  card_layout->addWidget(rule_type);
  example = named_label(QString(), "RuleTemplateExample", nullptr, true);
  card_layout->addWidget(example);
  row->addStretch(1);
  row->addWidget(card, 1);
  row->addStretch(1);
  layout->addLayout(row);
  layout->addStretch(1);
  category_changed();
  connect(category, &QComboBox::currentIndexChanged, this,
          [this](int) { run_guarded("RuleWizardDialog::category", [&] { category_changed(); }); });
  connect(rule_type, &QComboBox::currentIndexChanged, this,
          [this](int) { run_guarded("RuleWizardDialog::type", [&] { rule_type_changed(); }); });
  return page;
}

void RuleWizardDialog::category_changed() {
  const QString remembered = rule_type->currentData().toString();
  {
    const QSignalBlocker blocker(rule_type);
    rule_type->clear();
    const QString key = category->currentData().toString();
    for (const WizardCategory& entry : wizard_categories()) {
      if (entry.key != key) continue;
      for (const WizardTypeLabel& type : wizard_rule_type_labels()) {
        if (entry.types.contains(type.rule_type)) rule_type->addItem(type.label, type.rule_type);
      }
    }
    const int index = rule_type->findData(remembered);
    rule_type->setCurrentIndex(index >= 0 ? index : 0);
  }
  if (!building_) rule_type_changed();
}

void RuleWizardDialog::rule_type_changed() {
  apply_type();
  if (!rule_) select_data(level, wizard_default_level(current_type()));
}

QString RuleWizardDialog::current_type() const { return rule_type->currentData().toString(); }
int RuleWizardDialog::current_step() const { return pages->currentIndex(); }

void RuleWizardDialog::build_selector(const QString& kind, const QString& title,
                                      const QList<std::pair<QString, QString>>& records) {
  TargetSelector selector;
  selector.frame = new QFrame();
  selector.frame->setObjectName(QStringLiteral("RuleTargetSelector"));
  selector.frame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  auto* layout = vertical_box(selector.frame, {12, 10, 12, 12}, 8);
  auto* title_row = new QHBoxLayout();
  title_row->addWidget(named_label(title, "RuleTargetSelectorTitle"));
  title_row->addStretch(1);
  selector.count = named_label(QStringLiteral("0 kijelölve"), "RuleTargetSelectorCount");
  title_row->addWidget(selector.count);
  layout->addLayout(title_row);
  selector.list = new QListWidget();
  selector.list->setObjectName(QStringLiteral("RuleWizardTargetList"));
  selector.list->setAccessibleName(title);
  selector.list->setMinimumHeight(150);
  selector.list->setSpacing(2);
  for (const auto& [id, record_name] : records) {
    auto* item = new QListWidgetItem(selector.list);
    item->setData(Qt::UserRole, id);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setSizeHint(QSize(0, 34));
    auto* box = named(new QCheckBox(record_name), QStringLiteral("RuleWizardTargetCheck"));
    box->setAccessibleName(title + QStringLiteral(": ") + record_name);
    box->setCursor(Qt::PointingHandCursor);
    box->setProperty("targetId", id);
    selector.list->setItemWidget(item, box);
    selector.boxes.push_back(box);
  }
  layout->addWidget(selector.list, 1);
  selectors[kind] = selector;
  for (QCheckBox* box : selector.boxes) {
    connect(box, &QCheckBox::toggled, this, [this, kind](bool) {
      run_guarded("RuleWizardDialog::target", [&] {
        const TargetSelector& owner = selectors.at(kind);
        const auto ticked = std::count_if(owner.boxes.begin(), owner.boxes.end(), [](QCheckBox* b) { return b->isChecked(); });
        owner.count->setText(QStringLiteral("%1 kijelölve").arg(ticked));
      });
    });
  }
}

QWidget* RuleWizardDialog::build_targets_page() {
  QVBoxLayout* layout = nullptr;
  QWidget* page = page_with_header(1, layout, 10);
  target_grid_ = new QGridLayout();
  target_grid_->setContentsMargins(0, 0, 0, 0);
  target_grid_->setHorizontalSpacing(8);
  target_grid_->setVerticalSpacing(8);
  layout->addLayout(target_grid_, 1);
  const ProjectAggregate& project = projects_.project();
  build_selector(QStringLiteral("teachers"), QStringLiteral("Tanárok"),
                 by_folded_name(project.teachers, [](const auto& r) { return r.name; }));
  build_selector(QStringLiteral("classes"), QStringLiteral("Osztályok"),
                 by_folded_name(project.classes, [](const auto& r) { return r.name; }));
  build_selector(QStringLiteral("groups"), QStringLiteral("Csoportok"),
                 by_folded_name(project.groups, [](const auto& r) { return r.name; }));
  build_selector(QStringLiteral("subjects"), QStringLiteral("Tantárgyak"),
                 by_folded_name(project.subjects, [](const auto& r) { return r.name; }));
  build_selector(QStringLiteral("rooms"), QStringLiteral("Termek"),
                 by_folded_name(project.rooms, [](const auto& r) { return r.name; }));
  build_selector(QStringLiteral("schedule_profiles"), QStringLiteral("Órarendi profilok"),
                 by_folded_name(project.schedule_profiles, [](const auto& r) { return r.name; }));
  for (auto& [kind, selector] : selectors) {
    selector.frame->setParent(page);
    selector.frame->hide();
  }
  return page;
}

void RuleWizardDialog::reflow_targets() {
  while (QLayoutItem* item = target_grid_->takeAt(0)) {
    if (item->widget()) item->widget()->hide();
    delete item;
  }
  for (int column = 0; column < 3; ++column) target_grid_->setColumnStretch(column, 0);
  const QStringList kinds = wizard_target_kinds(current_type());
  if (kinds.isEmpty()) return;
  const int count = static_cast<int>(kinds.size());
  const int columns = count == 1 ? 1 : (count == 2 || count == 4) ? 2 : 3;
  for (int index = 0; index < count; ++index) {
    QFrame* frame = selectors.at(kinds.at(index)).frame;
    target_grid_->addWidget(frame, index / columns, index % columns);
    frame->show();
  }
  for (int column = 0; column < columns; ++column) target_grid_->setColumnStretch(column, 1);
}

void RuleWizardDialog::set_field_row(WizardField field, QWidget* row_widget) { field_rows_[field] = row_widget; }

QWidget* RuleWizardDialog::build_settings_page() {
  QVBoxLayout* layout = nullptr;
  QWidget* page = page_with_header(2, layout, 10);
  auto* scroll = named(new QScrollArea(), QStringLiteral("RuleWizardSettingsScroll"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* body = new QWidget();
  body->setMaximumWidth(820);
  settings_form = new QFormLayout(body);
  settings_form->setContentsMargins(4, 4, 12, 8);
  scroll->setWidget(body);
  layout->addWidget(scroll, 1);
  const ProjectAggregate& project = projects_.project();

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
  primary_help->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  primary_texts->addWidget(primary_title);
  primary_texts->addWidget(primary_help);
  primary_layout->addLayout(primary_texts, 1);
  primary_value = named(new QSpinBox(), QStringLiteral("RulePrimaryValueSpinBox"));
  primary_value->setRange(0, 120);
  primary_value->setValue(7);
  primary_value->setFixedWidth(150);
  primary_value->setAccessibleName(QStringLiteral("A szabály kiemelt értéke"));
  primary_layout->addWidget(primary_value, 0, Qt::AlignVCenter);
  settings_form->addRow(primary_card);
  set_field_row(WizardField::Primary, primary_card);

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
  add_row(WizardField::Measurement, QStringLiteral("Mérés / kapcsolat"), measurement);

  std::vector<const BellPeriod*> bell_slots;
  for (const auto& [id, slot] : project.bell_periods) {
    if (slot.active) bell_slots.push_back(&slot);
  }
  std::sort(bell_slots.begin(), bell_slots.end(), [](const BellPeriod* a, const BellPeriod* b) {
    return std::tuple(a->schedule_profile_id, a->start_time, a->id) < std::tuple(b->schedule_profile_id, b->start_time, b->id);
  });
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
  card_ids.sort();
  for (const QString& id : card_ids) {
    const LessonCard& card = project.lesson_cards.at(id);
    const NamedEntity* subject = project.subjects.find(card.subject_id);
    QStringList classes;
    for (const QString& class_id : card.class_ids) {
      if (const NamedEntity* school_class = project.classes.find(class_id)) classes << school_class->name;
    }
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
    minimum->setEnabled(false);
    minimum->setAccessibleName(QStringLiteral("%1 heti minimuma").arg(room->name));
    room_table->setCellWidget(row, 1, minimum);
  }
  room_layout->addWidget(room_table);
  settings_form->addRow(QStringLiteral("Teremelosztás"), room_card);
  set_field_row(WizardField::RoomTable, room_card);
  connect(room_table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    run_guarded("RuleWizardDialog::room", [&] {
      if (item->column() != 0) return;
      auto* minimum = qobject_cast<QSpinBox*>(room_table->cellWidget(item->row(), 1));
      if (minimum == nullptr) return;
      const bool ticked = item->checkState() == Qt::Checked;
      minimum->setEnabled(ticked);
      if (!ticked) minimum->setValue(0);
    });
  });
  connect(group_mode, &QComboBox::currentIndexChanged, this,
          [this](int) { run_guarded("RuleWizardDialog::group_mode", [&] { update_group_fields(); }); });
  return page;
}

QWidget* RuleWizardDialog::build_summary_page() {
  QVBoxLayout* layout = nullptr;
  QWidget* page = page_with_header(3, layout, 10);
  summary = named_label(QString(), "RuleWizardSummary", nullptr, true);
  layout->addWidget(summary);
  layout->addStretch(1);
  return page;
}

void RuleWizardDialog::update_group_fields() {
  const bool placement = current_type() == u"group_placement_policy";
  const QString mode = group_mode->currentData().toString();
  settings_form->setRowVisible(field_rows_.at(WizardField::GroupPeriods), placement && mode == u"allowed_periods");
  settings_form->setRowVisible(field_rows_.at(WizardField::Buffer), placement && mode == u"after_source_classes");
}

void RuleWizardDialog::apply_type() {
  const QString type = current_type();
  reflow_targets();
  const std::set<WizardField> fields = wizard_fields(type);
  for (const auto& [field, widget] : field_rows_) settings_form->setRowVisible(widget, fields.contains(field));
  update_group_fields();
  const PrimaryValueCopy copy = wizard_primary_value_copy(type);
  primary_title->setText(copy.title);
  primary_help->setText(copy.help);
  primary_value->setSuffix(copy.suffix.isEmpty() ? QString() : QStringLiteral(" ") + copy.suffix);
  primary_value->setMaximum(wizard_primary_maximum(type));
  const QString remembered = measurement->currentData().toString();
  measurement->clear();
  for (const MeasurementOption& option : wizard_measurement_options(type)) measurement->addItem(option.text, option.value);
  const int index = measurement->findData(remembered);
  if (index >= 0) measurement->setCurrentIndex(index);
  example->setText(wizard_example_text(type));
}

void RuleWizardDialog::page_changed() {
  const int step = pages->currentIndex();
  step_rail->setCurrentRow(step);
  back_button->setEnabled(step > 0);
  next_button->setText(step == 3 ? QStringLiteral("Kapcsolat mentése") : QStringLiteral("Tovább"));
}

void RuleWizardDialog::next() {
  error_label->hide();
  switch (pages->currentIndex()) {
    case 0:
      apply_type();
      pages->setCurrentIndex(1);
      break;
    case 1:
      pages->setCurrentIndex(2);
      break;
    case 2:
      if (check_summary()) pages->setCurrentIndex(3);
      break;
    default:
      accept();
  }
}

void RuleWizardDialog::back() {
  if (pages->currentIndex() > 0) pages->setCurrentIndex(pages->currentIndex() - 1);
}

bool RuleWizardDialog::check_summary() {
  try {
    const TimetableRule rule = draft();
    validate_rule_definition(rule);
    const QStringList contradictions = service_.direct_contradictions(rule);
    if (!contradictions.isEmpty()) throw ValidationError(contradictions.first());
    const auto [matching, violations] = rule_impact(projects_, rule);
    QStringList lines = {rule.name,
                         QString(),
                         human_description(projects_.project(), rule),
                         QString(),
                         QStringLiteral("Szint: %1").arg(rule.requirement_level == u"mandatory" ? QStringLiteral("Kötelező")
                                                                                                 : QStringLiteral("Ajánlott")),
                         QStringLiteral("Elsőbbség: %1").arg(priority_label(1000 - rule.priority)),
                         QStringLiteral("Jelenleg érintett órák: %1").arg(matching),
                         QStringLiteral("Jelenlegi sértések: %1").arg(violations),
                         QStringLiteral("Direkt konfigurációs ellentmondás: nincs")};
    summary->setText(lines.join(u'\n'));
    return true;
  } catch (const ZorvekError&) {
    error_label->setText(user_failure_text(std::current_exception()));
    error_label->show();
    return false;
  }
}

RuleWizardValues RuleWizardDialog::values() const {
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
  v.weekdays.clear();
  for (int day = 0; day < weekday_boxes.size(); ++day) {
    if (weekday_boxes.at(day)->isChecked()) v.weekdays.insert(day + 1);
  }
  for (int row = 0; row < group_periods->count(); ++row) {
    const QListWidgetItem* item = group_periods->item(row);
    if (item->checkState() == Qt::Checked) v.group_period_ids.insert(item->data(Qt::UserRole).toString());
  }
  for (int row = 0; row < room_table->rowCount(); ++row) {
    const QTableWidgetItem* item = room_table->item(row, 0);
    if (item->checkState() != Qt::Checked) continue;
    const auto* minimum = qobject_cast<const QSpinBox*>(room_table->cellWidget(row, 1));
    v.room_minimums[item->data(Qt::UserRole).toString()] = minimum ? minimum->value() : 0;
  }
  return v;
}

QJsonObject RuleWizardDialog::config() const {
  const QString type = current_type();
  return wizard_config(type, values(), type == loaded_type_ ? loaded_config_ : QJsonObject{});
}

RuleTargets RuleWizardDialog::selected_targets() const {
  // Only the kinds the type shows count: ticks left in a hidden selector after a type change
  // would otherwise make a rule with targets the user can no longer see.
  const QStringList kinds = wizard_target_kinds(current_type());
  const auto ticked = [&](const QString& kind) {
    QStringList ids;
    if (!kinds.contains(kind)) return ids;
    for (QCheckBox* box : selectors.at(kind).boxes) {
      if (box->isChecked()) ids << box->property("targetId").toString();
    }
    return sorted_distinct(ids);
  };
  RuleTargets targets{.teachers = ticked("teachers"), .classes = ticked("classes"), .groups = ticked("groups"),
                      .subjects = ticked("subjects"), .rooms = ticked("rooms"),
                      .schedule_profiles = ticked("schedule_profiles")};
  if (current_type() == ROOM_WEEKLY_MINIMUM_EDITOR_TYPE) {
    QStringList rooms;
    for (const auto& [room, minimum] : values().room_minimums) rooms << room;
    targets.rooms = sorted_distinct(rooms);
  }
  return targets;
}

TimetableRule RuleWizardDialog::draft() const {
  TimetableRule rule;
  rule.id = rule_ ? rule_->id : new_id();
  rule.name = name->text().trimmed();
  rule.rule_type = stored_rule_type(current_type());
  rule.requirement_level = level->currentData().toString() == u"mandatory" ? QStringLiteral("mandatory")
                                                                            : QStringLiteral("recommended");
  rule.active = active->isChecked();
  rule.priority = 1000 - priority->value();
  rule.config = config();
  rule.targets = selected_targets();
  rule.notes = notes->text().trimmed();
  return rule;
}

void RuleWizardDialog::load(const std::optional<TimetableRule>& rule) {
  if (!rule) {
    rule_type_changed();
    return;
  }
  const QString type = wizard_type_of(*rule);
  if (type.isEmpty()) throw std::logic_error("RuleWizardDialog::load: a plain room pool rule");
  loaded_type_ = type;
  loaded_config_ = rule->config;
  select_data(category, wizard_category_of(type));
  select_data(rule_type, type);
  name->setText(rule->name);
  select_data(level, wizard_level_entry(*rule));
  active->setChecked(rule->active);
  priority->setValue(1000 - rule->priority);
  notes->setText(rule->notes);
  const RuleWizardValues v = wizard_values_of(*rule);
  primary_value->setMaximum(std::max(wizard_primary_maximum(type), primary_value->maximum()));
  primary_value->setValue(v.primary);
  weekday->setValue(v.weekday);
  start->setText(v.start);
  end->setText(v.end);
  block_size->setValue(v.block_size);
  select_data(week_mode, v.week_mode);
  // The measurement options follow the type; fill them before selecting the stored one.
  apply_type();
  select_data(measurement, v.measurement);
  include_empty->setChecked(v.include_empty);
  select_data(group_mode, v.group_mode);
  buffer->setValue(v.buffer);
  for (int day = 0; day < weekday_boxes.size(); ++day) weekday_boxes.at(day)->setChecked(v.weekdays.contains(day + 1));
  for (int row = 0; row < group_periods->count(); ++row) {
    QListWidgetItem* item = group_periods->item(row);
    item->setCheckState(v.group_period_ids.contains(item->data(Qt::UserRole).toString()) ? Qt::Checked : Qt::Unchecked);
  }
  if (type == ROOM_WEEKLY_MINIMUM_EDITOR_TYPE) {
    const QSignalBlocker blocker(room_table);
    for (int row = 0; row < room_table->rowCount(); ++row) {
      QTableWidgetItem* item = room_table->item(row, 0);
      auto* minimum = qobject_cast<QSpinBox*>(room_table->cellWidget(row, 1));
      const auto found = v.room_minimums.find(item->data(Qt::UserRole).toString());
      const bool ticked = found != v.room_minimums.end();
      item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
      minimum->setEnabled(ticked);
      minimum->setValue(ticked ? found->second : 0);
    }
  }
  select_data(period, v.period_id);
  select_data(break_choice, v.break_id);
  select_data(structure, v.structure_id);
  select_data(first_card, v.first_card_id);
  select_data(second_card, v.second_card_id);
  const std::map<QString, const QStringList*> stored_targets = {
      {"teachers", &rule->targets.teachers}, {"classes", &rule->targets.classes},
      {"groups", &rule->targets.groups},     {"subjects", &rule->targets.subjects},
      {"rooms", &rule->targets.rooms},       {"schedule_profiles", &rule->targets.schedule_profiles}};
  for (auto& [kind, selector] : selectors) {
    for (QCheckBox* box : selector.boxes) box->setChecked(stored_targets.at(kind)->contains(box->property("targetId").toString()));
  }
  apply_type();
  select_data(measurement, v.measurement);
}

}  // namespace zorvek
