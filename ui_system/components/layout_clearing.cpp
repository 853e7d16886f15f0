/*
 * Drains a layout from the front, emptying a nested layout before the delete, because that layout
 * is itself the item deleted.
 */
#include "ui_system/components/layout_clearing.h"

#include "ui_system/components/deferred_widget_removal.h"

#include <QLayout>
#include <QWidget>

namespace zorvek {

void clear_layout(QLayout& layout) {
  while (QLayoutItem* item = layout.takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      remove_widget_later(widget);
    } else if (QLayout* child = item->layout()) {
      clear_layout(*child);
    }
    delete item;
  }
}

}  // namespace zorvek
