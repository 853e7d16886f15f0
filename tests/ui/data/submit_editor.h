#pragma once

#include <QDialog>

#include <functional>
#include <utility>

namespace zorvek {

// A page's dialog runner for the editor dialog it opens: makes the change, then submits the
// editor through its own validation as its save button does, and tells whether the editor
// accepted. Without a change the editor is submitted as it opened.
template <class Editor>
std::function<bool(QDialog&)> submit_editor(std::function<void(Editor&)> change = {}) {
  return [change = std::move(change)](QDialog& dialog) {
    auto& editor = static_cast<Editor&>(dialog);
    if (change) change(editor);
    editor.validate();
    return editor.result() == QDialog::Accepted;
  };
}

}  // namespace zorvek
