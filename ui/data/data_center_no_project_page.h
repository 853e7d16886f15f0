#pragma once

#include <QWidget>

namespace zorvek {

class PrimaryButton;
class SecondaryButton;

// Shown where a page needs a project and none is open, in the data center and on its own in
// the main window: a centred card that says why and offers the two ways to get a project. It
// only emits requests.
class DataCenterNoProjectPage : public QWidget {
  Q_OBJECT

 public:
  explicit DataCenterNoProjectPage(QWidget* parent = nullptr);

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
