/*
 * Fills a checkable room list and a two-way strength choice from a project, and hands back what
 * the user ticked. The constructor sets up the controls once from the given ids and flag. From
 * then on the widgets hold the state, and the two getters read straight from them, so there is no
 * second copy to keep in step.
 */
#include "ui/rules/room_preference_editor.h"

#include "sorting/hungarian_natural_key.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/combo_fields.h"

#include <QLabel>
#include <QListWidget>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

namespace zorvek {

RoomPreferenceEditor::RoomPreferenceEditor(const ProjectAggregate& project, const QStringList& room_ids,
                                           bool mandatory, QWidget* parent)
    : QWidget(parent),
      hint(new QLabel(QStringLiteral("Jelöld ki azokat a termeket, amelyeket az automatikus teremkiosztás ennél az "
                                     "adatnál használhat vagy előnyben részesít."),
                      this)),
      strength(new ComboField(this)),
      rooms(new QListWidget(this)) {
  auto* layout = vertical_box(this, {0, 0, 0, 0}, 6);
  hint->setWordWrap(true);
  layout->addWidget(hint);
  strength->addItem(QStringLiteral("Kedvelt termek – lehetőleg ezek közül"), false);
  strength->addItem(QStringLiteral("Kötelező termek – csak ezek közül"), true);
  strength->setAccessibleName(QStringLiteral("A teremigény erőssége"));
  // Index 1 is the entry added with true, so the order of the two entries above has to stay as it
  // is.
  strength->setCurrentIndex(mandatory ? 1 : 0);
  layout->addWidget(strength);
  rooms->setObjectName(QStringLiteral("RoomPreferenceList"));
  rooms->setMinimumHeight(112);
  rooms->setAccessibleName(QStringLiteral("Választható termek"));
  layout->addWidget(rooms);

  std::vector<const Room*> active;
  for (const auto& entry : project.rooms) {
    if (entry.second.active) active.push_back(&entry.second);
  }
  // A list a person reads is in Hungarian order; the stored order is only how the rooms came in.
  std::sort(active.begin(), active.end(), [](const Room* a, const Room* b) {
    const HungarianSortKey a_name = hungarian_natural_key(a->name);
    const HungarianSortKey b_name = hungarian_natural_key(b->name);
    if (a_name != b_name) return a_name < b_name;
    // Rooms whose name keys are equal are ordered by id, because std::sort promises no fixed order
    // for equal elements.
    return a->id < b->id;
  });
  const QSet<QString> checked(room_ids.begin(), room_ids.end());
  for (const Room* room : active) {
    QString text = room->name;
    if (room->capacity) text += QStringLiteral(" · %1 fő").arg(*room->capacity);
    auto* item = new QListWidgetItem(text, rooms);
    item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setData(Qt::UserRole, room->id);
    item->setCheckState(checked.contains(room->id) ? Qt::Checked : Qt::Unchecked);
  }
  if (active.empty()) {
    auto* item = new QListWidgetItem(QStringLiteral("Nincs aktív terem a projektben."), rooms);
    // The placeholder cannot be ticked and carries no id under Qt::UserRole, which is how
    // selected_room_ids() tells it from a room.
    item->setFlags(Qt::NoItemFlags);
  }
}

QStringList RoomPreferenceEditor::selected_room_ids() const {
  QStringList ids;
  for (int row = 0; row < rooms->count(); ++row) {
    const QListWidgetItem* item = rooms->item(row);
    const QString id = item->data(Qt::UserRole).toString();
    if (!id.isEmpty() && item->checkState() == Qt::Checked) ids.push_back(id);
  }
  // The list shows rooms by name, but the result is ordered by id, so renaming a room does not
  // change the result.
  std::sort(ids.begin(), ids.end());
  return ids;
}

bool RoomPreferenceEditor::is_mandatory() const { return strength->currentData().toBool(); }

}  // namespace zorvek
