/*
 * Builds a modal dialog that edits one rule on four stacked pages, with the widgets themselves
 * holding the edited state. The constructor creates the pages, then load() fills them from a
 * stored rule or just applies the first type. A change of category or type ends in apply_type(),
 * which fits the target selectors, the settings fields and the example text to the type. next()
 * and back() move between the pages, and check_summary() guards the way to the summary. draft()
 * reads the widgets afresh on each call.
 */
#include "ui/rules/rule_wizard_dialog.h"

#include "application/editing/rule_descriptions.h"
#include "application/editing/rule_service.h"
#include "application/project/project_service.h"
#include "domain/errors.h"
#include "domain/ids.h"
#include "domain/rule_validation.h"
#include "domain/sorted_texts.h"
#include "domain/user_failure_text.h"
#include "sorting/hungarian_natural_key.h"
#include "ui/rules/rule_settings_page.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/named_label.h"
#include "ui_system/components/page_headers.h"
#include "ui_system/components/text_fields.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace zorvek {

namespace {

// The index is the page's position in the stack. The rail and the page headers both read this
// list, so its order must match the order in which the constructor adds the pages.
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

template <class Records>
QList<std::pair<QString, QString>> by_folded_name(const Records& records) {
  QList<std::pair<QString, QString>> entries;
  for (const auto& [id, record] : records) entries.push_back({id, record.name});
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& a, const auto& b) { return hungarian_natural_key(a.second) < hungarian_natural_key(b.second); });
  return entries;
}

// No value leaves the combo as it is, whereas a value that is not among the items makes findData()
// return -1 and clears the selection. currentData() is then invalid and reads as an empty string.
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
  // The rail only shows progress. It takes neither focus nor mouse clicks, so a click on it cannot
  // skip the check in next().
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

  // The order of these calls fixes the page numbers 0 to 3 used in next() and page_changed(). The
  // type page comes first and calls category_changed() before the grid and the settings page
  // exist, which is why building_ is still true here.
  pages->addWidget(build_type_page());
  pages->addWidget(build_targets_page());
  settings = new RuleSettingsPage(projects_.project(), STEP_TEXTS.at(2), STEP_SUBTITLES.at(2));
  pages->addWidget(settings);
  pages->addWidget(build_summary_page());

  connect(cancel_button, &QPushButton::clicked, this, &QDialog::reject);
  connect(back_button, &QPushButton::clicked, this, guarded("RuleWizardDialog::back", [this] { back(); }));
  connect(next_button, &QPushButton::clicked, this, guarded("RuleWizardDialog::next", [this] { next(); }));
  connect(pages, &QStackedWidget::currentChanged, this,
          [this](int) { run_guarded("RuleWizardDialog::page", [&] { page_changed(); }); });

  // From here on a type change may reach the grid and the settings page. rule_ has to be set
  // before load(), because selecting the type there emits signals, and rule_type_changed() picks
  // the default level only while rule_ is empty.
  building_ = false;
  rule_ = rule;
  load(rule);
  pages->setCurrentIndex(0);
  // The stack is already on page 0, so setCurrentIndex(0) emits nothing and the rail and buttons
  // need this direct call.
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

// Rebuilds the type list for the chosen category. A type that also belongs to the new category
// stays selected; otherwise the first one is taken.
void RuleWizardDialog::category_changed() {
  const QString remembered = rule_type->currentData().toString();
  {
    // Without the blocker, clear(), addItem() and setCurrentIndex() could each fire
    // rule_type_changed() on a half-filled list. The single call after this block replaces them.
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
  // While building_ is set, target_grid_ and settings are still null and apply_type() would
  // dereference them. Later the call is made even if the type stayed the same, so a new rule's
  // level returns to the default.
  if (!building_) rule_type_changed();
}

void RuleWizardDialog::rule_type_changed() {
  apply_type();
  // Only a new rule takes the type's default level; an edited rule keeps the level that load() or
  // the user has set.
  if (!rule_) select_data(settings->level, wizard_default_level(current_type()));
}

QString RuleWizardDialog::current_type() const { return rule_type->currentData().toString(); }
int RuleWizardDialog::current_step() const { return pages->currentIndex(); }

// Creates the frame for one kind of target, with a check box per record, and stores it under kind.
// The key must match the names used by wizard_target_kinds(), selected_targets() and load(), since
// lookups go through at().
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
  // The map gets a copy, which is enough because the struct holds pointers. The connections below
  // look the selector up by kind, so they do not refer to the local variable.
  selectors[kind] = selector;
  for (QCheckBox* box : selector.boxes) {
    connect(box, &QCheckBox::toggled, this, [this, kind](bool) {
      run_guarded("RuleWizardDialog::target", [&] {
        const TargetSelector& owner = selectors.at(kind);
        // Counts afresh from all boxes instead of adding or subtracting one: with 3 of 20 ticked
        // the label reads "3 kijelölve", whatever the order of the changes.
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
  build_selector(QStringLiteral("teachers"), QStringLiteral("Tanárok"), by_folded_name(project.teachers));
  build_selector(QStringLiteral("classes"), QStringLiteral("Osztályok"), by_folded_name(project.classes));
  build_selector(QStringLiteral("groups"), QStringLiteral("Csoportok"), by_folded_name(project.groups));
  build_selector(QStringLiteral("subjects"), QStringLiteral("Tantárgyak"), by_folded_name(project.subjects));
  build_selector(QStringLiteral("rooms"), QStringLiteral("Termek"), by_folded_name(project.rooms));
  build_selector(QStringLiteral("schedule_profiles"), QStringLiteral("Órarendi profilok"), by_folded_name(project.schedule_profiles));
  for (auto& [kind, selector] : selectors) {
    // The page owns the frames whether or not the grid holds them, so a hidden frame keeps its
    // boxes and ticks until reflow_targets() shows it again.
    selector.frame->setParent(page);
    selector.frame->hide();
  }
  return page;
}

void RuleWizardDialog::reflow_targets() {
  // takeAt() returns null once the grid is empty. Deleting the item frees only the layout entry;
  // the frame stays a child of the page and can be placed again for another type.
  while (QLayoutItem* item = target_grid_->takeAt(0)) {
    if (item->widget()) item->widget()->hide();
    delete item;
  }
  // Clears the stretch left by an earlier type, as an unused column with stretch 1 would still
  // take its share of the width.
  for (int column = 0; column < 3; ++column) target_grid_->setColumnStretch(column, 0);
  const QStringList kinds = wizard_target_kinds(current_type());
  if (kinds.isEmpty()) return;
  const int count = static_cast<int>(kinds.size());
  // Four kinds form a 2 by 2 square, while three, five or six use three columns. With four, index
  // 3 lands in row 3 / 2 = 1, column 3 % 2 = 1; with five, index 4 lands in row 4 / 3 = 1, column
  // 4 % 3 = 1.
  const int columns = count == 1 ? 1 : (count == 2 || count == 4) ? 2 : 3;
  for (int index = 0; index < count; ++index) {
    QFrame* frame = selectors.at(kinds.at(index)).frame;
    target_grid_->addWidget(frame, index / columns, index % columns);
    frame->show();
  }
  for (int column = 0; column < columns; ++column) target_grid_->setColumnStretch(column, 1);
}

QWidget* RuleWizardDialog::build_summary_page() {
  QVBoxLayout* layout = nullptr;
  QWidget* page = page_with_header(3, layout, 10);
  summary = named_label(QString(), "RuleWizardSummary", nullptr, true);
  layout->addWidget(summary);
  layout->addStretch(1);
  return page;
}

void RuleWizardDialog::apply_type() {
  const QString type = current_type();
  reflow_targets();
  settings->show_fields_of(type);
  example->setText(wizard_example_text(type));
}

void RuleWizardDialog::page_changed() {
  const int step = pages->currentIndex();
  step_rail->setCurrentRow(step);
  back_button->setEnabled(step > 0);
  next_button->setText(step == 3 ? QStringLiteral("Kapcsolat mentése") : QStringLiteral("Tovább"));
}

// Only the move from the settings to the summary is checked, and a failed check stays on the
// settings page. The type and target pages can be left with whatever they hold.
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

// Fills the summary only when the draft passes each check. Going back and coming forward again
// repeats the whole run, so the text follows later changes.
bool RuleWizardDialog::check_summary() {
  try {
    const TimetableRule rule = draft();
    validate_rule_definition(rule);
    const QStringList contradictions = service_.direct_contradictions(rule);
    // Only the first contradiction is reported, even if the service finds several. Getting past
    // this line is what makes the fixed "nincs" in the summary's last line true.
    if (!contradictions.isEmpty()) throw ValidationError(contradictions.first());
    const auto [matching, violations] = rule_impact(projects_, rule);
    // The priority is turned back to the scale of the settings page before it is labelled: 300 in
    // the field is stored as 700, and 1000 - 700 gives 300 again.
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
    // Only a ZorvekError becomes text here; other exceptions leave the function and reach the
    // caller of next().
    error_label->setText(user_failure_text(std::current_exception()));
    error_label->show();
    return false;
  }
}

QJsonObject RuleWizardDialog::config() const {
  const QString type = current_type();
  // The stored configuration is the base only while the type is the loaded one. Another type
  // starts from an empty object, so keys of the old type do not slip in; switching back picks up
  // the stored keys again, because loaded_config_ stays unchanged.
  return wizard_config(type, settings->values(), type == loaded_type_ ? loaded_config_ : QJsonObject{});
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
  // This type has its rooms in the settings table, so they replace whatever the room selector
  // gave. Reading them from the same values as config() keeps targets and minimums in step.
  if (current_type() == ROOM_WEEKLY_MINIMUM_EDITOR_TYPE) {
    QStringList rooms;
    for (const auto& [room, minimum] : settings->values().room_minimums) rooms << room;
    targets.rooms = sorted_distinct(rooms);
  }
  return targets;
}

TimetableRule RuleWizardDialog::draft() const {
  TimetableRule rule;
  // A new rule calls new_id() on every draft(), so a caller who needs one fixed id must keep the
  // returned rule and not ask again.
  rule.id = rule_ ? rule_->id : new_id();
  rule.name = settings->name->text().trimmed();
  rule.rule_type = stored_rule_type(current_type());
  // An entry other than mandatory, or no selection at all, is stored as recommended.
  rule.requirement_level = settings->level->currentData().toString() == u"mandatory" ? QStringLiteral("mandatory")
                                                                            : QStringLiteral("recommended");
  rule.active = settings->active->isChecked();
  // Reverses the scale: a larger number in the field gives a smaller stored priority, so 900
  // becomes 100. load() applies the same formula the other way.
  rule.priority = 1000 - settings->priority->value();
  rule.config = config();
  rule.targets = selected_targets();
  rule.notes = settings->notes->text().trimmed();
  return rule;
}

// Sets the widgets in an order where each choice comes before the options that hang on it. Loading
// a copy leaves rule_ empty, so draft() gives it a new id while it still inherits the stored
// configuration keys.
void RuleWizardDialog::load(const std::optional<TimetableRule>& rule) {
  if (!rule) {
    rule_type_changed();
    return;
  }
  const QString type = wizard_type_of(*rule);
  if (type.isEmpty()) throw std::logic_error("RuleWizardDialog::load: a plain room pool rule");
  loaded_type_ = type;
  loaded_config_ = rule->config;
  // The category must come first, since it fills the type combo; a type missing from that list
  // could not be selected.
  select_data(category, wizard_category_of(type));
  select_data(rule_type, type);
  settings->name->setText(rule->name);
  // Has to follow the type: for a copy, selecting the type may also select that type's default
  // level, which would overwrite the stored one.
  select_data(settings->level, wizard_level_entry(*rule));
  settings->active->setChecked(rule->active);
  settings->priority->setValue(1000 - rule->priority);
  settings->notes->setText(rule->notes);
  const RuleWizardValues v = wizard_values_of(*rule);
  // The spin box cuts a value down to its maximum, so the limit is raised before the value is set;
  // std::max never lowers a limit already in place.
  settings->primary_value->setMaximum(std::max(wizard_primary_maximum(type), settings->primary_value->maximum()));
  settings->primary_value->setValue(v.primary);
  settings->weekday->setValue(v.weekday);
  settings->start->setText(v.start);
  settings->end->setText(v.end);
  settings->block_size->setValue(v.block_size);
  select_data(settings->week_mode, v.week_mode);
  // The measurement options follow the type; fill them before selecting the stored one.
  apply_type();
  select_data(settings->measurement, v.measurement);
  settings->include_empty->setChecked(v.include_empty);
  select_data(settings->group_mode, v.group_mode);
  settings->buffer->setValue(v.buffer);
  // Boxes count from 0 and stored weekdays from 1: weekdays 1 and 5 tick boxes 0 and 4.
  for (int day = 0; day < settings->weekday_boxes.size(); ++day) {
    settings->weekday_boxes.at(day)->setChecked(v.weekdays.contains(day + 1));
  }
  for (int row = 0; row < settings->group_periods->count(); ++row) {
    QListWidgetItem* item = settings->group_periods->item(row);
    item->setCheckState(v.group_period_ids.contains(item->data(Qt::UserRole).toString()) ? Qt::Checked : Qt::Unchecked);
  }
  if (type == ROOM_WEEKLY_MINIMUM_EDITOR_TYPE) {
    // Keeps the table from announcing each tick as it is set; the spin boxes are therefore enabled
    // and filled by hand below.
    const QSignalBlocker blocker(settings->room_table);
    for (int row = 0; row < settings->room_table->rowCount(); ++row) {
      QTableWidgetItem* item = settings->room_table->item(row, 0);
      auto* minimum = qobject_cast<QSpinBox*>(settings->room_table->cellWidget(row, 1));
      const auto found = v.room_minimums.find(item->data(Qt::UserRole).toString());
      const bool ticked = found != v.room_minimums.end();
      item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
      minimum->setEnabled(ticked);
      // A room without a stored minimum ends up unticked, disabled and at 0, which also wipes what
      // an earlier load left.
      minimum->setValue(ticked ? found->second : 0);
    }
  }
  select_data(settings->period, v.period_id);
  select_data(settings->break_choice, v.break_id);
  select_data(settings->structure, v.structure_id);
  select_data(settings->first_card, v.first_card_id);
  select_data(settings->second_card, v.second_card_id);
  const std::map<QString, const QStringList*> stored_targets = {
      {"teachers", &rule->targets.teachers}, {"classes", &rule->targets.classes},
      {"groups", &rule->targets.groups},     {"subjects", &rule->targets.subjects},
      {"rooms", &rule->targets.rooms},       {"schedule_profiles", &rule->targets.schedule_profiles}};
  for (auto& [kind, selector] : selectors) {
    // Boxes are both ticked and unticked, so earlier choices do not survive. Hidden kinds are
    // filled too, but selected_targets() leaves them out.
    for (QCheckBox* box : selector.boxes) box->setChecked(stored_targets.at(kind)->contains(box->property("targetId").toString()));
  }
  apply_type();
  select_data(settings->measurement, v.measurement);
}

}  // namespace zorvek
