/*
 * Builds the header buttons without a parent, so the caller has to place them; the (1) in the
 * toggle's text is fixed, not a count.
 */
#include "ui/data/list_header_buttons.h"

#include "ui_system/components/buttons.h"

namespace zorvek {

SecondaryButton* details_toggle_button() {
  auto* toggle = new SecondaryButton(QStringLiteral("Részletek"));
  toggle->setCheckable(true);
  // An explicit hide lasts when the parent is shown.
  toggle->hide();
  return toggle;
}

void mark_details_selection(SecondaryButton* toggle, bool selected) {
  toggle->setText(selected ? QStringLiteral("Részletek (1)") : QStringLiteral("Részletek"));
}

PrimaryButton* new_record_button(const QString& text) {
  auto* button = new PrimaryButton(text);
  button->set_icon_kind(QStringLiteral("plus"));
  return button;
}

}  // namespace zorvek
