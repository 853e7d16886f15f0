// The primary room of the teaching-task form.
#include "ui/lesson_cards/teaching_task_room_field.h"

#include "domain/project_aggregate.h"
#include "ui/lesson_cards/task_room_choice.h"
#include "ui_system/components/chosen_id.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/panel_parts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace zorvek {

// Ticking is wired to home_room_toggled(), but a change in the room combo is not, because the
// combo is locked while the tick is on.
TeachingTaskRoomField::TeachingTaskRoomField(QWidget* parent) : QWidget(parent) {
  use_home_room = new QCheckBox(this);
  use_home_room->setFocusPolicy(Qt::TabFocus);
  use_home_room->setToolTip(QStringLiteral("Az osztályhoz az Adatok / Termek oldalon beállított saját terem használata."));
  room = new ComboField(this);
  room_requirement_hint = named(new QLabel(this), QStringLiteral("TeachingTaskRoomRequirementHint"));
  room_requirement_hint->setAccessibleName(QStringLiteral("Kötelező teremigény"));
  room_requirement_hint->setWordWrap(true);
  room_requirement_hint->hide();
  auto* layout = vertical_box(this, {0, 0, 0, 0}, 5);
  auto* row = horizontal_box(nullptr, {0, 0, 0, 0}, 10);
  row->addWidget(use_home_room);
  row->addWidget(room, 1);
  layout->addLayout(row);
  layout->addWidget(room_requirement_hint);
  connect(use_home_room, &QCheckBox::toggled, this,
          [this](bool checked) { run_guarded("TeachingTaskRoomField home room", [&] { home_room_toggled(checked); }); });
}

void TeachingTaskRoomField::offer(const ProjectAggregate& project, const std::optional<QString>& class_id,
                                  const std::optional<QSet<QString>>& mandatory,
                                  const std::optional<QString>& start_room_id, bool follow_home_room) {
  const NamedEntity* school = class_id ? project.classes.find(*class_id) : nullptr;
  const QString site = school ? school->site_id : QString();
  // Read before the combo is cleared below, which would lose the choice. From the second call on,
  // the current choice counts even when it is no room at all.
  const std::optional<QString> remembered = filled_ ? chosen_id(room) : start_room_id;
  filled_ = true;
  home_room_id_ = home_room_for_class(project, class_id);
  const std::optional<QString>& home = home_room_id_;
  {
    // Refilling would otherwise emit index changes for choices nobody made.
    const QSignalBlocker blocker(room);
    room->clear();
    // Index 0 carries no room id and serves as the fallback for a room that is not offered.
    room->addItem(QStringLiteral("Nincs rögzített terem"));
    for (const TaskRoomEntry& entry : task_room_entries(project, site, start_room_id, mandatory)) {
      room->addItem(entry.text, entry.room_id);
    }
    // With follow_home_room and no start room, the class's home room replaces even a room picked
    // by hand. A class without a home room leaves the remembered room in force.
    const std::optional<QString> wanted = follow_home_room && !start_room_id && home ? home : remembered;
    // findData() gives -1 for a room not in the new list, for example after a change of site, and
    // max() turns that into index 0.
    room->setCurrentIndex(wanted ? std::max(0, room->findData(*wanted)) : 0);
  }
  {
    // The tick is derived from the room just chosen, so this block must follow the filling of the
    // combo. A home room missing from the list leaves the box unticked.
    const QSignalBlocker blocker(use_home_room);
    use_home_room->setEnabled(home.has_value());
    use_home_room->setText(home ? QStringLiteral("Az osztály terme") : QStringLiteral("Nincs osztályterem beállítva"));
    use_home_room->setChecked(home && chosen_id(room) == home);
  }
  // The blocked toggled signal did not run the slot, so the combo's lock is brought into line
  // here.
  home_room_toggled(use_home_room->isChecked());
  // The namespace is spelled out because the label member of the same name hides the function.
  const std::optional<QString> hint = zorvek::room_requirement_hint(project, mandatory);
  room_requirement_hint->setVisible(hint.has_value());
  room_requirement_hint->setText(hint.value_or(QString()));
  room_requirement_hint->setAccessibleDescription(hint.value_or(QString()));
  room->setToolTip(hint.value_or(QString()));
}

std::optional<QString> TeachingTaskRoomField::chosen_room_id() const { return chosen_id(room); }

// Unticking only unlocks the combo; the home room stays selected until another is picked.
void TeachingTaskRoomField::home_room_toggled(bool checked) {
  if (checked) {
    const int index = home_room_id_ ? room->findData(*home_room_id_) : -1;
    if (index >= 0) room->setCurrentIndex(index);
  }
  room->setEnabled(!checked);
}

}  // namespace zorvek
