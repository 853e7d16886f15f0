#pragma once

#include <QWidget>

namespace zorvek {

// The wizard's widgets together as a wizard page shows them: the header, the step rail, a section
// with two selectable cards and two profile tabs, a validation banner, the summary panel and
// the footer bar. The rail and the cards answer clicks; nothing else happens.
QWidget* wizard_sample();

}  // namespace zorvek
