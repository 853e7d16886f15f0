/*
 * Builds the confirmation dialog for a destructive task edit around a text that the caller has
 * already composed. Cancel and apply end the dialog with a result, while the third button only
 * emits a signal and leaves it open. The focus and default-button calls at the end of the
 * constructor belong together and should be changed together.
 */
#include "ui/lesson_cards/teaching_task_change_preview_dialog.h"

#include "ui_system/components/banners.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/named_label.h"
#include "ui_system/icons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace zorvek {

namespace {

// The header card of the entity editors: icon, title and subtitle, styled by their names.
QFrame* header_card(const QString& title, const QString& subtitle, QWidget* parent) {
  auto* shell = named(new QFrame(parent), QStringLiteral("EntityEditorDialogShell"));
  auto* layout = horizontal_box(shell, {16, 12, 16, 12}, 12);
  auto* icon = named(new QLabel(shell), QStringLiteral("EntityEditorIcon"));
  icon->setFixedSize(40, 40);
  icon->setAlignment(Qt::AlignCenter);
  icon->setPixmap(ZorvekIconRegistry::pixmap(QStringLiteral("warning"), IconRole::Action));
  // Pinned to the top, so the icon stays beside the title when the text column grows taller than
  // its 40 pixels.
  layout->addWidget(icon, 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout();
  texts->setSpacing(2);
  auto* title_label = named_label(title, QStringLiteral("EntityEditorTitle"), shell, true);
  auto* subtitle_label = named_label(subtitle, QStringLiteral("EntityEditorSubtitle"), shell, true);
  texts->addWidget(title_label);
  texts->addWidget(subtitle_label);
  layout->addLayout(texts, 1);
  return shell;
}

}  // namespace

TeachingTaskChangePreviewDialog::TeachingTaskChangePreviewDialog(const QString& title, const QString& preview_text,
                                                                 QWidget* parent)
    : QDialog(parent),
      preview(new QLabel(preview_text, this)),
      show_affected(new SecondaryButton(QStringLiteral("Érintett óra megmutatása"), this)),
      cancel(new SecondaryButton(QStringLiteral("Mégse"), this)),
      apply(new PrimaryButton(QStringLiteral("Módosítás alkalmazása"), this)) {
  setObjectName(QStringLiteral("TeachingTaskChangePreviewDialog"));
  setWindowTitle(title);
  setModal(true);
  resize(700, 520);

  auto* layout = vertical_box(this, {22, 18, 22, 18}, 12);
  layout->addWidget(header_card(title, QStringLiteral("A projekt csak a Módosítás alkalmazása után változik meg."), this));
  layout->addWidget(new WarningBanner(
      QStringLiteral("Elhelyezett órakártya és órarendi elhelyezés változik. A teljes művelet egyetlen lépésben "
                     "visszavonható."),
      this));

  preview->setObjectName(QStringLiteral("TeachingTaskDestructivePreview"));
  preview->setAccessibleName(QStringLiteral("Destruktív struktúramódosítás részletes előnézete"));
  // The text can be selected with the cursor keys. The flag also lets the label take the focus
  // when it is clicked.
  preview->setTextInteractionFlags(Qt::TextSelectableByKeyboard);
  preview->setWordWrap(true);
  preview->setFrameShape(QFrame::StyledPanel);
  preview->setMargin(12);
  preview->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // The stretch factor gives the spare height to the preview, so the banner and the buttons keep
  // their size.
  layout->addWidget(preview, 1);

  auto* buttons = new QHBoxLayout();
  buttons->addWidget(show_affected);
  buttons->addStretch(1);
  buttons->addWidget(cancel);
  buttons->addWidget(apply);
  layout->addLayout(buttons);

  // The safe choice is the default: Enter in the freshly opened dialog must not apply.
  apply->setAutoDefault(false);
  // A push button in a dialog is auto-default unless told otherwise and takes over the default
  // role when it gains the focus. With this off for both other buttons, cancel keeps that role.
  show_affected->setAutoDefault(false);
  cancel->setDefault(true);
  setFocusProxy(cancel);
  // A zero timer runs once control is back in the event loop, after the code that opens the dialog
  // has had its turn to set the focus. The button is the timer's context, so the call is dropped
  // if the button is destroyed first.
  QTimer::singleShot(0, cancel, [button = cancel] { button->setFocus(Qt::OtherFocusReason); });

  connect(show_affected, &QPushButton::clicked, this, &TeachingTaskChangePreviewDialog::showAffectedRequested);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Accepting changes no data; the caller acts on the dialog's result.
  connect(apply, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace zorvek
