/*
 * A label that shows one message at a time and, for transient ones, a single-shot timer that
 * clears it.
 */
#include "ui/rules/inline_notice.h"

#include "ui_system/components/event_guard.h"
#include "ui_system/components/repolish.h"

#include <QTimer>

namespace zorvek {

InlineNotice::InlineNotice(QWidget* parent) : QLabel(parent), timer_(new QTimer(this)) {
  setObjectName(QStringLiteral("DataInlineNotice"));
  setWordWrap(true);
  setFocusPolicy(Qt::TabFocus);
  hide();
  timer_->setSingleShot(true);
  connect(timer_, &QTimer::timeout, this, guarded("InlineNotice::timeout", [this] { clear_notice(); }));
}

void InlineNotice::show_notice(const QString& text, const QString& tone, bool transient) {
  // A countdown left from an earlier transient notice would otherwise wipe out the new text.
  timer_->stop();
  transient_ = transient;
  setProperty("tone", tone);
  setText(text);
  show();
  // A style sheet that selects on the tone property is not re-evaluated by setProperty alone.
  repolish(this);
  if (tone == u"error") setFocus(Qt::OtherFocusReason);
  if (transient) timer_->start(TRANSIENT_MS);
}

void InlineNotice::clear_notice() {
  timer_->stop();
  transient_ = false;
  clear();
  hide();
}

void InlineNotice::clear_transient() {
  if (transient_) clear_notice();
}

}  // namespace zorvek
