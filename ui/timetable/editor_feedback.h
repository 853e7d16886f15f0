#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QTimer;

namespace zorvek {

class ZorvekMessageBox;
struct RuleChangeImpact;
struct TimetableEditorContext;

// The timetable editor's feedback: the session's refusals and advice in the issue banner and
// the status bar, the notice of a rule change that breaks placed lessons, and the attention
// pulse of the full view with the highlights it clears.
class EditorFeedback : public QObject {
 public:
  static constexpr int ATTENTION_INTERVAL_MS = 350;
  static constexpr int ATTENTION_STEPS = 24;

  // Without motion the attention marks stay still and visible.
  EditorFeedback(TimetableEditorContext& context, bool motion_enabled);

  void show_banner(const QString& text, const QString& description, bool show_return);
  void show_editor_feedback(const QString& prefix, const QString& message);
  void show_placement_feedback(const QString& message, bool blocked);
  void show_lesson_edit_feedback(const QString& message, bool blocked);
  void show_lesson_lifecycle_feedback(const QString& message, bool blocked);
  // The notice of a rule change; its "show" answer hands the affected cards to `show_cards`.
  void show_rule_change_impact(const RuleChangeImpact& impact,
                               const std::function<void(const QStringList& lesson_ids)>& show_cards);

  // The cards that the running step placed or edited, so that its advice can tell a hard
  // conflict let through from a mere recommendation; forgotten once the step has returned.
  void note_card_changed_in_step(const QString& lesson_id);

  void pulse_full_timetable_attention(const QStringList& lesson_ids);
  // The full view's and the grid's highlights, the pulse and the issue banner.
  void clear_issue_highlight();
  QTimer* attention_timer() const { return attention_timer_; }
  bool motion_enabled() const { return motion_enabled_; }

 private:
  // Whether a card that the running step placed or edited now has a hard conflict.
  bool step_left_a_conflict() const;
  // The banner after a step that placed or edited a card: refused, done with a hard conflict
  // let through (a decision to go ahead anyway, which is no recommendation), or done with advice.
  void show_step_feedback(const QString& message, bool blocked, const QString& refused, const QString& conflicted,
                          const QString& advised);
  void advance_attention_pulse();

  TimetableEditorContext& context_;
  QTimer* attention_timer_ = nullptr;
  int attention_steps_ = 0;
  bool attention_visible_ = true;
  bool motion_enabled_ = true;
  QStringList cards_changed_in_step_;
  QPointer<ZorvekMessageBox> rule_impact_dialog_;
};

}  // namespace zorvek
