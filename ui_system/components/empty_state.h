#pragma once

#include <QFrame>
#include <QLabel>
#include <QString>

namespace zorvek {

// The placeholder of an empty list or page: an illustration icon, a title and a message,
// centred. The three labels are public so that subclasses can rename or restyle them.
class EmptyState : public QFrame {
  Q_OBJECT

 public:
  explicit EmptyState(const QString& title = QStringLiteral("Nincs megjeleníthető adat"),
                      const QString& message = QString(), const QString& icon_kind = QStringLiteral("document"),
                      QWidget* parent = nullptr);

  QLabel* const icon;
  QLabel* const title;
  QLabel* const message;
};

}  // namespace zorvek
