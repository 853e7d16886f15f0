// The timetable editor's feedback: the session's refusals and advice in the issue banner and
// the status bar, the notice of a rule change that breaks placed lessons, and the attention
// pulse of the full view.
#include "application/editing/rule_change_impact.h"
#include "models/aggregate_timetable_model.h"
#include "models/editing_session.h"
#include "ui/timetable/card_conflicts.h"
#include "ui/timetable/rule_impact_dialog.h"
#include "ui/timetable/timetable_editor_controller.h"
#include "ui/timetable/timetable_editor_host.h"
#include "ui/timetable/timetable_editor_page.h"
#include "ui/timetable/timetable_view.h"
#include "ui_system/components/banners.h"
#include "ui_system/components/buttons.h"

#include <QFrame>
#include <QTimer>

#include <algorithm>

namespace zorvek {

void TimetableEditorController::show_banner(const QString& text, const QString& description, bool show_return) {
  editor_page_->issue_banner_return()->setVisible(show_return);
  editor_page_->issue_banner_label()->setText(text);
  editor_page_->issue_banner()->setAccessibleDescription(description);
  editor_page_->issue_banner()->show();
}

void TimetableEditorController::show_editor_feedback(const QString& prefix, const QString& message) {
  const QString text = QStringLiteral("%1 %2").arg(prefix, message.trimmed()).trimmed();
  show_banner(text, text, false);
  show_status(text, 7000);
}

void TimetableEditorController::note_card_changed_in_step(const QString& lesson_id) {
  if (cards_changed_in_step_.isEmpty()) {
    QTimer::singleShot(0, this, [this] { cards_changed_in_step_.clear(); });
  }
  cards_changed_in_step_.append(lesson_id);
}

bool TimetableEditorController::step_left_a_conflict() {
  CardConflicts& conflicts = editor_page_->view()->conflicts();
  return std::any_of(cards_changed_in_step_.begin(), cards_changed_in_step_.end(),
                     [&](const QString& id) { return conflicts.has_conflict(id); });
}

void TimetableEditorController::show_placement_feedback(const QString& message, bool blocked) {
  if (blocked) {
    show_editor_feedback(QStringLiteral("Az órakártya nem helyezhető ide."), message);
    return;
  }
  // Advice after a placement that let a hard conflict through (a decision to place it
  // anyway) is no recommendation: the banner says that the card now conflicts.
  show_editor_feedback(step_left_a_conflict() ? QStringLiteral("Az órakártya ütközéssel elhelyezve.")
                                              : QStringLiteral("Az órakártya elhelyezve, de ajánlás érinti."),
                       message);
}

void TimetableEditorController::show_lesson_edit_feedback(const QString& message, bool blocked) {
  if (blocked) {
    show_editor_feedback(QStringLiteral("Az órakártya módosítása nem alkalmazható."), message);
    return;
  }
  // The same for an edit that let a room conflict through.
  show_editor_feedback(step_left_a_conflict() ? QStringLiteral("Az órakártya ütközéssel módosítva.")
                                              : QStringLiteral("Az órakártya módosítva, de ajánlás érinti."),
                       message);
}

void TimetableEditorController::show_lesson_lifecycle_feedback(const QString& message, bool blocked) {
  show_editor_feedback(blocked ? QStringLiteral("Az órakártya törlése nem alkalmazható.")
                               : QStringLiteral("Az órakártya törölve, de ajánlás érinti."),
                       message);
}

void TimetableEditorController::show_rule_change_impact(const RuleChangeImpact& impact) {
  show_status(impact.message_hu().replace(QLatin1Char('\n'), QLatin1Char(' ')), 10000);
  if (!host_.interactive_prompts()) return;
  // One notice at a time: the newest impact replaces an open one.
  if (rule_impact_dialog_) rule_impact_dialog_->close();
  auto* dialog = new RuleImpactDialog(impact, dialog_parent());
  const QStringList affected = impact.affected_card_ids;
  connect(dialog, &QMessageBox::buttonClicked, this, [this, dialog, affected](QAbstractButton* button) {
    if (dialog->answer_of(button) != QLatin1String("show")) return;
    guarded(QStringLiteral("Az érintett órák nem mutathatók meg"), [this, affected] {
      show_lesson_cards_in_editor(affected, QStringLiteral("A legutóbbi szabálymódosítás által érintett órák."));
    });
  });
  rule_impact_dialog_ = dialog;
  editor_decisions_.open(*dialog);
}

void TimetableEditorController::pulse_full_timetable_attention(const QStringList& lesson_ids) {
  QStringList ids;
  for (const QString& id : lesson_ids) {
    if (!id.isEmpty()) ids.append(id);
  }
  if (ids.isEmpty()) return;
  if (timetable_attention_timer_) timetable_attention_timer_->stop();
  timetable_attention_steps_ = 0;
  timetable_attention_visible_ = true;
  editor_page_->aggregate_model()->set_attention_lessons(ids, true);
  // Without the system's animations the marks stay still and visible.
  if (!timetable_attention_motion_enabled_) return;
  if (!timetable_attention_timer_) {
    timetable_attention_timer_ = new QTimer(this);
    timetable_attention_timer_->setInterval(TIMETABLE_ATTENTION_INTERVAL_MS);
    connect(timetable_attention_timer_, &QTimer::timeout, this, [this] {
      guarded(QStringLiteral("A kiemelés nem sikerült"), [this] { advance_timetable_attention_pulse(); });
    });
  }
  timetable_attention_steps_ = TIMETABLE_ATTENTION_STEPS;
  timetable_attention_timer_->start();
}

void TimetableEditorController::advance_timetable_attention_pulse() {
  timetable_attention_steps_ = std::max(0, timetable_attention_steps_ - 1);
  if (timetable_attention_steps_ == 0) {
    timetable_attention_timer_->stop();
    timetable_attention_visible_ = true;
  } else {
    timetable_attention_visible_ = !timetable_attention_visible_;
  }
  editor_page_->aggregate_model()->set_attention_visible(timetable_attention_visible_);
}

}  // namespace zorvek
