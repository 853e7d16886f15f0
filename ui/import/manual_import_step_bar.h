#pragma once

#include <QHBoxLayout>
#include <QList>
#include <QString>

#include <span>
#include <vector>

class QToolButton;

namespace zorvek {

enum class ManualStepState { Pending, Complete, Skipped };

// The numbered step buttons above the guided master data entry. A step can be chosen once
// it has been reached or dealt with; each button says its state to the stylesheet
// ("stepState") and to screen readers.
class ManualImportStepBar : public QHBoxLayout {
  Q_OBJECT

 public:
  struct Step {
    QString title;
    QString icon_kind;
  };

  // The buttons are children of `owner`: a layout owns no widgets.
  ManualImportStepBar(const std::vector<Step>& steps, QWidget* owner);

  void show_states(int current_step, std::span<const ManualStepState> states);
  QToolButton* button(int step) const { return buttons_.at(step); }

 signals:
  // Only for a button that is enabled.
  void stepChosen(int step);

 private:
  QString button_text(int step) const;

  std::vector<Step> steps_;
  QList<QToolButton*> buttons_;
};

}  // namespace zorvek
