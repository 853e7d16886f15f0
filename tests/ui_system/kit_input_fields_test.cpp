/*
 * Drives the input controls as a user would, with synthesized clicks, keys and wheel turns, and
 * reads back their text, tooltip, selection, dynamic properties and even pixels. The fixture
 * installs the application theme before each test body, so colours and heights are measured on
 * styled widgets. Signal spies count emissions, and where they are attached decides what counts:
 * before the rows are filled to prove silence, after it to count user actions alone. Tests that
 * depend on real geometry or popups show a page and wait for its exposure first.
 */
#include "tests/ui_system/support/ui_test_support.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/filter_controls.h"
#include "ui_system/components/text_fields.h"
#include "ui_system/tokens.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>

namespace zorvek {
namespace {

class KitInputFields : public ::testing::Test {
 protected:
  void SetUp() override { testing::install_application_theme(); }
};

// Each row is an identifier, a label and an enabled flag. The tests address rows by position, so
// the order matters: 0 is "mat", 1 is "fiz", 2 is the disabled "tort" and 3 is "bio".
QList<CheckableComboItem> subjects() {
  return {{"mat", "Matematika", true},
          {"fiz", "Fizika", true},
          {"tort", "Történelem", false},
          {"bio", "Biológia", true}};
}

TEST_F(KitInputFields, CheckableComboSummaryFollowsTheCheckedRows) {
  CheckableComboField field(QStringLiteral("tantárgy"));
  // Attached before the rows are set, so the zero count further down covers the whole rebuild.
  QSignalSpy changed(&field, &CheckableComboField::selectionChanged);
  EXPECT_EQ(field.lineEdit()->text(), QStringLiteral("Válassz…"));
  EXPECT_TRUE(field.selected_ids().isEmpty());
  EXPECT_EQ(field.view()->accessibleName(), QStringLiteral("Választható tantárgyok"));

  // A disabled row can be checked by its owner; an unknown identifier is ignored.
  field.set_items(subjects(), {"bio", "tort", "mat", "nincs"});
  // Four identifiers went in but "nincs" matches no row, which leaves three checked. From two rows
  // up the summary is a count and the noun given to the constructor.
  EXPECT_EQ(field.lineEdit()->text(), QStringLiteral("3 tantárgy kiválasztva"));
  EXPECT_EQ(field.selected_ids(), QStringList({"mat", "tort", "bio"})) << "row order, not set order";
  EXPECT_EQ(field.toolTip(), QStringLiteral("Matematika\nTörténelem\nBiológia"));
  // The checked rows are separate from the combo's own current item, which has to stay unset or it
  // could replace the summary in the line edit.
  EXPECT_EQ(field.currentIndex(), -1);
  EXPECT_EQ(changed.count(), 0) << "rebuilding the rows emits nothing";

  field.set_selected_ids({"fiz"});
  // A single checked row shows its own label instead of a count.
  EXPECT_EQ(field.lineEdit()->text(), QStringLiteral("Fizika"));
  EXPECT_EQ(changed.count(), 1);
  field.set_selected_ids({"fiz"});
  EXPECT_EQ(changed.count(), 2) << "emits also when nothing changed";

  // An empty selection brings the placeholder back in both the text and the tooltip.
  field.set_selected_ids({});
  EXPECT_EQ(field.lineEdit()->text(), QStringLiteral("Válassz…"));
  EXPECT_EQ(field.toolTip(), QStringLiteral("Válassz…"));
}

TEST_F(KitInputFields, CheckableComboPopupTogglesRowsAndStaysOpen) {
  QWidget page;
  auto* layout = new QVBoxLayout(&page);
  auto* field = new CheckableComboField(QStringLiteral("tantárgy"), &page);
  layout->addWidget(field);
  field->set_items(subjects(), {"tort"});
  page.resize(320, 80);
  page.show();
  // The popup and the row rectangles below need a window that is really on screen, so the test
  // stops here if it never appears.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  // Created after set_items, so the counts below come from the clicks and keys alone.
  QSignalSpy changed(field, &CheckableComboField::selectionChanged);

  field->showPopup();
  QAbstractItemView* list = field->view();
  ASSERT_TRUE(list->isVisible());
  // visualRect answers in viewport coordinates, so the click has to go to the viewport and not to
  // the view itself.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
  EXPECT_EQ(field->selected_ids(), QStringList({"fiz", "tort"}));
  EXPECT_TRUE(list->isVisible()) << "a click toggles and keeps the popup open";
  EXPECT_EQ(changed.count(), 1);

  // The disabled row ignores Space and clicks (the view itself never makes it current);
  // an enabled current row toggles on Space, Return and Enter.
  list->selectionModel()->setCurrentIndex(list->model()->index(2, 0), QItemSelectionModel::NoUpdate);
  QTest::keyClick(list, Qt::Key_Space);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(2, 0)).center());
  EXPECT_EQ(field->selected_ids(), QStringList({"fiz", "tort"}));
  EXPECT_EQ(changed.count(), 1);
  // "mat" starts unchecked, and three toggles take it on, off and on again. It ends checked, and
  // the signal count grows from 1 to 4, one for each key.
  list->setCurrentIndex(list->model()->index(0, 0));
  QTest::keyClick(list, Qt::Key_Space);
  QTest::keyClick(list, Qt::Key_Return);
  QTest::keyClick(list, Qt::Key_Enter);
  EXPECT_EQ(field->selected_ids(), QStringList({"mat", "fiz", "tort"}));
  EXPECT_EQ(changed.count(), 4);
  EXPECT_TRUE(list->isVisible());
  EXPECT_EQ(field->currentIndex(), -1) << "no row becomes the combo's current item";
  EXPECT_EQ(field->lineEdit()->text(), QStringLiteral("3 tantárgy kiválasztva"));
  testing::save_screenshot(*list, QStringLiteral("kit_checkable_combo_popup"));
  field->hidePopup();
}

// An ordinary combo box changes its current item on Down, End and a wheel turn, which would
// overwrite the summary text. The test sends all three to the closed field and expects neither a
// change nor a signal.
TEST_F(KitInputFields, CheckableComboKeepsItsSummaryUnderKeysAndWheel) {
  QWidget page;
  auto* field = new CheckableComboField(QStringLiteral("tantárgy"), &page);
  field->set_items(subjects(), {"fiz", "bio"});
  field->resize(260, 40);
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  QSignalSpy changed(field, &CheckableComboField::selectionChanged);
  field->setFocus();
  QTest::keyClick(field, Qt::Key_Down);
  QTest::keyClick(field, Qt::Key_End);
  // An angle delta of -120 is one wheel notch downwards. The event is built by hand and sent
  // straight to the field, so no real pointer position is involved.
  QWheelEvent wheel(QPointF(100, 20), field->mapToGlobal(QPointF(100, 20)), QPoint(), QPoint(0, -120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(field, &wheel);
  EXPECT_EQ(field->currentIndex(), -1);
  EXPECT_EQ(field->lineEdit()->text(), QStringLiteral("2 tantárgy kiválasztva"));
  EXPECT_EQ(field->selected_ids(), QStringList({"fiz", "bio"}));
  EXPECT_EQ(changed.count(), 0);
}

TEST_F(KitInputFields, CheckablePopupWidthFollowsTheWidestRowUpToACap) {
  // The field is 260 wide, which is the lower limit of the popup. The short label must land
  // exactly on it, while the long one must fall strictly between that limit and the cap of 620.
  const struct {
    const char* label;
    int expected_at_least;
    int expected_at_most;
  } cases[] = {{"Rajz", 260, 260}, {"Nagyon hosszú tantárgynév", 261, 619}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    CheckableComboField field(QStringLiteral("tantárgy"));
    field.resize(260, 40);
    field.set_items({{"x", QString::fromUtf8(c.label), true}});
    field.showPopup();
    const int width = field.view()->minimumWidth();
    EXPECT_GE(width, c.expected_at_least);
    EXPECT_LE(width, c.expected_at_most);
    // The list gets 48 pixels on top of its widest row but is never narrower than the field. A row
    // hint of 200 gives 248 and is raised to 260, while a hint of 300 gives 348.
    EXPECT_EQ(width, std::max(260, field.view()->sizeHintForColumn(0) + 48));
    field.hidePopup();
  }
  CheckableComboField wide(QStringLiteral("tantárgy"));
  wide.resize(260, 40);
  // Two hundred wide letters ask for far more than the cap, so the width stops at exactly 620.
  wide.set_items({{"x", QString(200, QLatin1Char('M')), true}});
  wide.showPopup();
  EXPECT_EQ(wide.view()->minimumWidth(), 620);
  wide.hidePopup();
}

// Records the keys that reach it, as a page would.
class KeySink : public QWidget {
 public:
  int keys = 0;

 protected:
  // Qt passes a key press that a child ignores on to its parent, so the counter shows which keys
  // the combo gave up. Accepting the event here ends its journey.
  void keyPressEvent(QKeyEvent* event) override {
    ++keys;
    event->accept();
  }
};

TEST_F(KitInputFields, ReadOnlyComboHandsWheelAndKeysOn) {
  for (const bool read_only : {true, false}) {
    SCOPED_TRACE(read_only);
    // A new page in each round starts the key counter at zero and leaves no state from the round
    // before.
    KeySink page;
    auto* combo = new ComboField(&page);
    combo->addItems({"Hétfő", "Kedd", "Szerda"});
    combo->set_read_only(read_only);
    combo->resize(200, 40);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));

    const QPointF centre(100, 20);
    QWheelEvent wheel(centre, combo->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(combo, &wheel);
    // An ignored wheel turn is what the toolkit hands on to the parent (the page scrolls).
    EXPECT_EQ(wheel.isAccepted(), !read_only);
    QTest::keyClick(combo, Qt::Key_Down);
    // Called in both rounds: the read-only combo must refuse even a popup requested from code.
    combo->showPopup();

    EXPECT_EQ(combo->property("readOnly").toBool(), read_only);
    if (read_only) {
      // The first item became current when the items were added, and neither the wheel nor the key
      // moved it. The wheel turn does not count as a key, so the page has seen exactly one.
      EXPECT_EQ(combo->currentIndex(), 0);
      EXPECT_EQ(page.keys, 1);
      EXPECT_FALSE(combo->view()->isVisible());
    } else {
      EXPECT_EQ(combo->currentIndex(), 2) << "wheel down then key down, as the platform combo does";
      EXPECT_EQ(page.keys, 0);
      EXPECT_TRUE(combo->view()->isVisible());
      // Closes the popup before the page that owns the combo goes out of scope.
      combo->hidePopup();
    }
  }
}

TEST_F(KitInputFields, InvalidMessageAndTooltipRules) {
  ComboField combo;
  combo.addItems({"Első", "Második"});
  // A valid combo shows its current item as the tooltip. The first added item became current by
  // itself, so no explicit selection is needed here.
  EXPECT_EQ(combo.toolTip(), QStringLiteral("Első"));
  combo.set_invalid(true, QStringLiteral("Kötelező mező"));
  EXPECT_EQ(combo.toolTip(), QStringLiteral("Kötelező mező"));
  combo.setCurrentIndex(1);
  EXPECT_EQ(combo.toolTip(), QStringLiteral("Kötelező mező")) << "an invalid field keeps its message";
  // Once the field is valid the tooltip catches up with the item chosen in the meantime,
  // "Második", and does not return to the one from before the error.
  combo.set_invalid(false);
  EXPECT_EQ(combo.toolTip(), QStringLiteral("Második"));

  // set_invalid is called on the concrete type, so each row pairs a factory with a setter that
  // casts back. The static_cast is valid only while both lambdas in a row name the same class.
  const struct {
    const char* name;
    std::function<QWidget*()> make;
    std::function<void(QWidget*, bool, const QString&)> set_invalid;
  } cases[] = {
      {"text field", [] { return new TextField; },
       [](QWidget* w, bool on, const QString& m) { static_cast<TextField*>(w)->set_invalid(on, m); }},
      {"text area", [] { return new TextArea; },
       [](QWidget* w, bool on, const QString& m) { static_cast<TextArea*>(w)->set_invalid(on, m); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<QWidget> field(c.make());
    field->setToolTip(QStringLiteral("Régi"));
    c.set_invalid(field.get(), true, QString());
    EXPECT_EQ(field->toolTip(), QStringLiteral("Régi")) << "without a message only the look changes";
    c.set_invalid(field.get(), true, QStringLiteral("Hibás érték"));
    EXPECT_EQ(field->accessibleDescription(), QStringLiteral("Hibás érték"));
    // Unlike the combo, these fields have no item text to return to. Clearing with an empty
    // message resets the property but leaves the last tooltip and description in place.
    c.set_invalid(field.get(), false, QString());
    EXPECT_FALSE(field->property("invalid").toBool());
    EXPECT_EQ(field->toolTip(), QStringLiteral("Hibás érték"));
    EXPECT_EQ(field->accessibleDescription(), QStringLiteral("Hibás érték"));
  }
}

// Renders the widget and samples its middle pixel, which is the background only if nothing is
// drawn there, as in an empty field. The centre comes from the picture's size and not the
// widget's, since a grab at scale 2 turns 300 by 40 into 600 by 80 pixels.
QColor centre_colour(QWidget& widget) {
  const QImage picture = widget.grab().toImage();
  return picture.pixelColor(picture.width() / 2, picture.height() / 2);
}

TEST_F(KitInputFields, PropertyChangesApplyTheLookAtOnce) {
  QWidget column;
  auto* layout = new QVBoxLayout(&column);
  auto* field = new TextField(&column);
  layout->addWidget(field);
  column.resize(300, 60);
  column.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&column));
  EXPECT_EQ(centre_colour(*field), QColor::fromString(COLORS.page));
  // Each setter is followed directly by a sample without turning the event loop, so the new look
  // must be applied within the call itself.
  field->set_invalid(true);
  EXPECT_EQ(centre_colour(*field), QColor::fromString(COLORS.danger_surface));
  // Cleared before the read-only check, so that the muted colour can come from the read-only state
  // alone.
  field->set_invalid(false);
  field->setReadOnly(true);
  EXPECT_TRUE(field->isReadOnly());
  EXPECT_EQ(centre_colour(*field), QColor::fromString(COLORS.muted));

  EXPECT_EQ(field->height(), 40);
  field->set_compact(true);
  EXPECT_EQ(field->height(), 36);
  EXPECT_EQ(field->property("sizeVariant").toString(), QStringLiteral("compact"));
}

TEST_F(KitInputFields, SearchFieldCentresItsInlineButtons) {
  QWidget column;
  auto* layout = new QVBoxLayout(&column);
  auto* search = new SearchField(QStringLiteral("Tanár keresése"), &column);
  // An empty name must not leave the field without an accessible name; it falls back to a general
  // one.
  auto* unnamed = new SearchField(QString(), &column, true);
  layout->addWidget(search);
  layout->addWidget(unnamed);
  search->setText(QStringLiteral("Kovács"));  // shows the clear button
  column.resize(320, 100);
  column.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&column));
  // Lets pending layout work finish, because the button positions are read next.
  QCoreApplication::processEvents();
  EXPECT_EQ(search->accessibleName(), QStringLiteral("Tanár keresése"));
  EXPECT_EQ(unnamed->accessibleName(), QStringLiteral("Keresés"));
  for (SearchField* field : {search, unnamed}) {
    const QList<QToolButton*> buttons = field->findChildren<QToolButton*>();
    // Without this the inner loop would pass without checking anything in a field that has no
    // buttons.
    ASSERT_FALSE(buttons.isEmpty());
    for (const QToolButton* button : buttons) {
      EXPECT_EQ(button->iconSize(), QSize(16, 16));
      // A 24 pixel button in a 40 pixel field sits at y 8. A button taller than its field would
      // give a negative value, so the position stops at 0.
      EXPECT_EQ(button->y(), std::max(0, (field->height() - button->height()) / 2));
    }
  }
  testing::save_screenshot(column, QStringLiteral("kit_search_fields"));
}

TEST_F(KitInputFields, DateControlFilterButtonAndGallery) {
  QWidget column;
  column.setFixedWidth(420);
  auto* layout = new QVBoxLayout(&column);
  auto* dates = new DateControl(QString(), &column);
  EXPECT_EQ(dates->accessibleName(), QStringLiteral("Dátumtartomány"));
  // The name is the bare label until a text is set. Setting even an empty text adds the colon and
  // space, so the two states can be told apart.
  dates->setText(QString());
  EXPECT_EQ(dates->accessibleName(), QStringLiteral("Dátumtartomány: "));
  dates->setText(QStringLiteral("2026.09.01. – 2027.06.15."));
  EXPECT_EQ(dates->accessibleName(), QStringLiteral("Dátumtartomány: 2026.09.01. – 2027.06.15."));
  EXPECT_EQ(dates->text(), QStringLiteral("2026.09.01. – 2027.06.15."));
  EXPECT_EQ(dates->height(), 36);

  auto* menu = new QMenu;
  menu->addAction(QStringLiteral("Csak aktívak"));
  auto* filter = new FilterButton(QStringLiteral("Szűrők"), &column, true, menu);
  EXPECT_EQ(filter->objectName(), QStringLiteral("ZorvekFilterButton"));
  EXPECT_EQ(filter->size(), QSize(36, 36));
  EXPECT_EQ(filter->property("uiRole").toString(), QStringLiteral("secondary"));
  // The menu was created without a parent, so it is destroyed with the button only because the
  // button takes it over.
  EXPECT_EQ(menu->parent(), filter) << "the button owns its menu";
  EXPECT_EQ(filter->popupMode(), QToolButton::InstantPopup);
  EXPECT_EQ(FilterButton(QStringLiteral("Szűrők"), nullptr, false).size(), QSize(40, 40));

  auto* bar = new FilterBar(&column);
  auto* bar_row = new QHBoxLayout(bar);
  bar_row->addWidget(new SearchField(QStringLiteral("Keresés"), bar, true));
  auto* combo = new ComboField(bar, true);
  combo->addItems({"Minden osztály", "9.A"});
  bar_row->addWidget(combo);
  // The button was created as a child of the column; adding it to the bar's layout makes the bar
  // its parent.
  bar_row->addWidget(filter);
  auto* invalid = new TextField(QStringLiteral("Hibás"), &column);
  invalid->set_invalid(true, QStringLiteral("Kötelező"));
  auto* read_only = new ComboField(&column);
  read_only->addItem(QStringLiteral("Csak olvasható"));
  read_only->set_read_only(true);
  auto* disabled = new TextField(QStringLiteral("Letiltva"), &column);
  disabled->setEnabled(false);
  auto* area = new TextArea(&column);
  area->setPlainText(QStringLiteral("Megjegyzés a tanévhez"));
  area->setFixedHeight(70);
  // The list type is spelled out because the elements are pointers to different classes, from
  // which no common type could be deduced.
  for (QWidget* widget : std::initializer_list<QWidget*>{bar, dates, invalid, read_only, disabled, area}) {
    layout->addWidget(widget);
  }
  testing::save_screenshot(column, QStringLiteral("kit_input_fields"));
}

}  // namespace
}  // namespace zorvek
