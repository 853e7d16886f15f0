#pragma once

#include <QFrame>
#include <QString>
#include <QWidget>

class QLabel;

namespace zorvek {

// A page title with an optional subtitle, which shows only when it has text and the header is
// not compact. Subclasses may rename the widget and its labels.
class PageHeader : public QWidget {
  Q_OBJECT

 public:
  explicit PageHeader(const QString& title, const QString& subtitle = QString(), QWidget* parent = nullptr);

  void set_compact(bool compact);

  QLabel* const title;
  QLabel* const subtitle;
};

class SectionHeader : public PageHeader {
  Q_OBJECT

 public:
  explicit SectionHeader(const QString& title, const QString& subtitle = QString(), QWidget* parent = nullptr);
};

// The plain frame of a details column, without content of its own.
class DetailsPanel : public QFrame {
  Q_OBJECT

 public:
  explicit DetailsPanel(QWidget* parent = nullptr);
};

}  // namespace zorvek
