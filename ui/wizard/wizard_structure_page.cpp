// The wizard's structure page: branches, sites, and one shared or one profile per branch.
#include "ui/wizard/wizard_structure_page.h"

#include "domain/errors.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/flow_layout.h"
#include "ui_system/components/named_label.h"
#include "ui_system/components/wizard_cards.h"
#include "ui_system/icons.h"
#include "ui_system/tokens.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStyleOptionViewItem>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>
#include <map>

namespace zorvek {

namespace {

QTableWidgetItem* text_item(const QString& text, const QString& id) {
  auto* item = new QTableWidgetItem(text);
  item->setData(Qt::UserRole, id);
  // The tool tip gives the whole text where a narrow column cuts it.
  item->setToolTip(text);
  item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return item;
}

// A choice in a branch row's narrow cell shows all of its text in its tool tip, kept up to date
// before `chosen` runs on each change.
template <typename Changed, typename Chosen>
void follow_branch_choice(ComboField* field, Changed changed, QObject* receiver, const char* where, Chosen chosen) {
  field->setToolTip(field->currentText());
  const auto follow = [field, chosen] {
    field->setToolTip(field->currentText());
    chosen();
  };
  // The field both sends the signal and is captured by the handler, so the pointer is valid
  // whenever the handler runs. The callers set the current entry before they connect, so filling a
  // row does not run `chosen`.
  QObject::connect(field, changed, receiver, guarded(where, follow));
}

QString cell_text(const QTableWidget* table, int row, int column, const QString& current) {
  // A cell without an item keeps the draft's present value, while an item with blank text gives an
  // empty string, so a user can clear a field. A name typed with spaces around it is stored
  // without them.
  const QTableWidgetItem* item = table->item(row, column);
  return item ? item->text().trimmed() : current;
}

// The table look that the structure tables and the period table share.
void configure_structure_table(QTableWidget* table, const std::map<int, int>& widths,
                               const std::vector<int>& stretching = {0}) {
  table->setShowGrid(false);
  table->setAlternatingRowColors(false);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->setCornerButtonEnabled(false);
  table->verticalHeader()->hide();
  table->verticalHeader()->setDefaultSectionSize(58);
  QHeaderView* header = table->horizontalHeader();
  header->setMinimumHeight(40);
  header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  for (int column = 0; column < table->columnCount(); ++column) {
    if (std::find(stretching.begin(), stretching.end(), column) != stretching.end()) {
      header->setSectionResizeMode(column, QHeaderView::Stretch);
    } else {
      // A fixed column that is missing from `widths` keeps the default width. In the two tables
      // here that concerns just the hidden columns.
      header->setSectionResizeMode(column, QHeaderView::Fixed);
      if (const auto it = widths.find(column); it != widths.end()) table->setColumnWidth(column, it->second);
    }
  }
  table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // These bounds hold until fit_table gives the table a fixed height from its number of rows.
  table->setMinimumHeight(100);
  table->setMaximumHeight(276);
}

// Room for a row's edit and delete buttons beside the cell's own margins.
constexpr int ROW_ACTIONS_WIDTH = 92;

QString grades_text(const WizardBranch& branch) {
  // A written label wins over the numbers. Without one, grades 1 and 4 give "1–4", a start of 9
  // alone gives "9–", an end of 8 alone gives "–8", and no grades at all give an empty text.
  if (!branch.grade_label.isEmpty()) return branch.grade_label;
  if (!branch.grade_from && !branch.grade_to) return {};
  const auto number = [](const std::optional<int>& grade) { return grade ? QString::number(*grade) : QString(); };
  return number(branch.grade_from) + QStringLiteral("–") + number(branch.grade_to);
}

}  // namespace

// Builds the tables without rows; load() and the structural edits fill them through
// refresh_tables. From then on data runs both ways: refresh_tables copies the draft into cells and
// cell widgets, and sync copies them back by row position. `loading_` marks the first direction,
// so that the signals it sets off do not start the second. A new column or field therefore needs
// its line in both methods.
WizardStructurePage::WizardStructurePage(WizardDraftState& draft, QWidget* parent)
    : WizardStepPage(
          draft, 2,
          QStringLiteral("Állítsd össze az intézményegységeket, feladatellátási helyeket és profil-hozzárendeléseket."),
          parent) {
  QVBoxLayout* layout = page_layout();
  QWidget* content = this;
  structure_tabs_ = named(new QTabWidget(content), QStringLiteral("StructureTabs"));
  structure_tabs_->setDocumentMode(true);
  structure_tabs_->setAccessibleName(QStringLiteral("Intézményi szerkezet szerkesztőlapjai"));
  structure_tabs_->setAccessibleDescription(QStringLiteral("Váltás az intézményegységek és a feladatellátási helyek között."));
  structure_tabs_->setIconSize(QSize(18, 18));
  structure_tabs_->tabBar()->setDrawBase(false);
  structure_tabs_->tabBar()->setExpanding(false);

  const auto tab = [&](const QString& name, const QString& heading_text) {
    auto* page = named(new QWidget(structure_tabs_), name);
    auto* box = vertical_box(page, {8, 12, 8, 8}, 10);
    auto* row = new QHBoxLayout();
    row->setSpacing(8);
    auto* heading = named_label(heading_text, QStringLiteral("WizardStructureHeading"), page);
    row->addWidget(heading);
    // Widgets added to the returned row later land after this stretch, which puts the tab's
    // buttons at the right edge.
    row->addStretch();
    box->addLayout(row);
    return std::pair{page, row};
  };
  const auto add_button = [](const QString& text, const QString& description, QWidget* page) {
    auto* button = new SecondaryButton(text, page);
    button->set_icon_kind(QStringLiteral("plus"));
    button->setObjectName(QStringLiteral("WizardStructureAddButton"));
    button->setAccessibleDescription(description);
    return button;
  };
  const auto move_button = [](const QString& text, const QString& tip, QWidget* page) {
    auto* button = named(new SecondaryButton(text, page), QStringLiteral("WizardStructureUtilityButton"));
    button->setToolTip(tip);
    button->setAccessibleDescription(tip);
    return button;
  };
  auto [branch_page, branch_row] = tab(QStringLiteral("StructureBranchTab"), QStringLiteral("Intézményegységek"));
  add_branch_ = add_button(QStringLiteral("Intézményegység hozzáadása"),
                           QStringLiteral("Új szerkeszthető intézményegységet ad a listához."), branch_page);
  branch_row->addWidget(add_branch_);
  branch_table_ = named(new QTableWidget(0, 7, branch_page), QStringLiteral("WizardStructureTable"));
  branch_table_->setAccessibleName(QStringLiteral("Intézményegységek táblázata"));
  branch_table_->setHorizontalHeaderLabels({QStringLiteral("Megnevezés"), QStringLiteral("Rövid név"),
                                            QStringLiteral("Típus"), QStringLiteral("Évfolyamok"),
                                            QStringLiteral("Feladatellátási hely"), QStringLiteral("Órarendi profil"),
                                            QStringLiteral("Műveletek")});
  // These are starting widths; fit_branch_columns replaces them whenever rows, page width or
  // profile mode change.
  configure_structure_table(branch_table_, {{2, 200}, {4, 310}, {5, 190}, {6, 88}});
  // The hidden columns still get items in refresh_tables and are still read by sync, so the short
  // name and the grades travel through the table like the visible values. The column numbers used
  // throughout the page count them too.
  branch_table_->setColumnHidden(1, true);
  branch_table_->setColumnHidden(3, true);
  // The columns narrow with the page (fit_branch_columns); only where even their least widths
  // do not fit does the table scroll sideways instead of cutting its row actions.
  branch_table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The viewport is watched rather than the table, because its width is what the columns really
  // have once a scroll bar has taken its share.
  branch_table_->viewport()->installEventFilter(this);
  branch_page->layout()->addWidget(branch_table_);
  structure_tabs_->addTab(branch_page, QStringLiteral("Intézményegységek"));

  auto [site_page, site_row] = tab(QStringLiteral("StructureSiteTab"), QStringLiteral("Feladatellátási helyek"));
  site_up_ = move_button(QStringLiteral("Fel"), QStringLiteral("Kijelölt hely mozgatása felfelé"), site_page);
  site_down_ = move_button(QStringLiteral("Le"), QStringLiteral("Kijelölt hely mozgatása lefelé"), site_page);
  add_site_ = add_button(QStringLiteral("Feladatellátási hely hozzáadása"),
                         QStringLiteral("Új szerkeszthető feladatellátási helyet ad a listához."), site_page);
  site_row->addWidget(site_up_);
  site_row->addWidget(site_down_);
  site_row->addWidget(add_site_);
  site_table_ = named(new QTableWidget(0, 5, site_page), QStringLiteral("WizardStructureTable"));
  site_table_->setAccessibleName(QStringLiteral("Feladatellátási helyek táblázata"));
  site_table_->setHorizontalHeaderLabels({QStringLiteral("Megnevezés"), QStringLiteral("Rövid név"), QStringLiteral("Cím"),
                                          QStringLiteral("Aktív"), QStringLiteral("Műveletek")});
  configure_structure_table(site_table_, {{3, 76}, {4, ROW_ACTIONS_WIDTH}});
  // As in the branch table, the hidden short name and address stay in the table for sync to read.
  site_table_->setColumnHidden(1, true);
  site_table_->setColumnHidden(2, true);
  site_page->layout()->addWidget(site_table_);
  structure_tabs_->addTab(site_page, QStringLiteral("Feladatellátási helyek"));
  layout->addWidget(structure_tabs_);
  // The tab signal is connected further down, so the first colours are set by hand. Both tabs must
  // exist by now, since their icons are set by index.
  recolour_tabs();

  auto* mode_bar = named(new QFrame(content), QStringLiteral("WizardProfileMode"));
  // The title with its help and status, and the two choices: side by side where the page is
  // wide enough, the choices on a row of their own where it is not.
  auto* mode_flow = new FlowLayout(mode_bar, 14, 8);
  mode_flow->setContentsMargins(14, 10, 14, 10);
  auto* mode_lead = new QWidget(mode_bar);
  auto* mode_row = horizontal_box(mode_lead, {0, 0, 0, 0}, 14);
  auto* mode_choices = new QWidget(mode_bar);
  auto* choice_row = horizontal_box(mode_choices, {0, 0, 0, 0}, 14);
  auto* mode_title =
      named_label(QStringLiteral("Órarendi profilok"), QStringLiteral("WizardProfileModeTitle"), mode_lead);
  mode_row->addWidget(mode_title);
  auto* help = new IconButton(QStringLiteral("help"), QStringLiteral("Az órarendi profilok közös és eltérő módjának magyarázata"),
                              mode_lead, QStringLiteral("ghost"), true);
  help->setObjectName(QStringLiteral("WizardProfileHelp"));
  help->setToolTip(QStringLiteral("Mi a különbség a profilbeállítások között?"));
  help->setAccessibleDescription(
      QStringLiteral("Megnyitja a közös és az intézményegységenként eltérő órarendi profil rövid magyarázatát."));
  auto* menu = named(new QMenu(help), QStringLiteral("WizardProfileHelpMenu"));
  menu->setAccessibleName(QStringLiteral("Órarendi profilok magyarázata"));
  auto* panel = named(new QWidget(menu), QStringLiteral("WizardProfileHelpContent"));
  panel->setFixedWidth(390);
  auto* panel_layout = vertical_box(panel, {16, 14, 16, 14}, 10);
  auto* help_title =
      named_label(QStringLiteral("Melyiket válasszam?"), QStringLiteral("WizardProfileHelpTitle"), panel);
  panel_layout->addWidget(help_title);
  for (const QString& text :
       {QStringLiteral("<b>Közös profil</b><br>Minden intézményegységre ugyanazok a tanítási napok, heti rend és "
                       "csengetési rend érvényes."),
        QStringLiteral("<b>Eltérő profilok intézményegységenként</b><br>Az intézményegységeknek külön tanítási napjai, "
                       "A/B heti rendje és csengetési rendje lehet.")}) {
    auto* paragraph = named_label(text, QStringLiteral("WizardProfileHelpText"), panel);
    paragraph->setTextFormat(Qt::RichText);
    paragraph->setWordWrap(true);
    panel_layout->addWidget(paragraph);
  }
  // A menu shows actions, not plain widgets, so the panel is wrapped in a widget action, which
  // takes ownership of it.
  auto* entry = new QWidgetAction(menu);
  entry->setDefaultWidget(panel);
  menu->addAction(entry);
  help->setMenu(menu);
  // A click opens the explanation at once; the button has no action of its own.
  help->setPopupMode(QToolButton::InstantPopup);
  mode_row->addWidget(help);
  profile_status_ = named(new QLabel(mode_lead), QStringLiteral("WizardProfileModeStatus"));
  mode_row->addWidget(profile_status_);
  // A button group is exclusive by default, so checking one radio button unchecks the other. That
  // is why reading separate_radio_ alone is enough to know the mode.
  auto* group = new QButtonGroup(mode_bar);
  shared_radio_ = explained_choice(QStringLiteral("Közös profil minden intézményegységnél"),
                                   QStringLiteral("Minden intézményegység azonos órarendi profilt használ."), group,
                                   mode_choices);
  separate_radio_ =
      explained_choice(QStringLiteral("Eltérő profilok intézményegységenként"),
                       QStringLiteral("Az egyes intézményegységek eltérő órarendi profilt használhatnak."), group,
                       mode_choices);
  choice_row->addWidget(shared_radio_);
  choice_row->addWidget(separate_radio_);
  // Checked before the toggled signals are connected, so that building the page does not count as
  // a change of mode.
  shared_radio_->setChecked(true);
  mode_flow->addWidget(mode_lead);
  mode_flow->addWidget(mode_choices);
  layout->addWidget(mode_bar);

  explainer_ = info_card(
      QStringLiteral("Hogyan működnek az oktatási egységek?"), QStringLiteral("WizardStructureExplainer"),
      QStringLiteral("Az egyes intézményegységekhez külön feladatellátási hely és órarendi profil rendelhető, miközben "
                     "a tanárok és a termek több egységben is használhatók."),
      QStringLiteral("WizardStructureExplainerText"), content);
  layout->addWidget(explainer_);
  layout->addStretch();

  connect(add_branch_, &QPushButton::clicked, this, guarded("wizard add branch", [this] { add_branch(); }));
  connect(add_site_, &QPushButton::clicked, this, guarded("wizard add site", [this] { add_site(); }));
  connect(site_up_, &QPushButton::clicked, this, guarded("wizard site up", [this] { move_site(-1); }));
  connect(site_down_, &QPushButton::clicked, this, guarded("wizard site down", [this] { move_site(1); }));
  // cellChanged also fires while refresh_tables sets its items, and sync then returns at once
  // because of `loading_`. Sync writes to the draft and not to the cells, so one edit does not set
  // off another.
  connect(branch_table_, &QTableWidget::cellChanged, this, guarded("wizard branch cell", [this] { sync(); }));
  connect(site_table_, &QTableWidget::cellChanged, this,
          [this](int row, int column) { run_guarded("wizard site cell", [&] { site_cell_changed(row, column); }); });
  connect(structure_tabs_, &QTabWidget::currentChanged, this, [this] {
    run_guarded("wizard structure tab", [this] {
      // A change of tab brings the draft up to date and then the site names in the branch rows, so
      // the branch tab opens with the names as last edited.
      if (!loading_) {
        sync();
        relabel_site_choices();
      }
      recolour_tabs();
    });
  });
  for (QRadioButton* radio : {shared_radio_, separate_radio_}) {
    connect(radio, &QRadioButton::toggled, this, [this](bool on) {
      // A switch makes both radio buttons emit toggled, one going off and one going on. Reacting
      // to the one going on handles the switch once.
      if (on) run_guarded("wizard profile mode", [this] { profile_mode_changed(); });
    });
  }
}

void WizardStructurePage::load() {
  // Checking the radio button could otherwise run profile_mode_changed, whose sync would write the
  // rows of the previous state over the draft that is being loaded.
  loading_ = true;
  (draft_.separate_profiles ? separate_radio_ : shared_radio_)->setChecked(true);
  loading_ = false;
  // The rows come from the draft and not from the earlier table contents, so load() must not sync
  // first. The status follows because it also decides whether the profile column shows.
  refresh_tables();
  set_profile_mode_status();
}

void WizardStructurePage::focus_first_control() { branch_table_->setFocus(); }

// This takes the same road as a click: the toggled signal runs profile_mode_changed. If the button
// is already checked, no signal comes and nothing is rebuilt.
void WizardStructurePage::choose_separate_profiles() { separate_radio_->setChecked(true); }

void WizardStructurePage::apply_width_mode(ResponsiveMode mode) {
  const bool wide = mode == ResponsiveMode::Wide;
  explainer_->setVisible(wide);
  structure_row_height_ = wide ? 58 : 52;
  for (QTableWidget* table : {branch_table_, site_table_}) {
    table->verticalHeader()->setDefaultSectionSize(structure_row_height_);
    // The shorter heading matters for the layout: fit_branch_columns takes the heading's width as
    // a lower bound for the name column, so a narrow page can squeeze that column further. The
    // site table keeps its long heading.
    table->horizontalHeaderItem(0)->setText(wide || table == site_table_ ? QStringLiteral("Megnevezés") : QStringLiteral("Név"));
    fit_table(table);
  }
  // Must be set before the columns are fitted, since the site column's full width depends on it:
  // 310 on a wide page, 300 otherwise.
  wide_ = wide;
  fit_branch_columns();
  site_table_->setColumnWidth(3, wide ? 76 : 70);
}

void WizardStructurePage::profile_mode_changed() {
  if (loading_) return;
  // What stands in the table is saved first, because the rebuild below discards the rows.
  sync();
  draft_.set_separate_profiles(separate_radio_->isChecked());
  // Changing the mode may change which profile a branch uses. Without the rebuild the rows'
  // choosers would keep the old assignments, and the next sync would write them back into the
  // draft.
  refresh_tables();
  set_profile_mode_status();
  // The days and profiles pages refresh their profile choosers on this signal, so it comes after
  // the draft has its new mode.
  emit profilesChanged();
  emit draftEdited();
}

void WizardStructurePage::set_profile_mode_status() {
  const bool separate = draft_.separate_profiles;
  // The profile choice has a meaning just in separate mode. Its column is hidden otherwise, and
  // the widths are fitted again because a hidden profile column takes no room in that calculation.
  branch_table_->setColumnHidden(5, !separate);
  fit_branch_columns();
  if (separate) {
    // The count is of the profiles in use, as the draft reports them, and not of the listed ones.
    profile_status_->setText(QStringLiteral("%1 külön profil").arg(draft_.used_profiles().size()));
    profile_status_->setToolTip(
        QStringLiteral("Az Órarendi profil oszlopban minden intézményegységhez külön profil választható."));
  } else {
    profile_status_->setText(QStringLiteral("1 közös profil"));
    profile_status_->setToolTip(QStringLiteral("Minden intézményegységhez ugyanaz az órarendi profil tartozik."));
  }
  profile_status_->setAccessibleDescription(profile_status_->toolTip());
}

// The row number is fixed when the buttons are made. It stays right because adding, removing and
// moving rows all end in refresh_tables, which makes new buttons. Code that shifts rows in another
// way would leave buttons acting on the wrong entry.
QWidget* WizardStructurePage::row_actions(QTableWidget* table, int row, const std::function<void(int)>& remove) {
  auto* holder = named(new QWidget(table), QStringLiteral("WizardRowActions"));
  auto* box = horizontal_box(holder, {3, 3, 3, 3}, 3);
  auto* edit = named(new QToolButton(holder), QStringLiteral("WizardRowAction"));
  edit->setIcon(zorvek_icon(QStringLiteral("edit")));
  edit->setToolTip(QStringLiteral("Sor szerkesztése"));
  edit->setAccessibleName(QStringLiteral("%1. sor szerkesztése").arg(row + 1));
  edit->setFocusPolicy(Qt::TabFocus);
  auto* trash = named(new QToolButton(holder), QStringLiteral("WizardRowActionDanger"));
  trash->setIcon(zorvek_icon(QStringLiteral("trash"), IconRole::Inline, COLORS.danger));
  trash->setToolTip(QStringLiteral("Sor törlése"));
  trash->setAccessibleName(QStringLiteral("%1. sor törlése").arg(row + 1));
  trash->setFocusPolicy(Qt::TabFocus);
  box->addWidget(edit);
  box->addWidget(trash);
  connect(edit, &QToolButton::clicked, table, [table, row] {
    table->selectRow(row);
    table->setCurrentCell(row, 0);
    // Editing starts in the name cell; the other visible values of a row are changed through their
    // own widgets or the check box.
    if (QTableWidgetItem* item = table->item(row, 0)) table->editItem(item);
  });
  // `remove` is captured by value, since the parameter is a reference that may be gone by the time
  // of the click.
  connect(trash, &QToolButton::clicked, this, [remove, row] { run_guarded("wizard remove row", [&] { remove(row); }); });
  return holder;
}

void WizardStructurePage::refresh_tables() {
  // The earlier value is restored at the end rather than set to false, so a rebuild inside a
  // longer loading phase does not end that phase early.
  const bool was_loading = loading_;
  loading_ = true;
  // Going through zero rows drops the old items and cell widgets, and with them the current row. A
  // caller that wants a row selected has to select it again afterwards, as move_site does.
  site_table_->setRowCount(0);
  site_table_->setRowCount(static_cast<int>(draft_.sites.size()));
  for (int row = 0; row < site_table_->rowCount(); ++row) {
    const WizardSite& site = draft_.sites[static_cast<std::size_t>(row)];
    site_table_->setItem(row, 0, text_item(site.name, site.id));
    site_table_->setItem(row, 1, text_item(site.short_name, site.id));
    site_table_->setItem(row, 2, text_item(site.address, site.id));
    auto* active = new QTableWidgetItem();
    // Without the editable flag the cell takes no typed text; the user can just tick or untick it.
    active->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    active->setCheckState(site.active ? Qt::Checked : Qt::Unchecked);
    active->setTextAlignment(Qt::AlignCenter);
    active->setData(Qt::AccessibleTextRole,
                    QStringLiteral("%1: %2").arg(site.name, site.active ? QStringLiteral("aktív") : QStringLiteral("inaktív")));
    site_table_->setItem(row, 3, active);
    site_table_->setCellWidget(row, 4, row_actions(site_table_, row, [this](int r) { remove_site(r); }));
  }
  branch_table_->setRowCount(0);
  branch_table_->setRowCount(static_cast<int>(draft_.branches.size()));
  for (int row = 0; row < branch_table_->rowCount(); ++row) {
    const WizardBranch& branch = draft_.branches[static_cast<std::size_t>(row)];
    branch_table_->setItem(row, 0, text_item(branch.name, branch.id));
    branch_table_->setItem(row, 1, text_item(branch.short_name, branch.id));
    branch_table_->setItem(row, 3, text_item(grades_text(branch), branch.id));
    // A choice of the known types (and the branch's own, when it came with another), never a
    // free text: a typed type would only be a misspelt one.
    auto* type = new ComboField(branch_table_, true);
    for (const char* name : BRANCH_TYPES) type->addItem(QString::fromUtf8(name));
    // A type that is not in the list is appended, so the lookup below finds it and the next sync
    // writes the same type back instead of replacing it.
    if (type->findText(branch.branch_type) < 0) type->addItem(branch.branch_type);
    type->setCurrentIndex(type->findText(branch.branch_type));
    type->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The column follows the field's look: a wide page gives it a larger font after this.
    type->setProperty("branchTypeField", true);
    type->installEventFilter(this);
    type->setAccessibleName(QStringLiteral("%1 típusa").arg(branch.name));
    follow_branch_choice(type, &QComboBox::currentTextChanged, this, "wizard branch type", [this] { sync(); });
    branch_table_->setCellWidget(row, 2, type);
    auto* site = new ComboField(branch_table_, true);
    site->set_elide_text(true);
    int shown = -1;
    for (std::size_t i = 0; i < draft_.sites.size(); ++i) {
      site->addItem(draft_.sites[i].name, draft_.sites[i].id);
      // The first match in the order of the draft's sites is shown: with sites A, B and C and a
      // branch that holds C and B, `shown` becomes 1, which is B.
      if (shown < 0 && branch.site_ids.contains(draft_.sites[i].id)) shown = static_cast<int>(i);
    }
    site->setCurrentIndex(std::max(shown, 0));
    site->setAccessibleName(QStringLiteral("%1 feladatellátási helye").arg(branch.name));
    follow_branch_choice(site, &QComboBox::currentIndexChanged, this, "wizard branch site", [this] { sync(); });
    branch_table_->setCellWidget(row, 4, site);
    auto* profile = new ComboField(branch_table_, true);
    profile->set_elide_text(true);
    for (const WizardScheduleProfile& p : draft_.profiles) profile->addItem(p.name, p.id);
    const int profile_index = profile->findData(branch.schedule_profile_id);
    // An id that matches no profile shows the first entry, so the row does not stand without a
    // choice while profiles exist.
    profile->setCurrentIndex(profile_index >= 0 ? profile_index : 0);
    profile->setAccessibleName(QStringLiteral("%1 órarendi profilja").arg(branch.name));
    follow_branch_choice(profile, &QComboBox::currentIndexChanged, this, "wizard branch profile",
                         [this] { profile_assigned(); });
    branch_table_->setCellWidget(row, 5, profile);
    branch_table_->setCellWidget(row, 6, row_actions(branch_table_, row, [this](int r) { remove_branch(r); }));
  }
  // Heights and widths are worked out after the rows are complete, since they depend on the row
  // count and on the names and fields in the rows.
  fit_table(site_table_);
  fit_table(branch_table_);
  fit_branch_columns();
  loading_ = was_loading;
}

void WizardStructurePage::fit_branch_columns() {
  // The type, site and profile columns take their full widths while the name keeps at least
  // its least width; on a narrower page they give up their widths evenly down to their least
  // ones. The name's least width is that of its header and its longest name, so that a short
  // name leaves the other columns their room and a long one is never cut.
  constexpr int NAME_FLOOR = 80;
  // The heading sets the least width when the names are shorter, and the floor applies when both
  // are short.
  int name_least = std::max(NAME_FLOOR, branch_table_->horizontalHeader()->sectionSizeHint(0));
  // Measured as the table draws a name: its delegate in the table's look, padding included.
  QStyleOptionViewItem look;
  look.initFrom(branch_table_);
  look.widget = branch_table_;
  look.font = branch_table_->font();
  for (int row = 0; row < branch_table_->rowCount(); ++row) {
    const QModelIndex name = branch_table_->model()->index(row, 0);
    name_least = std::max(name_least, branch_table_->itemDelegateForIndex(name)->sizeHint(look, name).width() + 1);
  }
  struct Column {
    int index, full, least;
  };
  // The site and profile fields shorten their names, with the whole text in their tooltips; the
  // type column keeps the width of its longest type, which is never cut.
  std::vector<Column> columns{{2, 200, 170}, {4, wide_ ? 310 : 300, 170}};
  // The order of this list matters below: the first entry is the type column and the second the
  // site column. A hidden profile column is left out, so it neither claims nor gives up any width.
  if (!branch_table_->isColumnHidden(5)) columns.push_back({5, 190, 150});
  // Measured in place: the field's look (and so its width) comes from where it stands.
  int type_width = 0;
  for (int row = 0; row < branch_table_->rowCount(); ++row) {
    // This can run while refresh_tables is still placing fields, since a restyled type field
    // triggers it. A row without its field yet is passed over, and the final call there measures
    // them all.
    if (auto* type = qobject_cast<QComboBox*>(branch_table_->cellWidget(row, 2))) {
      type->ensurePolished();
      type_width = std::max(type_width, type->sizeHint().width() + CELL_FIELD_MARGIN);
    }
  }
  if (type_width > 0) {
    // Equal full and least widths take the type column out of the shrinking. With no type field to
    // measure, as in an empty table, the preset 200 and 170 stay.
    columns.front().full = type_width;
    columns.front().least = type_width;
  }
  // A site's name ("1. feladatellátási hely") is short enough to show whole: the column gives
  // up no width below it while the row has room.
  int site_width = 0;
  for (int row = 0; row < branch_table_->rowCount(); ++row) {
    if (auto* site = qobject_cast<ComboField*>(branch_table_->cellWidget(row, 4))) {
      site->ensurePolished();
      for (int item = 0; item < site->count(); ++item) {
        site_width = std::max(site_width, site->width_for_whole_text(site->itemText(item)) + CELL_FIELD_MARGIN);
      }
    }
  }
  // The reference is taken after the profile column has been appended, because push_back may move
  // the elements.
  Column& site_column = columns[1];
  site_column.least = std::max(site_column.least, site_width);
  // A long site name can push the least width above the preset full one. Raising the full width
  // with it keeps the difference from going negative, which the slack below relies on.
  site_column.full = std::max(site_column.full, site_column.least);
  const int actions = ROW_ACTIONS_WIDTH;
  branch_table_->setColumnWidth(6, actions);
  int full = name_least + actions;
  int slack = 0;
  for (const Column& column : columns) {
    full += column.full;
    slack += column.full - column.least;
  }
  // Take a name of 120, actions 92, type 180, site 310 (least 200) and profile 190 (least 150).
  // That makes `full` 892 and `slack` 110 + 40 = 150. A viewport of 817 is 75 short, so half the
  // slack is used; at 1000 the shortfall is 0 and the stretching name takes the rest.
  const int shortfall = std::clamp(full - branch_table_->viewport()->width(), 0, slack);
  for (const Column& column : columns) {
    // Columns give in proportion to their own slack. In the example the site gives 110 * 75 / 150
    // = 55 and becomes 255, and the profile gives 20 and becomes 170. The test for zero avoids a
    // division by zero when no column can shrink.
    const int give = slack == 0 ? 0 : (column.full - column.least) * shortfall / slack;
    branch_table_->setColumnWidth(column.index, column.full - give);
  }
  // A name column that would fall below its least width keeps it, and the table scrolls.
  QHeaderView* header = branch_table_->horizontalHeader();
  // With the same numbers and a viewport of 700, the shortfall stops at 150 and 742 still does not
  // fit, so the name is fixed at 120 and the table scrolls by 42. The resize mode is set on each
  // pass so that the name stretches again once the page widens.
  const bool too_narrow = full - shortfall > branch_table_->viewport()->width();
  header->setSectionResizeMode(0, too_narrow ? QHeaderView::Fixed : QHeaderView::Stretch);
  if (too_narrow) branch_table_->setColumnWidth(0, name_least);
}

bool WizardStructurePage::eventFilter(QObject* watched, QEvent* event) {
  // A new font or style changes how wide a type field needs to be without resizing the table, so
  // both kinds of event lead to a new fit.
  const bool restyled_type = (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) &&
                             watched->property("branchTypeField").toBool();
  if ((event->type() == QEvent::Resize && watched == branch_table_->viewport()) || restyled_type) {
    run_guarded("wizard branch columns", [this] { fit_branch_columns(); });
  }
  // The event is observed and not consumed; the watched widget still handles it itself.
  return WizardStepPage::eventFilter(watched, event);
}

void WizardStructurePage::fit_table(QTableWidget* table) {
  // Between one and three rows are shown: an empty table keeps the height of one row, and from the
  // fourth row on it scrolls.
  const int visible = std::clamp(table->rowCount(), 1, 3);
  const int row_height = table->verticalHeader()->defaultSectionSize();
  table->setMinimumHeight(0);
  table->setMaximumHeight(QWIDGETSIZE_MAX);
  // At a row height of 58, two rows give 46 + 116 = 162. apply_width_mode therefore sets the row
  // height before it calls this method.
  table->setFixedHeight(46 + visible * row_height);
  table->setVerticalScrollBarPolicy(table->rowCount() <= 3 ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

void WizardStructurePage::sync() {
  // While the tables are being filled they hold a mix of new and missing rows, and reading them
  // back would spoil the draft.
  if (loading_) return;
  // Rows and draft entries are matched by position and not by id. Whoever reorders, adds or
  // removes entries must sync before the change and rebuild the tables after it; a sync in between
  // would write values to the wrong entries. The double bound keeps the loop inside whichever of
  // the two is shorter.
  for (int row = 0; row < site_table_->rowCount() && row < static_cast<int>(draft_.sites.size()); ++row) {
    WizardSite& site = draft_.sites[static_cast<std::size_t>(row)];
    site.name = cell_text(site_table_, row, 0, site.name);
    site.short_name = cell_text(site_table_, row, 1, site.short_name);
    site.address = cell_text(site_table_, row, 2, site.address);
    const QTableWidgetItem* active = site_table_->item(row, 3);
    site.active = active && active->checkState() == Qt::Checked;
  }
  for (int row = 0; row < branch_table_->rowCount() && row < static_cast<int>(draft_.branches.size()); ++row) {
    WizardBranch& branch = draft_.branches[static_cast<std::size_t>(row)];
    branch.name = cell_text(branch_table_, row, 0, branch.name);
    branch.short_name = cell_text(branch_table_, row, 1, branch.short_name);
    branch.grade_label = cell_text(branch_table_, row, 3, branch.grade_label);
    if (auto* type = qobject_cast<QComboBox*>(branch_table_->cellWidget(row, 2))) {
      branch.branch_type = type->currentText().trimmed();
    }
    // A chooser without entries has index -1 and leaves the branch's sites as they are.
    if (auto* site = qobject_cast<QComboBox*>(branch_table_->cellWidget(row, 4)); site && site->currentIndex() >= 0) {
      branch.site_ids = {site->currentData().toString()};
    }
    if (auto* profile = qobject_cast<QComboBox*>(branch_table_->cellWidget(row, 5));
        profile && profile->currentIndex() >= 0) {
      branch.schedule_profile_id = profile->currentData().toString();
    }
  }
  // Sent on every pass, even if no value differs. Methods that sync first and then change the
  // structure send it again, so that listeners also see the final state.
  emit draftEdited();
}

void WizardStructurePage::site_cell_changed(int, int column) {
  if (loading_) return;
  sync();
  // The site choosers in the branch rows show just the name, so an edit in another column needs no
  // relabelling.
  if (column == 0) relabel_site_choices();
}

void WizardStructurePage::relabel_site_choices() {
  for (int row = 0; row < branch_table_->rowCount(); ++row) {
    auto* field = qobject_cast<QComboBox*>(branch_table_->cellWidget(row, 4));
    if (!field) continue;
    // The texts are replaced in place by id, which keeps each row's choice. Blocking the signals
    // keeps a new label from being reported as a new choice.
    const QSignalBlocker block(field);
    for (int i = 0; i < field->count(); ++i) {
      const QString id = field->itemData(i).toString();
      for (const WizardSite& site : draft_.sites) {
        if (site.id == id) field->setItemText(i, site.name);
      }
    }
    // Set by hand, because the handler that normally follows the choice does not run while signals
    // are blocked.
    field->setToolTip(field->currentText());
  }
}

void WizardStructurePage::recolour_tabs() {
  const int current = structure_tabs_->currentIndex();
  // Index 0 is the branch tab and index 1 the site tab, in the order the constructor adds them.
  structure_tabs_->setTabIcon(0, zorvek_icon(QStringLiteral("people"), IconRole::Inline,
                                             current == 0 ? COLORS.teal_700 : COLORS.navy_800));
  structure_tabs_->setTabIcon(1, zorvek_icon(QStringLiteral("school"), IconRole::Inline,
                                             current == 1 ? COLORS.teal_700 : COLORS.navy_800));
}

void WizardStructurePage::add_site() {
  // Edits in the table reach the draft before the new site does, since the rebuild shows just what
  // the draft holds.
  sync();
  draft_.add_site();
  refresh_tables();
  emit draftEdited();
}

void WizardStructurePage::remove_site(int row) {
  if (row < 0 || row >= static_cast<int>(draft_.sites.size())) return;
  try {
    draft_.remove_site(draft_.sites[static_cast<std::size_t>(row)].id);
  } catch (const ValidationError& error) {
    show_error(error.message());
    return;
  }
  refresh_tables();
  emit draftEdited();
}

void WizardStructurePage::move_site(int step) {
  const int row = site_table_->currentRow();
  const int target = row + step;
  // Both tests are needed. Without a current row, `row` is -1 and moving down would give the
  // valid-looking target 0; with the first row current, moving up gives -1.
  if (row < 0 || target < 0 || target >= static_cast<int>(draft_.sites.size())) return;
  sync();
  // The sync above must come before the swap, while the rows still match the draft's order, and
  // the rebuild after it.
  std::swap(draft_.sites[static_cast<std::size_t>(row)], draft_.sites[static_cast<std::size_t>(target)]);
  refresh_tables();
  // The moved site is selected again, so repeated clicks carry the same site further.
  site_table_->selectRow(target);
  emit draftEdited();
}

void WizardStructurePage::add_branch() {
  sync();
  draft_.add_branch();
  refresh_tables();
  // A new branch can change the number of profiles in use, so the status is renewed and the other
  // pages are told to refresh their choosers.
  set_profile_mode_status();
  emit profilesChanged();
  emit draftEdited();
}

void WizardStructurePage::remove_branch(int row) {
  // Checked before the row number, so the last branch stays whichever button asked for its
  // removal.
  if (draft_.branches.size() <= 1) {
    show_error(QStringLiteral("Legalább egy intézményegység szükséges."));
    return;
  }
  if (row < 0 || row >= static_cast<int>(draft_.branches.size())) return;
  draft_.remove_branch(draft_.branches[static_cast<std::size_t>(row)].id);
  // Rebuilding also renews the row numbers held by the remaining buttons: after row 0 is removed,
  // the former row 1 has to answer as row 0.
  refresh_tables();
  set_profile_mode_status();
  emit profilesChanged();
  emit draftEdited();
}

void WizardStructurePage::profile_assigned() {
  if (loading_) return;
  // Sync writes the new assignment and sends draftEdited itself. The tables are not rebuilt, as
  // the chooser already shows the choice; just the count in the status can change, for example
  // from 2 to 1 when two branches now share a profile.
  sync();
  emit profilesChanged();
  set_profile_mode_status();
}

}  // namespace zorvek
