#pragma once

#include "ui_system/icon_widgets.h"

#include <QPushButton>
#include <QString>
#include <QToolButton>

class QMenu;

namespace zorvek {

// A push button with a semantic role, copied into the dynamic property `uiRole`, and a size
// variant ("compact", "default", "large") in `sizeVariant` that fixes its height. Takes the
// focus by Tab only; Return and Enter click it. An unknown size variant throws
// std::logic_error "Unknown button size: {size}", also from the constructor.
class RoleButton : public QPushButton {
  Q_OBJECT

 public:
  explicit RoleButton(const QString& text = QString(), QWidget* parent = nullptr,
                      const QString& size = QStringLiteral("default"));

  // The fixed height of a size variant; throws for an unknown one.
  static int height_for(const QString& size);

  void set_size_variant(const QString& size);
  // An inline-role icon at 18 x 18 px; white on a primary button.
  void set_icon_kind(const QString& kind);

 protected:
  RoleButton(const char* role, const QString& text, QWidget* parent, const QString& size);
  void keyPressEvent(QKeyEvent* event) override;
};

class PrimaryButton : public RoleButton {
  Q_OBJECT

 public:
  explicit PrimaryButton(const QString& text = QString(), QWidget* parent = nullptr,
                         const QString& size = QStringLiteral("default"))
      : RoleButton("primary", text, parent, size) {}
};

class SecondaryButton : public RoleButton {
  Q_OBJECT

 public:
  explicit SecondaryButton(const QString& text = QString(), QWidget* parent = nullptr,
                           const QString& size = QStringLiteral("default"))
      : RoleButton("secondary", text, parent, size) {}
};

// A secondary button with an icon kind before its text; none when `icon` is empty.
SecondaryButton* secondary_button_with_icon(const QString& text, const QString& icon, QWidget* parent,
                                            const QString& size = QStringLiteral("default"));

class TertiaryButton : public RoleButton {
  Q_OBJECT

 public:
  explicit TertiaryButton(const QString& text = QString(), QWidget* parent = nullptr,
                          const QString& size = QStringLiteral("default"))
      : RoleButton("tertiary", text, parent, size) {}
};

class DangerButton : public RoleButton {
  Q_OBJECT

 public:
  explicit DangerButton(const QString& text = QString(), QWidget* parent = nullptr,
                        const QString& size = QStringLiteral("default"))
      : RoleButton("danger", text, parent, size) {}
};

class GhostButton : public RoleButton {
  Q_OBJECT

 public:
  explicit GhostButton(const QString& text = QString(), QWidget* parent = nullptr,
                       const QString& size = QStringLiteral("default"))
      : RoleButton("ghost", text, parent, size) {}
};

// An icon-only button with a role ("ghost" unless given), 36 px square when compact and
// 40 px otherwise.
class IconButton : public ZorvekIconButton {
  Q_OBJECT

 public:
  IconButton(const QString& kind, const QString& accessible_name, QWidget* parent = nullptr,
             const QString& role = QStringLiteral("ghost"), bool compact = false);
};

// The "more" button whose menu (attached by the caller) opens at once on press.
class OverflowButton : public IconButton {
  Q_OBJECT

 public:
  explicit OverflowButton(const QString& accessible_name = QStringLiteral("További műveletek"),
                          QWidget* parent = nullptr, bool compact = false);
};

// A button whose main part triggers and whose arrow part opens a menu.
class SplitButton : public QToolButton {
  Q_OBJECT

 public:
  SplitButton(const QString& text, QWidget* parent = nullptr, const QString& role = QStringLiteral("secondary"),
              QMenu* menu = nullptr);
};

}  // namespace zorvek
