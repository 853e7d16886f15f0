/*
 * Tests ClipboardPreviewDialog, which reads a clipboard through a function it is given, parses the
 * text into a table and hands back a text for the import. Preview ties that function to a shared
 * string, so a test changes the clipboard by assigning to the string, and the dialog sees it on
 * the next reread. Until then clipboard_text() gives the text read last, or its rewritten form
 * once rows have been left out. In the error state the dialog cannot be accepted. The tests of
 * geometry and the pictures show the dialog and wait for its window first.
 */
#include "ui/import/clipboard_preview_dialog.h"

#include "importing/adapters/clipboard/clipboard_workbook.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui_system/components/buttons.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace zorvek {
namespace {

using namespace Qt::StringLiterals;

// A dialog over a clipboard whose text the test sets.
struct Preview {
  // The lambda holds its own share of the string and returns a copy at each call, so the dialog
  // reads whatever the string holds at that moment.
  explicit Preview(QString text, const MasterDataSourceContract& contract = TEACHERS_V1)
      : clipboard(std::make_shared<QString>(std::move(text))),
        dialog(contract, [shared = clipboard] { return *shared; }) {}

  QStringList column_titles() const {
    QStringList titles;
    for (int column = 0; column < dialog.table->columnCount(); ++column) {
      titles.append(dialog.table->horizontalHeaderItem(column)->text());
    }
    return titles;
  }
  QStringList shown_row(int row) const {
    QStringList cells;
    for (int column = 0; column < dialog.table->columnCount(); ++column) {
      const QTableWidgetItem* item = dialog.table->item(row, column);
      cells.append(item ? item->text() : u"<none>"_s);
    }
    return cells;
  }
  // Row numbers are those of the table at the moment of the call, counted from 0 without a
  // recognised header. Select without Clear adds each row to the ones before it, and Rows extends
  // the index in column 0 over the whole row.
  void select_rows(std::initializer_list<int> rows) {
    dialog.table->clearSelection();
    for (const int row : rows) {
      dialog.table->selectionModel()->select(dialog.table->model()->index(row, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
  }
  QString state() const { return dialog.status->property("state").toString(); }

  // Declared before the dialog because members are initialised in this order and the dialog's
  // lambda copies this pointer.
  std::shared_ptr<QString> clipboard;
  ClipboardPreviewDialog dialog;
};

TEST(ClipboardPreview, PlainListShowsEveryLineUnderTheEntityHeader) {
  Preview preview(u"Kiss Anna\nNagy Béla\nTóth Csaba\n"_s);
  const ClipboardPreviewDialog& dialog = preview.dialog;
  EXPECT_EQ(dialog.status->text(), u"✓ Egyszerű lista felismerve – csak az első oszlop kerül beolvasásra."_s);
  EXPECT_EQ(preview.state(), u"ready"_s);
  EXPECT_FALSE(dialog.source_has_header());
  EXPECT_EQ(preview.column_titles(), QStringList{u"Tanár neve"_s});
  EXPECT_EQ(dialog.table->rowCount(), 3);
  EXPECT_EQ(preview.shown_row(0), QStringList{u"Kiss Anna"_s});
  EXPECT_EQ(dialog.summary->text(), u"3 sor · 1 oszlop"_s);
  EXPECT_EQ(dialog.table->accessibleDescription(),
            u"3 sor és 1 oszlop. Egyszerű lista felismerve – csak az első oszlop kerül beolvasásra."_s);
  EXPECT_EQ(dialog.subtitle->text(), u"Itt láthatod a vágólapról beolvasott tanárlistát. Ellenőrizd a sorokat, és ha "
                                     u"minden rendben, lépj tovább."_s);
  EXPECT_TRUE(dialog.continue_button->isEnabled());
  EXPECT_FALSE(dialog.delete_button->isEnabled());
  // isHidden() is used because the dialog is not shown here; isVisible() would be false for a
  // child of an unshown window in any case.
  EXPECT_TRUE(dialog.empty_state->isHidden());
  EXPECT_EQ(dialog.clipboard_text(), *preview.clipboard);
  EXPECT_EQ(dialog.accessibleName(), u"Tanárok vágólap-előnézete"_s);
}

TEST(ClipboardPreview, RecognisedHeaderIsNotDataAndTheFirstColumnKeepsTheEntityHeader) {
  Preview preview(u"Név\tMunkakör\nKiss Anna\ttanár\nNagy Béla\tigazgató"_s);
  const ClipboardPreviewDialog& dialog = preview.dialog;
  EXPECT_EQ(dialog.status->text(), u"✓ Felismert fejléc"_s);
  EXPECT_TRUE(dialog.source_has_header());
  // The table shows the entity's own title over the first column, while headers() keeps the pasted
  // word.
  EXPECT_EQ(preview.column_titles(), (QStringList{u"Tanár neve"_s, u"Munkakör"_s}));
  EXPECT_EQ(dialog.headers(), (QStringList{u"Név"_s, u"Munkakör"_s}));
  EXPECT_EQ(dialog.table->rowCount(), 2);
  EXPECT_EQ(preview.shown_row(0), (QStringList{u"Kiss Anna"_s, u"tanár"_s}));
  EXPECT_EQ(dialog.table->accessibleDescription(), u"2 sor és 2 oszlop. Felismert fejléc."_s);
}

TEST(ClipboardPreview, RaggedRowsWidenTheTableWithNumberedColumns) {
  // The widest row decides the number of columns: the second has three cells, so the table has
  // three and the shorter rows are filled with empty items.
  Preview preview(u"Kiss Anna\nNagy Béla\tx\ty\nTóth Csaba\tz"_s);
  EXPECT_EQ(preview.column_titles(), (QStringList{u"Tanár neve"_s, u"2. oszlop"_s, u"3. oszlop"_s}));
  EXPECT_EQ(preview.shown_row(0), (QStringList{u"Kiss Anna"_s, u""_s, u""_s}));
  EXPECT_EQ(preview.shown_row(2), (QStringList{u"Tóth Csaba"_s, u"z"_s, u""_s}));
  EXPECT_EQ(preview.dialog.table->item(1, 2)->toolTip(), u"y"_s);
  // A pasted header shorter than its rows is completed by number over all columns.
  Preview headed(u"Név\nKiss Anna\tx\ty"_s);
  EXPECT_EQ(headed.dialog.headers(), (QStringList{u"Név"_s, u"2. oszlop"_s, u"3. oszlop"_s}));
  EXPECT_EQ(headed.dialog.column_count(), 3);
}

TEST(ClipboardPreview, OnlyTheFirst200RowsAreShownButAllAreImported) {
  QStringList lines;
  for (int index = 1; index <= 250; ++index) lines.append(u"Tanár %1"_s.arg(index));
  Preview preview(lines.join(u'\n'));
  EXPECT_EQ(preview.dialog.table->rowCount(), 200);
  // 250 lines are read and 200 become table rows. The limit touches only the display: data_rows()
  // and clipboard_text() still hold all 250.
  EXPECT_EQ(preview.dialog.data_rows().size(), 250u);
  EXPECT_EQ(preview.dialog.summary->text(), u"250 sor · 1 oszlop · az első 200 sor látható"_s);
  EXPECT_EQ(preview.dialog.clipboard_text(), lines.join(u'\n'));
}

TEST(ClipboardPreview, LeavingRowsOutRewritesTheTextAndARereadBringsThemBack) {
  const QString raw = u"Név\tMunkakör\nA\t1\nB\t2\nC\t3\nD\t4\nE\t5"_s;
  Preview preview(raw);
  ClipboardPreviewDialog& dialog = preview.dialog;
  // Rows 1 and 3 are B and D, as the header line is not counted. The rewritten text keeps the
  // header and the order of the rest.
  preview.select_rows({1, 3});
  EXPECT_TRUE(dialog.delete_button->isEnabled());
  dialog.delete_button->click();
  EXPECT_EQ(dialog.status->text(), u"✓ 2 sor kihagyva ebből az importból · a Vágólap újraolvasása visszaállítja"_s);
  EXPECT_EQ(preview.state(), u"ready"_s);
  EXPECT_EQ(dialog.table->rowCount(), 3);
  EXPECT_EQ(dialog.clipboard_text(), u"Név\tMunkakör\nA\t1\nC\t3\nE\t5"_s);
  EXPECT_FALSE(dialog.delete_button->isEnabled());

  dialog.table->setFocus();
  // The table now holds A, C and E, so row 0 is A; the Delete key must do the same as the button.
  preview.select_rows({0});
  QTest::keyClick(dialog.table, Qt::Key_Delete);
  EXPECT_EQ(dialog.clipboard_text(), u"Név\tMunkakör\nC\t3\nE\t5"_s);

  dialog.reread_button->click();
  EXPECT_EQ(dialog.table->rowCount(), 5);
  // The rows left out come back because the reread takes the clipboard again, which the deletions
  // did not touch; the result equals raw to the character.
  EXPECT_EQ(dialog.clipboard_text(), raw);
  EXPECT_EQ(dialog.status->text(), u"✓ Felismert fejléc"_s);
}

TEST(ClipboardPreview, ListWithoutHeaderIsRewrittenWithoutOne) {
  Preview preview(u"A\nB\nC"_s);
  preview.select_rows({1});
  // Tanár neve stands over the column here but was never in the text, so the rewrite must not put
  // it in as a first line.
  preview.dialog.delete_selected_rows();
  EXPECT_EQ(preview.dialog.clipboard_text(), u"A\nC"_s);
}

TEST(ClipboardPreview, LeavingEveryRowOutIsAnErrorThatCannotBeAccepted) {
  Preview preview(u"A\nB"_s);
  ClipboardPreviewDialog& dialog = preview.dialog;
  preview.select_rows({0, 1});
  dialog.delete_selected_rows();
  EXPECT_EQ(dialog.status->text(), u"Nem importálható: Minden adatsort kihagytál az előnézetből. A Vágólap "
                                   u"újraolvasása visszaállítja őket."_s);
  EXPECT_EQ(preview.state(), u"error"_s);
  EXPECT_FALSE(dialog.continue_button->isEnabled());
  EXPECT_FALSE(dialog.delete_button->isEnabled());
  EXPECT_FALSE(dialog.empty_state->isHidden());
  EXPECT_EQ(dialog.table->columnCount(), 0);
  EXPECT_TRUE(dialog.summary->text().isEmpty());
  // Calls accept() directly, past the disabled button, to show that the dialog itself refuses; the
  // result stays other than Accepted until a reread restores the rows.
  dialog.accept();
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(dialog.refresh_preview());
  EXPECT_TRUE(dialog.continue_button->isEnabled());
  dialog.continue_button->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(ClipboardPreview, RefusalsShowTheirTextsAndEmptyTheTable) {
  struct Case {
    QString text;
    QString status;
  };
  QStringList wide;
  for (int index = 0; index < 513; ++index) wide.append(u"x"_s);
  // Each text fails for its own reason: blank cells only, 513 columns in one line, a cell of 10001
  // characters, and a header followed by a row with nothing in it.
  const Case cases[] = {
      {u"  \n\t\n"_s, u"Nem találtunk beolvasható listát vagy táblázatot a vágólapon."_s},
      {wide.join(u'\t'), u"Nem importálható: A vágólapon túl sok oszlop található."_s},
      {QString(10'001, u'a'), u"Nem importálható: A vágólap egyik cellája túl hosszú szöveget tartalmaz."_s},
      {u"Tanár neve\tOktatási azonosító\n\t\n"_s,
       u"Nem importálható: A vágólap csak fejlécet tartalmaz; nincs importálható adatsor."_s},
  };
  for (const Case& item : cases) {
    Preview preview(item.text);
    EXPECT_EQ(preview.dialog.status->text(), item.status);
    EXPECT_EQ(preview.state(), u"error"_s);
    EXPECT_FALSE(preview.dialog.refresh_preview());
    EXPECT_FALSE(preview.dialog.continue_button->isEnabled());
    EXPECT_EQ(preview.dialog.subtitle->text(),
              u"Adattípus: Tanárok. Másolj ki egy listát vagy táblázatot, majd olvasd be újra."_s);
    EXPECT_EQ(preview.dialog.clipboard_text(), item.text);
  }
  // An unknown code falls back to a general sentence, while the two below have their own.
  EXPECT_EQ(clipboard_error_text(u"something_else"_s), u"A vágólap tartalma nem olvasható be."_s);
  EXPECT_EQ(clipboard_error_text(u"row_limit_exceeded"_s), u"A vágólapon túl sok sor található."_s);
  EXPECT_EQ(clipboard_error_text(u"cell_limit_exceeded"_s), u"A vágólap kijelölése túl nagy."_s);
}

TEST(ClipboardPreview, RereadFollowsAChangedClipboardAndLeavesTheErrorState) {
  Preview preview(u""_s);
  EXPECT_EQ(preview.state(), u"error"_s);
  *preview.clipboard = u"Kiss Anna"_s;
  // The text that was read stays until the user rereads it.
  EXPECT_EQ(preview.dialog.clipboard_text(), u""_s);
  preview.dialog.reread_button->click();
  EXPECT_EQ(preview.state(), u"ready"_s);
  EXPECT_TRUE(preview.dialog.empty_state->isHidden());
  EXPECT_EQ(preview.dialog.clipboard_text(), u"Kiss Anna"_s);
}

TEST(ClipboardPreview, EveryContractNamesItsEntity) {
  struct Case {
    const MasterDataSourceContract* contract;
    QString header;
    QString word;
  };
  const Case cases[] = {{&TEACHERS_V1, u"Tanár neve"_s, u"tanárlistát"_s},
                        {&CLASSES_V1, u"Osztály neve"_s, u"osztálylistát"_s},
                        {&GROUPS_V1, u"Csoport neve"_s, u"csoportlistát"_s},
                        {&ROOMS_V1, u"Terem neve"_s, u"teremlistát"_s},
                        {&SUBJECTS_V1, u"Tantárgy neve"_s, u"tantárgylistát"_s}};
  for (const Case& item : cases) {
    // Two plain lines give no header, so the title must come from the contract; the word checked
    // next shows that the subtitle follows it too.
    Preview preview(u"Első\nMásodik"_s, *item.contract);
    EXPECT_EQ(preview.column_titles(), QStringList{item.header});
    EXPECT_TRUE(preview.dialog.subtitle->text().contains(item.word)) << item.word.toStdString();
  }
}

TEST(ClipboardPreview, QuotedCellsSurviveTheRewriteAndTheImportReadsWhatThePreviewShows) {
  // The first data row holds a quoted cell with doubled quotes and one cell more than the header,
  // and the last has a formula-like text and a number with leading zeros. A rewrite that lost the
  // quoting or converted values would change them.
  const QString raw = u"Név\tMegjegyzés\n\"Kiss \"\"Tündi\"\" Anna\"\ta\tb\nNagy Béla\tx\n=1+1\t007"_s;
  Preview preview(raw);
  preview.select_rows({1});
  preview.dialog.delete_selected_rows();
  const ClipboardRows back = parse_tabular_clipboard(preview.dialog.clipboard_text());
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[1], (QStringList{u"Kiss \"Tündi\" Anna"_s, u"a"_s, u"b"_s}));
  EXPECT_EQ(back[2], (QStringList{u"=1+1"_s, u"007"_s}));

  // The workbook written from the handed-back text holds the rows still in the preview.
  const ClipboardImportWorkbook workbook(preview.dialog.clipboard_text(), TEACHERS_V1);
  // One of the three data rows was left out, so both sides count two; the header line is in
  // neither.
  EXPECT_EQ(workbook.result().data_rows, static_cast<int>(preview.dialog.data_rows().size()));
}

TEST(ClipboardPreview, EmptyStateCoversTheViewportAlsoAfterAResize) {
  Preview preview(u""_s);
  ClipboardPreviewDialog& dialog = preview.dialog;
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  EXPECT_TRUE(dialog.empty_state->isVisible());
  EXPECT_EQ(dialog.empty_state->geometry(), dialog.table->viewport()->rect());
  dialog.resize(1100, 760);
  // Lets pending resize and layout events run before the geometry is compared again.
  QTest::qWait(0);
  EXPECT_EQ(dialog.empty_state->geometry(), dialog.table->viewport()->rect());
  EXPECT_TRUE(dialog.empty_state->testAttribute(Qt::WA_TransparentForMouseEvents));
}

// Pasted classes with their own header row: each column's title stands where its values
// start, at the left edge of the column, also over the last column, which takes the spare width.
TEST(ClipboardPreview, PastedClassesLineUpUnderTheirTitles) {
  testing::install_application_theme();
  Preview preview(u"Osztály neve\tÉvfolyam\tOsztályfőnök\n9.A\t9\tKiss Anna\n9.B\t9\tNagy Béla\n10.A\t10\tTóth Csaba"_s,
                  CLASSES_V1);
  ClipboardPreviewDialog& dialog = preview.dialog;
  dialog.resize(1240, 720);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  ASSERT_EQ(dialog.table->columnCount(), 3);
  const QHeaderView* header = dialog.table->horizontalHeader();
  for (int column = 0; column < dialog.table->columnCount(); ++column) {
    SCOPED_TRACE(column);
    // An alignment set on the single header item wins over the header's default. Cells are treated
    // alike: without an alignment of their own they count as left and vertically centred.
    const QVariant own = dialog.table->model()->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole);
    const Qt::Alignment title = own.isValid() ? Qt::Alignment(own.toInt()) : header->defaultAlignment();
    const QVariant value = dialog.table->model()->data(dialog.table->model()->index(0, column), Qt::TextAlignmentRole);
    const Qt::Alignment cells = value.isValid() ? Qt::Alignment(value.toInt()) : Qt::AlignLeft | Qt::AlignVCenter;
    // Only the horizontal part is compared, since vertical placement does not move a title
    // sideways from its values.
    EXPECT_EQ(title & Qt::AlignHorizontal_Mask, cells & Qt::AlignHorizontal_Mask);
    EXPECT_TRUE(title & Qt::AlignLeft);
  }
  testing::save_screenshot(dialog, u"clipboard_preview_classes"_s);
}

TEST(ClipboardPreview, Pictures) {
  testing::install_application_theme();
  Preview preview(u"Név\tMunkakör\tOktatási azonosító\nKiss Anna\ttanár\t72345678901\nNagy Béla\tigazgató\t"
                  u"72345678902\nTóth Csaba\ttanár\t\nSzabó Dóra\tgyógypedagógus\t72345678904"_s);
  ClipboardPreviewDialog& dialog = preview.dialog;
  dialog.resize(1240, 720);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  preview.select_rows({1});
  testing::save_screenshot(dialog, u"clipboard_preview_header"_s);
  *preview.clipboard = QString();
  // Rereading the emptied string switches the same dialog to its empty state for the second
  // picture.
  dialog.refresh_preview();
  testing::save_screenshot(dialog, u"clipboard_preview_empty"_s);
}

}  // namespace
}  // namespace zorvek
