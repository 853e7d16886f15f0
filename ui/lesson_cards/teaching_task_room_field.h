#pragma once

#include <QSet>
#include <QString>
#include <QWidget>

#include <optional>

class QCheckBox;
class QLabel;

namespace zorvek {

class ComboField;
struct ProjectAggregate;

// The primary room of a teaching task: the class's home room at one tick, or a room of the
// class's site, with the hint of a room the task's subject, teachers or class require.
class TeachingTaskRoomField : public QWidget {
  Q_OBJECT

 public:
  explicit TeachingTaskRoomField(QWidget* parent = nullptr);

  // Offers the rooms anew for the chosen class. The first time the start's room is chosen;
  // later the current choice stays, except that a new task without a room of its own
  // follows the class's home room.
  void offer(const ProjectAggregate& project, const std::optional<QString>& class_id,
             const std::optional<QSet<QString>>& mandatory_room_ids, const std::optional<QString>& start_room_id,
             bool follow_home_room);
  std::optional<QString> chosen_room_id() const;

  QCheckBox* use_home_room = nullptr;
  ComboField* room = nullptr;
  QLabel* room_requirement_hint = nullptr;

 private:
  // Ticked, the home room is chosen and the room combo locked.
  void home_room_toggled(bool checked);

  std::optional<QString> home_room_id_;
  bool filled_ = false;
};

}  // namespace zorvek
