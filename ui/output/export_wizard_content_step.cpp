/*
 * Builds the page where the user picks what goes into the output, and turns the state of its
 * widgets into the content part of a request. Enum values and ids are stored as item data behind
 * the Hungarian texts, so reading a choice never depends on the wording. The step connects no
 * signals: the dialog calls list_entities, show_week_choice and enable_dates when a control
 * changes, and fill_request whenever it needs the current choices.
 */
#include "ui/output/export_wizard_content_step.h"

#include "ui/output/export_wizard_parts.h"
#include "ui_system/components/banners.h"
#include "ui_system/components/cards.h"
#include "ui_system/components/combo_fields.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace zorvek {

namespace {

// The order here is the order in the combo box. The enum value is stored with each text, so
// entries can be moved or reworded without changing what scope() returns.
const std::array<std::pair<TimetableScope, const char*>, 5> SCOPES{{
    {TimetableScope::CurrentView, "Aktuális nézet"},
    {TimetableScope::Classes, "Osztályok"},
    {TimetableScope::Teachers, "Tanárok"},
    {TimetableScope::Rooms, "Termek"},
    {TimetableScope::Subjects, "Tantárgyak"},
}};

const std::array<std::pair<WeekSelection, const char*>, 4> WEEKS{{
    {WeekSelection::Both, "A és B hét"},
    {WeekSelection::A, "A hét"},
    {WeekSelection::B, "B hét"},
    {WeekSelection::Current, "Aktuális hét"},
}};

// The first entry carries an empty id and stands for no filtering, which fill_request turns into
// an empty id list. A key that is absent from the options leaves that entry as the sole choice.
ComboField* filter_combo(const OutputFilterOptions& filter_options, const QString& key, const QString& all_text,
                         QWidget* parent) {
  auto* combo = new ComboField(parent);
  combo->setAccessibleName(all_text);
  combo->addItem(all_text, QString());
  const auto found = filter_options.find(key);
  if (found != filter_options.end()) {
    for (const auto& [id, label] : found->second) combo->addItem(label, id);
  }
  return combo;
}

}  // namespace

ExportWizardContentStep::ExportWizardContentStep(ExportKind kind, const OutputFilterOptions& filter_options,
                                                 bool unsaved, QWidget* content, QVBoxLayout* layout) {
  QVBoxLayout* scope_column = nullptr;
  SectionCard* scope_card = section_card(content, &scope_column);
  auto* scope_form = new QFormLayout;
  scope_combo = new ComboField(scope_card);
  scope_combo->setAccessibleName(QStringLiteral("Kiadási tartalom"));
  for (const auto& [scope, text] : SCOPES) scope_combo->addItem(QString::fromUtf8(text), static_cast<int>(scope));
  scope_form->addRow(form_caption(QStringLiteral("Tartalom"), scope_card), scope_combo);
  scope_column->addLayout(scope_form);
  layout->addWidget(scope_card);

  unsaved_notice = new InfoBanner(QStringLiteral("A kimenet a még nem mentett aktuális állapotból készül."), content);
  unsaved_notice->setAccessibleName(QStringLiteral("Nem mentett projektpillanatkép"));
  // Decided once, at construction; nothing in this step updates the notice later.
  unsaved_notice->setVisible(unsaved);
  layout->addWidget(unsaved_notice);

  QVBoxLayout* entity_column = nullptr;
  SectionCard* entity_card = section_card(content, &entity_column);
  entity_column->addWidget(section_title(QStringLiteral("Kijelölt elemek"), entity_card));
  entity_list = new QListWidget(entity_card);
  entity_list->setObjectName(QStringLiteral("OutputEntitySelector"));
  entity_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  entity_list->setAccessibleName(QStringLiteral("Kiadandó elemek többszörös kijelölése"));
  entity_list->setMinimumHeight(140);
  entity_column->addWidget(entity_list);
  layout->addWidget(entity_card);

  QVBoxLayout* filter_column = nullptr;
  SectionCard* filter_card = section_card(content, &filter_column);
  // Kept as a member because show_week_choice later hides and shows one of its rows.
  filter_form_ = new QFormLayout;
  branch_combo =
      filter_combo(filter_options, QStringLiteral("branch"), QStringLiteral("Minden intézményegység"), filter_card);
  site_combo =
      filter_combo(filter_options, QStringLiteral("site"), QStringLiteral("Minden feladatellátási hely"), filter_card);
  profile_combo =
      filter_combo(filter_options, QStringLiteral("profile"), QStringLiteral("Minden órarendi profil"), filter_card);
  week_combo = new ComboField(filter_card);
  week_combo->setAccessibleName(QStringLiteral("Kiadandó hét"));
  for (const auto& [week, text] : WEEKS) week_combo->addItem(QString::fromUtf8(text), static_cast<int>(week));
  current_week_combo = new ComboField(filter_card);
  current_week_combo->setAccessibleName(QStringLiteral("Az aktuális A vagy B hét explicit kiválasztása"));
  // The item data, "A" or "B", is what fill_request puts into the request as the current week.
  current_week_combo->addItem(QStringLiteral("A hét az aktuális"), QStringLiteral("A"));
  current_week_combo->addItem(QStringLiteral("B hét az aktuális"), QStringLiteral("B"));
  date_filter = check_box(QStringLiteral("Dátumtartomány használata"), false, filter_card);
  date_filter->setAccessibleName(QStringLiteral("Dátumtartomány szűrésének bekapcsolása"));
  const QDate today = QDate::currentDate();
  const auto date_field = [filter_card](const QDate& date, const QString& name) {
    auto* field = new QDateEdit(date, filter_card);
    field->setCalendarPopup(true);
    field->setDisplayFormat(QStringLiteral("yyyy.MM.dd."));
    field->setAccessibleName(name);
    return field;
  };
  validity_start = date_field(today, QStringLiteral("Kezdő dátum"));
  // addMonths keeps the day where it can and otherwise takes the last day of the month, so a start
  // on 31 January gives an end on 28 or 29 February.
  validity_end = date_field(today.addMonths(1), QStringLiteral("Záró dátum"));
  filter_form_->addRow(form_caption(QStringLiteral("Intézményegység"), filter_card), branch_combo);
  filter_form_->addRow(form_caption(QStringLiteral("Feladatellátási hely"), filter_card), site_combo);
  filter_form_->addRow(form_caption(QStringLiteral("Órarendi profil"), filter_card), profile_combo);
  filter_form_->addRow(form_caption(QStringLiteral("Hét"), filter_card), week_combo);
  filter_form_->addRow(form_caption(QStringLiteral("Aktuális hét"), filter_card), current_week_combo);
  filter_form_->addRow(date_filter);
  filter_form_->addRow(form_caption(QStringLiteral("Kezdete"), filter_card), validity_start);
  filter_form_->addRow(form_caption(QStringLiteral("Vége"), filter_card), validity_end);
  filter_column->addLayout(filter_form_);
  layout->addWidget(filter_card);
  layout->addStretch(1);

  // A KRÉTA workbook always states the period it is valid for.
  if (kind == ExportKind::KretaTimetableXlsx) {
    // Checked and then locked, so the user cannot switch the period off and fill_request sends
    // both dates for this kind.
    date_filter->setChecked(true);
    date_filter->setEnabled(false);
  }
  // No toggled handler is connected yet at this point, so the date fields are brought in line with
  // the box by hand.
  enable_dates(date_filter->isChecked());
}

TimetableScope ExportWizardContentStep::scope() const {
  return static_cast<TimetableScope>(scope_combo->currentData().toInt());
}

// Rebuilds the list for the scope now shown in the combo box, so that has to be set first. A
// selection made by hand is lost: going from classes to teachers and back selects all the classes
// again. A scope without an entry in the options gives an empty list.
void ExportWizardContentStep::list_entities(const OutputEntityOptions& entity_options) {
  entity_list->clear();
  const TimetableScope chosen = scope();
  const auto found = entity_options.find(chosen);
  if (found != entity_options.end()) {
    for (const auto& [id, label] : found->second) {
      auto* item = new QListWidgetItem(label, entity_list);
      item->setData(Qt::UserRole, id);
      item->setToolTip(label);
    }
  }
  const bool current_view = chosen == TimetableScope::CurrentView;
  entity_list->setEnabled(!current_view);
  entity_list->setVisible(!current_view);
  // For the current view nothing is selected, so its request carries no entity ids.
  if (!current_view) entity_list->selectAll();
}

// Hiding the form row takes the caption away together with the field; hiding the combo box alone
// would not be enough to remove the whole line.
void ExportWizardContentStep::show_week_choice() {
  const bool current = static_cast<WeekSelection>(week_combo->currentData().toInt()) == WeekSelection::Current;
  filter_form_->setRowVisible(current_week_combo, current);
  current_week_combo->setEnabled(current);
}

void ExportWizardContentStep::enable_dates(bool enabled) {
  validity_start->setEnabled(enabled);
  validity_end->setEnabled(enabled);
}

// Overwrites the content fields of the request and leaves the kind and the output settings alone,
// so the dialog can let the settings step fill the same request afterwards.
void ExportWizardContentStep::fill_request(ExportWizardRequest& request) const {
  const auto filter_ids = [](const ComboField* combo) {
    const QString id = combo->currentData().toString();
    return id.isEmpty() ? QStringList() : QStringList{id};
  };
  QStringList selected;
  for (const QListWidgetItem* item : entity_list->selectedItems()) selected << item->data(Qt::UserRole).toString();
  // Sorting makes the ids independent of the order in which the selection is reported, so equal
  // selections give equal requests. The order is that of text: "10" comes before "9".
  selected.sort();
  const bool dated = date_filter->isChecked();
  const auto week = static_cast<WeekSelection>(week_combo->currentData().toInt());
  request.scope = scope();
  request.selected_entity_ids = selected;
  request.branch_ids = filter_ids(branch_combo);
  request.site_ids = filter_ids(site_combo);
  request.profile_ids = filter_ids(profile_combo);
  // The fields hold a date even while disabled, so the check box decides whether it counts; both
  // ends are set or neither is.
  request.validity_start = dated ? std::optional<QDate>(validity_start->date()) : std::nullopt;
  request.validity_end = dated ? std::optional<QDate>(validity_end->date()) : std::nullopt;
  request.week_selection = week;
  // The hidden combo box keeps its value, so it is read only when the current week is chosen. With
  // both weeks selected and "B" left in the box, the request has no current week.
  request.current_week = week == WeekSelection::Current
                             ? std::optional<QString>(current_week_combo->currentData().toString())
                             : std::nullopt;
}

}  // namespace zorvek
