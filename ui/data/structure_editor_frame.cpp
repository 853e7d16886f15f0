#include "ui/data/structure_editor_frame.h"

#include "ui/data/editor_frame.h"
#include "ui/data/master_page_base.h"

#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

namespace zorvek {

StructureEditorFrame build_structure_editor_frame(QDialog* dialog, const QString& object_name, const QString& title,
                                                  const QString& subtitle, const char* where,
                                                  const std::function<void()>& check) {
  EditorScaffold scaffold(dialog, object_name, title, subtitle, STRUCTURE_EDITOR_SPACING);
  StructureEditorFrame frame;
  auto [content, scroll] = MasterPageBase::add_editor_scroll_body(scaffold.body);
  frame.content = content;
  frame.scroll_area = scroll;
  frame.form = EditorScaffold::add_form(content);
  frame.error = EditorScaffold::error_line();
  scaffold.body->addWidget(frame.error);
  frame.buttons = scaffold.add_buttons(where, check);
  return frame;
}

}  // namespace zorvek
