#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QUndoCommand;
class QUndoStack;

namespace zorvek {

// Names the step that Ctrl+Z (or the undo button) just took back, "Visszavonva: {text}", and
// the step that Ctrl+Y (or the redo button) did again, "Megismételve: {text}", from the undo
// command's own text. The stack only tells that its index moved; a step back by one over an
// unchanged number of commands is an undo and a step forward by one a redo, since a new step
// always adds a command and a cleared history has none.
class UndoStepNotices : public QObject {
  Q_OBJECT

 public:
  UndoStepNotices(QUndoStack& stack, std::function<void(const QString&)> show, QObject* parent = nullptr);

 private:
  void index_changed(int index);

  QUndoStack& stack_;
  std::function<void(const QString&)> show_;
  int index_ = 0;
  int count_ = 0;
  const QUndoCommand* next_to_redo_ = nullptr;  // compared by address only
};

}  // namespace zorvek
