// The wizard's profiles page: the edited profile's name, zero period, last lesson and bell
// schedule, copying a bell schedule from another profile and adding a profile.
#include "ui/wizard/wizard_profiles_page.h"

#include "domain/ids.h"
#include "ui/wizard/wizard_summary_texts.h"
#include "ui/wizard/wizard_time_delegate.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/named_label.h"
#include "ui_system/components/wizard_cards.h"
#include "ui_system/icons.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace zorvek {

namespace {

// Edits one schedule profile of the draft at a time, chosen by the index of a hidden combo box
// that the visible tabs drive. Changing that index loads the profile's values into the controls,
// and edits in the controls go straight back into the same profile. Edits that add, remove or
// replace time slots change the draft's list first and then reload the table from it, so that
// table row i stays slot i. The shared loading_ flag keeps the signals fired by a load from being
// taken for user edits. User edits end in draftEdited; renaming and adding a profile also emit a
// signal of their own.
QString duration_text(const WizardTimeSlot& slot) {
  // Both ends must be digits, a colon and digits before duration_minutes() is asked; an empty or
  // half-typed time gives a dash instead. The pattern checks the form only, not the range of hours
  // or minutes. Being static, it is built once and shared by every row.
  static const QRegularExpression form(QStringLiteral("^[0-9]+:[0-9]+$"));
  if (!form.match(slot.start_time).hasMatch() || !form.match(slot.end_time).hasMatch()) return QStringLiteral("—");
  return QStringLiteral("%1 perc").arg(slot.duration_minutes());
}

// Default for choose_copy_source. It blocks in a modal dialog and gives a position in names, or
// nothing when the user cancels. The false argument makes the list read-only, so the returned text
// is one of the offered names.
std::optional<int> choose_profile(QWidget* parent, const QStringList& names) {
  bool ok = false;
  const QString chosen = QInputDialog::getItem(
      parent, QStringLiteral("Csengetési rend átvétele"),
      QStringLiteral("Válaszd ki azt a profilt, amelynek a csengetési rendjét át szeretnéd venni. A jelenlegi profil "
                     "időpontjai felülíródnak."),
      names, 0, false, &ok);
  if (!ok) return std::nullopt;
  const qsizetype index = names.indexOf(chosen);
  return index < 0 ? std::nullopt : std::optional(static_cast<int>(index));
}

}  // namespace

// Builds the controls from top to bottom and connects them last. The draft's values are not loaded
// here; refresh_profiles() does that.
WizardProfilesPage::WizardProfilesPage(WizardDraftState& draft, QWidget* parent)
    : WizardStepPage(draft, 4,
                     QStringLiteral("Állítsd be az egyes órarendi profilok tanítási óráit és pontos időpontjait. A "
                                    "ZORVEK ezek alapján ellenőrzi az időbeli átfedéseket, a többórás blokkokat és a "
                                    "feladatellátási helyek közötti utazási időt."),
                     parent),
      choose_copy_source(choose_profile) {
  QVBoxLayout* layout = page_layout();
  QWidget* content = this;

  auto* row = new QHBoxLayout();
  profile_tab_strip_ = named(new QWidget(content), QStringLiteral("WizardProfileTabs"));
  profile_tab_layout_ = horizontal_box(profile_tab_strip_, {0, 0, 0, 0}, 10);
  // This stretch stays the last entry of the strip: refresh_profile_tabs() inserts the tabs at
  // positions counted from 0, which keeps them to its left.
  profile_tab_layout_->addStretch();
  row->addWidget(profile_tab_strip_, 1);
  // Never shown, yet it holds the page's state: edited_profile() resolves the edited profile
  // through this box, and a tab click only moves its index.
  slot_profile_ = new ComboField(content);
  slot_profile_->setAccessibleName(QStringLiteral("Szerkesztett órarendi profil"));
  slot_profile_->hide();
  row->addWidget(slot_profile_);
  add_profile_ =
      named(new QPushButton(QStringLiteral("Új órarendi profil"), content), QStringLiteral("WizardProfileAdd"));
  add_profile_->setIcon(zorvek_icon(QStringLiteral("plus")));
  add_profile_->setFocusPolicy(Qt::TabFocus);
  row->addWidget(add_profile_);
  layout->addLayout(row);

  auto* basics = new WizardSectionCard(QStringLiteral("Profil beállításai"), QStringLiteral("settings"), content);
  basics->setObjectName(QStringLiteral("WizardProfileBasics"));
  auto* grid = new QGridLayout();
  grid->setColumnStretch(0, 2);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(2, 1);
  int column = 0;
  for (const QString& text : {QStringLiteral("Profil neve"), QStringLiteral("Nulladik óra"), QStringLiteral("Utolsó tanítási óra")}) {
    auto* label = named_label(text, QStringLiteral("WizardFieldLabel"), basics);
    grid->addWidget(label, 0, column++);
  }
  profile_name_ = new QLineEdit(basics);
  profile_name_->setPlaceholderText(QStringLiteral("Profil neve"));
  profile_name_->setToolTip(QStringLiteral("Az órarendi profil neve"));
  profile_name_->setAccessibleName(QStringLiteral("Órarendi profil neve"));
  zero_period_ = new ComboField(basics);
  // The order matters: load_slot_profile() and zero_period_changed() take index 0 as no zero
  // period and index 1 as having one.
  zero_period_->addItem(QStringLiteral("Nincs"));
  zero_period_->addItem(QStringLiteral("Használunk 0. órát"));
  zero_period_->setAccessibleDescription(QStringLiteral("Valódi nulladik tanóraidősort ad hozzá vagy távolít el."));
  // Each entry carries its lesson number as data, because index and number differ: index 0 stands
  // for lesson 4. Code here should read currentData() and not the index.
  last_lesson_ = new ComboField(basics);
  // The same range as the start workspace offers, so that a short day set there can be shown.
  for (int n = 4; n <= MAX_TEACHING_PERIOD; ++n) last_lesson_->addItem(QStringLiteral("%1. óra").arg(n), n);
  last_lesson_->setAccessibleName(QStringLiteral("Utolsó tanítási óra"));
  last_lesson_->setAccessibleDescription(
      QStringLiteral("A 8–12. tanóra csak akkor kerül a csengetési rendbe, ha itt kiválasztod."));
  grid->addWidget(profile_name_, 1, 0);
  grid->addWidget(zero_period_, 1, 1);
  grid->addWidget(last_lesson_, 1, 2);
  basics->body_layout->addLayout(grid);
  layout->addWidget(basics);

  slots_card_ = new WizardSectionCard(QStringLiteral("Csengetési rend"), QStringLiteral("timetable"), content);
  slots_card_->setObjectName(QStringLiteral("WizardSlotsCard"));
  slots_card_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
  copy_schedule_ = new QPushButton(QStringLiteral("Csengetési rend átvétele másik profilból"), slots_card_);
  copy_schedule_->setObjectName(QStringLiteral("WizardSlotUtility"));
  copy_schedule_->setIcon(zorvek_icon(QStringLiteral("document")));
  copy_schedule_->setFocusPolicy(Qt::TabFocus);
  copy_schedule_->setToolTip(QStringLiteral("Csengetési rend átvétele egy másik órarendi profilból"));
  slots_card_->header_layout->addWidget(copy_schedule_);
  // load_slot_profile() and sync_slots() address these five columns by number: 0 lesson number, 1
  // label, 2 start, 3 end, 4 duration. Moving a column means changing both methods, the resize
  // modes and the time delegates below.
  slot_table_ = named(new QTableWidget(0, 5, slots_card_), QStringLiteral("ProfileSlotTable"));
  slot_table_->setHorizontalHeaderLabels({QStringLiteral("Óra"), QStringLiteral("Megnevezés"), QStringLiteral("Kezdés"),
                                          QStringLiteral("Befejezés"), QStringLiteral("Időtartam")});
  QHeaderView* header = slot_table_->horizontalHeader();
  header->setSectionResizeMode(0, QHeaderView::Fixed);
  header->setSectionResizeMode(1, QHeaderView::Fixed);
  header->setSectionResizeMode(2, QHeaderView::Stretch);
  header->setSectionResizeMode(3, QHeaderView::Stretch);
  header->setSectionResizeMode(4, QHeaderView::Fixed);
  slot_table_->setColumnWidth(0, 76);
  slot_table_->setColumnWidth(1, 200);
  slot_table_->setColumnWidth(4, 96);
  slot_table_->setShowGrid(false);
  slot_table_->setAlternatingRowColors(true);
  slot_table_->verticalHeader()->hide();
  // The table never scrolls by itself, so fit_slot_table_height() has to run after every change in
  // the number of rows, or the lower rows would be cut off.
  slot_table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  slot_table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  slot_table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  slot_table_->setSelectionMode(QAbstractItemView::SingleSelection);
  slot_table_->setAccessibleDescription(
      QStringLiteral("Csengetési idősorok. A megnevezés, kezdés és befejezés közvetlenül szerkeszthető."));
  // A view does not take ownership of its delegates, so the table is made the parent; one delegate
  // serves both time columns.
  auto* times = new WizardTimeDelegate(slot_table_);
  slot_table_->setItemDelegateForColumn(2, times);
  slot_table_->setItemDelegateForColumn(3, times);
  slots_card_->body_layout->addWidget(slot_table_);
  layout->addWidget(slots_card_);

  auto* help = info_card(
      QStringLiteral("Mikor szükséges külön órarendi profil?"), QStringLiteral("WizardProfileHelpCard"),
      QStringLiteral("Külön profil akkor szükséges, ha például az általános iskola és a gimnázium eltérő tanítási "
                     "napokon vagy eltérő csengetési rend szerint működik. Ha minden intézményegységnél azonosak az "
                     "időpontok, elegendő egy közös profil."),
      QStringLiteral("WizardProfileHelpText"), content);
  layout->addWidget(help);
  layout->addStretch();

  // Connected only after the combo boxes are filled, since adding the first entry to an empty box
  // already changes its current index and would run these handlers on a half-built page.
  connect(slot_profile_, &QComboBox::currentIndexChanged, this,
          guarded("wizard slot profile", [this] { load_slot_profile(); }));
  connect(profile_name_, &QLineEdit::textChanged, this,
          [this](const QString& text) { run_guarded("wizard profile name", [&] { profile_name_changed(text); }); });
  connect(zero_period_, &QComboBox::currentIndexChanged, this,
          [this](int index) { run_guarded("wizard zero period", [&] { zero_period_changed(index); }); });
  connect(last_lesson_, &QComboBox::currentIndexChanged, this,
          guarded("wizard last lesson", [this] { lesson_count_changed(); }));
  connect(slot_table_, &QTableWidget::cellChanged, this, guarded("wizard slot cell", [this] { sync_slots(); }));
  connect(copy_schedule_, &QPushButton::clicked, this,
          guarded("wizard copy schedule", [this] { copy_profile_slots(); }));
  connect(add_profile_, &QPushButton::clicked, this, guarded("wizard add profile", [this] { add_profile(); }));
}

// Reloads explicitly at the end, because the index may be the same after the refill and then no
// signal would start the load.
void WizardProfilesPage::refresh_profiles() {
  // The old value is put back rather than false. The refill can itself trigger
  // load_slot_profile(), which must leave the flag set until the refill is done.
  const bool was_loading = loading_;
  loading_ = true;
  refill_profile_selector(*slot_profile_);
  loading_ = was_loading;
  refresh_profile_tabs();
  load_slot_profile();
}

// The table alone needs writing back here; name, zero period and last lesson reach the draft in
// their own change handlers.
void WizardProfilesPage::sync() { sync_slots(); }

void WizardProfilesPage::focus_first_control() {
  // The selector behind the tabs stays hidden: the edited profile's name takes the focus.
  profile_name_->setFocus();
}

void WizardProfilesPage::apply_width_mode(ResponsiveMode mode) {
  const bool wide = mode == ResponsiveMode::Wide;
  subtitle_label()->setVisible(wide);
  add_profile_->setText(wide ? QStringLiteral("Új órarendi profil") : QStringLiteral("Új profil"));
  profile_tab_layout_->setSpacing(wide ? 10 : 7);
  fit_slot_table_height();
}

// Gives the table exactly the height of its rows. With a 32 pixel header and 7 rows that is 32 + 7
// * 27 + 3 = 224, and the card may then grow to 312. An empty table keeps the room of one row.
void WizardProfilesPage::fit_slot_table_height() {
  QHeaderView* header = slot_table_->horizontalHeader();
  header->setMinimumHeight(32);
  slot_table_->verticalHeader()->setDefaultSectionSize(27);
  const int height = std::max(header->height(), header->minimumHeight()) + std::max(1, slot_table_->rowCount()) * 27 + 3;
  slot_table_->setFixedHeight(height);
  slots_card_->setMaximumHeight(height + 88);
}

// Throws away all tabs and builds one for each profile in draft order. It is needed when names,
// lesson ranges or the set of profiles change; for a mere change of selection
// refresh_profile_tab_selection() is enough.
void WizardProfilesPage::refresh_profile_tabs() {
  for (WizardProfileTab* tab : profile_tabs_) {
    profile_tab_layout_->removeWidget(tab);
    // Deletion waits for the event loop, so a tab still handling its own signal would not be
    // destroyed under it.
    tab->deleteLater();
  }
  profile_tabs_.clear();
  const WizardScheduleProfile* edited = edited_profile();
  int position = 0;
  for (const WizardScheduleProfile& profile : draft_.profiles) {
    auto* tab = new WizardProfileTab(profile.name, lesson_range_text(profile), profile_tab_strip_);
    tab->setProperty("profileId", profile.id);
    tab->setChecked(edited && edited->id == profile.id);
    // The click handler captures a copy of the id, since a reference into draft_.profiles would
    // dangle once that vector grows.
    const QString id = profile.id;
    connect(tab, &QPushButton::clicked, this, [this, id] { run_guarded("wizard profile tab", [&] { select_slot_profile(id); }); });
    profile_tab_layout_->insertWidget(position++, tab);
    profile_tabs_.push_back(tab);
  }
}

// Moving the index makes the combo box signal load the profile. An unknown id leaves the edited
// profile as it is.
void WizardProfilesPage::select_slot_profile(const QString& profile_id) {
  const int index = slot_profile_->findData(profile_id);
  if (index >= 0) slot_profile_->setCurrentIndex(index);
  // Clicking the tab of the profile already being edited changes no index and starts no load, so
  // the check marks are set right here in any case.
  refresh_profile_tab_selection();
}

void WizardProfilesPage::refresh_profile_tab_selection() {
  const WizardScheduleProfile* edited = edited_profile();
  for (WizardProfileTab* tab : profile_tabs_) {
    tab->setChecked(edited && tab->property("profileId").toString() == edited->id);
  }
}

// Copies the edited profile into the controls without changing the draft: with loading_ set, the
// handlers of the name, the two choosers and the cells return at once.
void WizardProfilesPage::load_slot_profile() {
  const WizardScheduleProfile* profile = edited_profile();
  if (!profile) return;
  const bool was_loading = loading_;
  loading_ = true;
  profile_name_->setText(profile->name);
  // A slot without a lesson number does not compare equal to 0, so an unnumbered row is not taken
  // for the zero period.
  const bool zero = std::any_of(profile->time_slots.begin(), profile->time_slots.end(), [](const WizardTimeSlot& s) {
    return s.slot_type == u"lesson" && s.lesson_number == 0;
  });
  zero_period_->setCurrentIndex(zero ? 1 : 0);
  const auto lessons = std::count_if(profile->time_slots.begin(), profile->time_slots.end(), [](const WizardTimeSlot& s) {
    return s.slot_type == u"lesson" && s.lesson_number.value_or(0) > 0;
  });
  // Counts the lessons above 0 and limits the result to the entries on offer. A profile with 3
  // lessons shows 4 here, yet its list keeps 3, because lesson_count_changed() does nothing during
  // a load.
  last_lesson_->setCurrentIndex(last_lesson_->findData(std::clamp(static_cast<int>(lessons), 4, MAX_TEACHING_PERIOD)));
  slot_table_->setRowCount(0);
  slot_table_->setRowCount(static_cast<int>(profile->time_slots.size()));
  for (int row = 0; row < slot_table_->rowCount(); ++row) {
    const WizardTimeSlot& slot = profile->time_slots[static_cast<std::size_t>(row)];
    const std::array<QString, 5> texts{slot.lesson_number ? QString::number(*slot.lesson_number) : QString(), slot.label,
                                       slot.start_time, slot.end_time, duration_text(slot)};
    for (int column = 0; column < 5; ++column) {
      auto* item = new QTableWidgetItem(texts[static_cast<std::size_t>(column)]);
      item->setData(Qt::UserRole, slot.id);
      // Lesson number and duration are derived values that sync_slots() never reads back, so their
      // cells cannot be edited.
      if (column == 0 || column == 4) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      if (column != 1) item->setTextAlignment(Qt::AlignCenter);
      slot_table_->setItem(row, column, item);
    }
  }
  fit_slot_table_height();
  loading_ = was_loading;
  refresh_profile_tab_selection();
}

// Writes label, start and end of each row into the slot at the same position. The slots' type,
// lesson number and id are left alone.
void WizardProfilesPage::sync_slots() {
  if (loading_) return;
  WizardScheduleProfile* profile = edited_profile();
  if (!profile) return;
  const bool was_loading = loading_;
  // Setting the duration text below fires cellChanged, which is connected to this very method; the
  // flag stops that recursion.
  loading_ = true;
  for (int row = 0; row < slot_table_->rowCount() && row < static_cast<int>(profile->time_slots.size()); ++row) {
    WizardTimeSlot& slot = profile->time_slots[static_cast<std::size_t>(row)];
    if (const QTableWidgetItem* item = slot_table_->item(row, 1)) slot.label = item->text().trimmed();
    if (const QTableWidgetItem* item = slot_table_->item(row, 2)) slot.start_time = item->text().trimmed();
    if (const QTableWidgetItem* item = slot_table_->item(row, 3)) slot.end_time = item->text().trimmed();
    slot.sort_order = row;
    if (QTableWidgetItem* duration = slot_table_->item(row, 4)) duration->setText(duration_text(slot));
  }
  loading_ = was_loading;
  emit draftEdited();
}

// Runs on every keystroke and stores the text as typed, untrimmed and possibly empty. The hidden
// chooser's entry is renamed too, as it keeps its own copy of the name.
void WizardProfilesPage::profile_name_changed(const QString& text) {
  if (loading_) return;
  WizardScheduleProfile* profile = edited_profile();
  if (!profile) return;
  profile->name = text;
  const int index = slot_profile_->findData(profile->id);
  if (index >= 0) slot_profile_->setItemText(index, text);
  refresh_profile_tabs();
  emit profileRenamed(profile->id, text);
  emit draftEdited();
}

// Adds the zero lesson at the front of the list or takes it out; if the list already matches the
// choice, its slots stay as they are.
void WizardProfilesPage::zero_period_changed(int index) {
  if (loading_) return;
  WizardScheduleProfile* profile = edited_profile();
  if (!profile) return;
  std::vector<WizardTimeSlot>& list = profile->time_slots;
  const auto zero = std::find_if(list.begin(), list.end(), [](const WizardTimeSlot& s) {
    return s.slot_type == u"lesson" && s.lesson_number == 0;
  });
  if (index == 1 && zero == list.end()) {
    list.insert(list.begin(), lesson_slot(0, 0));
  } else if (index == 0 && zero != list.end()) {
    list.erase(zero);
  }
  // Closes the gap or shift left by the change, so that sort_order again equals the position in
  // the list.
  for (std::size_t i = 0; i < list.size(); ++i) list[i].sort_order = static_cast<int>(i);
  load_slot_profile();
  refresh_profile_tabs();
  emit draftEdited();
}

// Brings lessons 1 to the chosen number into the list, creating just the missing ones, so existing
// lessons keep their labels and times.
void WizardProfilesPage::lesson_count_changed() {
  if (loading_) return;
  // Cell texts go into the draft before the list changes, while rows and slots still match by
  // position.
  sync_slots();
  WizardScheduleProfile* profile = edited_profile();
  if (!profile) return;
  const int target = last_lesson_->currentIndex() >= 0 ? last_lesson_->currentData().toInt() : 7;
  std::vector<WizardTimeSlot>& list = profile->time_slots;
  // With a target of 5, lessons 6 and 7 go. The zero period stays, and so do slots of other types,
  // whatever their number.
  std::erase_if(list, [&](const WizardTimeSlot& s) { return s.slot_type == u"lesson" && s.lesson_number.value_or(0) > target; });
  for (int n = 1; n <= target; ++n) {
    const bool present = std::any_of(list.begin(), list.end(), [&](const WizardTimeSlot& s) {
      return s.slot_type == u"lesson" && s.lesson_number == n;
    });
    if (!present) list.push_back(lesson_slot(n, 1000 + n));
  }
  // Orders by start time, then lesson number, then former position. Of two slots with the same
  // start, one without a lesson number counts as 99 and follows the numbered one.
  std::stable_sort(list.begin(), list.end(), [](const WizardTimeSlot& a, const WizardTimeSlot& b) {
    return std::tuple(a.start_time, a.lesson_number.value_or(99), a.sort_order) <
           std::tuple(b.start_time, b.lesson_number.value_or(99), b.sort_order);
  });
  for (std::size_t i = 0; i < list.size(); ++i) list[i].sort_order = static_cast<int>(i);
  load_slot_profile();
  refresh_profile_tabs();
  emit draftEdited();
}

void WizardProfilesPage::copy_profile_slots() {
  WizardScheduleProfile* edited = edited_profile();
  if (draft_.profiles.size() < 2 || !edited) {
    show_error(QStringLiteral("Nincs másik profil, amelyből másolni lehet."));
    return;
  }
  QStringList names;
  std::vector<QString> ids;
  for (const WizardScheduleProfile& profile : draft_.profiles) {
    if (profile.id == edited->id) continue;
    names << profile.name;
    ids.push_back(profile.id);
  }
  // The ids are kept across the dialog instead of pointers: a modal dialog runs its own event
  // loop, in which the profile list could change.
  const QString edited_id = edited->id;
  // The names leave out the edited profile, so the answer indexes ids and not draft_.profiles.
  // With A, B and C and B being edited, answer 1 means C. The function can be replaced, hence the
  // range check.
  const std::optional<int> chosen = choose_copy_source(this, names);
  if (!chosen || *chosen < 0 || *chosen >= static_cast<int>(ids.size())) return;
  // The chosen entry's own profile, also when two profiles share a name.
  std::vector<WizardTimeSlot> copied = draft_.profile(ids[static_cast<std::size_t>(*chosen)]).time_slots;
  // The copies get new ids, so that slots in two profiles do not share one.
  for (std::size_t i = 0; i < copied.size(); ++i) {
    copied[i].id = new_id();
    copied[i].sort_order = static_cast<int>(i);
  }
  draft_.profile(edited_id).time_slots = std::move(copied);
  load_slot_profile();
  refresh_profile_tabs();
  emit draftEdited();
}

void WizardProfilesPage::add_profile() {
  sync_slots();
  const WizardScheduleProfile* edited = edited_profile();
  // The id is copied out before add_profile() runs, as adding to the list may invalidate the
  // edited pointer.
  const std::optional<QString> source = edited ? std::optional(edited->id) : std::nullopt;
  const QString created = draft_.add_profile(draft_.next_profile_name(), source).id;
  // Only the last branch moves to the new profile; the other branches keep theirs. The tabs and
  // the chooser are not rebuilt here, which is the job of refresh_profiles().
  if (!draft_.branches.empty()) draft_.branches.back().schedule_profile_id = created;
  draft_.separate_profiles = true;
  emit profileAdded(created);
  emit draftEdited();
}

}  // namespace zorvek
