#pragma once

#include <QFrame>
#include <QScrollArea>

namespace zorvek {

// Sets a scroll area up the way the program's pages, panels and drawers scroll: without a
// frame, its content kept as wide as the area, so that it only ever scrolls up and down.
inline void make_vertical_scroll(QScrollArea& scroll) {
  scroll.setFrameShape(QFrame::NoFrame);
  scroll.setWidgetResizable(true);
  scroll.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

}  // namespace zorvek
