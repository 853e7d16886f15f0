#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class QWidget;

namespace zorvek::testing {

// The two screens a planner works at: the smallest sensible one and full HD.
inline constexpr std::array<QSize, 2> SCREEN_SIZES{QSize(1366, 768), QSize(1920, 1080)};

// The shown labels, buttons and closed combo boxes under `root` (itself included) whose text
// needs more room than the widget gives it, measured with the font metrics of the widget's own
// font: a word-wrapped label by the height its lines need at its width, any other text by the
// width and height of its lines; every shown column of a horizontal table header by the width
// its text needs in the section's font and padding; and a window `root` by the width its title
// needs in its title bar (title_bar_width). One line each: "<class> „<text>”: kell WxH px, van WxH px".
// A text shortened inside a word ("Os…ly") by the code that set it is named too, although it fits.
// A widget marked with mark_elided_text shortens its text on purpose and is left out, as long
// as its tooltip holds the whole text; a marked header draws its sections itself and is left out
// whole.
QStringList clipped_texts(const QWidget& root);

// The shown buttons under `root` that lie over one another, pair by pair ("„a” ∩ „b”"), and
// those that their parents or `root` cut off ("„a” kilóg"). Buttons inside a scroll area may
// reach past its viewport, and overlap others only where they are shown.
QStringList overlapping_buttons(const QWidget& root);

// What under `root` the user can neither see nor scroll to: the shown buttons, labels, fields,
// tab bars and views that an ancestor cuts, where a scroll area's viewport counts as large as
// its content can scroll (not at all along an axis whose scroll bar is off); the columns of a
// horizontal header that lie past its table's edges where the table cannot scroll to them; and
// the tabs of a tab bar that lie past its edge, show less than their whole label or a label
// shortened inside a word.
QStringList unreachable_content(const QWidget& root);

// The shown columns of the tables and trees under `root` that are narrower than a cell they
// show needs, as the view's delegate measures it in the row's own style and in that of a
// selected, current row: "<view> oszlop N „<header>”: „<text>” W px, az oszlop W px"; in a view
// that wraps its text, also a cell whose lines need more height than its row has ("… sorai
// H px magasak, a sor H px"). A shortened cell is named although its tooltip holds the whole
// text, for the planner reads the column, not the tooltips. Two kinds of cell may be shortened
// with the whole text in the tooltip: a list of three or more names, whose first name shows
// whole, and a sentence in a column that its table marks with mark_elided_columns. A view
// marked with mark_elided_text draws and shortens its cells itself on purpose and is left out.
QStringList narrow_columns(const QWidget& root);

// A dialog `root` whose frame does not lie within its screen's available area, judged with
// the title bar that a window manager adds: a frame less than UNKNOWN_FRAME_OVERHEAD higher
// than the dialog counts as that much higher, at the bottom, where the title bar pushes the
// dialog down. One line: "ablakkeret „<title>” X,Y WxH, a képernyő X,Y WxH: alul N px kilóg".
// Screens smaller than the smallest a planner works at (SCREEN_SIZES) are not judged.
QStringList off_screen_frame(const QWidget& root);

// Fails the running test with every clipped text, every overlapping button, everything out of
// reach, every column narrower than its cells under `root` and a dialog frame off its screen.
void expect_readable_layout(const QWidget& root, const QString& where);

// Lays a page out for each of the screen sizes (the window gives a page the screen less its
// frame: `lay_out` receives the screen size and sizes the page), saves its picture as
// <name>_<screen width> and runs both checks on it. A page that ends up wider than the screen
// fails: the window would squeeze it and cut what it shows.
void check_page_at_screen_sizes(QWidget& page, const QString& name, const std::function<void(QSize)>& lay_out);

}  // namespace zorvek::testing
