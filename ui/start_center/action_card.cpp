/*
 * Builds a card with an icon beside its texts and a full-width button below, and switches it
 * between a normal and a compact size. The constructor sets the normal measures, and set_compact
 * later changes height, margins, spacing and icon box on the same widgets. A click on the button
 * leaves the card as its own signal.
 */
#include "ui/start_center/action_card.h"

#include "ui/start_center/soft_shadow.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/plain_text_labels.h"
#include "ui_system/components/repolish.h"
#include "ui_system/icon_widgets.h"
#include "ui_system/icons.h"
#include "ui_system/tokens.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zorvek::start_center {

namespace {

constexpr int NORMAL_HEIGHT = 236;
constexpr int COMPACT_HEIGHT = 202;

}  // namespace

ActionCard::ActionCard(const QString& title, const QString& description, const QString& button_text,
                       const QString& icon_name, const QString& accent, const QString& object_name, QWidget* parent)
    : zorvek::ActionCard(parent) {
  setObjectName(object_name);
  setProperty("startCard", true);
  setAccessibleName(title);
  setAccessibleDescription(description);
  // The width hint is ignored, so the surrounding layout alone decides the width, and long texts
  // wrap instead of widening the card.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  setFixedHeight(NORMAL_HEIGHT);
  add_soft_shadow(this);

  auto* layout = vertical_box(this, {28, 24, 28, 24}, 15);
  intro_ = new QHBoxLayout();
  intro_->setSpacing(24);
  icon_ = named(new QLabel(this), QStringLiteral("StartActionIcon"));
  show_centred_icon(icon_, zorvek_icon(icon_name, IconRole::Illustration, accent, accent), 96, 52);
  icon_->setAccessibleName(QStringLiteral("%1 ikon").arg(title));
  icon_->setProperty("compact", false);
  intro_->addWidget(icon_);
  auto* texts = new QVBoxLayout();
  texts->setSpacing(7);
  // This stretch and the one after the description centre the texts vertically beside the icon.
  texts->addStretch();
  auto* title_label = wrapped_plain_label(QStringLiteral("StartCardTitle"), title, this);
  texts->addWidget(title_label);
  auto* description_label = wrapped_plain_label(QStringLiteral("StartCardDescription"), description, this);
  texts->addWidget(description_label);
  texts->addStretch();
  intro_->addLayout(texts, 1);
  layout->addLayout(intro_, 1);

  button_ = new PrimaryButton(button_text, this);
  // The accent depends on the object name, so renaming that card would turn its button blue.
  button_->setProperty("accent", object_name == QLatin1String("NewProjectCard") ? QStringLiteral("teal")
                                                                                 : QStringLiteral("blue"));
  button_->setAccessibleName(button_text);
  button_->setAccessibleDescription(description);
  button_->set_size_variant(QStringLiteral("large"));
  button_->setIcon(zorvek_icon(QStringLiteral("right"), IconRole::Inline, COLORS.text_inverse));
  button_->setIconSize(QSize(16, 16));
  // The arrow goes after the text.
  button_->setLayoutDirection(Qt::RightToLeft);
  layout->addWidget(button_);
  connect(button_, &QPushButton::clicked, this, &ActionCard::triggered);
}

void ActionCard::set_compact(bool compact) {
  // The values for false repeat those of the constructor; change both together, or a card that was
  // compact once will not return to its first look.
  setFixedHeight(compact ? COMPACT_HEIGHT : NORMAL_HEIGHT);
  const int icon_size = compact ? 64 : 96;
  icon_->setFixedSize(icon_size, icon_size);
  intro_->setSpacing(compact ? 16 : 24);
  if (compact) {
    layout()->setContentsMargins(18, 17, 18, 17);
  } else {
    layout()->setContentsMargins(28, 24, 28, 24);
  }
  icon_->setProperty("compact", compact);
  // Style rules that depend on a property are not applied again when it changes, so this must
  // follow setProperty.
  repolish(icon_);
}

}  // namespace zorvek::start_center
