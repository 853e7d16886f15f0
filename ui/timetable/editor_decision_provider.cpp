/*
 * Shows the real boxes in two ways: ask waits in exec for the clicked button, while open returns
 * at once and leaves the box to delete itself.
 */
#include "ui/timetable/editor_decision_provider.h"

#include "ui_system/components/message_box.h"

#include <QAbstractButton>

namespace zorvek {

EditorDecisionProvider modal_editor_decisions() {
  return {
      .ask =
          [](ZorvekMessageBox& box) {
            box.exec();
            return box.clickedButton();
          },
      .open =
          [](ZorvekMessageBox& box) {
            box.setAttribute(Qt::WA_DeleteOnClose);
            box.open();
          },
  };
}

}  // namespace zorvek
