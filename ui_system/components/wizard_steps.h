#pragma once

#include <QFrame>
#include <QList>
#include <QString>

#include <utility>

class QLabel;

namespace zorvek {

// One step of a wizard's rail. `stepState` is "future", "current" or "completed"; a click,
// Return, Enter or Space emits activated with the step's index.
class WizardStepItem : public QFrame {
  Q_OBJECT

 public:
  WizardStepItem(int index, const QString& title, const QString& subtitle, QWidget* parent = nullptr);

  const QString& state() const { return state_; }
  // Throws std::logic_error for any other state.
  void set_state(const QString& state);

  const int index;
  QLabel* const marker;
  QLabel* const title;
  QLabel* const subtitle;

 signals:
  void activated(int index);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QString state_;
};

// The clickable list of a wizard's steps, joined by short connectors. It only shows the state
// that its owner marks; a click asks the owner to go to that step.
class WizardStepRail : public QFrame {
  Q_OBJECT

 public:
  // (title, subtitle) per step, in order; step 0 starts as the current one.
  explicit WizardStepRail(const QList<std::pair<QString, QString>>& steps, QWidget* parent = nullptr);

  int count() const { return static_cast<int>(items.size()); }
  // The first current step, or -1.
  int currentRow() const;
  // Steps before the index become completed, the index current and later ones future.
  void mark_current(int index);

  QList<WizardStepItem*> items;

 signals:
  void stepRequested(int index);
};

}  // namespace zorvek
