#pragma once

#include <QString>

namespace zorvek {

class PrimaryButton;
class SecondaryButton;

// The header row buttons that every data list page shows alike. The details toggle starts
// hidden and checkable: in compact width the page shows it, and checking it opens the details
// drawer. The new button carries the plus icon beside its text.
SecondaryButton* details_toggle_button();
// The toggle's text says whether a record is selected to show: "Részletek (1)" or "Részletek".
void mark_details_selection(SecondaryButton* toggle, bool selected);
PrimaryButton* new_record_button(const QString& text);

}  // namespace zorvek
