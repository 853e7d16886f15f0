#pragma once

#include <QHash>
#include <QString>
#include <QWidget>

class QButtonGroup;
class QToolButton;

namespace zorvek {

// The four tabs of the control row that choose the kind of entity the view shows (class,
// teacher, subject, room). In its icon-only form each tab shows its icon with a tooltip.
class TimetableViewTypeControl : public QWidget {
  Q_OBJECT

 public:
  explicit TimetableViewTypeControl(QWidget* parent = nullptr);

  QToolButton* button(const QString& kind) const { return buttons_.value(kind); }
  QButtonGroup* group() const noexcept { return group_; }
  // The kind of the checked tab.
  QString checked_kind() const;
  // Checks a kind's tab without emitting changed; an unknown kind is ignored.
  void set_checked(const QString& kind);
  void set_compact(bool compact);
  void set_icon_only(bool icon_only);
  bool is_icon_only() const;

 signals:
  // A click on a tab, the checked one included.
  void changed(const QString& kind);

 private:
  void refresh_look(QToolButton* button);

  QHash<QString, QToolButton*> buttons_;
  QButtonGroup* group_;
};

}  // namespace zorvek
