#pragma once

#include <QListView>
#include <QString>

#include <optional>

class QMimeData;

namespace zorvek {

class SessionCommands;
class SessionGrid;

// The list of the card shelf: it drags cards out with a small avatar, tells which card the
// pointer is over, and takes back a placed card dropped anywhere on it.
class LessonCardListView : public QListView {
  Q_OBJECT

 public:
  // Drag data is read against the open project and the viewed grid.
  LessonCardListView(const SessionCommands& commands, const SessionGrid& grid, QWidget* parent = nullptr);

  // The placed card of the viewed grid that drag data names, or none.
  std::optional<QString> placed_lesson_id(const QMimeData* mime) const;

 signals:
  void cardReturned(const QString& lesson_id);
  // An empty id: the pointer is over no card.
  void lessonHovered(const QString& lesson_id);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void startDrag(Qt::DropActions supported_actions) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void set_hovered(const QString& lesson_id);
  // Takes a drag of a placed card as a move back to the shelf; false for any other drag.
  bool accept_placed_card(QDragMoveEvent* event) const;

  const SessionCommands& commands_;
  const SessionGrid& grid_;
  QString hovered_;
};

}  // namespace zorvek
