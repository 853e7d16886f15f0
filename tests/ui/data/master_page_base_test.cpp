// The shared behaviour of the list pages over a small page built on the base: notices,
// prompts with prompts off, the details surface by width, the stacked filter row, the
// editors' helpers and the dialogs' screen fit.
#include "domain/errors.h"
#include "ui_system/dialog_fit_geometry.h"
#include "ui/data/data_navigation.h"
#include "ui_system/components/dialog_screen_fit.h"
#include "ui/data/master_page_base.h"
#include "ui/rules/inline_notice.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/data_table.h"
#include "ui_system/components/details_drawer.h"
#include "ui_system/components/linked_entity_list.h"
#include "ui_system/responsive.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace zorvek::testing {
namespace {

// SamplePage builds a header, a filter bar, a table and a details panel, then hands them to the
// base through install_filter_row and install_details_surfaces. The layout tests pass the width
// they want to apply_width_mode, so the chosen layout follows that number and not the real window.
// The notice tests call the base's helpers, which the using declarations make public. The last two
// tests need no page: one calls static helpers, the other fits a dialog to the screen.
class SamplePage : public MasterPageBase {
 public:
  // The false turns the prompts off, which the first test relies on.
  SamplePage() : MasterPageBase(nullptr, false) {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(24, 18, 24, 18);
    auto* header_row = new QHBoxLayout();
    header = new DataSectionHeader("Osztályok", "Osztályok és évfolyamok", this);
    filters = new MasterDataFilterBar(this);
    search = new MasterDataSearchBar("Keresés…", filters);
    combo = new ComboField(filters);
    // The long entry is there for its width: the filter test expects the combo's minimum width to
    // hold it in full.
    combo->addItem("Minden intézményegység és intézménytípus", "");
    combo->addItem("Gimnázium", "g");
    toggle = new SecondaryButton("Részletek", filters);
    toggle->setCheckable(true);
    create = new PrimaryButton("Új osztály", filters);
    // This order fixes the layout indexes that the filter test checks: search 0, combo 1, toggle
    // 2, create 3. The casts give the braced list a single element type, without which the loop
    // would not compile.
    for (QWidget* widget : {static_cast<QWidget*>(search), static_cast<QWidget*>(combo), static_cast<QWidget*>(toggle),
                            static_cast<QWidget*>(create)}) {
      filters->body_layout->addWidget(widget);
    }
    header_row->addWidget(header);
    header_row->addWidget(filters, 1);
    root->addLayout(header_row);
    // Only the search and the combo are handed over as movable; the toggle and the create button
    // stay in the header row.
    install_filter_row(root, {search, combo});
    // The base makes the notice; the page only gives it a place between the filters and the table.
    root->addWidget(notice);
    auto* body = new QHBoxLayout();
    table = new ZorvekDataTable(this);
    panel = new EntityActionPanel("osztály", "Kapcsolódó csoportok", "Órarendi korlátok", this);
    body->addWidget(table, 1);
    body->addWidget(panel);
    root->addLayout(body, 1);
    // The base gets the body layout together with the panel, because it takes the panel out for
    // the drawer and puts it back when docked.
    install_details_surfaces(body, panel, toggle, table);
    // Bound to toggled and not to clicked, so setChecked() from a test or from the base takes the
    // same path as a user's click.
    QObject::connect(toggle, &QAbstractButton::toggled, this, [this](bool checked) { toggle_panel(checked); });
  }

  // Two separate decisions from one width: the compact limit picks the docked panel or the drawer,
  // while the filters stack by the room their own row needs.
  void apply_width_mode(int width) {
    compact_ = responsive_policy.is_compact(width);
    apply_details_mode(compact_);
    fit_filter_row(width);
  }
  // Shows the page in a window of the given width, laid out for that width or another one.
  void show_laid_out(int window_width, int width) {
    resize(window_width, 800);
    // Shown before the mode is applied, since isVisible() on the drawer or the panel can be true
    // only inside a visible page.
    show();
    apply_width_mode(width);
  }

  using MasterPageBase::confirm;
  using MasterPageBase::delete_confirm;
  using MasterPageBase::info;
  using MasterPageBase::report_error;
  using MasterPageBase::required_header_width;
  using MasterPageBase::show_notice;

  MasterDataSearchBar* search = nullptr;
  ComboField* combo = nullptr;
  SecondaryButton* toggle = nullptr;
  PrimaryButton* create = nullptr;
  ZorvekDataTable* table = nullptr;
  EntityActionPanel* panel = nullptr;

 protected:
  // Empty, as no test here opens a row menu.
  void show_row_menu(const QModelIndex&, const QPoint&) override {}
};

TEST(MasterPageBase, WithPromptsOffNothingModalOpens) {
  SamplePage page;
  // With prompts off the answer is yes at once; a modal box would hold the test up until somebody
  // answered it.
  EXPECT_TRUE(page.confirm("Inaktiválás", "Biztosan?"));
  EXPECT_TRUE(page.delete_confirm("Osztály végleges törlése", "9.A"));
  page.report_error("Az osztály nem törölhető",
                    std::make_exception_ptr(ReferentialIntegrityError(
                        "Az osztályhoz csoport vagy órakártya kapcsolódik, ezért csak inaktiválható.")));
  // The bare message goes to last_error, while the notice puts the title and a colon before it.
  EXPECT_EQ(page.last_error, "Az osztályhoz csoport vagy órakártya kapcsolódik, ezért csak inaktiválható.");
  EXPECT_EQ(page.notice->text(),
            "Az osztály nem törölhető: Az osztályhoz csoport vagy órakártya kapcsolódik, ezért csak inaktiválható.");
  EXPECT_EQ(page.notice->property("tone").toString(), "error");
  // isHidden() reads the widget's own state, so it works although this page is never shown;
  // isVisible() would be false here in either case.
  EXPECT_FALSE(page.notice->isHidden());
  page.info("Az osztály már inaktív.");
  EXPECT_EQ(page.notice->property("tone").toString(), "info");
}

TEST(MasterPageBase, ASuccessNoticeGoesAfterFiveSecondsOrWhenThePageHides) {
  SamplePage page;
  page.show();
  // The true makes the notice transient: it starts the timer and lets the notice go when the page
  // hides.
  page.show_notice("Mentve.", "success", true);
  EXPECT_EQ(page.notice->timer()->interval(), 5000);
  // Waits on the real timer, with three seconds to spare over its five, and returns as soon as the
  // notice is hidden.
  EXPECT_TRUE(QTest::qWaitFor([&] { return page.notice->isHidden(); }, 8000));
  page.show_notice("Mentve.", "success", true);
  page.report_error("Hiba", std::make_exception_ptr(ValidationError("Rossz.")));
  EXPECT_FALSE(page.notice->timer()->isActive()) << "an error replaces the transient notice and stays";
  // Hiding the page clears only a transient notice, so the error text must survive this.
  page.hide();
  EXPECT_FALSE(page.notice->text().isEmpty());
  page.show();
  page.show_notice("Mentve.", "success", true);
  // Comes well within the five seconds, so it is the hiding and not the timer that removes the
  // notice.
  page.hide();
  EXPECT_TRUE(page.notice->isHidden());
}

TEST(MasterPageBase, TheDetailsPanelDocksOrMovesIntoTheDrawerByWidth) {
  SamplePage page;
  // 1365 is still compact and 1366 below is not, so the two calls stand on either side of the
  // limit. The window itself stays 1400 wide throughout.
  page.show_laid_out(1400, 1365);
  // The drawer holds the panel as soon as the mode is compact, before it is opened for the first
  // time.
  EXPECT_EQ(page.details_drawer->panel(), page.panel);
  EXPECT_FALSE(page.toggle->isHidden());
  page.toggle->setChecked(true);
  EXPECT_TRUE(page.details_drawer->isVisible());
  page.details_drawer->close_drawer();
  EXPECT_FALSE(page.toggle->isChecked()) << "closing the drawer unchecks the toggle";
  page.toggle->setChecked(true);
  // The limit is crossed while the drawer is open. The base has to close it, give the panel back,
  // and uncheck and hide the toggle, or the page would keep an open drawer with nothing in it.
  page.apply_width_mode(1366);
  EXPECT_NE(page.details_drawer->panel(), page.panel);
  EXPECT_TRUE(page.toggle->isHidden());
  EXPECT_FALSE(page.toggle->isChecked());
  EXPECT_FALSE(page.details_drawer->isVisible());
  // Once docked, the panel shows without the toggle, which was unchecked just before.
  EXPECT_TRUE(page.panel->isVisible());
}

TEST(MasterPageBase, FiltersMoveBelowTheHeaderWhenTheRowIsTooNarrowAndComeBackInOrder) {
  SamplePage page;
  page.show_laid_out(1600, 1600);
  // The measurements below start from the unstacked row, so the test stops if 1600 is not wide
  // enough for it.
  ASSERT_FALSE(page.filters_stacked());
  const int needed = page.required_header_width();
  EXPECT_GE(page.combo->minimumWidth(),
            page.combo->fontMetrics().horizontalAdvance("Minden intézményegység és intézménytípus"));
  // One pixel less than the row needs is enough to stack the filters.
  page.apply_width_mode(needed - 1);
  EXPECT_TRUE(page.filters_stacked());
  // Stacking moves the widget to another parent and does not just place it elsewhere, so code that
  // looks for the search under the filter bar will not find it in this state.
  EXPECT_EQ(page.search->parentWidget(), page.filter_row);
  EXPECT_EQ(page.create->parentWidget(), page.filters) << "the buttons stay in the header row";
  const int widened = page.combo->minimumWidth();
  // The second entry is much shorter. If the minimum width followed the chosen entry, the width
  // the row needs would change with every choice.
  page.combo->setCurrentIndex(1);
  page.apply_width_mode(needed + 400);
  EXPECT_FALSE(page.filters_stacked());
  EXPECT_EQ(page.combo->minimumWidth(), widened) << "a minimum width never shrinks";
  EXPECT_EQ(page.filters->body_layout->indexOf(page.search), 0);
  EXPECT_EQ(page.filters->body_layout->indexOf(page.combo), 1);
  // Index 3 shows that the search and the combo went back in front of the toggle at 2, and were
  // not added at the end.
  EXPECT_EQ(page.filters->body_layout->indexOf(page.create), 3);
}

TEST(MasterPageBase, EditorHelpers) {
  QSpinBox spin;
  // The range starts one below zero so that -1 can mean "not given", while 0 stays a real count.
  spin.setRange(-1, 9999);
  spin.setValue(-1);
  EXPECT_EQ(MasterPageBase::optional_count(&spin), std::nullopt);
  spin.setValue(0);
  EXPECT_EQ(MasterPageBase::optional_count(&spin), 0);
  QComboBox combo;
  combo.addItem("A", "a");
  combo.addItem("B", "b");
  MasterPageBase::combo_select(&combo, "b");
  EXPECT_EQ(combo.currentIndex(), 1);
  // An unknown id keeps the current choice: the index stays 1 and does not become the -1 of a
  // failed search.
  MasterPageBase::combo_select(&combo, "x");
  EXPECT_EQ(combo.currentIndex(), 1);
  EXPECT_EQ(EntityActionPanel("osztály", "Kapcsolódó csoportok").linked->title->text(), "Kapcsolódó csoportok");
  // For "csoport" the linked list gets a title of its own in place of the text passed in. The
  // temporary panel lives until the end of the statement, so its title can still be read.
  EXPECT_EQ(EntityActionPanel("csoport", "Kapcsolódó órakártyák").linked->title->text(), "Forrásosztályok");
}

TEST(DialogScreenFit, ADialogFitsItsScreenAndAClosedOneIsLeftAlone) {
  QWidget window;
  window.setGeometry(QApplication::primaryScreen()->availableGeometry());
  window.show();
  auto* dialog = new QDialog(&window);
  // The four numbers are the preferred 620 by 760 and the minimum 560 by 420, the same two sizes
  // that fit_dialog_size gets below.
  fit_dialog_to_screen(dialog, {620, 760, 560, 420});
  const QRect area = available_dialog_geometry(dialog);
  // The expected size is computed from the real screen and the height of the window frame, so the
  // test does not depend on one screen size.
  const DialogFit expected = fit_dialog_size(area, dialog->frameGeometry().height() - dialog->geometry().height(),
                                             {620, 760}, {560, 420});
  EXPECT_EQ(dialog->size(), expected.size);
  EXPECT_EQ(dialog->maximumSize(), expected.maximum);
  settle_dialog_on_screen(dialog, {620, 760, 560, 420});
  // Deleted before the event loop runs again, so work that the call above may have put off meets a
  // dialog that is gone. processEvents() then gives such work its turn, and the test passes if
  // nothing crashes.
  delete dialog;
  QApplication::processEvents();
}

}  // namespace
}  // namespace zorvek::testing
