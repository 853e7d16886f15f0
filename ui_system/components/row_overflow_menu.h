#pragma once

#include <QList>
#include <QMenu>
#include <QString>

namespace zorvek {

// One entry of a row menu; `key` is what the menu emits when the entry is chosen.
struct RowMenuAction {
  QString key;
  QString text;
  QString icon;
  bool enabled = true;
  bool danger = false;
};

// The menu of one table row. Pages rebuild it before every opening and react to the keys.
class ZorvekRowOverflowMenu : public QMenu {
  Q_OBJECT

 public:
  explicit ZorvekRowOverflowMenu(QWidget* parent = nullptr);

  // Replaces every entry; one separator goes before the first danger entry when plain
  // entries stand above it.
  void set_actions(const QList<RowMenuAction>& actions);

 signals:
  void actionRequested(const QString& key);
};

}  // namespace zorvek
