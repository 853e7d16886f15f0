#pragma once

#include "ui_system/components/buttons.h"
#include "ui_system/responsive.h"

#include <QFrame>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QToolButton>
#include <QWidget>

#include <optional>
#include <utility>

class QAction;
class QHBoxLayout;
class QLabel;

namespace zorvek {

// One command row of the action toolbar.
struct ZorvekCommandAction {
  QString title;        // button label and menu text
  QString description;  // tooltip, status tip, help text and accessible description
  QString icon_name;    // semantic icon key
  QString command;      // the key that the toolbar emits
  QString shortcut{};   // kept on the menu entry as "shortcutText"; never registered here
};

// The commands of the timetable context, in order.
const QList<ZorvekCommandAction>& timetable_actions();
// The rows of every context, keyed by the context name, in order.
const QList<std::pair<QString, QList<ZorvekCommandAction>>>& context_actions();

// One labelled command: an icon box and a one-line title inside a tool button that paints only
// its frame and state, so that every click reaches the button.
class ZorvekCommandButton : public QToolButton {
  Q_OBJECT

 public:
  ZorvekCommandButton(const ZorvekCommandAction& command, QWidget* parent = nullptr);

  const ZorvekCommandAction& command() const { return command_; }
  void set_density(bool compact);
  // The width that shows the whole title at a density.
  int required_width(bool compact) const;
  // Shown with the description while the command is disabled.
  void set_disabled_reason(const QString& reason);
  const QString& disabled_reason() const { return disabled_reason_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void refresh_icon();
  void refresh_tooltip();

  ZorvekCommandAction command_;
  QHBoxLayout* content_;
  QLabel* icon_label_;
  QLabel* title_label_;
  bool compact_ = false;
  QString disabled_reason_;
};

// The row that holds the command buttons.
class ZorvekActionGroup : public QFrame {
  Q_OBJECT

 public:
  explicit ZorvekActionGroup(QWidget* parent = nullptr);
};

// The menu button that takes the commands which do not fit.
class ZorvekToolbarOverflow : public OverflowButton {
  Q_OBJECT

 public:
  explicit ZorvekToolbarOverflow(QWidget* parent = nullptr);
};

// The row of labelled commands of one context, with an overflow menu for the commands that do
// not fit the width. It only presents commands and reports each as a key; the host runs it.
class ZorvekActionToolbar : public QWidget {
  Q_OBJECT

 public:
  // Commands that never leave the row.
  inline static const QSet<QString> MANDATORY_DIRECT{QStringLiteral("save"), QStringLiteral("settings"),
                                                     QStringLiteral("validate")};
  // The order in which the timetable context moves commands into the menu.
  inline static const QStringList OVERFLOW_REMOVAL_ORDER{QStringLiteral("save_as"), QStringLiteral("print"),
                                                         QStringLiteral("export"), QStringLiteral("open"),
                                                         QStringLiteral("new")};

  explicit ZorvekActionToolbar(QWidget* parent = nullptr);

  // Rebuilds buttons and menu for a context; an unknown name throws std::out_of_range and
  // leaves the toolbar as it was.
  void set_context(const QString& name);
  void set_window_width(int width);
  // Enables or disables every row of a command, in the row and in the menu; an unknown command
  // throws std::out_of_range.
  void set_command_enabled(const QString& command, bool enabled, const QString& reason = QString());

  const QString& context() const { return context_; }
  const QList<ZorvekCommandButton*>& buttons() const { return buttons_; }
  // The first button, and the first menu entry, of a command; null for an unknown one.
  ZorvekCommandButton* button(const QString& command) const;
  QAction* overflow_action(const QString& command) const;
  const QList<QAction*>& overflow_actions() const { return overflow_actions_; }
  ZorvekToolbarOverflow* overflow_button() const { return overflow_button_; }
  ZorvekActionGroup* action_group() const { return action_group_; }
  double last_render_time_ms() const { return last_render_time_ms_; }
  double last_responsive_time_ms() const { return last_responsive_time_ms_; }

 signals:
  void actionTriggered(const QString& command);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  int available_width() const;
  int commands_width(const QSet<QString>& commands, bool compact) const;
  QSet<QString> direct_commands_for_width(int available, bool compact) const;
  void apply_density();

  QHBoxLayout* layout_;
  QString context_;
  QList<ZorvekCommandAction> rows_;
  QList<ZorvekCommandButton*> buttons_;
  QList<QAction*> overflow_actions_;
  ZorvekToolbarOverflow* overflow_button_ = nullptr;
  ZorvekActionGroup* action_group_ = nullptr;
  std::optional<int> window_width_;
  std::optional<std::pair<ResponsiveMode, QSet<QString>>> last_density_;
  double last_render_time_ms_ = 0.0;
  double last_responsive_time_ms_ = 0.0;
};

// The name the main window also uses for it.
using ContextualToolbar = ZorvekActionToolbar;

}  // namespace zorvek
