#pragma once

#include <QString>

#include <functional>

class QDialog;
class QFormLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace zorvek {

class DataDialogButtonBox;

// The frame that the branch and site editors share on the editor scaffold: the header card, a
// scrolling body with its form, and below the scroll area, always in view, the error line and
// the button row, whose primary button runs `check`.
struct StructureEditorFrame {
  QVBoxLayout* content = nullptr;
  QFormLayout* form = nullptr;
  QScrollArea* scroll_area = nullptr;
  QLabel* error = nullptr;
  DataDialogButtonBox* buttons = nullptr;
};

StructureEditorFrame build_structure_editor_frame(QDialog* dialog, const QString& object_name, const QString& title,
                                                  const QString& subtitle, const char* where,
                                                  const std::function<void()>& check);

}  // namespace zorvek
