#include "ui/data/structure_editor_frame.h"

#include "ui/data/editor_frame.h"
#include "ui/data/master_page_base.h"
#include "ui/data/record_editor_dialog.h"

#include <QVBoxLayout>

namespace zorvek {

StructureEditorFrame build_structure_editor_frame(RecordEditorDialog* dialog, const QString& object_name,
                                                  const QString& title, const QString& subtitle, const char* where,
                                                  const std::function<void()>& check) {
  EditorScaffold scaffold(dialog, object_name, title, subtitle, STRUCTURE_EDITOR_SPACING);
  StructureEditorFrame frame;
  auto [content, scroll] = MasterPageBase::add_editor_scroll_body(scaffold.body);
  frame.content = content;
  frame.scroll_area = scroll;
  frame.form = EditorScaffold::add_form(content);
  scaffold.add_error_line_and_buttons(*dialog, where, check);
  return frame;
}

}  // namespace zorvek
