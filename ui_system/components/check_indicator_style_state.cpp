/*
 * Maps a check state to one indicator flag; values outside the three cases fall through to off.
 */
#include "ui_system/components/check_indicator_style_state.h"

namespace zorvek {

QStyle::State check_indicator_style_state(Qt::CheckState state) {
  switch (state) {
    case Qt::Checked:
      return QStyle::State_On;
    case Qt::PartiallyChecked:
      return QStyle::State_NoChange;
    case Qt::Unchecked:
      break;
  }
  return QStyle::State_Off;
}

}  // namespace zorvek
