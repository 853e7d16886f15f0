/*
 * Sets up a dialog on EditorScaffold, puts a scrolling body into it and returns both, so that the
 * caller can fill the scrolled content and then add the buttons outside it.
 */
#include "ui/data/scrolling_editor_frame.h"

#include "ui/data/master_page_base.h"

#include <QDialog>
#include <QVBoxLayout>

namespace zorvek {

ScrollingEditorFrame build_scrolling_editor_frame(QDialog* dialog, const QString& object_name, const QString& title,
                                                  const QString& subtitle, const EditorSpacing& spacing) {
  EditorScaffold scaffold(dialog, object_name, title, subtitle, spacing);
  const auto [content, scroll_area] = MasterPageBase::add_editor_scroll_body(scaffold.body);
  return {.scaffold = scaffold, .content = content, .scroll_area = scroll_area};
}

}  // namespace zorvek
