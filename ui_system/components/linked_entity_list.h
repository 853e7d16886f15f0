#pragma once

#include <QFrame>
#include <QList>
#include <QListWidgetItem>
#include <QString>

#include <utility>

class QLabel;
class QListWidget;

namespace zorvek {

// An entry of a linked-entity list; the first user role holds the identifier.
class ZorvekLinkedEntityItem : public QListWidgetItem {
 public:
  ZorvekLinkedEntityItem(const QString& identifier, const QString& label);
};

// The titled list of entities linked to the selected one. It hides itself while empty and
// grows with its entries up to 126 px.
class ZorvekLinkedEntityList : public QFrame {
  Q_OBJECT

 public:
  explicit ZorvekLinkedEntityList(const QString& title, QWidget* parent = nullptr);

  // (identifier, label) pairs in display order.
  void set_items(const QList<std::pair<QString, QString>>& values);

  QLabel* const title;
  QLabel* const count;
  QListWidget* const list;

 signals:
  void entityActivated(const QString& identifier);
};

}  // namespace zorvek
