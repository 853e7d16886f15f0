/*
 * Builds the home page once in the constructor and fills it in refresh(), which reads the services
 * again and recreates the recent rows. Selection takes one route: a change of the list's current
 * item reaches on_current_changed(), which sets selected_path_, marks the row and updates the
 * quick overview. The path-keyed maps presentations_ and rows_ therefore have to be filled before
 * a row is selected. apply_width_mode() stores the width and compact state that later refreshes
 * use. User actions leave as signals, except selecting a row, the more toggle and a row's refresh
 * request, which the page handles itself.
 */
#include "ui/start_center/start_center_page.h"

#include "application/project/project_service.h"
#include "application/project/project_summary_service.h"
#include "application/project/recent_projects.h"
#include "ui/start_center/action_card.h"
#include "ui/start_center/action_card_grid.h"
#include "ui/start_center/getting_started_card.h"
#include "ui/start_center/quick_overview_card.h"
#include "ui/start_center/recent_project_list.h"
#include "ui/start_center/recovery_card.h"
#include "ui/start_center/start_center_footer.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/plain_text_labels.h"
#include "ui_system/components/vertical_scroll.h"
#include "ui_system/responsive.h"
#include "ui_system/tokens.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>

namespace zorvek::start_center {

namespace {

// The row heights serve both the items' size hints and the list's fixed height, so the two have to
// change together.
constexpr int ROW_HEIGHT = 72;
constexpr int COMPACT_ROW_HEIGHT = 62;
// Below this width the right column moves under the main surface.
constexpr int STACKED_BELOW = 1100;

// Recent rows listed while the list is collapsed: a width of 1499 gives 3, 1500 gives 4.
int row_limit(int layout_width) { return layout_width < 1500 ? 3 : 4; }

// The three action cards share one line from 1800 on; 1000 to 1799 gives two columns, 999 and less
// a single one.
int action_columns(int width) {
  if (width >= 1800) return 3;
  if (width < 1000) return 1;
  return 2;
}

}  // namespace

// The four services are kept by reference and have to outlive the page. No recent entries are read
// here; the rows appear with the first refresh().
StartCenterPage::StartCenterPage(RecentProjectsService& recent_service, ProjectSummaryService& summary_service,
                                 ProjectFolderService& folder_service, ProjectService& project_service,
                                 QWidget* parent)
    : QScrollArea(parent),
      recent_service_(recent_service),
      summary_service_(summary_service),
      folder_service_(folder_service),
      project_service_(project_service) {
  setObjectName(QStringLiteral("StartCenter"));
  make_vertical_scroll(*this);
  setAccessibleName(QStringLiteral("ZORVEK Ridevuz – Kezdőlap és projektközpont"));

  auto* content = named(new QWidget(this), QStringLiteral("StartCenterContent"));
  auto* content_layout = vertical_box(content, {14, 14, 14, 0}, 10);
  body_ = new QBoxLayout(QBoxLayout::LeftToRight);
  body_->setSpacing(14);
  left_surface_ = build_left_surface(content);
  // Stretch 2 against 1 shares the width between surface and column, within the column's own
  // minimum and maximum.
  body_->addWidget(left_surface_, 2);
  right_column_ = build_right_column(content);
  body_->addWidget(right_column_, 1);
  content_layout->addLayout(body_, 1);
  footer_ = new StartCenterFooter(folder_service_, content);
  connect(footer_, &StartCenterFooter::folderChangeRequested, this, &StartCenterPage::folderChangeRequested);
  connect(footer_, &StartCenterFooter::folderOpenRequested, this, &StartCenterPage::folderOpenRequested);
  content_layout->addWidget(footer_);
  setWidget(content);
}

// The list and its empty state both stay in the layout for good; refresh() shows one and hides the
// other.
QFrame* StartCenterPage::build_left_surface(QWidget* parent) {
  auto* surface = named(new QFrame(parent), QStringLiteral("StartMainSurface"));
  auto* layout = vertical_box(surface, {28, 28, 28, 20}, 14);
  layout->setAlignment(Qt::AlignTop);

  auto* new_card = new ActionCard(QStringLiteral("Új órarend"),
                                  QStringLiteral("Új órarendprojekt létrehozása\nlépésről lépésre."),
                                  QStringLiteral("Új órarend létrehozása"), QStringLiteral("plus"), COLORS.teal_600,
                                  QStringLiteral("NewProjectCard"), surface);
  auto* open_card = new ActionCard(
      QStringLiteral("Korábbi projekt megnyitása"),
      QStringLiteral("Korábban mentett ZORVEK-projekt kiválasztása a számítógépről."),
      QStringLiteral("Projekt kiválasztása"), QStringLiteral("folder"), COLORS.blue_500,
      QStringLiteral("OpenProjectCard"), surface);
  auto* kreta_card = new ActionCard(
      QStringLiteral("Órarend importálása KRÉTÁ-ból"),
      QStringLiteral("Kész órarend betöltése Excel-fájlból, szerkesztéshez és nyomtatáshoz."),
      QStringLiteral("KRÉTA-órarend importálása"), QStringLiteral("import"), COLORS.teal_600,
      QStringLiteral("KretaImportCard"), surface);
  kreta_card->button()->setProperty("accent", QStringLiteral("teal"));
  action_grid_ = new ActionCardGrid({new_card, open_card, kreta_card});
  connect(new_card, &ActionCard::triggered, this, &StartCenterPage::newRequested);
  connect(open_card, &ActionCard::triggered, this, &StartCenterPage::openRequested);
  connect(kreta_card, &ActionCard::triggered, this, &StartCenterPage::kretaImportRequested);
  // Two columns serve until apply_width_mode() places the cards for the real width.
  action_grid_->place(2);
  layout->addLayout(action_grid_);

  auto* heading = new QHBoxLayout();
  auto* title = plain_text_label(QStringLiteral("StartSectionTitle"), QStringLiteral("Legutóbbi projektek"), surface);
  heading->addWidget(title);
  heading->addStretch();
  auto* other = new SecondaryButton(QStringLiteral("Másik projekt megnyitása"), surface);
  other->set_icon_kind(QStringLiteral("folder"));
  other->setAccessibleDescription(QStringLiteral("Másik .zorvek projekt kiválasztása a gépről."));
  connect(other, &QPushButton::clicked, this, &StartCenterPage::openRequested);
  heading->addWidget(other);
  layout->addLayout(heading);

  list_ = new RecentProjectList(surface);
  list_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // The list shows no bar of its own: apply_recent_heights() makes it as tall as its rows, and the
  // page scrolls instead.
  list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Selecting a row in code signals here as well, so neither select_path() nor refresh() has to
  // update the overview after it.
  connect(list_, &QListWidget::currentItemChanged, this,
          [this](QListWidgetItem* current, QListWidgetItem* previous) {
            run_guarded("StartCenterPage selection", [&] { on_current_changed(current, previous); });
          });
  connect(list_, &RecentProjectList::openRequested, this,
          [this] { request_for_selection(&StartCenterPage::recentOpenRequested); });
  connect(list_, &QListWidget::itemDoubleClicked, this,
          [this] { request_for_selection(&StartCenterPage::recentOpenRequested); });
  connect(list_, &RecentProjectList::removeRequested, this,
          [this] { request_for_selection(&StartCenterPage::recentRemoveRequested); });
  layout->addWidget(list_);

  empty_state_ = named(new QFrame(surface), QStringLiteral("RecentEmptyState"));
  auto* empty_layout = new QVBoxLayout(empty_state_);
  empty_layout->addStretch(1);
  auto* empty_title =
      plain_text_label(QStringLiteral("RecentEmptyTitle"), QStringLiteral("Még nincs legutóbbi projekt"), empty_state_);
  empty_title->setAlignment(Qt::AlignCenter);
  empty_layout->addWidget(empty_title);
  auto* empty_text = wrapped_plain_label(
      QString(),
      QStringLiteral(
          "Hozz létre új órarendet, nyiss meg egy .zorvek fájlt, vagy importálj kész órarendet a KRÉTÁ-ból."),
      empty_state_);
  empty_text->setAlignment(Qt::AlignCenter);
  empty_text->setMinimumWidth(500);
  // Without an alignment of its own the label gets the frame's width and the height of all its
  // wrapped lines; a layout alignment would pin it to its one-line size hint and clip it.
  empty_layout->addWidget(empty_text);
  empty_layout->addStretch(1);
  layout->addWidget(empty_state_);

  more_toggle_ =
      named(new GhostButton(QStringLiteral("További projektek megjelenítése"), surface), QStringLiteral("LinkButton"));
  // The listed rows change only through a full rebuild, which is passed the project state
  // remembered from the last refresh.
  connect(more_toggle_, &QPushButton::clicked, this, [this] {
    run_guarded("StartCenterPage more", [this] {
      show_all_ = !show_all_;
      refresh(active_project_);
    });
  });
  layout->addWidget(more_toggle_, 0, Qt::AlignHCenter);

  getting_started_ = new GettingStartedCard(surface);
  connect(getting_started_, &GettingStartedCard::demoRequested, this, &StartCenterPage::demoRequested);
  connect(getting_started_, &GettingStartedCard::helpRequested, this, &StartCenterPage::helpRequested);
  layout->addWidget(getting_started_);
  layout->addStretch();
  return surface;
}

QWidget* StartCenterPage::build_right_column(QWidget* parent) {
  auto* column = named(new QWidget(parent), QStringLiteral("StartRightColumn"));
  column->setMinimumWidth(330);
  column->setMaximumWidth(500);
  auto* layout = vertical_box(column, {0, 0, 0, 0}, 14);
  quick_overview_ = new QuickOverviewCard(column);
  // The path is empty when no recent row is selected, for instance while the overview shows the
  // active project.
  connect(quick_overview_, &QuickOverviewCard::detailsRequested, this,
          [this] { emit detailsRequested(selected_path_); });
  layout->addWidget(quick_overview_);
  recovery_card_ = new RecoveryCard(column);
  // Stays hidden until a refresh() finds a snapshot to offer.
  recovery_card_->hide();
  connect(recovery_card_, &RecoveryCard::restoreRequested, this, &StartCenterPage::restoreRequested);
  connect(recovery_card_, &RecoveryCard::discardRequested, this, &StartCenterPage::discardRecoveryRequested);
  layout->addWidget(recovery_card_);
  layout->addStretch();
  return column;
}

// Drops all rows, reads the recent entries again, then restores the selection by path. The order
// matters: rows and maps are complete before a row becomes current, because the overview is filled
// from them.
void StartCenterPage::refresh(bool active_project) {
  active_project_ = active_project;
  footer_->show_folder();

  // A copy, because selected_path_ changes as soon as a row is selected again.
  const QString remembered = selected_path_;
  presentations_.clear();
  {
    // Clearing the list would otherwise report a lost current item and run on_current_changed() on
    // emptied data. The block ends with this scope, since the selection further down has to
    // signal.
    const QSignalBlocker quiet(list_);
    for (const QPointer<RecentProjectRow>& row : std::as_const(rows_)) {
      // Deleted later: a refresh may be asked for from inside one of the row's own menus.
      if (row) row->deleteLater();
    }
    rows_.clear();
    list_->clear();
  }

  const std::vector<RecentProjectEntry> entries = recent_service_.entries();
  const int limit = row_limit(layout_width_);
  // The smaller of limit and entry count keeps the loop inside the vector when there are few
  // entries.
  const auto listed = show_all_ ? static_cast<int>(entries.size()) : std::min(limit, static_cast<int>(entries.size()));
  for (int index = 0; index < listed; ++index) {
    add_row(present_recent_entry(entries[static_cast<std::size_t>(index)], active_project_, project_service_,
                                 summary_service_));
  }

  // With a limit of 4, six entries show the toggle and no getting started card, four entries show
  // neither, and three show the card alone. Without entries the empty state takes the place of the
  // list.
  const auto count = static_cast<int>(entries.size());
  list_->setVisible(count > 0);
  empty_state_->setVisible(count == 0);
  more_toggle_->setVisible(count > limit);
  getting_started_->setVisible(count < limit);
  more_toggle_->setText(show_all_ ? QStringLiteral("Kevesebb projekt megjelenítése")
                                  : QStringLiteral("További projektek megjelenítése"));
  // Needs the new row count, so it runs after the rows are added.
  apply_recent_heights();

  // The remembered row may be gone, either removed from the entries or cut off when the list is
  // collapsed: with the fifth row selected and a limit of 4, the first row becomes current
  // instead.
  if (!remembered.isEmpty() && rows_.contains(remembered)) {
    select_path(remembered);
  } else if (list_->count() > 0) {
    list_->setCurrentRow(0);
  } else {
    // With no row to select, no current change is signalled, so the path and the overview are
    // reset by hand.
    selected_path_.clear();
    update_quick_overview();
  }
  recovery_card_->show_snapshot_of(project_service_, summary_service_);
}

// Adds one entry as a list item that holds the path and the height, with a row widget on top that
// shows the content. The path in the item's user role is the key that leads from an item to its
// row and presentation.
void StartCenterPage::add_row(const RecentPresentation& presentation) {
  const QString path = presentation.entry.path;
  // Constructing the item with the list as parent also appends it, so the call order is the
  // display order.
  auto* item = new QListWidgetItem(list_);
  item->setData(Qt::UserRole, path);
  item->setSizeHint(QSize(100, compact_ ? COMPACT_ROW_HEIGHT : ROW_HEIGHT));
  auto* row = new RecentProjectRow(presentation);
  row->set_compact(compact_);
  connect(row, &RecentProjectRow::selectedRequested, this, &StartCenterPage::select_path);
  connect(row, &RecentProjectRow::openRequested, this, &StartCenterPage::recentOpenRequested);
  connect(row, &RecentProjectRow::folderRequested, this, [this](const QString& entry_path) {
    // The entry path names the project file; absolutePath() leaves the file name off and gives its
    // folder.
    emit folderOpenRequested(QFileInfo(entry_path).absolutePath());
  });
  connect(row, &RecentProjectRow::removeRequested, this, &StartCenterPage::recentRemoveRequested);
  connect(row, &RecentProjectRow::copyRequested, this, &StartCenterPage::copyPathRequested);
  connect(row, &RecentProjectRow::refreshRequested, this,
          [this] { run_guarded("StartCenterPage row refresh", [this] { refresh(active_project_); }); });
  connect(row, &RecentProjectRow::relinkRequested, this, &StartCenterPage::recentRelinkRequested);
  // The list takes over the row widget here, which is why it was created without a parent.
  list_->setItemWidget(item, row);
  presentations_.insert_or_assign(path, presentation);
  rows_.insert(path, row);
}

// Sets the item heights and pins the list to their sum by giving it the same minimum and maximum.
// It has to run after each change of the row count or of compact_.
void StartCenterPage::apply_recent_heights() {
  const int row_height = compact_ ? COMPACT_ROW_HEIGHT : ROW_HEIGHT;
  for (int index = 0; index < list_->count(); ++index) list_->item(index)->setSizeHint(QSize(100, row_height));
  // Two extra pixels are added to the rows: three normal rows give 3 * 72 + 2 = 218. An empty list
  // keeps the height of one row, 74.
  const int height = std::max(row_height + 2, list_->count() * row_height + 2);
  list_->setMinimumHeight(height);
  list_->setMaximumHeight(height);
  const int empty_height = compact_ ? 170 : 210;
  empty_state_->setMinimumHeight(empty_height);
  empty_state_->setMaximumHeight(empty_height);
}

// Derives the whole layout from one width. compact_ is set first because the cards, margins, rows
// and heights below depend on it; rows that are added later take it over in add_row().
void StartCenterPage::apply_width_mode(int width) {
  layout_width_ = width;
  compact_ = !responsive_policy.is_wide(width);
  action_grid_->place(action_columns(width));
  action_grid_->set_cards_compact(width < 2000);
  quick_overview_->set_compact(compact_);
  recovery_card_->set_compact(compact_);
  // Stacked, the column lies under the main surface and should fill the page, so its width limits
  // are lifted; its usual maximum would keep it narrow. Both limits are set again on the way back
  // to two columns.
  if (width < STACKED_BELOW) {
    body_->setDirection(QBoxLayout::TopToBottom);
    right_column_->setMinimumWidth(0);
    right_column_->setMaximumWidth(QWIDGETSIZE_MAX);
  } else {
    body_->setDirection(QBoxLayout::LeftToRight);
    right_column_->setMinimumWidth(compact_ ? 315 : 330);
    right_column_->setMaximumWidth(compact_ ? 390 : 500);
  }
  if (compact_) {
    left_surface_->layout()->setContentsMargins(16, 16, 16, 12);
  } else {
    left_surface_->layout()->setContentsMargins(28, 28, 28, 20);
  }
  // The rows are kept and only restyled here. Their number still follows the old width until
  // refresh() applies row_limit() to the new one.
  for (const QPointer<RecentProjectRow>& row : std::as_const(rows_)) {
    if (row) row->set_compact(compact_);
  }
  apply_recent_heights();
}

// Only moves the list's current item; selected_path_ and the row's mark follow through
// on_current_changed(). The comparison is exact, so a differently written path to the same file
// does not match.
void StartCenterPage::select_path(const QString& path) {
  for (int index = 0; index < list_->count(); ++index) {
    QListWidgetItem* item = list_->item(index);
    if (item->data(Qt::UserRole).toString() == path) {
      list_->setCurrentItem(item);
      list_->scrollToItem(item);
      return;
    }
  }
}

// Gives the keyboard a row to start from, but leaves an existing selection as it is.
void StartCenterPage::focus_recent_list() {
  list_->setFocus(Qt::ShortcutFocusReason);
  if (list_->count() > 0 && list_->currentItem() == nullptr) list_->setCurrentRow(0);
}

QGridLayout* StartCenterPage::action_grid() const { return action_grid_; }

const QList<ActionCard*>& StartCenterPage::action_cards() const { return action_grid_->cards(); }

// Walks the list instead of rows_, because a QHash keeps no order.
QList<RecentProjectRow*> StartCenterPage::rows() const {
  QList<RecentProjectRow*> result;
  for (int index = 0; index < list_->count(); ++index) {
    result.append(qobject_cast<RecentProjectRow*>(list_->itemWidget(list_->item(index))));
  }
  return result;
}

// Moves the mark from the old row to the new one. Either item can be null: there is no previous
// one after a rebuild, and no current one when the selection is lost.
void StartCenterPage::on_current_changed(QListWidgetItem* current, QListWidgetItem* previous) {
  if (previous != nullptr) {
    // value() gives a null pointer for an unknown path, and the QPointer turns null once its row
    // is deleted, so one test covers both cases.
    const QPointer<RecentProjectRow> row = rows_.value(previous->data(Qt::UserRole).toString());
    if (row) row->set_selected(false);
  }
  if (current != nullptr) {
    selected_path_ = current->data(Qt::UserRole).toString();
    const QPointer<RecentProjectRow> row = rows_.value(selected_path_);
    if (row) row->set_selected(true);
  } else {
    selected_path_.clear();
  }
  update_quick_overview();
}

// The selected entry comes first, even while a project is open; the active project is shown only
// when no listed entry is selected, and the empty card when there is neither.
void StartCenterPage::update_quick_overview() {
  const auto found = presentations_.find(selected_path_);
  if (!selected_path_.isEmpty() && found != presentations_.end()) {
    const RecentPresentation& presentation = found->second;
    if (presentation.summary) {
      quick_overview_->show_summary(*presentation.summary);
    } else {
      // An entry without a summary shows its error text, or its status when there is no error
      // text.
      quick_overview_->show_empty(presentation.error_text.isEmpty() ? presentation.status : presentation.error_text);
    }
  } else if (active_project_) {
    quick_overview_->show_summary(ProjectSummaryService::from_active(project_service_.project()));
  } else {
    quick_overview_->show_empty();
  }
}

// Takes the signal as a member pointer so that opening by key or double click and removing share
// the same check: nothing is emitted without a selected path.
void StartCenterPage::request_for_selection(void (StartCenterPage::*signal)(const QString&)) {
  if (!selected_path_.isEmpty()) emit(this->*signal)(selected_path_);
}

}  // namespace zorvek::start_center
