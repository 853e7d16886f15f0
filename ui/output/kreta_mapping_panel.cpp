/*
 * Turns a preflight's target mappings into a tree with one row per mapping and a sentence of
 * counts, and turns a double click on a row into a request for its card. The constructor builds
 * the widgets once and leaves the list hidden until the toggle is checked. Each fill replaces all
 * rows and stores the card id and the note on them, which the double-click handler later reads
 * back, so both must use the same roles and column.
 */
#include "ui/output/kreta_mapping_panel.h"

#include "ui/output/export_card_labels.h"
#include "ui/output/output_tree_parts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/named_label.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/tokens.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zorvek {

KretaMappingPanel::KretaMappingPanel(QWidget* parent)
    : QWidget(parent),
      summary(named_label(QString(), "ZorvekHelperText", this, true)),
      toggle(new SecondaryButton(QStringLiteral("Hozzárendelések megtekintése"), this)),
      list(new QTreeWidget(this)) {
  setObjectName(QStringLiteral("KretaTargetMappingPanel"));
  auto* mappings = vertical_box(this, {0, 8, 0, 4}, 8);
  auto* header = new QHBoxLayout();
  auto* header_texts = new QVBoxLayout();
  header_texts->addWidget(
      named_label(QStringLiteral("KRÉTA osztály- és csoport-hozzárendelések"), "ZorvekSectionTitle", this));
  header_texts->addWidget(summary);
  header->addLayout(header_texts, 1);
  toggle->setCheckable(true);
  header->addWidget(toggle);
  mappings->addLayout(header);
  list->setObjectName(QStringLiteral("KretaTargetMappingList"));
  list->setHeaderLabels({QStringLiteral("Órakártya"), QStringLiteral("KRÉTA cél"), QStringLiteral("Hozzárendelés")});
  list->setRootIsDecorated(false);
  list->setAlternatingRowColors(true);
  list->setMinimumHeight(150);
  list->setMaximumHeight(260);
  // The last section gives up its stretching so that the spare width goes to column 0, the card
  // names.
  list->header()->setStretchLastSection(false);
  list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  fit_columns_to_contents(list, {1, 2});
  list->hide();
  mappings->addWidget(list);

  // `toggled` also fires when code changes the checked state, so unchecking the button in `fill`
  // closes the list and restores the button text as a click would.
  connect(toggle, &QPushButton::toggled, this, [this](bool shown) {
    run_guarded("OutputCenterPage::mappingToggle", [this, shown] {
      list->setVisible(shown);
      toggle->setText(shown ? QStringLiteral("Hozzárendelések elrejtése")
                            : QStringLiteral("Hozzárendelések megtekintése"));
    });
  });
  // The id and the note are read from column 0 whichever column was double-clicked, because `fill`
  // stores them there alone.
  connect(list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    run_guarded("OutputCenterPage::mappingOpened", [this, item] {
      emit affectedLessonsRequested({item->data(0, CARD_IDS_ROLE).toString()}, item->data(0, MESSAGE_ROLE).toString());
    });
  });
}

void KretaMappingPanel::fill(const ExportPreflightResult& result, const ExportCardLabels* labels) {
  int to_classes = 0;
  int to_groups = 0;
  int to_review = 0;
  list->setUpdatesEnabled(false);
  list->clear();
  // Rows are collected without a parent and handed over in one call below; from then on the tree
  // owns them, and its next `clear` deletes them.
  QList<QTreeWidgetItem*> rows;
  rows.reserve(static_cast<qsizetype>(result.kreta_target_mappings.size()));
  for (const KretaTargetMapping& mapping : result.kreta_target_mappings) {
    // Any kind other than "group" is counted and shown as a class.
    const bool group = mapping.target_kind == u"group";
    (group ? to_groups : to_classes) += 1;
    if (!mapping.consistent) ++to_review;
    // With no labels, or an empty label for this card, the row shows the card id itself.
    QString label = labels ? labels->label(mapping.card_id) : QString();
    if (label.isEmpty()) label = mapping.card_id;
    auto* row = new QTreeWidgetItem({label,
                                     (group ? QStringLiteral("Csoport") : QStringLiteral("Osztály")) +
                                         QStringLiteral(": ") + mapping.target_name,
                                     mapping.consistent ? QStringLiteral("Rendben") : QStringLiteral("Ellenőrzendő")});
    if (!mapping.consistent) row->setForeground(2, QColor(COLORS.danger));
    row->setData(0, CARD_IDS_ROLE, mapping.card_id);
    row->setData(0, MESSAGE_ROLE, mapping.note_hu);
    row->setToolTip(0, mapping.note_hu);
    rows.append(row);
  }
  list->addTopLevelItems(rows);
  fit_columns_to_contents(list, {1, 2});
  list->setUpdatesEnabled(true);
  // The sentence counts mappings, not distinct cards: two class mappings and one inconsistent
  // group mapping give 2, 1 and a request to review 1. The inconsistent one is counted under its
  // kind as well.
  QString text = QStringLiteral("%1 órakártya osztályhoz, %2 csoporthoz kerül.")
      .arg(QString::number(to_classes), QString::number(to_groups));
  text += to_review > 0 ? QStringLiteral(" %1 hozzárendelést ellenőrizni kell.").arg(to_review)
                        : QStringLiteral(" Minden hozzárendelés egyértelmű.");
  summary->setText(text);
  setVisible(!rows.isEmpty());
  // Unchecking runs the toggle handler, so the list is closed when mappings next appear. After a
  // fill with rows the toggle stays as the user left it.
  if (rows.isEmpty()) toggle->setChecked(false);
}

}  // namespace zorvek
