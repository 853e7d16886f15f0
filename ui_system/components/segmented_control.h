#pragma once

#include <QButtonGroup>
#include <QList>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <utility>

namespace zorvek {

// A row of exclusive segments, the first one checked. Each segment carries
// `segmentPosition` ("first" for the first, "last" for every other) and `active`, which
// follows its checked state. Pages listen to the segments' own click and toggle signals.
class SegmentedControl : public QWidget {
  Q_OBJECT

 public:
  // (key, label) pairs in display order.
  explicit SegmentedControl(const QList<std::pair<QString, QString>>& items, QWidget* parent = nullptr);

  QButtonGroup* group() const { return group_; }
  // The segments by key, in item order.
  const QList<std::pair<QString, QPushButton*>>& buttons() const { return buttons_; }
  // The segment of a key, or null.
  QPushButton* button(const QString& key) const;

 private:
  QButtonGroup* group_;
  QList<std::pair<QString, QPushButton*>> buttons_;
};

}  // namespace zorvek
