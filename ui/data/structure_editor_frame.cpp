#include "ui/data/structure_editor_frame.h"

#include "ui/data/editor_frame.h"
#include "ui/data/master_page_base.h"
#include "ui/lesson_cards/entity_editor_dialog_shell.h"

#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zorvek {

StructureEditorFrame build_structure_editor_frame(QDialog* dialog, const QString& title, const QString& subtitle) {
  StructureEditorFrame frame;
  dialog->setWindowTitle(title);
  dialog->setModal(true);
  auto* root = new QVBoxLayout(dialog);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);
  root->addWidget(new EntityEditorDialogShell(title, subtitle, dialog));
  auto* body = new QVBoxLayout();
  body->setContentsMargins(22, 16, 22, 8);
  body->setSpacing(8);
  root->addLayout(body, 1);
  auto [content, scroll] = MasterPageBase::add_editor_scroll_body(body);
  frame.content = content;
  frame.scroll_area = scroll;
  frame.form = new QFormLayout();
  frame.form->setHorizontalSpacing(16);
  frame.form->setVerticalSpacing(10);
  content->addLayout(frame.form);
  frame.error = new QLabel();
  frame.error->setObjectName(QStringLiteral("EntityEditorError"));
  frame.error->setWordWrap(true);
  frame.error->hide();
  body->addWidget(frame.error);
  frame.buttons = new DataDialogButtonBox();
  auto* footer = new QVBoxLayout();
  footer->setContentsMargins(20, 10, 20, 14);
  footer->addWidget(frame.buttons);
  root->addLayout(footer);
  QObject::connect(frame.buttons->cancel_button, &QPushButton::clicked, dialog, &QDialog::reject);
  return frame;
}

}  // namespace zorvek
