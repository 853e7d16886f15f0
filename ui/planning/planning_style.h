#pragma once

#include <QString>

class QWidget;

namespace zorvek {

// The planning page's own stylesheet over the application's: its widgets by object name and
// by the dynamic properties `compact` (page, title, mode control), `drawerMode` (left and
// right panels shown in an overlay drawer) and `tone` (the advisor status: "neutral",
// "success", "warning", "danger"). The dialogs that have the page as parent take the same
// rules for their labels of the same names. Built from the current colour tokens.
QString planning_workspace_stylesheet();

// Sets the stylesheet on the page, replacing any it had; the page calls it once, as the
// last step of building its interface. A changed property takes effect on repolish.
void apply_local_style(QWidget& page);

// The width range the page's two side panels share, the settings on the left and the advisor
// on the right, whether they stand beside the results or in a drawer.
void set_side_panel_width(QWidget& panel);

}  // namespace zorvek
