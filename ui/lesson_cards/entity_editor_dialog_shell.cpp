/*
 * Builds the header card with icon, title and subtitle, and supplies two layout helpers: a closing
 * button row for dialogs and a two-column form grid for cards.
 */
#include "ui/lesson_cards/entity_editor_dialog_shell.h"

#include "ui_system/components/panel_parts.h"
#include "ui_system/icons.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorvek {

EntityEditorDialogShell::EntityEditorDialogShell(const QString& title, const QString& subtitle, QWidget* parent,
                                                 const QString& icon_key, const QString& tone)
    : SectionCard(parent),
      icon(new QLabel(this)),
      title_label(new QLabel(title, this)),
      subtitle_label(new QLabel(subtitle, this)) {
  setObjectName(QStringLiteral("EntityEditorDialogShell"));
  setProperty("tone", tone);
  // The fixed vertical policy holds the card at its natural height, so spare height goes to the
  // rest of the dialog.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* layout = horizontal_box(this, {20, 16, 20, 16}, 12);
  icon->setObjectName(QStringLiteral("EntityEditorIcon"));
  icon->setFixedSize(40, 40);
  icon->setAlignment(Qt::AlignCenter);
  icon->setAccessibleName(QStringLiteral("Szerkesztés"));
  icon->setPixmap(ZorvekIconRegistry::pixmap(icon_key, IconRole::Action, QString(), false, 20));
  // Top alignment keeps the icon level with the title when the subtitle wraps.
  layout->addWidget(icon, 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout();
  texts->setSpacing(3);
  title_label->setObjectName(QStringLiteral("EntityEditorTitle"));
  subtitle_label->setObjectName(QStringLiteral("EntityEditorSubtitle"));
  subtitle_label->setWordWrap(true);
  texts->addWidget(title_label);
  texts->addWidget(subtitle_label);
  layout->addLayout(texts, 1);
}

// The stretch pushes the buttons to the bottom, so call this after everything else is in the
// layout. Submit accepts the dialog directly, with no check of the fields.
void add_closing_buttons(QDialog& dialog, QVBoxLayout* layout, QPushButton* cancel, QPushButton* submit) {
  layout->addStretch(1);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  buttons->addWidget(cancel);
  buttons->addWidget(submit);
  layout->addLayout(buttons);
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  QObject::connect(submit, &QPushButton::clicked, &dialog, &QDialog::accept);
}

QGridLayout* add_form_grid(SectionCard& card, int column_gap) {
  // Constructing the grid with the card installs it as the card's layout, so the card must not
  // have one yet.
  auto* grid = new QGridLayout(&card);
  grid->setContentsMargins(16, 14, 16, 14);
  grid->setHorizontalSpacing(column_gap);
  grid->setVerticalSpacing(10);
  grid->setColumnStretch(1, 1);
  return grid;
}

}  // namespace zorvek
