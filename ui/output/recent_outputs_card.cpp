/*
 * Keeps a vector of records and a tree of rows in step, newest first in both. A new record enters
 * at the front of each, and its row carries the full path, which the buttons and a double click
 * read back from the current row. The card opens nothing itself: it emits the path, and the
 * receiver of the signal does the rest. Whether a row is current also decides if the two buttons
 * are enabled.
 */
#include "ui/output/recent_outputs_card.h"

#include "ui/output/output_tree_parts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/named_label.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <optional>
#include <utility>

namespace zorvek {

namespace {

// Dereferences the optional without a test, so the caller must have checked that the date is
// present, as validity_text() does.
QString period_day_text(const std::optional<QDate>& date) { return date->toString(QStringLiteral("yyyy.MM.dd.")); }

// A period with only one of its two dates is shown as a dash, just like one with neither.
QString validity_text(const RecentOutput& output) {
  if (!output.validity_start || !output.validity_end) return QStringLiteral("—");
  return period_day_text(output.validity_start) + QStringLiteral(" – ") + period_day_text(output.validity_end);
}

// How much the file holds, in the unit its reader counts: a workbook's lesson rows, a PDF's
// pages (its lessons are no rows of it).
QString extent_text(const RecentOutput& output) {
  // The workbook kinds return at once, even for zero rows (\"0 sor\"). The other kinds leave the
  // switch and are measured in pages: 12 pages give \"12 oldal\", while 0 pages give a dash.
  switch (output.kind) {
    case ExportKind::HumanXlsx:
    case ExportKind::KretaTimetableXlsx: return QStringLiteral("%1 sor").arg(output.rows);
    case ExportKind::Pdf:
    case ExportKind::Print:
    case ExportKind::PrintPreview: break;
  }
  return output.pages > 0 ? QStringLiteral("%1 oldal").arg(output.pages) : QStringLiteral("—");
}

}  // namespace

// Builds the empty state: the hint is visible in place of the hidden list and both buttons are
// disabled, until add() swaps the two and makes a row current.
RecentOutputsCard::RecentOutputsCard(QWidget* parent)
    : SectionCard(parent),
      open_file_button(new SecondaryButton(QStringLiteral("Fájl megnyitása"), this)),
      open_folder_button(new SecondaryButton(QStringLiteral("Megjelenítés a mappában"), this)),
      list(new QTreeWidget(this)),
      hint(named_label(QStringLiteral("Még nem készült exportfájl."), "ZorvekHelperText", this)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(14, 12, 14, 12);
  auto* header = new QHBoxLayout();
  header->addWidget(named_label(QStringLiteral("Most létrehozott exportfájlok"), "ZorvekSectionTitle", this));
  header->addStretch(1);
  for (auto [button, icon] : {std::pair{open_file_button, "external"}, std::pair{open_folder_button, "folder"}}) {
    button->set_icon_kind(QString::fromLatin1(icon));
    button->setEnabled(false);
    header->addWidget(button);
  }
  column->addLayout(header);
  list->setObjectName(QStringLiteral("OutputRecentList"));
  list->setRootIsDecorated(false);
  list->setUniformRowHeights(true);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setAccessibleName(QStringLiteral("Most létrehozott KRÉTA-exportfájlok"));
  list->setMinimumHeight(118);
  list->setHeaderLabels({QStringLiteral("Fájlnév"), QStringLiteral("Érvényesség"), QStringLiteral("Elkészült"),
                         QStringLiteral("Terjedelem"), QStringLiteral("Állapot"), QStringLiteral("Művelet")});
  QHeaderView* columns = list->header();
  // The file name column takes the spare width, so the last column must not stretch as well. The
  // validity column starts at 190 pixels and can be dragged by the user.
  columns->setStretchLastSection(false);
  columns->setSectionResizeMode(0, QHeaderView::Stretch);
  columns->setSectionResizeMode(1, QHeaderView::Interactive);
  list->setColumnWidth(1, 190);
  fit_columns_to_contents(list, {2, 3, 4, 5});
  list->hide();
  column->addWidget(list);
  hint->setAlignment(Qt::AlignCenter);
  column->addWidget(hint);

  connect(list, &QTreeWidget::currentItemChanged, this,
          guarded("OutputCenterPage::recent", [this] { update_buttons(); }));
  connect(list, &QTreeWidget::itemDoubleClicked, this,
          guarded("OutputCenterPage::recentOpened", [this] { open_current(false); }));
  connect(open_file_button, &QPushButton::clicked, this,
          guarded("OutputCenterPage::openFile", [this] { open_current(false); }));
  connect(open_folder_button, &QPushButton::clicked, this,
          guarded("OutputCenterPage::openFolder", [this] { open_current(true); }));
}

// Nothing is merged by path: exporting twice to the same file gives two records and two rows.
RecentOutput RecentOutputsCard::add(const RecentOutput& output) {
  outputs_.insert(outputs_.begin(), output);
  auto* row = new QTreeWidgetItem({QFileInfo(output.path).fileName(), validity_text(output),
                                   output.completed_at.toString(QStringLiteral("yyyy.MM.dd. HH:mm")),
                                   extent_text(output), output.status, QStringLiteral("Megnyitás")});
  row->setToolTip(0, output.path);
  // Column 0 displays the bare file name, so the full path travels in the item's user role, where
  // open_current() looks for it.
  row->setData(0, Qt::UserRole, output.path);
  list->insertTopLevelItem(0, row);
  fit_columns_to_contents(list, {2, 3, 4, 5});
  hint->hide();
  list->show();
  list->setCurrentItem(row);
  // Called directly so that the buttons are right even if the line above did not change the
  // current item and so sent no signal.
  update_buttons();
  return output;
}

// The indexes follow the order of the header labels set in the constructor. Reordering the columns
// means changing them here, in the resize modes and in the cells built by add().
void RecentOutputsCard::set_compact(bool compact) {
  list->setColumnHidden(2, compact);
  list->setColumnHidden(4, compact);
}

void RecentOutputsCard::update_buttons() {
  const bool current = list->currentItem() != nullptr;
  open_file_button->setEnabled(current);
  open_folder_button->setEnabled(current);
}

void RecentOutputsCard::open_current(bool folder) {
  const QTreeWidgetItem* current = list->currentItem();
  // The list may have no current row, and then the request is dropped without a signal.
  if (current == nullptr) return;
  const QString path = current->data(0, Qt::UserRole).toString();
  if (folder) {
    emit openFolderRequested(path);
  } else {
    emit openRequested(path);
  }
}

}  // namespace zorvek
