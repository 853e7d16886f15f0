#pragma once

#include "domain/project_aggregate.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QLabel;
class QSpinBox;

namespace zorvek {

class DataDialogButtonBox;

// The staged editor of one direction of the travel matrix: the minutes from one site to
// another, or no value, optionally copied to the way back. Accepting writes nothing.
class SiteTravelTimeEditorDialog : public QDialog {
  Q_OBJECT

 public:
  SiteTravelTimeEditorDialog(const Site& from_site, const Site& to_site, std::optional<int> current_minutes,
                             QWidget* parent = nullptr);

  // No value when the direction is to be cleared, else the minutes.
  std::optional<int> result_value() const;

  QSpinBox* minutes = nullptr;
  QCheckBox* copy_reverse = nullptr;
  QCheckBox* remove_value = nullptr;
  QLabel* preview = nullptr;
  DataDialogButtonBox* buttons = nullptr;

 private:
  void update_preview();
};

}  // namespace zorvek
