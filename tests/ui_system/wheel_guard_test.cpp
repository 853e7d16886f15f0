// The mouse wheel over a form's combo or spin box scrolls the form unless the control has the
// keyboard focus: the value never changes under a turn meant for the page.
#include "tests/ui_system/support/ui_test_support.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/wheel_guard.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

// A scrolling form, taller than its window, with a combo and a spin box among spacers.
struct ScrollingForm {
  ScrollingForm() {
    install_wheel_guard(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    // The field the user is typing in: it, not the controls below, has the keyboard focus.
    typing = new QLineEdit(content);
    layout->addWidget(typing);
    layout->addSpacing(200);
    combo = new ComboField(content);
    for (const char* text : {"1.a", "1.a napközi", "1.b", "2.a"}) combo->addItem(QString::fromUtf8(text));
    layout->addWidget(combo);
    spin = new QSpinBox(content);
    spin->setRange(0, 10);
    spin->setValue(5);
    layout->addWidget(spin);
    layout->addSpacing(1200);
    area.setWidget(content);
    area.setWidgetResizable(true);
    area.resize(400, 400);
    area.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&area));
    typing->setFocus();
  }

  // One notch down over the middle of a widget.
  static void turn_over(QWidget* widget) {
    const QPointF centre = QPointF(widget->rect().center());
    QWheelEvent wheel(centre, widget->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &wheel);
  }

  QScrollArea area;
  QLineEdit* typing = nullptr;
  ComboField* combo = nullptr;
  QSpinBox* spin = nullptr;
};

TEST(WheelGuard, AnUnfocusedControlKeepsItsValueAndTheFormScrolls) {
  ScrollingForm form;
  ASSERT_FALSE(form.combo->hasFocus());
  ASSERT_FALSE(form.spin->hasFocus());
  for (QWidget* control : {static_cast<QWidget*>(form.combo), static_cast<QWidget*>(form.spin)}) {
    const int before = form.area.verticalScrollBar()->value();
    ScrollingForm::turn_over(control);
    EXPECT_GT(form.area.verticalScrollBar()->value(), before) << control->metaObject()->className();
  }
  EXPECT_EQ(form.combo->currentIndex(), 0);
  EXPECT_EQ(form.spin->value(), 5);
  // The turn never hands them the focus that would let the next one change the value.
  EXPECT_EQ(form.combo->focusPolicy(), Qt::StrongFocus);
  EXPECT_EQ(form.spin->focusPolicy(), Qt::StrongFocus);
}

TEST(WheelGuard, AFocusedControlTakesTheTurn) {
  ScrollingForm form;
  form.area.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form.area));
  form.combo->setFocus();
  ASSERT_TRUE(form.combo->hasFocus());
  ScrollingForm::turn_over(form.combo);
  EXPECT_EQ(form.combo->currentIndex(), 1);
  form.spin->setFocus();
  ScrollingForm::turn_over(form.spin);
  EXPECT_EQ(form.spin->value(), 4);
}

}  // namespace
}  // namespace zorvek
