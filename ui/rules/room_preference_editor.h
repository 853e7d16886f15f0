#pragma once

#include "domain/project_aggregate.h"

#include <QStringList>
#include <QWidget>

class QLabel;
class QListWidget;

namespace zorvek {

class ComboField;

// The room pool of one subject or teacher: which active rooms the automatic room assignment
// may use or should prefer, and whether the pool is a preference or a requirement. It writes
// nothing; its host stores the pool through the rule service after its dialog was accepted.
// Rooms of the pool that are missing or inactive are not listed, so saving drops them.
class RoomPreferenceEditor : public QWidget {
  Q_OBJECT

 public:
  explicit RoomPreferenceEditor(const ProjectAggregate& project, const QStringList& room_ids = {},
                                bool mandatory = false, QWidget* parent = nullptr);

  // The checked room ids, sorted.
  QStringList selected_room_ids() const;
  bool is_mandatory() const;

  QLabel* const hint;
  ComboField* const strength;
  QListWidget* const rooms;
};

}  // namespace zorvek
