/*
 * Builds the shared frame of a settings dialog from top to bottom: heading shell, body and footer.
 * Subclasses put their cards into `content`, report bad input through invalid() and take the
 * message away with clear_error(). Only the cancel button is connected here, so the save button
 * does nothing until a subclass connects it.
 */
#include "ui/data/constraints_dialog.h"

#include "ui/data/editor_frame.h"
#include "ui_system/components/panel_parts.h"

#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorvek {

ConstraintsDialog::ConstraintsDialog(const QString& title, const QString& introduction, QWidget* parent)
    : ScreenFittedDialog(parent) {
  setObjectName(QStringLiteral("EntityConstraintsDialog"));
  setWindowTitle(title + QStringLiteral(" – ZORVEK Ridevuz"));
  setModal(true);
  resize(660, 590);
  auto* root = vertical_box(this, {0, 0, 0, 0}, 0);
  root->addWidget(new EntityEditorDialogShell(title, introduction, this, QStringLiteral("settings")));

  auto* body = named(new QFrame(this), QStringLiteral("EntityEditorBody"));
  auto* body_layout = vertical_box(body, {22, 18, 22, 20}, 12);
  content = new QVBoxLayout();
  content->setSpacing(12);
  body_layout->addLayout(content, 1);
  error = named(new QLabel(body), QStringLiteral("DialogInlineError"));
  error->setWordWrap(true);
  // Lets the message be reached with Tab or a click as well as by the setFocus() in invalid().
  error->setFocusPolicy(Qt::StrongFocus);
  error->hide();
  body_layout->addWidget(error);
  root->addWidget(body, 1);

  auto* footer = named(new QFrame(this), QStringLiteral("EntityEditorFooter"));
  auto* footer_layout = new QVBoxLayout(footer);
  footer_layout->setContentsMargins(20, 14, 20, 14);
  buttons = new DataDialogButtonBox(QStringLiteral("Beállítások mentése"), footer);
  footer_layout->addWidget(buttons);
  root->addWidget(footer);
  connect(buttons->cancel_button, &QPushButton::clicked, this, &QDialog::reject);
}

// The frame has no parent yet; the caller owns it until it is added to a layout such as `content`.
std::pair<QFrame*, QFormLayout*> ConstraintsDialog::card() const {
  auto* frame = named(new QFrame(), QStringLiteral("EntityConstraintCard"));
  auto* form = new QFormLayout(frame);
  form->setContentsMargins(16, 14, 16, 14);
  form->setHorizontalSpacing(18);
  form->setVerticalSpacing(12);
  return {frame, form};
}

// The label is shown before it takes the focus, because a hidden widget can't receive it at once.
void ConstraintsDialog::invalid(const QString& message) {
  error->setText(message);
  error->show();
  error->setFocus();
}

void ConstraintsDialog::clear_error() {
  error->clear();
  error->hide();
}

}  // namespace zorvek
