/*
 * Gives both review steps one set of continue, back and cancel signals, whether a page brings its
 * own action bar or gets one built here. host() runs once per step and fills the public button
 * pointers. follow_review() and mark_default() then work through those pointers, so both steps
 * have to be hosted first. The progress label exists only when the second step's bar is built
 * here, and its absence is a normal state.
 */
#include "ui/import/teaching_assignment_step_actions.h"

#include "importing/services/teaching_assignment_review_session.h"
#include "ui/import/import_wizard_page_host.h"
#include "ui/import/import_wizard_page_parts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/panel_parts.h"

#include <QBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace zorvek {

TeachingAssignmentStepActions::TeachingAssignmentStepActions(QObject* parent) : QObject(parent) {}

QWidget* TeachingAssignmentStepActions::host(const ImportWizardHostedPage& page, bool scope_step, QWidget* stack) {
  // A set continue_button is the sign that the page has its own bar; the page's widget then goes
  // into the stack unwrapped, and its buttons are only borrowed here.
  if (page.continue_button) {
    // The page carries its own action bar; its requests reach the step machine.
    connect(page.relay, &ImportWizardPageRelay::continueRequested, this,
            &TeachingAssignmentStepActions::continueRequested);
    connect(page.relay, &ImportWizardPageRelay::backRequested, this, &TeachingAssignmentStepActions::backRequested);
    connect(page.relay, &ImportWizardPageRelay::cancelRequested, this,
            &TeachingAssignmentStepActions::cancelRequested);
    // Each step fills only its own pointers, so hosting the second page leaves continue_scope and
    // cancel from the first untouched.
    if (scope_step) {
      continue_scope = page.continue_button;
      cancel = page.cancel_button;
    } else {
      continue_button = page.continue_button;
      back = page.back_button;
    }
    return page.widget;
  }
  auto* host = new QWidget(stack);
  auto* layout = vertical_box(host, {0, 0, 0, 0}, 0);
  page.widget->setParent(host);
  // Stretch 1 gives the page all spare height, while the bar added last keeps its natural height
  // at the bottom.
  layout->addWidget(page.widget, 1);
  const ImportWizardActionBar bar = make_import_wizard_action_bar(host);
  if (scope_step) {
    cancel = new SecondaryButton(QStringLiteral("Mégse"), bar.frame);
    continue_scope = new PrimaryButton(QStringLiteral("Tovább a kapcsolatokhoz"), bar.frame);
    bar.layout->addWidget(cancel);
    bar.layout->addStretch(1);
    bar.layout->addWidget(continue_scope);
    connect(cancel, &QPushButton::clicked, this, &TeachingAssignmentStepActions::cancelRequested);
    connect(continue_scope, &QPushButton::clicked, this, &TeachingAssignmentStepActions::continueRequested);
  } else {
    back = new SecondaryButton(QStringLiteral("Vissza"), bar.frame);
    relation_progress = named(new QLabel(bar.frame), QStringLiteral("TeachingAssignmentRelationProgress"));
    continue_button = new PrimaryButton(QStringLiteral("Tovább az összegzéshez"), bar.frame);
    bar.layout->addWidget(back);
    bar.layout->addStretch(1);
    bar.layout->addWidget(relation_progress);
    bar.layout->addWidget(continue_button);
    connect(back, &QPushButton::clicked, this, &TeachingAssignmentStepActions::backRequested);
    connect(continue_button, &QPushButton::clicked, this, &TeachingAssignmentStepActions::continueRequested);
  }
  layout->addWidget(bar.frame);
  return host;
}

void TeachingAssignmentStepActions::follow_review(const ImportWizardHostedPage& first_page,
                                                  const ImportWizardHostedPage& second_page,
                                                  const TeachingAssignmentReviewSession& session,
                                                  qint64 initial_manual_group_count) {
  // Once the session is closed its outcome is no longer read, and the buttons keep their last
  // state.
  if (session.closed()) return;
  const bool relations_open = session.outcome().review_required_count() > 0;
  // A page with its own action bar keeps its buttons in step itself.
  if (!first_page.continue_button) {
    // With no open relation the second step has nothing to settle, so the button already names the
    // summary as the next stop.
    continue_scope->setEnabled(first_page.can_continue());
    continue_scope->setText(relations_open ? QStringLiteral("Tovább a kapcsolatokhoz")
                                           : QStringLiteral("Tovább az összegzéshez"));
  }
  if (!second_page.continue_button) {
    // The first page is asked again because a decision on the second step can change whether the
    // scope still allows going on.
    continue_button->setEnabled(first_page.can_continue() && second_page.can_continue() && !relations_open);
  }
  if (!relation_progress) return;
  const qint64 total = initial_manual_group_count;
  // With 12 groups at the start and 5 still manual, the badge reads 7 / 12. If 14 were manual, the
  // difference of -2 is held at 0. The total must not be negative, as std::clamp needs its lower
  // bound at or below the upper one.
  const qint64 settled = std::clamp(total - session.outcome().unique_manual_decision_count(), qint64{0}, total);
  relation_progress->setText(QStringLiteral("%1 / %2 kapcsolat rendezve")
      .arg(QString::number(settled), QString::number(total)));
}

void TeachingAssignmentStepActions::mark_default(int step) {
  // Both flags are set on each call, so a step other than 1 or 2 leaves neither button as the
  // default.
  continue_scope->setDefault(step == 1);
  continue_button->setDefault(step == 2);
}

}  // namespace zorvek
