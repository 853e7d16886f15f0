#pragma once

#include <QString>

class QWidget;

namespace zorvek {

class IconButton;
class SettingsStore;

// Folds the control row to nothing and opens it again by its button, which the window puts
// in its header; the settings remember the state between sessions.
class ControlRowFolding {
 public:
  static inline const QString COLLAPSED_KEY = QStringLiteral("timetable/controlRowCollapsed");

  // Applies the stored state, writing nothing back.
  ControlRowFolding(QWidget& row, QWidget& content, IconButton& button, SettingsStore* settings);

  void set_collapsed(bool collapsed, bool persist = true);
  void toggle_collapsed();
  bool is_collapsed() const noexcept { return collapsed_; }

 private:
  QWidget& row_;
  QWidget& content_;
  IconButton& button_;
  SettingsStore* settings_;
  bool collapsed_ = false;
};

}  // namespace zorvek
