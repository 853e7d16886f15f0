#pragma once

#include "ui_system/components/buttons.h"

#include <QFrame>
#include <QString>

class QLabel;
class QMenu;

namespace zorvek {

// The filter icon button; a given menu is owned by the button and opens at once on press.
class FilterButton : public IconButton {
  Q_OBJECT

 public:
  explicit FilterButton(const QString& accessible_name = QStringLiteral("Szűrők"), QWidget* parent = nullptr,
                        bool compact = true, QMenu* menu = nullptr);
};

// A read-only surface that shows a date range with a calendar icon.
class DateControl : public QFrame {
  Q_OBJECT

 public:
  explicit DateControl(const QString& text = QString(), QWidget* parent = nullptr);

  void setText(const QString& text);
  QString text() const;

 private:
  QLabel* text_label_;
};

// The frame of a row of filters; subclasses add the layout and the controls.
class FilterBar : public QFrame {
  Q_OBJECT

 public:
  explicit FilterBar(QWidget* parent = nullptr);
};

}  // namespace zorvek
