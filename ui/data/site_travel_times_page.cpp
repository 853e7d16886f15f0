/*
 * Shows the travel times between active sites as a square table and saves edits of single cells
 * through the session. A refresh rebuilds the ordered site list and the table from the project,
 * and the row and column numbers of the table are indexes into that list. Activating a cell opens
 * the editor dialog, hands its result to the session's rules and refreshes again, whether the edit
 * was taken or refused. The banner counts set and missing directions, while the notice line
 * carries refusals.
 */
#include "ui/data/site_travel_times_page.h"

#include "application/editing/master_data_service.h"
#include "domain/text_rules.h"
#include "domain/user_failure_text.h"
#include "editing_session/rule_edits.h"
#include "editing_session/session_events.h"
#include "sorting/hungarian_natural_key.h"
#include "ui/data/data_navigation.h"
#include "ui/data/modal_run.h"
#include "ui/data/site_travel_time_editor_dialog.h"
#include "ui/rules/inline_notice.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/repolish.h"
#include "ui_system/icons.h"
#include "ui_system/responsive.h"
#include "ui_system/tokens.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace zorvek {

namespace {

// Holds the ids of the origin and the destination site, in that order, on each cell off the
// diagonal.
constexpr int PAIR_ROLE = Qt::UserRole;

// The selectors match the table by its object name, so the name given in the build step must stay
// the same as here. The colours fill the places %1 to %7 in the order of the arguments.
QString matrix_style() {
  return QStringLiteral(
             "QTableWidget#SiteTravelMatrix { background: %1; alternate-background-color: %2; border: 1px solid %3;"
             " border-radius: 10px; gridline-color: %4; }"
             "QTableWidget#SiteTravelMatrix::item { padding: 8px 14px; }"
             "QTableWidget#SiteTravelMatrix::item:selected { background: %5; color: %6; border: 2px solid %7; }")
      .arg(QString(COLORS.panel), QString(COLORS.muted), QString(COLORS.border_default), QString(COLORS.border_soft),
           QString(COLORS.selected), QString(COLORS.teal_700), QString(COLORS.border_focus));
}

}  // namespace

SiteTravelTimesPage::SiteTravelTimesPage(MasterDataService* service_, MasterDataSession session_, bool prompts,
                                         QWidget* parent)
    : QWidget(parent),
      service(service_),
      session(session_),
      interactive_prompts(prompts),
      edit_icon_(zorvek_icon(QStringLiteral("edit"), IconRole::Inline, QString(COLORS.teal_700), QString(COLORS.teal_700))) {
  // The widgets must be built before the first refresh, which shows, hides and fills them.
  setObjectName(QStringLiteral("SiteTravelTimesPage"));
  build();
  refresh();
}

void SiteTravelTimesPage::build() {
  setStyleSheet(matrix_style());
  auto* root = vertical_box(this, {22, 18, 22, 18}, 12);
  auto* top = new QHBoxLayout();
  header = new DataSectionHeader(QStringLiteral("Utazási idők"),
                                 QStringLiteral("Add meg, hány perc szükséges az egyes feladatellátási helyek közötti "
                                                "átjutáshoz. Az oda- és visszaút eltérhet."));
  top->addWidget(header, 1);
  root->addLayout(top);
  banner = named(new QLabel(), QStringLiteral("ZorvekBanner"));
  banner->setWordWrap(true);
  root->addWidget(banner);
  // A refused edit is reported here; the matrix itself stays as the project holds it.
  notice = new InlineNotice(this);
  notice->setAccessibleName(QStringLiteral("Utazási idő mentésének eredménye"));
  root->addWidget(notice);
  empty_notice = new QLabel(QStringLiteral("Utazási idők megadása nem szükséges\n\nAz intézménynek jelenleg egy aktív "
                                           "feladatellátási helye van."));
  empty_notice->setObjectName(QStringLiteral("MasterDataEmptyState"));
  empty_notice->setAlignment(Qt::AlignCenter);
  empty_notice->setWordWrap(true);
  // The empty text and the table have the same stretch, and a refresh shows just one of them, so
  // whichever is visible takes the free height.
  root->addWidget(empty_notice, 1);
  matrix = named(new QTableWidget(), QStringLiteral("SiteTravelMatrix"));
  matrix->setAccessibleName(QStringLiteral("Utazási idők mátrixa"));
  // In-place editing is off; activating a cell opens the dialog instead, so a number never changes
  // in the table without going through the session.
  matrix->setEditTriggers(QAbstractItemView::NoEditTriggers);
  matrix->setSelectionMode(QAbstractItemView::SingleSelection);
  matrix->setSelectionBehavior(QAbstractItemView::SelectItems);
  matrix->setAlternatingRowColors(true);
  matrix->setIconSize(QSize(16, 16));
  matrix->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  matrix->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  root->addWidget(matrix, 1);
  connect(matrix, &QTableWidget::cellActivated, this, [this](int row, int column) {
    run_guarded("SiteTravelTimesPage::edit_cell", [&] { edit_cell(row, column); });
  });
}

void SiteTravelTimesPage::refresh() {
  const ProjectAggregate& project = service->projects().project();
  std::vector<Site> active;
  for (const auto& [id, site] : project.sites) {
    if (site.active) active.push_back(site);
  }
  // Orders by the sort number, then by the Hungarian natural key of the name, and last by id. The
  // id settles equal names, so the order does not depend on the sort algorithm, which does not
  // keep equal elements in place.
  std::sort(active.begin(), active.end(), [](const Site& a, const Site& b) {
    if (a.sort_order != b.sort_order) return a.sort_order < b.sort_order;
    const HungarianSortKey a_name = hungarian_natural_key(a.name);
    const HungarianSortKey b_name = hungarian_natural_key(b.name);
    if (a_name != b_name) return a_name < b_name;
    return code_point_less(a.id, b.id);
  });
  // The list is replaced before the early return below, so the bounds check of an edit follows the
  // current sites even while the table is hidden.
  sites_ = std::move(active);
  const int count = static_cast<int>(sites_.size());
  // With no site or a single one there is no direction to set, so the explanation replaces both
  // table and banner.
  if (count <= 1) {
    banner->hide();
    matrix->hide();
    empty_notice->show();
    return;
  }
  empty_notice->hide();
  banner->show();
  matrix->show();
  // Clearing drops the old items and headers but keeps the table's dimensions, so the row and
  // column counts are set anew afterwards.
  matrix->clear();
  matrix->setRowCount(count);
  matrix->setColumnCount(count);
  QStringList names;
  for (const Site& site : sites_) names << site.name;
  matrix->setHorizontalHeaderLabels(names);
  matrix->setVerticalHeaderLabels(names);
  int set = 0;
  for (int row = 0; row < count; ++row) {
    const Site& from = sites_[static_cast<std::size_t>(row)];
    for (int column = 0; column < count; ++column) {
      const Site& to = sites_[static_cast<std::size_t>(column)];
      auto* cell = new QTableWidgetItem();
      cell->setTextAlignment(Qt::AlignCenter);
      // The diagonal gets no item flags, so it can be neither selected nor activated, and it is
      // skipped before the counting.
      if (row == column) {
        cell->setText(QStringLiteral("—"));
        cell->setFlags(Qt::NoItemFlags);
        cell->setToolTip(QStringLiteral("Azonos feladatellátási hely: automatikusan 0 perc"));
        matrix->setItem(row, column, cell);
        continue;
      }
      // Presence is tested, not the number: a stored 0 counts as set and shows "0", while a
      // missing value leaves the cell blank.
      const std::optional<int> minutes = stored_minutes(from.id, to.id);
      if (minutes) ++set;
      cell->setText(minutes ? QString::number(*minutes) : QString());
      cell->setIcon(edit_icon_);
      cell->setToolTip(minutes ? QStringLiteral("Szerkesztés – %1 perc").arg(*minutes)
                               : QStringLiteral("Szerkesztés – nincs beállítva"));
      cell->setData(PAIR_ROLE, QStringList{from.id, to.id});
      cell->setData(Qt::AccessibleTextRole,
                    QStringLiteral("%1 feladatellátási helyről %2 feladatellátási helyre, percben, szerkeszthető")
                        .arg(from.name, to.name));
      matrix->setItem(row, column, cell);
    }
  }
  // Each ordered pair of different sites is one direction: 3 sites give 3 × 2 = 6, and with 4 of
  // them set the banner reads "4 / 6" with 2 missing.
  const int total = count * (count - 1);
  const QString text =
      QStringLiteral("Beállított irányok: %1 / %2    Hiányzó irányok: %3")
          .arg(QString::number(set), QString::number(total), QString::number(total - set));
  banner->setText(text);
  banner->setAccessibleName(text);
  // The style depends on this dynamic property, and Qt does not restyle a widget when one changes,
  // hence the repolish after it.
  banner->setProperty("state", set == total ? QStringLiteral("success") : QStringLiteral("danger"));
  repolish(banner);
}

// Matches the direction exactly, so a time stored for the way back is not used as a substitute. It
// walks through all stored times until the first match.
std::optional<int> SiteTravelTimesPage::stored_minutes(const QString& from_site_id, const QString& to_site_id) const {
  for (const auto& [id, travel] : service->projects().project().site_travel_times) {
    if (travel.from_site_id == from_site_id && travel.to_site_id == to_site_id) return travel.travel_minutes;
  }
  return std::nullopt;
}

// The cell is checked, then edited in the dialog, then saved; every refusal path ends with the
// table redrawn from the project.
bool SiteTravelTimesPage::edit_cell(int row, int column) {
  const int count = static_cast<int>(sites_.size());
  if (session == nullptr || row == column || row < 0 || column < 0 || row >= count || column >= count) return false;
  // The sites are copied because a refresh replaces the list, and one could happen while the modal
  // dialog is open; references into the list would then dangle.
  const Site from = sites_[static_cast<std::size_t>(row)];
  const Site to = sites_[static_cast<std::size_t>(column)];
  SiteTravelTimeEditorDialog dialog(from, to, stored_minutes(from.id, to.id), this);
  const bool accepted = run_modal(dialog, dialog_runner);
  if (!accepted) return false;
  // A refusal comes either from planning the edit (thrown) or from its first redo step,
  // which the session reports through placementBlocked instead of throwing.
  QString refusal;
  // The handler writes into a local variable, so the connection must end before this function
  // returns. It is made before the save because the signal is raised during it.
  const QMetaObject::Connection watch = connect(session.events, &SessionEvents::placementBlocked, this,
                                                [&refusal](const QString& message) { refusal = message; });
  try {
    // One call carries the minutes or no value together with the way-back choice, so both
    // directions change in the same operation.
    session.rules->set_site_travel_time(from.id, to.id, dialog.result_value(), dialog.copy_reverse->isChecked());
  } catch (...) {
    // Catching everything here lets the code reach the disconnect and gives a thrown refusal the
    // same handling as a signalled one.
    refusal = user_failure_text(std::current_exception());
  }
  disconnect(watch);
  if (!refusal.isEmpty()) {
    last_error = refusal;
    notice->show_notice(QStringLiteral("Az utazási idő nem menthető: %1").arg(last_error), QStringLiteral("error"));
    refresh();
    return false;
  }
  // A successful save also removes the message and the stored error of an earlier refusal.
  notice->clear_notice();
  last_error.clear();
  refresh();
  return true;
}

void SiteTravelTimesPage::apply_width_mode(int width) {
  // Only a wide page keeps side margins of 22; any other width gets 12, with 14 above and below in
  // both cases.
  const int side = responsive_policy.is_wide(width) ? 22 : 12;
  layout()->setContentsMargins(side, 14, side, 14);
  // Like every list page of the data center, a compact width keeps the title only.
  header->set_compact(responsive_policy.is_compact(width));
}

}  // namespace zorvek
