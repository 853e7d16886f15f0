#pragma once

#include "ui_system/components/combo_fields.h"

#include <QMenu>
#include <QPointer>
#include <QString>

class QListWidget;
class QListWidgetItem;

namespace zorvek {

class SearchField;

// A searchable single-choice submenu that mirrors one combo box: each time it opens it lists
// the combo's entries with the current one selected and centred, never taller than eight
// rows, with a search field only when there are more than eight. Choosing an entry sets the
// combo's current index, which fires the combo's own change signal, and closes this menu and
// its parent menu.
class BoundedFilterMenu : public QMenu {
  Q_OBJECT

 public:
  static constexpr int ROW_HEIGHT = 34;
  static constexpr int MAX_VISIBLE_ROWS = 8;
  static constexpr int PANEL_WIDTH = 330;

  BoundedFilterMenu(const QString& title, ComboField* combo, QMenu* parent_menu);

  ComboField* combo() const { return combo_; }
  SearchField* const search;
  QListWidget* const list;

 private:
  void fill();
  void apply_search(const QString& text);
  void choose(QListWidgetItem* item);

  QPointer<ComboField> combo_;
  QPointer<QMenu> parent_menu_;
};

}  // namespace zorvek
