#pragma once

#include "ui/data/editor_frame.h"

#include <QString>

class QDialog;
class QScrollArea;
class QVBoxLayout;

namespace zorvek {

// The opening of an editor whose fields scroll: the dialog titled and named on the editor
// scaffold, its header card, and the scrolling body that the editor fills. The scaffold comes
// along so that the editor adds its button row after its fields.
struct ScrollingEditorFrame {
  EditorScaffold scaffold;
  QVBoxLayout* content = nullptr;
  QScrollArea* scroll_area = nullptr;
};

ScrollingEditorFrame build_scrolling_editor_frame(QDialog* dialog, const QString& object_name, const QString& title,
                                                  const QString& subtitle, const EditorSpacing& spacing);

}  // namespace zorvek
