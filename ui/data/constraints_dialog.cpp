#include "ui/data/constraints_dialog.h"

#include "ui/data/dialog_screen_fit.h"
#include "ui/data/editor_frame.h"
#include "ui_system/components/event_guard.h"

#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorvek {

ConstraintsDialog::ConstraintsDialog(const QString& title, const QString& introduction, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("EntityConstraintsDialog"));
  setWindowTitle(title + QStringLiteral(" – ZORVEK Ridevuz"));
  setModal(true);
  resize(660, 590);
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);
  root->addWidget(new EntityEditorDialogShell(title, introduction, this, QStringLiteral("settings")));

  auto* body = new QFrame(this);
  body->setObjectName(QStringLiteral("EntityEditorBody"));
  auto* body_layout = new QVBoxLayout(body);
  body_layout->setContentsMargins(22, 18, 22, 20);
  body_layout->setSpacing(12);
  content = new QVBoxLayout();
  content->setSpacing(12);
  body_layout->addLayout(content, 1);
  error = new QLabel(body);
  error->setObjectName(QStringLiteral("DialogInlineError"));
  error->setWordWrap(true);
  error->setFocusPolicy(Qt::StrongFocus);
  error->hide();
  body_layout->addWidget(error);
  root->addWidget(body, 1);

  auto* footer = new QFrame(this);
  footer->setObjectName(QStringLiteral("EntityEditorFooter"));
  auto* footer_layout = new QVBoxLayout(footer);
  footer_layout->setContentsMargins(20, 14, 20, 14);
  buttons = new DataDialogButtonBox(QStringLiteral("Beállítások mentése"), footer);
  footer_layout->addWidget(buttons);
  root->addWidget(footer);
  connect(buttons->cancel_button, &QPushButton::clicked, this, &QDialog::reject);
}

std::pair<QFrame*, QFormLayout*> ConstraintsDialog::card() const {
  auto* frame = new QFrame();
  frame->setObjectName(QStringLiteral("EntityConstraintCard"));
  auto* form = new QFormLayout(frame);
  form->setContentsMargins(16, 14, 16, 14);
  form->setHorizontalSpacing(18);
  form->setVerticalSpacing(12);
  return {frame, form};
}

void ConstraintsDialog::invalid(const QString& message) {
  error->setText(message);
  error->show();
  error->setFocus();
}

void ConstraintsDialog::clear_error() {
  error->clear();
  error->hide();
}

void ConstraintsDialog::fit_to_available_screen(int preferred_width, int preferred_height, int minimum_width,
                                                int minimum_height) {
  fit_ = FitSizes{preferred_width, preferred_height, minimum_width, minimum_height};
  fit_dialog_to_screen(this, preferred_width, preferred_height, minimum_width, minimum_height);
}

void ConstraintsDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  run_guarded("ConstraintsDialog::showEvent", [&] {
    if (layout() != nullptr) layout()->activate();
    if (fit_) {
      settle_dialog_on_screen(this, fit_->preferred_width, fit_->preferred_height, fit_->minimum_width,
                              fit_->minimum_height);
    }
  });
}

}  // namespace zorvek
