/*
 * Assembles the common frame of the structure editors from the scrolling editor frame and returns
 * the places that callers fill.
 */
#include "ui/data/structure_editor_frame.h"

#include "ui/data/editor_frame.h"
#include "ui/data/record_editor_dialog.h"
#include "ui/data/scrolling_editor_frame.h"

#include <QVBoxLayout>

namespace zorvek {

StructureEditorFrame build_structure_editor_frame(RecordEditorDialog* dialog, const QString& object_name,
                                                  const QString& title, const QString& subtitle, const char* where,
                                                  const std::function<void()>& check) {
  ScrollingEditorFrame scrolling =
      build_scrolling_editor_frame(dialog, object_name, title, subtitle, STRUCTURE_EDITOR_SPACING);
  StructureEditorFrame frame;
  frame.content = scrolling.content;
  frame.scroll_area = scrolling.scroll_area;
  // The form goes into the content column right away, so widgets that a caller adds to that column
  // later stand below the form rows.
  frame.form = EditorScaffold::add_form(scrolling.content);
  scrolling.scaffold.add_error_line_and_buttons(*dialog, where, check);
  return frame;
}

}  // namespace zorvek
