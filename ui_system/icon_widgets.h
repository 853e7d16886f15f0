#pragma once

#include "ui_system/icons.h"
#include "ui_system/metrics.h"

#include <QString>
#include <QToolButton>

class QIcon;
class QLabel;

namespace zorvek {

// Binds a navigation target's icon, tooltip and accessible texts to a tool button.
struct ZorvekNavigationIcon {
  QString semantic_key;
  QString label;
  IconRole role = IconRole::Navigation;

  void apply(QToolButton* button, bool active = false) const;
};

// Binds a status glyph ("saved", "dirty") to a text label.
struct ZorvekStatusIcon {
  QString semantic_key;
  QString accessible_name;

  void apply(QLabel* label, const QString& colour) const;
};

// Shows the icon centred in a square label `side` pixels wide, drawn `drawn` pixels wide.
void show_centred_icon(QLabel* label, const QIcon& icon, int side, int drawn);

// A square icon-only tool button; the accessible name doubles as its tooltip.
class ZorvekIconButton : public QToolButton {
  Q_OBJECT

 public:
  ZorvekIconButton(const QString& semantic_key, const QString& accessible_name, QWidget* parent = nullptr,
                   IconRole role = IconRole::Inline, int size = CONTROLS.icon_button);

  const QString& semantic_key() const { return semantic_key_; }

 private:
  QString semantic_key_;
};

}  // namespace zorvek
