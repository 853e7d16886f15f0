/*
 * Shows linked entities as a titled list with a count and reports the activated one by its
 * identifier. Each entry carries its identifier in user data, so the signal needs no lookup by row
 * or label. A call to set_items replaces the whole content and then derives height, count and
 * visibility from the new values.
 */
#include "ui_system/components/linked_entity_list.h"

#include "ui_system/components/panel_parts.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/plain_label.h"
#include "ui_system/icons.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace zorvek {

namespace {

constexpr int LIST_MIN = 34;
constexpr int LIST_MAX = 126;
// Row height used when the list cannot give a positive one.
constexpr int FALLBACK_ROW = 26;

}  // namespace

ZorvekLinkedEntityItem::ZorvekLinkedEntityItem(const QString& identifier, const QString& label)
    : QListWidgetItem(label) {
  setToolTip(label);
  // Screen readers get the full label even where the row is too narrow to show it.
  setData(Qt::AccessibleTextRole, label);
  setData(Qt::UserRole, identifier);
}

ZorvekLinkedEntityList::ZorvekLinkedEntityList(const QString& title_text, QWidget* parent)
    : QFrame(parent),
      title(plain_label(QStringLiteral("ZorvekLinkedEntityTitle"), this)),
      count(plain_label(QStringLiteral("ZorvekLinkedEntityCount"), this)),
      list(new QListWidget(this)) {
  setObjectName(QStringLiteral("ZorvekLinkedEntityList"));
  auto* column = vertical_box(this, {0, 8, 0, 8}, 5);
  auto* title_row = new QHBoxLayout;
  auto* icon = plain_label(QStringLiteral("ZorvekLinkedEntityIcon"), this);
  icon->setFixedSize(18, 18);
  icon->setPixmap(ZorvekIconRegistry::pixmap(QStringLiteral("relations"), IconRole::Inline, QString(), false, 18));
  title->setText(title_text);
  count->setText(QStringLiteral("0"));
  title_row->addWidget(icon);
  title_row->addWidget(title, 1);
  title_row->addWidget(count);
  column->addLayout(title_row);

  list->setObjectName(QStringLiteral("ZorvekLinkedEntityItems"));
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setMinimumHeight(44);
  list->setMaximumHeight(LIST_MAX);
  list->setAccessibleName(title_text);
  list->setAccessibleDescription(
      QStringLiteral("Fel és le nyíllal választhatsz, Enterrel megnyithatod a kapcsolt elemet."));
  column->addWidget(list);
  // itemActivated covers Enter as well as the platform's mouse activation, a single or a double
  // click.
  connect(list, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    run_guarded("ZorvekLinkedEntityList activation",
                [&] { emit entityActivated(item->data(Qt::UserRole).toString()); });
  });
}

void ZorvekLinkedEntityList::set_items(const QList<std::pair<QString, QString>>& values) {
  // Deletes the old items, so no pointer to one may be kept across this call.
  list->clear();
  for (const auto& [identifier, label] : values) {
    // The list takes ownership of the item.
    list->addItem(new ZorvekLinkedEntityItem(identifier, label));
  }
  if (!values.isEmpty()) {
    // The first row stands for all: rows are taken to be equally high.
    int row_height = list->sizeHintForRow(0);
    if (row_height < 1) {
      row_height = FALLBACK_ROW;
    }
    const int wanted = row_height * static_cast<int>(values.size()) + 2;
    // With 26 px rows, one entry wants 28 and gets 34, three get 80, and five want 132 and get
    // 126, so the list scrolls. The fixed height replaces the limits set in the constructor.
    list->setFixedHeight(std::min(LIST_MAX, std::max(LIST_MIN, wanted)));
  }
  count->setText(QString::number(values.size()));
  // An empty list keeps its last height, which does not matter while the frame is hidden.
  setVisible(!values.isEmpty());
}

}  // namespace zorvek
