// The timetable editor's feedback: the session's refusals and advice in the issue banner and
// the status bar, the notice of a rule change that breaks placed lessons, and the attention
// pulse of the full view.
#include "ui/timetable/editor_feedback.h"
#include "application/editing/rule_change_impact.h"
#include "editing_session/aggregate_timetable_model.h"
#include "editing_session/timetable_model.h"
#include "ui/timetable/card_conflicts.h"
#include "ui/timetable/rule_impact_dialog.h"
#include "ui/timetable/timetable_editor_context.h"
#include "ui/timetable/timetable_editor_host.h"
#include "ui/timetable/timetable_editor_page.h"
#include "ui/timetable/timetable_view.h"
#include "ui_system/components/banners.h"
#include "ui_system/components/buttons.h"

#include <QFrame>
#include <QTimer>

#include <algorithm>

namespace zorvek {

// The context is kept by reference and must outlive this object; its page is looked up on each
// call rather than stored.
EditorFeedback::EditorFeedback(TimetableEditorContext& context, bool motion_enabled)
    : context_(context), motion_enabled_(motion_enabled) {}

void EditorFeedback::show_banner(const QString& text, const QString& description, bool show_return) {
  context_.page->issue_banner_return()->setVisible(show_return);
  context_.page->issue_banner_label()->setText(text);
  context_.page->issue_banner()->setAccessibleDescription(description);
  context_.page->issue_banner()->show();
}

void EditorFeedback::show_editor_feedback(const QString& prefix, const QString& message) {
  // Both texts go in with one arg call, so a "%1" inside the message is left as it is. The outer
  // trim removes the space that an empty message would leave behind the prefix.
  const QString text = QStringLiteral("%1 %2").arg(prefix, message.trimmed()).trimmed();
  show_banner(text, text, false);
  context_.show_status(text, 7000);
}

void EditorFeedback::note_card_changed_in_step(const QString& lesson_id) {
  // Only the first card of a step starts the timer. Its zero delay fires once control is back in
  // the event loop, so the list lasts through the running step and one clearing serves all its
  // cards.
  if (cards_changed_in_step_.isEmpty()) {
    QTimer::singleShot(0, this, [this] { cards_changed_in_step_.clear(); });
  }
  cards_changed_in_step_.append(lesson_id);
}

bool EditorFeedback::step_left_a_conflict() const {
  // The view's conflicts are asked at the time of the feedback, so they must already reflect the
  // step. With no card noted the answer is false and the wording for mere advice is used.
  CardConflicts& conflicts = context_.page->view()->conflicts();
  return std::any_of(cards_changed_in_step_.begin(), cards_changed_in_step_.end(),
                     [&](const QString& id) { return conflicts.has_conflict(id); });
}

void EditorFeedback::show_placement_feedback(const QString& message, bool blocked) {
  show_step_feedback(message, blocked, QStringLiteral("Az órakártya nem helyezhető ide."),
                     QStringLiteral("Az órakártya ütközéssel elhelyezve."),
                     QStringLiteral("Az órakártya elhelyezve, de ajánlás érinti."));
}

void EditorFeedback::show_lesson_edit_feedback(const QString& message, bool blocked) {
  show_step_feedback(message, blocked, QStringLiteral("Az órakártya módosítása nem alkalmazható."),
                     QStringLiteral("Az órakártya ütközéssel módosítva."),
                     QStringLiteral("Az órakártya módosítva, de ajánlás érinti."));
}

void EditorFeedback::show_step_feedback(const QString& message, bool blocked, const QString& refused,
                                        const QString& conflicted, const QString& advised) {
  // A refusal is settled first: nothing was applied, so the conflicts are not consulted for it.
  if (blocked) {
    show_editor_feedback(refused, message);
    return;
  }
  show_editor_feedback(step_left_a_conflict() ? conflicted : advised, message);
}

void EditorFeedback::show_lesson_lifecycle_feedback(const QString& message, bool blocked) {
  show_editor_feedback(blocked ? QStringLiteral("Az órakártya törlése nem alkalmazható.")
                               : QStringLiteral("Az órakártya törölve, de ajánlás érinti."),
                       message);
}

void EditorFeedback::show_rule_change_impact(const RuleChangeImpact& impact,
                                             const std::function<void(const QStringList&)>& show_cards) {
  // The line breaks become spaces to keep the status text on one line. This comes before the check
  // for prompts, so a window without them still reports the impact.
  context_.show_status(impact.message_hu().replace(QLatin1Char('\n'), QLatin1Char(' ')), 10000);
  if (!context_.host.interactive_prompts()) return;
  // One notice at a time: the newest impact replaces an open one.
  if (rule_impact_dialog_) rule_impact_dialog_->close();
  auto* dialog = new RuleImpactDialog(impact, context_.host.project_is_file_backed(), context_.dialog_parent());
  const QStringList affected = impact.affected_card_ids;
  // The box is opened without waiting, so its answer comes after this method has returned. The
  // card list and the callback are therefore captured by value; a reference to the impact or the
  // parameter could be dangling by then.
  connect(dialog, &QMessageBox::buttonClicked, this, [this, dialog, affected, show_cards](QAbstractButton* button) {
    if (dialog->answer_of(button) != QLatin1String("show")) return;
    context_.guarded(QStringLiteral("Az érintett órák nem mutathatók meg"),
                     [affected, show_cards] { show_cards(affected); });
  });
  // Held by a QPointer, which turns null when the box is deleted, so the next notice does not
  // close a box that is gone.
  rule_impact_dialog_ = dialog;
  context_.decisions.open(*dialog);
}

void EditorFeedback::pulse_full_timetable_attention(const QStringList& lesson_ids) {
  QStringList ids;
  for (const QString& id : lesson_ids) {
    if (!id.isEmpty()) ids.append(id);
  }
  // With no usable id left, a pulse already running goes on untouched.
  if (ids.isEmpty()) return;
  // A second call restarts the pulse from its visible phase instead of continuing the old count.
  if (attention_timer_) attention_timer_->stop();
  attention_steps_ = 0;
  attention_visible_ = true;
  context_.page->aggregate_model()->set_attention_lessons(ids, true);
  // Without the system's animations the marks stay still and visible.
  if (!motion_enabled_) return;
  if (!attention_timer_) {
    attention_timer_ = new QTimer(this);
    attention_timer_->setInterval(ATTENTION_INTERVAL_MS);
    connect(attention_timer_, &QTimer::timeout, this, [this] {
      context_.guarded(QStringLiteral("A kiemelés nem sikerült"), [this] { advance_attention_pulse(); });
    });
  }
  // 24 steps of 350 ms make a pulse of 8.4 seconds.
  attention_steps_ = ATTENTION_STEPS;
  attention_timer_->start();
}

void EditorFeedback::advance_attention_pulse() {
  // The first tick goes from 24 to 23 and hides the marks, the next shows them again. The tick
  // that reaches 0 does not toggle but sets them visible, so the pulse ends with the marks showing
  // whatever the number of steps.
  attention_steps_ = std::max(0, attention_steps_ - 1);
  if (attention_steps_ == 0) {
    attention_timer_->stop();
    attention_visible_ = true;
  } else {
    attention_visible_ = !attention_visible_;
  }
  context_.page->aggregate_model()->set_attention_visible(attention_visible_);
}

void EditorFeedback::clear_issue_highlight() {
  // The timer exists only after a first pulse with motion. It is stopped before the page is
  // checked, so no further tick reaches for the page's model when there is no page.
  if (attention_timer_) attention_timer_->stop();
  if (!context_.page) return;
  context_.page->aggregate_model()->set_attention_lessons({});
  context_.page->grid_model()->set_issue_highlights({});
  context_.page->issue_banner()->hide();
}

}  // namespace zorvek
