#include "ui_system/components/empty_state.h"

#include "ui_system/icons.h"

#include <QVBoxLayout>

namespace zorvek {

EmptyState::EmptyState(const QString& title_text, const QString& message_text, const QString& icon_kind,
                       QWidget* parent)
    : QFrame(parent), icon(new QLabel(this)), title(new QLabel(this)), message(new QLabel(this)) {
  setObjectName(QStringLiteral("ZorvekEmptyState"));
  auto* layout = new QVBoxLayout(this);
  // Centred vertically; the labels take the whole width and centre their own text, so that a
  // long message wraps at the frame's width rather than at its own preferred width.
  layout->setAlignment(Qt::AlignVCenter);

  icon->setObjectName(QStringLiteral("ZorvekEmptyStateIcon"));
  icon->setPixmap(ZorvekIconRegistry::pixmap(icon_kind, IconRole::Illustration, QString(), false, 40));
  icon->setFixedSize(40, 40);
  icon->setAlignment(Qt::AlignCenter);

  title->setObjectName(QStringLiteral("ZorvekEmptyStateTitle"));
  title->setTextFormat(Qt::PlainText);
  title->setText(title_text);
  title->setAlignment(Qt::AlignCenter);

  message->setObjectName(QStringLiteral("ZorvekEmptyStateMessage"));
  message->setTextFormat(Qt::PlainText);
  message->setText(message_text);
  message->setAlignment(Qt::AlignCenter);
  message->setWordWrap(true);

  layout->addWidget(icon, 0, Qt::AlignHCenter);
  layout->addWidget(title);
  layout->addWidget(message);
  setAccessibleName(QStringLiteral("%1. %2").arg(title_text, message_text).trimmed());
}

}  // namespace zorvek
