#pragma once

#include <QString>

namespace zorvek {

// How the week grid shows its cards: held by the view, read by its painter.
struct TimetablePresentation {
  QString color_view_type = QStringLiteral("class");  // "class", "teacher", "subject" or "room"
  QString color_basis = QStringLiteral("auto");
  QString color_target_entity_id{};
  bool swap_candidate_emphasis = true;
  double zoom_factor = 1.0;
};

}  // namespace zorvek
