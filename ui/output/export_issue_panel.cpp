/*
 * Lists what blocks an export as a tree, with one row per blocker and the affected cards beneath
 * it. fill() rebuilds the tree and stores card ids and the blocker's message on the rows; the
 * button and a double click read them back from there. The panel opens no lesson itself: it emits
 * the ids with the message and leaves the rest to the receiver. It hides itself when nothing
 * blocks.
 */
#include "ui/output/export_issue_panel.h"

#include "ui/output/export_card_labels.h"
#include "ui/output/output_tree_parts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/named_label.h"
#include "ui_system/components/panel_parts.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <vector>

namespace zorvek {

namespace {

// A blocker with 8 listed lessons starts open, one with 9 starts closed, so a long list does not
// push the other blockers out of view.
constexpr int EXPANDED_CHILDREN_MAX = 8;

}  // namespace

ExportIssuePanel::ExportIssuePanel(QWidget* parent)
    : QWidget(parent),
      tree(new QTreeWidget(this)),
      show_affected_button(new SecondaryButton(QStringLiteral("Érintett órák megmutatása"), this)) {
  setObjectName(QStringLiteral("ExportIssuePanel"));
  auto* issues = vertical_box(this, {0, 8, 0, 4}, 8);
  issues->addWidget(named_label(QStringLiteral("Mi akadályozza az exportot?"), "ZorvekSectionTitle", this));
  tree->setObjectName(QStringLiteral("ExportIssueList"));
  tree->setHeaderLabels({QStringLiteral("Probléma és érintett óra"), QStringLiteral("Érintett")});
  tree->setAlternatingRowColors(true);
  tree->setSelectionMode(QAbstractItemView::SingleSelection);
  tree->setMinimumHeight(150);
  tree->setMaximumHeight(280);
  tree->setAccessibleName(QStringLiteral("A KRÉTA-exportot akadályozó okok és az érintett órák"));
  tree->header()->setStretchLastSection(false);
  tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  fit_columns_to_contents(tree, {1});
  issues->addWidget(tree);
  show_affected_button->set_icon_kind(QStringLiteral("calendar"));
  // Stays off until the current row has card ids; update_affected_button() decides that from here
  // on.
  show_affected_button->setEnabled(false);
  show_affected_button->setAccessibleDescription(
      QStringLiteral("Megnyitja és kiemeli a kijelölt exporthiba érintett óráit az órarendben."));
  issues->addWidget(show_affected_button, 0, Qt::AlignLeft);

  // Follows the current row however it changes, by mouse, by keyboard or from fill().
  connect(tree, &QTreeWidget::currentItemChanged, this,
          guarded("OutputCenterPage::issue", [this] { update_affected_button(); }));
  connect(tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    run_guarded("OutputCenterPage::issueOpened", [this, item] { request_affected_lessons(item); });
  });
  connect(show_affected_button, &QPushButton::clicked, this, guarded("OutputCenterPage::affected", [this] {
            // The current row is read at the time of the click and may be null;
            // request_affected_lessons() handles that.
            request_affected_lessons(tree->currentItem());
          }));
}

// A null result counts as no blockers, which empties and hides the panel. Null labels leave the
// blocker rows without children. Neither pointer is kept after the call.
void ExportIssuePanel::fill(const ExportPreflightResult* result, const ExportCardLabels* labels) {
  tree->setUpdatesEnabled(false);
  tree->clear();
  const std::vector<ExportPreflightIssue> blockers = result ? result->blockers() : std::vector<ExportPreflightIssue>{};
  for (const ExportPreflightIssue& blocker : blockers) {
    QStringList card_ids;
    for (const QString& card_id : blocker.affected_card_ids) {
      // Each card counts once, in order of first appearance: ids a, b, a give "2 óra" and two
      // children.
      if (!card_ids.contains(card_id)) card_ids.append(card_id);
    }
    // A blocker that names no card concerns the export as a whole, and its second column says so
    // instead of showing a zero.
    auto* row = new QTreeWidgetItem(tree, {blocker.message, card_ids.isEmpty()
                                                                ? QStringLiteral("A teljes export")
                                                                : QStringLiteral("%1 óra").arg(card_ids.size())});
    row->setData(0, CARD_IDS_ROLE, card_ids);
    row->setData(0, MESSAGE_ROLE, blocker.message);
    row->setToolTip(0, blocker.message);
    if (labels) {
      for (const QString& card_id : card_ids) {
        const QString label = labels->label(card_id);
        // A card unknown to the labels gets no child row, but its id stays in the parent's count
        // and in the ids the parent sends.
        if (label.isEmpty()) continue;
        auto* child = new QTreeWidgetItem(row, {label, QStringLiteral("1 óra")});
        child->setData(0, CARD_IDS_ROLE, QStringList{card_id});
        // The child shows the lesson's label, so the blocker's message is stored separately; a
        // request from a child then carries the same reason as one from its parent.
        child->setData(0, MESSAGE_ROLE, blocker.message);
        child->setToolTip(0, label);
      }
    }
    row->setExpanded(row->childCount() >= 1 && row->childCount() <= EXPANDED_CHILDREN_MAX);
  }
  // The texts in the second column have just changed, so its width is fitted again.
  fit_columns_to_contents(tree, {1});
  tree->setUpdatesEnabled(true);
  setVisible(!blockers.empty());
  tree->setAccessibleDescription(
      blockers.empty() ? QStringLiteral("Nincs exportot akadályozó ok.")
                       : QStringLiteral("%1 exportot akadályozó ok. A sorok lenyitásával az érintett órák név szerint "
                                        "láthatók.")
                             .arg(blockers.size()));
  // Selecting the first blocker lets the button work without a click in the tree.
  if (!blockers.empty()) tree->setCurrentItem(tree->topLevelItem(0));
  // Called directly as well, so that the button is right even when no change of the current row
  // was signalled, as with an empty tree.
  update_affected_button();
}

void ExportIssuePanel::update_affected_button() {
  const QTreeWidgetItem* current = tree->currentItem();
  // A row for the whole export has an empty id list, so the button stays off for it.
  show_affected_button->setEnabled(current != nullptr && !current->data(0, CARD_IDS_ROLE).toStringList().isEmpty());
}

void ExportIssuePanel::request_affected_lessons(const QTreeWidgetItem* item) {
  if (item == nullptr) return;
  const QStringList card_ids = item->data(0, CARD_IDS_ROLE).toStringList();
  // A double click does not pass through the button's enabled state, so rows without cards are
  // turned away here too.
  if (card_ids.isEmpty()) return;
  emit affectedLessonsRequested(card_ids, item->data(0, MESSAGE_ROLE).toString());
}

}  // namespace zorvek
