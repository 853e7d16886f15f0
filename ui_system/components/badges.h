#pragma once

#include <QLabel>
#include <QString>

namespace zorvek {

// A small status label; its look comes from the dynamic property `state` ("success",
// "active", "inactive", "disabled", "warning", "danger", "info", "count"). Shows plain text.
class StatusBadge : public QLabel {
  Q_OBJECT

 public:
  explicit StatusBadge(const QString& text = QString(), const QString& state = QStringLiteral("info"),
                       QWidget* parent = nullptr);

  // Replaces text and state, names the badge "Állapot: {text}" and applies the new look.
  void set_state(const QString& text, const QString& state);
};

// A whole number in the info look, named "{count} elem"; pages later change only its text.
class CountBadge : public StatusBadge {
  Q_OBJECT

 public:
  explicit CountBadge(int count = 0, QWidget* parent = nullptr);
};

// A status badge that warns while the data has unsaved changes.
class DirtyStateIndicator : public StatusBadge {
  Q_OBJECT

 public:
  explicit DirtyStateIndicator(const QString& text = QString(), bool dirty = false, QWidget* parent = nullptr);

  void set_dirty_state(const QString& text, bool dirty);
};

}  // namespace zorvek
