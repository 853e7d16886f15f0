#pragma once

#include "ui_system/components/banners.h"
#include "ui_system/components/cards.h"

#include <QIcon>
#include <QPushButton>
#include <QString>

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace zorvek {

// An option card of a wizard. A click, Return, Enter or Space only emits activated: the card
// never selects itself, its owner decides and calls setSelected.
class WizardSelectableCard : public ActionCard {
  Q_OBJECT

 public:
  WizardSelectableCard(const QString& title, const QString& description, const QIcon& icon,
                       const QString& accessible_name, QWidget* parent = nullptr);

  bool isSelected() const { return selected_; }
  void setSelected(bool selected);

  QLabel* const marker;
  QLabel* const icon;
  QLabel* const title;
  QLabel* const description;

 signals:
  void activated();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool selected_ = false;
};

// A titled card of a wizard page; the owner fills `body_layout`. Without a title there is no
// header row and `header_layout` stays empty.
class WizardSectionCard : public SectionCard {
  Q_OBJECT

 public:
  explicit WizardSectionCard(const QString& title = QString(), const QString& icon_kind = QStringLiteral("document"),
                             QWidget* parent = nullptr);

  QHBoxLayout* const header_layout;
  QVBoxLayout* const body_layout;
};

// A checkable tab of one timetable profile; the name and, when given, the subtitle on a
// second line. Keeping one tab checked at a time is the owner's work.
class WizardProfileTab : public QPushButton {
  Q_OBJECT

 public:
  explicit WizardProfileTab(const QString& name, const QString& subtitle = QString(), QWidget* parent = nullptr);
};

// The wizard's error line; hidden until its owner sets a text and shows it.
class WizardValidationBanner : public ErrorBanner {
  Q_OBJECT

 public:
  explicit WizardValidationBanner(QWidget* parent = nullptr);
};

}  // namespace zorvek
