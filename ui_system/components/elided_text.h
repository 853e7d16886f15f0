#pragma once

#include <QWidget>

namespace zorvek {

// A widget that shortens its text to the room it has on purpose, with the whole text in its
// tooltip, carries this property; the layout checks of the tests leave such a widget out.
inline constexpr char ELIDED_TEXT_PROPERTY[] = "zorvekElidedText";

inline void mark_elided_text(QWidget& widget) { widget.setProperty(ELIDED_TEXT_PROPERTY, true); }

}  // namespace zorvek
