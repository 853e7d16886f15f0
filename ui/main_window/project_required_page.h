#pragma once

#include <QWidget>

namespace zorvek {

class PrimaryButton;
class SecondaryButton;

// Shown where a page needs a project and none is open: a centred card with the two ways to
// get one. It only emits requests.
class ProjectRequiredPage : public QWidget {
  Q_OBJECT

 public:
  explicit ProjectRequiredPage(QWidget* parent = nullptr);

  PrimaryButton* new_button() const { return new_button_; }
  SecondaryButton* open_button() const { return open_button_; }

 signals:
  void newRequested();
  void openRequested();

 private:
  PrimaryButton* new_button_;
  SecondaryButton* open_button_;
};

}  // namespace zorvek
