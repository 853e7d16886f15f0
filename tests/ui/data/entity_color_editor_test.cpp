// The colour block of the entity editors: automatic and custom colours, the hex field, the
// reroll and the details row swatch.
#include "domain/errors.h"
#include "ui/data/entity_color_editor.h"
#include "ui_system/components/details_panel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace zorvek::testing {
namespace {

// Exercises the colour editor on its own, with a suggestion function that answers from this list
// by reroll number and notes each number it was asked for. The notes show when the editor asks for
// a new automatic colour and when it leaves the current one alone. The colour dialog is replaced
// by a function, so no modal window opens. The last test covers the separate function that turns
// the colour row of a details panel into a swatch.
const QStringList SUGGESTIONS{"#112233", "#445566", "#778899", "#AABBCC"};

struct Editor {
  Editor(const QString& mode = "auto", const QString& color = "#112233")
      : editor([this](int reroll) {
          asked.push_back(reroll);
          // A number past the fourth colour gives an empty string instead of failing an index
          // check.
          return SUGGESTIONS.value(reroll);
        }, mode, color) {}
  // Declared before the editor because members are initialised in this order and the suggestion
  // function writes here.
  QList<int> asked;
  EntityColorEditor editor;
};

TEST(EntityColorEditor, ACustomHexIsNormalisedOrRefusedWithThePolicysMessage) {
  Editor made("custom", "#123456");
  EntityColorEditor& editor = made.editor;
  EXPECT_EQ(editor.color_mode(), "custom");
  EXPECT_EQ(editor.hex_value()->text(), "#123456");
  editor.hex_value()->setText("#abcdef");
  EXPECT_EQ(editor.color_value(), "#ABCDEF");
  editor.hex_value()->setText("#abcde");
  // The mode stays custom on unfinished text; the check happens when the value is read.
  EXPECT_EQ(editor.color_mode(), "custom");
  try {
    (void)editor.color_value();
    ADD_FAILURE() << "five digits are no colour";
  } catch (const ValidationError& error) {
    EXPECT_EQ(error.message(), "A szín csak #RRGGBB formátumú, alfa nélküli hex érték lehet.");
  }
  EXPECT_TRUE(editor.swatch->toolTip().startsWith("#ABCDEF")) << "the swatch keeps the last valid colour";
  EXPECT_TRUE(editor.hex_value()->styleSheet().contains("border"));
  // Reading the value no longer throws: it is the colour given at construction, neither the five
  // digits nor #ABCDEF.
  editor.automatic_button->setChecked(true);
  EXPECT_EQ(editor.color_value(), "#123456") << "automatic mode shows the initial colour until a reroll";
}

TEST(EntityColorEditor, RerollsStepOnAndThenTheContextNoLongerReplacesTheColour) {
  Editor made;
  EntityColorEditor& editor = made.editor;
  EXPECT_FALSE(editor.reroll_button->isHidden());
  EXPECT_FALSE(editor.picker_button->isEnabled());
  editor.refresh_automatic_context();
  // Construction has asked for nothing; this first refresh asks for number 0.
  EXPECT_EQ(made.asked, QList<int>{0});
  editor.reroll_button->click();
  editor.reroll_button->click();
  // The two clicks asked for numbers 1 and 2, and number 2 is the third colour in the list.
  EXPECT_EQ(editor.color_value(), "#778899");
  editor.refresh_automatic_context();
  EXPECT_EQ(made.asked, (QList<int>{0, 1, 2})) << "after a reroll the context leaves the colour alone";
  EXPECT_EQ(editor.color_value(), "#778899");
}

TEST(EntityColorEditor, APickedColourSwitchesToCustom) {
  Editor made;
  EntityColorEditor& editor = made.editor;
  QColor started;
  editor.set_color_picker([&](const QColor& start) {
    started = start;
    return std::optional<QColor>(QColor("#0a0b0c"));
  });
  // In automatic mode the button is disabled and click() would do nothing, so the test enables it.
  editor.picker_button->setEnabled(true);
  editor.picker_button->click();
  EXPECT_EQ(started, QColor("#112233"));
  EXPECT_EQ(editor.color_mode(), "custom");
  EXPECT_EQ(editor.hex_value()->text(), "#0A0B0C");
  // An empty optional stands for a cancelled dialog.
  editor.set_color_picker([](const QColor&) { return std::optional<QColor>(); });
  editor.picker_button->click();
  EXPECT_EQ(editor.color_value(), "#0A0B0C") << "a cancelled dialog changes nothing";
}

TEST(EntityColorEditor, AnInvalidInitialColourIsRefused) {
  // Qt knows "blue" as a colour name, but the editor takes only the hex form, and checks it in
  // automatic mode too.
  EXPECT_THROW(EntityColorEditor([](int) { return QString("#000000"); }, "auto", "blue"), ValidationError);
}

TEST(StyleDetailsColorRow, TheSzinRowBecomesASwatch) {
  ZorvekDetailsPanel panel("osztály");
  panel.show_entity("9.A", true, {{"Név", "9.A", ""}, {"Szín", "#3366cc", ""}});
  style_details_color_row(&panel, "#3366cc", "custom", true);
  ZorvekDetailsRow* row = panel.rows->findChildren<ZorvekDetailsRow*>().at(1);
  EXPECT_EQ(row->value->text(), "  Kézi");
  EXPECT_EQ(row->value->accessibleName(), "Szín: kézi");
  EXPECT_TRUE(row->value->styleSheet().contains("#3366CC"));
  // The row found earlier is still the one changed, so styling works in place. Without the fourth
  // argument the text shows the hex value beside the mode.
  style_details_color_row(&panel, "#3366cc", "auto");
  EXPECT_EQ(row->value->text(), "  #3366CC · Automatikus");
  EXPECT_EQ(row->value->accessibleName(), "Színminta: #3366CC; automatikus szín");
  EXPECT_EQ(row->value->toolTip(), "#3366CC · Automatikus");
  // A panel without a colour row is left as it was.
  ZorvekDetailsPanel without("tanár");
  without.show_entity("Kiss Anna", true, {{"Név", "Kiss Anna", ""}});
  style_details_color_row(&without, "#3366cc", "custom");
  EXPECT_EQ(without.rows->findChildren<ZorvekDetailsRow*>().at(0)->value->text(), "Kiss Anna");
}

}  // namespace
}  // namespace zorvek::testing
