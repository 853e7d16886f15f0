// The timetable editor's ways to the window: every part reaches the host through these.
#include "ui/timetable/timetable_editor_context.h"

#include "ui/timetable/timetable_editor_host.h"

namespace zorvek {

void TimetableEditorContext::show_status(const QString& text, int timeout_ms) const {
  host.show_status(text, timeout_ms);
}

QWidget* TimetableEditorContext::dialog_parent() const { return host.dialog_parent(); }

QAbstractButton* TimetableEditorContext::ask(ZorvekMessageBox& box) const {
  if (!host.interactive_prompts()) return nullptr;
  return decisions.ask(box);
}

void TimetableEditorContext::guarded(const QString& title, const std::function<void()>& body) const {
  host.guarded(title, body);
}

}  // namespace zorvek
