#pragma once

#include "ui_system/window_feedback.h"

#include <QStringList>
#include <QWidget>

#include <exception>

namespace zorvek::testing {

// Stands in for the window under a flow: records every way the flow reaches the user, in
// order, as "kind: text", and answers each question with `answer`.
class RecordingFeedback final : public WindowFeedback {
 public:
  explicit RecordingFeedback(bool prompts) : prompts_(prompts) {}

  QWidget* dialog_parent() override { return &parent; }
  bool interactive_prompts() const override { return prompts_; }
  void show_status(const QString& text, int) override { events.push_back(QStringLiteral("status: ") + text); }
  void show_error(const QString& title, std::exception_ptr error) override {
    events.push_back(QStringLiteral("error: ") + title);
    last_error = error;
  }
  void info_notice(const QString& title, const QString&) override {
    events.push_back(QStringLiteral("info: ") + title);
  }
  bool ask(const WindowQuestion& question) override {
    events.push_back(QStringLiteral("ask: ") + question.title);
    return answer;
  }
  void notify(QMessageBox::Icon, const QString& title, const QString&) override {
    events.push_back(QStringLiteral("notify: ") + title);
  }
  void record_notice(const QString& text) override { events.push_back(QStringLiteral("notice: ") + text); }
  // As the window does: a failure of the body is shown under the title and goes no further.
  void guarded(const QString& title, const std::function<void()>& body) override {
    events.push_back(QStringLiteral("guarded: ") + title);
    try {
      body();
    } catch (...) {
      show_error(title, std::current_exception());
    }
  }

  QWidget parent;
  QStringList events;
  bool answer = false;
  std::exception_ptr last_error;

 private:
  bool prompts_;
};

}  // namespace zorvek::testing
