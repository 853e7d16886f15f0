#pragma once

#include <QFrame>
#include <QString>

class QLabel;
class QPushButton;
class QToolButton;

namespace zorvek {

// One way of loading the new project's data; its button asks for this way.
class StartPathCard : public QFrame {
  Q_OBJECT

 public:
  StartPathCard(const QString& mode, const QString& title, const QString& description, const QString& detail,
                const QString& icon_kind, const QString& button_text, bool recommended = false,
                QWidget* parent = nullptr);

  void set_selected(bool selected);

  const QString mode;
  QPushButton* const button;

 signals:
  void activated(const QString& mode);

 private:
  QString button_text_;
  bool recommended_;
};

// A yes/no question about the institution; the toggle holds the answer.
class SetupQuestion : public QFrame {
  Q_OBJECT

 public:
  SetupQuestion(const QString& title, const QString& description, const QString& icon_kind, bool answer = false,
                QWidget* parent = nullptr);

  // Disabling switches the answer to "Nem" first; the reason becomes the tool tip.
  void set_dependency_enabled(bool enabled, const QString& reason = QString());

  QLabel* const icon;
  QLabel* const heading;
  QLabel* const detail;
  QToolButton* const check;

 private:
  void sync_toggle_state();

  QString icon_kind_;
};

}  // namespace zorvek
