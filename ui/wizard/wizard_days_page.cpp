// The wizard's days page: a profile's teaching periods, teaching days, week cycle and the
// type of its first week.
#include "ui/wizard/wizard_days_page.h"

#include "domain/ids.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/named_label.h"
#include "ui_system/components/repolish.h"
#include "ui_system/components/wizard_cards.h"
#include "ui_system/icons.h"
#include "ui_system/tokens.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace zorvek {

namespace {

// The form in which dates stand in the draft, for reading as well as writing. The editors show
// another format, so the text on screen must not be stored directly.
const QString DATE_FORMAT = QStringLiteral("yyyy-MM-dd");

QLabel* panel_title(const QString& text, QWidget* parent) {
  return named_label(text, QStringLiteral("WizardPanelTitle"), parent);
}

// Strong focus takes clicks and Tab but not the wheel, so scrolling over the table does not move
// the focus into a date.
QDateEdit* date_editor(QWidget* parent) {
  auto* editor = named(new QDateEdit(parent), QStringLiteral("WizardPeriodDate"));
  editor->setCalendarPopup(true);
  editor->setDisplayFormat(QStringLiteral("yyyy. MM. dd."));
  editor->setMinimumHeight(38);
  editor->setFocusPolicy(Qt::StrongFocus);
  return editor;
}

}  // namespace

// Builds the controls and connects them, but fills in no profile data; refresh_profiles does that.
// Handlers write into the shared draft, and loading_ keeps them quiet while the page itself
// changes the controls.
WizardDaysPage::WizardDaysPage(WizardDraftState& draft, QWidget* parent)
    : WizardStepPage(draft, 3,
                     QStringLiteral("Állítsd be, hogy az adott órarendi profilban mely napokon van tanítás, és "
                                    "használ-e az intézmény váltakozó A/B hetet."),
                     parent) {
  QVBoxLayout* layout = page_layout();
  QWidget* content = this;

  auto* bar = named(new QFrame(content), QStringLiteral("WizardDaysProfileBar"));
  auto* bar_row = horizontal_box(bar, {14, 9, 14, 9}, 12);
  auto* bar_icon = named(new QLabel(bar), QStringLiteral("WizardDaysProfileIcon"));
  bar_icon->setPixmap(zorvek_icon(QStringLiteral("timetable"), IconRole::Inline, COLORS.teal_700).pixmap(20, 20));
  bar_row->addWidget(bar_icon);
  auto* bar_label = named_label(QStringLiteral("Melyik órarendi profilt szeretnéd beállítani?"),
                                QStringLiteral("WizardDaysProfileLabel"), bar);
  bar_row->addWidget(bar_label);
  bar_row->addStretch();
  days_profile_ = new ComboField(bar);
  days_profile_->setAccessibleName(QStringLiteral("Tanítási időszakokhoz és napokhoz szerkesztett órarendi profil"));
  days_profile_->setMaximumWidth(390);
  bar_row->addWidget(days_profile_);
  days_profile_bar_ = bar;
  layout->addWidget(bar);

  auto* periods = new WizardSectionCard(QStringLiteral("Tanítási időszakok"), QStringLiteral("calendar"), content);
  periods->setObjectName(QStringLiteral("WizardTeachingPeriods"));
  auto* periods_note = named_label(
      QStringLiteral(
          "Ez az órarend csak a megadott dátumok között érvényes. Egy időszaknál szeptember 1. – június 18., "
          "két félévnél pedig január 22/23. a javasolt váltás; szükség esetén profilonként külön "
          "módosítható."),
      QStringLiteral("WizardDaysInfoText"), periods, true);
  periods->body_layout->addWidget(periods_note);
  period_table_ = named(new QTableWidget(0, 4, periods), QStringLiteral("WizardPeriodTable"));
  period_table_->setAccessibleName(QStringLiteral("Tanítási időszakok szerkesztése"));
  period_table_->setHorizontalHeaderLabels(
      {QStringLiteral("Megnevezés"), QStringLiteral("Rövid név"), QStringLiteral("Kezdet"), QStringLiteral("Vége")});
  period_table_->setShowGrid(false);
  period_table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  period_table_->setSelectionMode(QAbstractItemView::SingleSelection);
  period_table_->verticalHeader()->hide();
  // The row height of 44 is used again in refresh_period_table to compute the table's height;
  // change both together.
  period_table_->verticalHeader()->setDefaultSectionSize(44);
  period_table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  // Three columns have fixed widths and the name column stretches over the rest, so the table can
  // do without the horizontal scroll bar switched off below.
  for (const auto& [column, width] : {std::pair{1, 84}, std::pair{2, 158}, std::pair{3, 158}}) {
    period_table_->horizontalHeader()->setSectionResizeMode(column, QHeaderView::Fixed);
    period_table_->setColumnWidth(column, width);
  }
  period_table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  periods->body_layout->addWidget(period_table_);
  auto* actions = new QHBoxLayout();
  auto* add = new SecondaryButton(QStringLiteral("Időszak hozzáadása"), periods);
  add->set_icon_kind(QStringLiteral("plus"));
  add->setToolTip(QStringLiteral("Új dátumtartomány hozzáadása a kiválasztott órarendi profilhoz"));
  auto* remove = new DangerButton(QStringLiteral("Kijelölt időszak törlése"), periods);
  remove->setIcon(zorvek_icon(QStringLiteral("trash"), IconRole::Inline, COLORS.danger));
  remove->setToolTip(QStringLiteral("A kijelölt időszak eltávolítása ebből az órarendi profilból"));
  add_period_ = add;
  remove_period_ = remove;
  actions->addWidget(add);
  actions->addWidget(remove);
  actions->addStretch();
  periods->body_layout->addLayout(actions);
  periods_card_ = periods;
  layout->addWidget(periods);

  auto* days = named(new QFrame(content), QStringLiteral("WizardDaysCard"));
  auto* days_layout = vertical_box(days, {14, 12, 14, 12}, 10);
  days_layout->addWidget(panel_title(QStringLiteral("Mely napokon van tanítás?"), days));
  auto* grid = new QGridLayout();
  grid->setSpacing(8);
  // Days are numbered 1 to 7, while weekdays_ is indexed from 0, so day key sits at key - 1. The
  // grid holds four boxes in a row: day 4 lands in row 0, column 3, and day 5 in row 1, column 0.
  for (int key = 1; key <= 7; ++key) {
    const QString name = weekday_name(key);
    auto* box = named(new QCheckBox(name, days), QStringLiteral("WizardWeekdayCard"));
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    box->setCursor(Qt::PointingHandCursor);
    box->setFocusPolicy(Qt::TabFocus);
    box->setAccessibleName(QStringLiteral("%1 tanítási nap").arg(name));
    box->setToolTip(key <= 5 ? QStringLiteral("%1 tanítási nap").arg(name) : QStringLiteral("%1 be- vagy kikapcsolása").arg(name));
    grid->addWidget(box, (key - 1) / 4, (key - 1) % 4);
    weekdays_.push_back(box);
    connect(box, &QCheckBox::toggled, this, guarded("wizard weekday", [this] { sync_days_profile(); }));
  }
  days_layout->addLayout(grid);
  days_card_ = days;
  layout->addWidget(days);

  cycle_row_ = new QWidget(content);
  cycle_layout_ = new QGridLayout(cycle_row_);
  cycle_layout_->setContentsMargins(0, 0, 0, 0);
  cycle_layout_->setSpacing(14);
  auto* cycle = named(new QFrame(cycle_row_), QStringLiteral("WizardCycleCard"));
  auto* cycle_box = vertical_box(cycle, {14, 12, 14, 12}, 8);
  cycle_box->addWidget(panel_title(QStringLiteral("Heti rend"), cycle));
  auto* cycle_group = new QButtonGroup(cycle);
  single_radio_ =
      explained_choice(QStringLiteral("Minden tanítási hét azonos"),
                       QStringLiteral("Minden tanítási héten ugyanaz az órarend érvényes."), cycle_group, cycle);
  ab_radio_ = explained_choice(QStringLiteral("Váltakozó A/B heti rend"),
                               QStringLiteral("Az A és B hét eltérő órarendet használhat."), cycle_group, cycle);
  for (QRadioButton* radio : {single_radio_, ab_radio_}) {
    radio->setObjectName(QStringLiteral("WizardCycleOption"));
    radio->setMinimumHeight(40);
    radio->setCursor(Qt::PointingHandCursor);
    cycle_box->addWidget(radio);
    // Switching the cycle changes both radio buttons, so the handler runs twice. It reads the
    // whole state from the controls instead of relying on which button fired, so both runs store
    // the same values.
    connect(radio, &QRadioButton::toggled, this, guarded("wizard cycle", [this] { sync_days_profile(); }));
  }
  single_radio_->setChecked(true);
  auto* first_row = new QHBoxLayout();
  first_row->setContentsMargins(8, 0, 0, 0);
  auto* first_label =
      named_label(QStringLiteral("A tanév első tanítási hete"), QStringLiteral("WizardFirstWeekLabel"), cycle);
  first_week_ = new ComboField(cycle);
  first_week_->addItem(QStringLiteral("A"), QStringLiteral("A"));
  first_week_->addItem(QStringLiteral("B"), QStringLiteral("B"));
  first_week_->setFixedWidth(112);
  first_week_->setAccessibleName(first_label->text());
  first_row->addWidget(first_label);
  first_row->addWidget(first_week_);
  first_row->addStretch();
  cycle_box->addLayout(first_row);
  // Connected after the two items are added, so filling the list does not write to the draft.
  connect(first_week_, &QComboBox::currentTextChanged, this,
          guarded("wizard first week", [this] { sync_days_profile(); }));
  cycle_card_ = cycle;
  preview_card_ = new WizardSectionCard(QStringLiteral("Az A/B hetek sorrendje"), QStringLiteral("calendar"), cycle_row_);
  preview_card_->setObjectName(QStringLiteral("WizardCyclePreview"));
  week_preview_ = named(new QLabel(preview_card_), QStringLiteral("WizardWeekPreview"));
  week_preview_->setWordWrap(true);
  preview_card_->body_layout->addWidget(week_preview_);
  auto* chips = new QGridLayout();
  chips->setSpacing(6);
  for (int n = 0; n < 6; ++n) {
    auto* chip = named(new QLabel(preview_card_), QStringLiteral("WizardWeekChip"));
    chip->setAlignment(Qt::AlignCenter);
    chip->setMinimumHeight(48);
    chip->setProperty("weekKind", QStringLiteral("single"));
    chips->addWidget(chip, n / 3, n % 3);
    week_chips_.push_back(chip);
  }
  preview_card_->body_layout->addLayout(chips);
  cycle_layout_->addWidget(cycle_card_, 0, 0);
  cycle_layout_->addWidget(preview_card_, 0, 1);
  cycle_layout_->setColumnStretch(0, 1);
  cycle_layout_->setColumnStretch(1, 1);
  layout->addWidget(cycle_row_);

  days_info_ =
      info_card(QStringLiteral("Külön beállítás minden profilhoz"), QStringLiteral("WizardDaysInfo"),
                QStringLiteral(
                    "A tanítási napokat és az A/B hét használatát minden órarendi profilhoz külön adhatod meg. Az órák "
                    "és szünetek pontos időpontjait – köztük a 0. órát is – a következő lépésben állíthatod be."),
                QStringLiteral("WizardDaysInfoText"), content);
  layout->addWidget(days_info_);
  layout->addStretch();

  connect(days_profile_, &QComboBox::currentIndexChanged, this,
          guarded("wizard days profile", [this] { load_days_profile(); }));
  // cellChanged also fires when the program puts items into the table, not just on user edits;
  // refresh_period_table therefore sets loading_ while it fills the rows.
  connect(period_table_, &QTableWidget::cellChanged, this, guarded("wizard period cell", [this] { sync_periods(); }));
  connect(add_period_, &QPushButton::clicked, this, guarded("wizard add period", [this] { add_period(); }));
  connect(remove_period_, &QPushButton::clicked, this, guarded("wizard remove period", [this] { remove_period(); }));
}

// Call this after profiles were added to or removed from the draft. The flag mutes the two sync
// methods while the selector changes; load_days_profile does not look at it, and the direct call
// at the end shows the selected profile even if the selector's index stayed the same.
void WizardDaysPage::refresh_profiles() {
  const bool was_loading = loading_;
  loading_ = true;
  refill_profile_selector(*days_profile_);
  loading_ = was_loading;
  load_days_profile();
}

// Changes the label in place, so the selection stays and the page is not reloaded. An id that the
// selector does not hold is ignored.
void WizardDaysPage::rename_profile(const QString& profile_id, const QString& name) {
  const int index = days_profile_->findData(profile_id);
  if (index >= 0) days_profile_->setItemText(index, name);
}

void WizardDaysPage::show_teaching_periods(bool shown) { periods_card_->setVisible(shown); }

// With days and cycle hidden, the profile bar is still needed if there are several profiles,
// because periods belong to one profile: one profile hides the bar, two show it. The count is
// taken at the time of the call. The info card also depends on this flag, but its visibility is
// set in apply_width_mode.
void WizardDaysPage::set_period_only(bool period_only) {
  period_only_days_ = period_only;
  days_card_->setVisible(!period_only_days_);
  cycle_row_->setVisible(!period_only_days_);
  days_profile_bar_->setVisible(!period_only_days_ || draft_.profiles.size() > 1);
}

// Writes what the controls show into the selected profile. Both calls emit draftEdited when a
// profile is selected, even if no value differs.
void WizardDaysPage::sync() {
  sync_periods();
  sync_days_profile();
}

void WizardDaysPage::focus_first_control() {
  // isHidden tells whether a widget was hidden explicitly, so the choice also works before the
  // page itself is on screen, when isVisible would be false for both.
  if (!periods_card_->isHidden() && days_profile_bar_->isHidden()) {
    period_table_->setFocus();
  } else {
    days_profile_->setFocus();
  }
}

void WizardDaysPage::apply_width_mode(ResponsiveMode mode) {
  const bool compact = mode == ResponsiveMode::Compact;
  const bool wide = mode == ResponsiveMode::Wide;
  days_info_->setVisible(wide && !period_only_days_);
  days_profile_->setMinimumWidth(wide ? 260 : 220);
  for (QCheckBox* box : weekdays_) box->setMinimumHeight(wide ? 48 : 44);
  // Taking the cards out of the grid does not delete them; it frees their cells for the new
  // arrangement. In compact mode the preview goes below the cycle card at row 1, column 0,
  // otherwise beside it at row 0, column 1.
  cycle_layout_->removeWidget(cycle_card_);
  cycle_layout_->removeWidget(preview_card_);
  cycle_layout_->addWidget(cycle_card_, 0, 0);
  cycle_layout_->addWidget(preview_card_, compact ? 1 : 0, compact ? 0 : 1);
}

// Brings the controls in line with the selected profile. Without a profile the page stays as it
// is. The call does not emit draftEdited, since nothing was edited by the user.
void WizardDaysPage::load_days_profile() {
  WizardScheduleProfile* profile = days_profile();
  if (!profile) return;
  // The id is copied and the profile looked up again after ensure_profile_periods, so no pointer
  // obtained before that call on the draft is used after it.
  const QString id = profile->id;
  draft_.ensure_profile_periods(id);
  profile = &draft_.profile(id);
  const bool was_loading = loading_;
  // Without the flag, the first box to change would trigger sync_days_profile, which would write
  // the remaining boxes, still showing the previous profile's days, into the newly selected one.
  loading_ = true;
  for (int key = 1; key <= 7; ++key) {
    // A day with no entry in the map counts as a day without teaching.
    const auto flag = profile->teaching_days.find(key);
    weekdays_[static_cast<std::size_t>(key - 1)]->setChecked(flag != profile->teaching_days.end() && flag->second);
  }
  const bool ab = profile->week_cycle_mode == u"AB";
  (ab ? ab_radio_ : single_radio_)->setChecked(true);
  // A missing first week shows as "A" in the control only; the draft keeps it empty, because
  // syncing is muted here.
  first_week_->setCurrentText(profile->first_week_type.value_or(QStringLiteral("A")));
  first_week_->setEnabled(ab);
  loading_ = was_loading;
  refresh_period_table();
  update_week_preview();
}

// Stores days and cycle together from the controls, whichever of them changed. Afterwards the
// profile has an explicit entry for all seven days.
void WizardDaysPage::sync_days_profile() {
  if (loading_) return;
  WizardScheduleProfile* profile = days_profile();
  if (!profile) return;
  for (int key = 1; key <= 7; ++key) profile->teaching_days[key] = weekdays_[static_cast<std::size_t>(key - 1)]->isChecked();
  const bool ab = ab_radio_->isChecked();
  profile->week_cycle_mode = ab ? QStringLiteral("AB") : QStringLiteral("single");
  // A single-week profile stores no first week, yet the disabled selector keeps its text. Going
  // from A/B with "B" to identical weeks clears the stored value, and going back stores "B" again,
  // unless a reload in between has reset the selector to "A".
  profile->first_week_type = ab ? std::optional(first_week_->currentText()) : std::nullopt;
  first_week_->setEnabled(ab);
  update_week_preview();
  emit draftEdited();
}

// Reads the profile, not the controls, so callers update the draft first. A missing profile is
// shown like one with identical weeks.
void WizardDaysPage::update_week_preview() {
  WizardScheduleProfile* profile = days_profile();
  const bool ab = profile && profile->week_cycle_mode == u"AB";
  if (!ab) {
    week_preview_->setTextFormat(Qt::RichText);
    week_preview_->setText(QStringLiteral("<b>Minden hét azonos</b><br>A profil nem használ váltakozó A/B hetet."));
    for (QLabel* chip : week_chips_) {
      chip->setProperty("weekKind", QStringLiteral("single"));
      chip->hide();
    }
    return;
  }
  // Any stored value other than "B" is treated as "A", so the preview has a valid order to show.
  const QString first = profile->first_week_type.value_or(QStringLiteral("A")) == u"B" ? QStringLiteral("B")
                                                                                       : QStringLiteral("A");
  const QString second = first == u"A" ? QStringLiteral("B") : QStringLiteral("A");
  // Set back explicitly, because the branch for identical weeks leaves the label in rich text.
  week_preview_->setTextFormat(Qt::PlainText);
  week_preview_->setText(QStringLiteral("Így váltakozik az A és B hét a tanév kezdetétől."));
  for (std::size_t n = 0; n < week_chips_.size(); ++n) {
    // Even indexes take the first week's letter. If the year starts with "B", the six chips read
    // B, A, B, A, B, A, labelled as weeks 1 to 6.
    const QString letter = n % 2 == 0 ? first : second;
    week_chips_[n]->setText(QStringLiteral("%1. hét\n%2").arg(QString::number(n + 1), letter));
    week_chips_[n]->setProperty("weekKind", letter);
    week_chips_[n]->show();
    // The weekKind property has changed, and style rules that depend on it take effect only after
    // a repolish.
    repolish(week_chips_[n]);
  }
}

// Rebuilds the table from the draft and discards whatever the old rows held, so edits worth
// keeping must be synced beforehand. The previous value of loading_ is restored at the end, which
// lets this run inside another loading phase.
void WizardDaysPage::refresh_period_table() {
  const bool was_loading = loading_;
  loading_ = true;
  // Dropping to zero rows first removes the old items along with the date editors set as cell
  // widgets, so the rows start empty.
  period_table_->setRowCount(0);
  WizardScheduleProfile* profile = days_profile();
  const std::vector<WizardTeachingPeriod> periods =
      profile ? draft_.periods_for_profile(profile->id) : std::vector<WizardTeachingPeriod>{};
  period_table_->setRowCount(static_cast<int>(periods.size()));
  for (int row = 0; row < period_table_->rowCount(); ++row) {
    const WizardTeachingPeriod& period = periods[static_cast<std::size_t>(row)];
    auto* name = new QTableWidgetItem(period.name);
    // The id travels invisibly with the name cell; remove_period uses it to find the period, since
    // names can be edited and may repeat.
    name->setData(Qt::UserRole, period.id);
    period_table_->setItem(row, 0, name);
    period_table_->setItem(row, 1, new QTableWidgetItem(period.short_name));
    for (int column : {2, 3}) {
      QDateEdit* editor = date_editor(period_table_);
      const std::optional<QString>& text = column == 2 ? period.start_date : period.end_date;
      const QDate date = text ? QDate::fromString(*text, DATE_FORMAT) : QDate();
      if (date.isValid()) editor->setDate(date);
      editor->setAccessibleName(QStringLiteral("%1: %2").arg(
          period.name, column == 2 ? QStringLiteral("Kezdő dátum") : QStringLiteral("Záró dátum")));
      // Connected after the start date is set, and without noting the row: the handler reads the
      // whole table again.
      connect(editor, &QDateEdit::dateChanged, this, guarded("wizard period date", [this] { sync_periods(); }));
      period_table_->setCellWidget(row, column, editor);
    }
  }
  // The table shows at least two and at most four rows: one period gives 42 + 88 = 130, three give
  // 174, and six still give 218, with the rest reached by vertical scrolling.
  const int rows = std::clamp(period_table_->rowCount(), 2, 4);
  period_table_->setFixedHeight(42 + 44 * rows);
  // Matches the check in remove_period: a profile's last period cannot be removed.
  remove_period_->setEnabled(periods.size() > 1);
  loading_ = was_loading;
}

// Copies the table into the draft. Names are trimmed in the draft, while the cell keeps the text
// as typed until the table is next rebuilt.
void WizardDaysPage::sync_periods() {
  if (loading_) return;
  WizardScheduleProfile* profile = days_profile();
  if (!profile) return;
  // Rows are matched to periods by position, counting only those of the selected profile. If its
  // periods stand at indexes 1 and 3 of the draft, they take rows 0 and 1. The table must
  // therefore keep the draft's order; sorting it would write values into the wrong periods.
  int row = 0;
  for (WizardTeachingPeriod& period : draft_.teaching_periods) {
    if (period.schedule_profile_id != profile->id) continue;
    if (row >= period_table_->rowCount()) break;
    if (const QTableWidgetItem* name = period_table_->item(row, 0)) period.name = name->text().trimmed();
    if (const QTableWidgetItem* code = period_table_->item(row, 1)) period.short_name = code->text().trimmed();
    if (auto* start = qobject_cast<QDateEdit*>(period_table_->cellWidget(row, 2))) {
      period.start_date = start->date().toString(DATE_FORMAT);
    }
    if (auto* end = qobject_cast<QDateEdit*>(period_table_->cellWidget(row, 3))) {
      period.end_date = end->date().toString(DATE_FORMAT);
    }
    ++row;
  }
  emit draftEdited();
}

void WizardDaysPage::add_period() {
  // Done first because the rebuild below discards the table's contents, and because the new start
  // date depends on the last end date shown.
  sync_periods();
  WizardScheduleProfile* profile = days_profile();
  if (!profile) return;
  const QString id = profile->id;
  // Has to precede the call to back() below, which requires at least one period.
  draft_.ensure_profile_periods(id);
  const std::vector<WizardTeachingPeriod> periods = draft_.periods_for_profile(id);
  const QDate last_end =
      periods.back().end_date ? QDate::fromString(*periods.back().end_date, DATE_FORMAT) : QDate();
  // The new period starts on the day after the end of the profile's last listed one, or today if
  // that end is missing or unreadable, and runs four months. An end of 2025-06-18 gives 2025-06-19
  // to 2025-10-18.
  const QDate start = last_end.isValid() ? last_end.addDays(1) : QDate::currentDate();
  // addMonths falls on the month's last day when the day does not exist in it.
  const QDate end = start.addMonths(4).addDays(-1);
  // The count plus one numbers the new period, and its row is one less: with two periods present,
  // n is 3 and the row is 2. Appending to the draft's list makes it the profile's last.
  const int n = static_cast<int>(periods.size()) + 1;
  draft_.teaching_periods.push_back(WizardTeachingPeriod{.id = new_id(),
                                                        .schedule_profile_id = id,
                                                        .name = QStringLiteral("%1. időszak").arg(n),
                                                        .short_name = QString::number(n),
                                                        .start_date = start.toString(DATE_FORMAT),
                                                        .end_date = end.toString(DATE_FORMAT)});
  refresh_period_table();
  // Opens the name cell for typing at once, so the suggested name can be replaced directly.
  if (QTableWidgetItem* item = period_table_->item(n - 1, 0)) {
    period_table_->setCurrentItem(item);
    period_table_->editItem(item);
  }
  // The rebuild is muted by loading_, and the signal from sync_periods came before the period was
  // added, so the addition has to be announced here.
  emit draftEdited();
}

void WizardDaysPage::remove_period() {
  WizardScheduleProfile* profile = days_profile();
  const int row = period_table_->currentRow();
  // The same message covers a missing profile, no current row and a profile down to one period.
  // The disabled button prevents just the last case, so the check is needed here as well.
  if (!profile || row < 0 || draft_.periods_for_profile(profile->id).size() <= 1) {
    show_error(QStringLiteral("Egy órarendi profilhoz legalább egy időszak szükséges."));
    return;
  }
  const QTableWidgetItem* name = period_table_->item(row, 0);
  if (!name) return;
  const QString period_id = name->data(Qt::UserRole).toString();
  // Erases by id because the list holds the periods of several profiles, so a table row is not an
  // index into it.
  std::erase_if(draft_.teaching_periods, [&](const WizardTeachingPeriod& p) { return p.id == period_id; });
  refresh_period_table();
  emit draftEdited();
}

}  // namespace zorvek
