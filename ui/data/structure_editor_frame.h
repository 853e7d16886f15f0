#pragma once

#include <QString>

#include <functional>

class QFormLayout;
class QScrollArea;
class QVBoxLayout;

namespace zorvek {

class RecordEditorDialog;

// The frame that the branch and site editors share on the editor scaffold: the header card, a
// scrolling body with its form, and below the scroll area, always in view, the editor's error
// line and button row, whose primary button runs `check`.
struct StructureEditorFrame {
  QVBoxLayout* content = nullptr;
  QFormLayout* form = nullptr;
  QScrollArea* scroll_area = nullptr;
};

StructureEditorFrame build_structure_editor_frame(RecordEditorDialog* dialog, const QString& object_name,
                                                  const QString& title, const QString& subtitle, const char* where,
                                                  const std::function<void()>& check);

}  // namespace zorvek
