// Native printing and preview with fake dialogs and PDF printers: cancelled and accepted print
// dialogs, previews closed with and without a render, the plan's page settings after the user
// turns the page, a render failure inside the preview, and the Hungarian toolbar.
#include "exporting/errors.h"
#include "exporting/layouts/print_view_models.h"
#include "tests/exporting/snapshot_fixture.h"
#include "tests/ui_system/support/answering_print_dialog.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/output/native_print_controller.h"
#include "ui/output/print_preview.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace zorvek::testing {
namespace {

// Every class's timetable, one per page, with two placed lessons of 9.A.
std::vector<TimetablePrintViewModel> class_documents() {
  // The school starts with no placed lessons. The fingerprint is taken last, because it is
  // computed from the snapshot's content and has to cover both added cards.
  ExportSnapshot snapshot = small_school();
  add(snapshot, card("c1"), "d1", "l1");
  add(snapshot, card("c2", {.subject_id = "sub2"}), "d2", "l3");
  snapshot.fingerprint = snapshot_fingerprint(snapshot);
  return build_timetable_print_view_models(
      snapshot, plan_of({.kind = ExportKind::PrintPreview, .scope = TimetableScope::Classes,
                         .layout = {.fit_mode = "fit_page"}}));
}

const PageSettings A4_LANDSCAPE{.paper_size = "A4", .orientation = "landscape", .margin_mm = 6.0};
const LayoutSettings FIT_PAGE{.fit_mode = "fit_page"};

// What a fake preview dialog went through.
struct PreviewLog {
  // Counted before the request is emitted, so a render that fails still counts as one.
  int paints = 0;
  bool closed = false;   // by the controller, as a real dialog would be
  bool escaped = false;  // a failure left the paint handler, which in a real dialog ends the program
};

// A preview dialog that asks for its pages a number of times, lets the test turn the printer
// before each request, and then ends with the given answer unless it was closed meanwhile.
class PaintingPreviewDialog : public QPrintPreviewDialog {
 public:
  // The base class and printer_ refer to the same printer, which must outlive the dialog. The log
  // is a plain pointer and has to outlive it too, because exec() and done() write to it.
  PaintingPreviewDialog(QPrinter& printer, QWidget* parent, int paints, DialogCode answer,
                        std::function<void(QPrinter&)> before_paint, PreviewLog* log)
      : QPrintPreviewDialog(&printer, parent),
        printer_(printer),
        paints_(paints),
        answer_(answer),
        before_paint_(std::move(before_paint)),
        log_(log) {}

  // Stands in for the modal loop without opening a window. Each round runs the test's hook, counts
  // the request and emits it; the closed flag is read before the next round. With paints_ = 3 and
  // a handler that closes the dialog during the first request, the loop ends after one paint and
  // the code given to done() is returned instead of answer_.
  int exec() override {
    for (int paint = 0; paint < paints_ && !log_->closed; ++paint) {
      if (before_paint_) before_paint_(printer_);
      ++log_->paints;
      try {
        emit paintRequested(&printer_);
      } catch (...) {
        // The exception is recorded rather than passed on, so the test can tell a leak out of the
        // handler from a failure that the controller delivers itself.
        log_->escaped = true;
        return Rejected;
      }
    }
    return log_->closed ? result() : answer_;
  }
  // accept() and reject() both end in done(), so closing by either route sets the flag. The base
  // call stores the code that exec() reads back through result().
  void done(int code) override {
    log_->closed = true;
    QPrintPreviewDialog::done(code);
  }

 private:
  QPrinter& printer_;
  int paints_;
  DialogCode answer_;
  std::function<void(QPrinter&)> before_paint_;
  PreviewLog* log_;
};

// The folder must be declared before path, whose initializer uses it. The temporary directory and
// the PDFs in it are deleted with this struct, so it has to live until a test has checked its
// output.
struct PdfPrinters {
  QTemporaryDir folder;
  QString path = folder.filePath("nyomtatas.pdf");

  NativePrintFactories::PrinterFactory factory(const QString& target) const {
    // The target is captured by value, so the returned factory does not depend on this struct or
    // on the caller's string. The directory behind the path still has to exist when printing
    // begins.
    return [target](const PageSettings& page) {
      std::unique_ptr<QPrinter> printer = create_configured_printer(page);
      printer->setOutputFormat(QPrinter::PdfFormat);
      printer->setOutputFileName(target);
      return printer;
    };
  }
};

// Builds the factory for a fake preview. A test that wants to inspect the run passes its own log,
// which must outlive the dialog; the others leave it null.
NativePrintFactories::PreviewDialogFactory painting_preview(int paints, QDialog::DialogCode answer,
                                                            std::function<void(QPrinter&)> before_paint = {},
                                                            PreviewLog* log = nullptr) {
  // The fallback log is shared by the lambda and its copies, so the raw pointer given to a dialog
  // stays valid as long as the factory does. Dialogs from one factory share it, closed flag
  // included: after one has been closed, the next would request no pages. Make a new factory for
  // each preview.
  auto own_log = std::make_shared<PreviewLog>();
  return [paints, answer, before_paint, log, own_log](QPrinter& printer,
                                                      QWidget* parent) -> std::unique_ptr<QPrintPreviewDialog> {
    return std::make_unique<PaintingPreviewDialog>(printer, parent, paints, answer, before_paint,
                                                   log != nullptr ? log : own_log.get());
  };
}

NativePrintFactories::PrintDialogFactory answering_print_dialog(QDialog::DialogCode answer) {
  return [answer](QPrinter&, QWidget* parent) -> std::unique_ptr<QDialog> {
    return std::make_unique<AnsweringPrintDialog>(parent, answer);
  };
}

// The dialog is asked before anything is drawn. A missing file, not just an empty one, shows that
// painting on the PDF printer never began, and the empty statistics show that no render was
// recorded.
TEST(NativePrintController, ACancelledPrintDialogPrintsNothing) {
  const PdfPrinters printers;
  NativePrintController controller({.printer_factory = printers.factory(printers.path),
                                    .print_dialog_factory = answering_print_dialog(QDialog::Rejected)});
  const NativePrintResult result = controller.print_document(class_documents(), A4_LANDSCAPE, FIT_PAGE);
  EXPECT_EQ(result, (NativePrintResult{.accepted = false, .pages = 0, .lessons = 0}));
  EXPECT_FALSE(controller.last_render_stats().has_value());
  EXPECT_FALSE(QFileInfo::exists(printers.path));
}

TEST(NativePrintController, AnAcceptedPrintDialogPrintsEveryDocumentOnThePrinter) {
  const PdfPrinters printers;
  NativePrintController controller({.printer_factory = printers.factory(printers.path),
                                    .print_dialog_factory = answering_print_dialog(QDialog::Accepted)});
  const std::vector<TimetablePrintViewModel> documents = class_documents();
  const NativePrintResult result = controller.print_document(documents, A4_LANDSCAPE, FIT_PAGE);
  EXPECT_TRUE(result.accepted);
  // Each class fits on one page, so the page count equals the number of documents, including
  // classes without lessons. The lesson count stays 2, as both cards belong to one class.
  EXPECT_EQ(result.pages, static_cast<int>(documents.size()));
  EXPECT_EQ(result.lessons, 2);
  EXPECT_GT(QFileInfo(printers.path).size(), 0);
}

// The result describes the last render and not the sum of them: two paints followed by acceptance
// still give one set of pages and 2 lessons. A preview closed without acceptance reports what it
// drew, while one that never painted reports zeros.
TEST(NativePrintController, APreviewReportsItsLastRenderAndMarksDraftPages) {
  struct Case {
    const char* name;
    int paints;
    QDialog::DialogCode answer;
    bool draft;
    NativePrintResult expected;
  };
  // Taken from the documents themselves, so the expected page counts follow the fixture if it
  // gains or loses a class.
  const int documents = static_cast<int>(class_documents().size());
  const Case cases[] = {
      {"closed after one render", 1, QDialog::Rejected, true, {.accepted = false, .pages = documents, .lessons = 2}},
      {"printed from the preview", 2, QDialog::Accepted, false, {.accepted = true, .pages = documents, .lessons = 2}},
      {"never painted", 0, QDialog::Rejected, true, {.accepted = false, .pages = 0, .lessons = 0}}};
  for (const Case& test_case : cases) {
    SCOPED_TRACE(test_case.name);
    const PdfPrinters printers;
    NativePrintController controller({.printer_factory = printers.factory(printers.path),
                                      .preview_dialog_factory = painting_preview(test_case.paints, test_case.answer)});
    EXPECT_EQ(controller.preview(class_documents(), A4_LANDSCAPE, FIT_PAGE, test_case.draft), test_case.expected);
    // Without a paint there is no render to have statistics, so the watermark count is checked
    // just for the cases that drew something.
    if (test_case.paints > 0) {
      ASSERT_TRUE(controller.last_render_stats().has_value());
      EXPECT_EQ(controller.last_render_stats()->draft_watermark_pages, test_case.draft ? documents : 0);
    }
  }
}

// The hook turns the printer to portrait before both requests, as a user could through the
// preview's toolbar. Each render has to restore the orientation of the plan.
TEST(NativePrintController, ThePlansPageSettingsPrevailAfterTheUserTurnsThePage) {
  const PdfPrinters printers;
  std::vector<QPageLayout::Orientation> drawn;
  NativePrintController controller(
      {.printer_factory = printers.factory(printers.path),
       .preview_dialog_factory = painting_preview(2, QDialog::Rejected, [&drawn](QPrinter& printer) {
         // An entry starts as the portrait just set and is overwritten at the next request with
         // what the render left behind. First request: the list is empty, so Portrait is pushed.
         // Second request: that entry becomes the orientation after render one, and a new Portrait
         // is pushed. The last entry is therefore never updated, and the second render is checked
         // on the printer itself.
         if (!drawn.empty()) drawn.back() = printer.pageLayout().orientation();
         printer.setPageOrientation(QPageLayout::Portrait);
         drawn.push_back(QPageLayout::Portrait);
       })});
  const PageSettings a3{.paper_size = "A3", .orientation = "landscape", .margin_mm = 6.0};
  PreparedPrintPreview prepared = controller.create_preview_dialog(class_documents(), a3, FIT_PAGE);
  // The paper size must already be in place before the dialog runs, not first when a page is
  // drawn.
  EXPECT_EQ(prepared.printer->pageLayout().pageSize().id(), QPageSize::A3);
  prepared.dialog->exec();
  ASSERT_EQ(drawn.size(), 2U);
  EXPECT_EQ(drawn.front(), QPageLayout::Landscape) << "the render turned the page back";
  EXPECT_EQ(prepared.printer->pageLayout().orientation(), QPageLayout::Landscape);
}

TEST(NativePrintController, ARenderFailureInsideThePreviewClosesItAndReachesTheCaller) {
  const PdfPrinters printers;
  // The folders in this path do not exist, so the PDF file cannot be opened and the painter fails
  // to start.
  const QString unreachable = printers.folder.filePath("nincs/ilyen/mappa/elonezet.pdf");
  PreviewLog log;
  // Three requests and an accepting answer are prepared on purpose: if the failure did not close
  // the dialog, the log would show more than one paint and the preview would seem to have
  // succeeded.
  NativePrintController controller({.printer_factory = printers.factory(unreachable),
                                    .preview_dialog_factory = painting_preview(3, QDialog::Accepted, {}, &log)});
  CapturedMessages messages;
  try {
    controller.preview(class_documents(), A4_LANDSCAPE, FIT_PAGE);
    FAIL() << "the failure was swallowed";
  } catch (const ExportError& error) {
    EXPECT_EQ(error.message(), "A natív Qt rajzoló nem indítható.");
  }
  EXPECT_FALSE(log.escaped) << "the failure must not leave the dialog's paint handler";
  // The controller has to hold the error while the dialog closes and throw it again once exec()
  // has returned. That is why the caller catches an ExportError although nothing escaped from the
  // handler.
  EXPECT_TRUE(log.closed);
  EXPECT_EQ(log.paints, 1) << "the failed preview is closed at once";
  EXPECT_FALSE(controller.last_render_stats().has_value());

  // The controller stays usable for the next preview.
  NativePrintController next({.printer_factory = printers.factory(printers.path),
                              .preview_dialog_factory = painting_preview(1, QDialog::Rejected)});
  EXPECT_EQ(next.preview(class_documents(), A4_LANDSCAPE, FIT_PAGE).lessons, 2);
}

// The last argument is what separates the two halves from an ordinary draft preview. The draft
// flag is true in both, and the paint device decides whether the mark is drawn.
TEST(NativePrintController, APreviewMarkedOnlyOnScreenPrintsCleanPaper) {
  const int documents = static_cast<int>(class_documents().size());
  {
    // The fake dialog hands the paint request straight to the (PDF) printer, as the print
    // action of a real preview does.
    const PdfPrinters printers;
    NativePrintController controller({.printer_factory = printers.factory(printers.path),
                                      .preview_dialog_factory = painting_preview(1, QDialog::Accepted)});
    controller.preview(class_documents(), A4_LANDSCAPE, FIT_PAGE, true, nullptr, false);
    ASSERT_TRUE(controller.last_render_stats().has_value());
    // The pages were drawn, since there are statistics, but none carried the mark although a draft
    // was requested.
    EXPECT_EQ(controller.last_render_stats()->draft_watermark_pages, 0);
  }
  // The real preview draws its own pages on screen, where the mark stays.
  const PdfPrinters printers;
  // No preview factory is given here, so the controller creates the real dialog, which records the
  // pages for the screen instead of sending them to the PDF.
  NativePrintController controller({.printer_factory = printers.factory(printers.path)});
  PreparedPrintPreview prepared = controller.create_preview_dialog(class_documents(), A4_LANDSCAPE, FIT_PAGE, true,
                                                                   nullptr, false);
  prepared.dialog->show();
  // Pending events are handled so that the preview has asked for its pages before the statistics
  // are read.
  QApplication::processEvents();
  ASSERT_TRUE(controller.last_render_stats().has_value());
  EXPECT_EQ(controller.last_render_stats()->draft_watermark_pages, documents);
  prepared.dialog->close();
}

TEST(NativePrintController, PrintedPagesShowTheProgramsLogo) {
  const PdfPrinters printers;
  NativePrintController controller({.printer_factory = printers.factory(printers.path),
                                    .print_dialog_factory = answering_print_dialog(QDialog::Accepted)});
  controller.print_document(class_documents(), A4_LANDSCAPE, {.fit_mode = "fit_page", .include_logo = true});
  // The file is opened after print_document() has returned, when the PDF is complete. Its raw
  // bytes are searched for the dictionary entry that marks an embedded image.
  QFile printed(printers.path);
  ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
  EXPECT_TRUE(printed.readAll().contains("/Subtype /Image"));
}

// The lookup drops the ampersand and surrounding spaces, so " Page &setup " finds the entry for
// page setup. A text outside the table gives no value, which lets the caller leave it as it is.
TEST(PrintPreviewLabels, MnemonicMarksAreIgnoredAndOtherTextsStay) {
  EXPECT_EQ(print_preview_action_label("&Next page"), "Következő oldal");
  EXPECT_EQ(print_preview_action_label(" Page &setup "), "Oldalbeállítás");
  EXPECT_EQ(print_preview_action_label("Close"), std::nullopt);

  // A plain widget is enough, because the function works on the children it finds. They are owned
  // by this widget and need no deleting.
  QWidget dialog;
  auto* known = new QAction("&Next page", &dialog);
  auto* other = new QAction("Egyéni művelet", &dialog);
  auto* overflow = new QToolButton(&dialog);
  // This is the name Qt gives the button that opens a toolbar's hidden items. It has no text to
  // translate, so it is recognised by object name.
  overflow->setObjectName("qt_toolbar_ext_button");
  localize_print_preview_dialog(dialog);
  EXPECT_EQ(known->text(), "Következő oldal");
  EXPECT_EQ(known->toolTip(), "Következő oldal");
  EXPECT_EQ(known->statusTip(), "Következő oldal");
  EXPECT_EQ(other->text(), "Egyéni művelet");
  EXPECT_EQ(overflow->toolTip(), "További eszközök");
  EXPECT_EQ(overflow->accessibleName(), "További előnézeti eszközök");
}

TEST(PrintPreviewLabels, TheRealPreviewDialogSpeaksHungarianAndIsPictured) {
  install_application_theme();
  // Without factories the controller uses its real dialog, whose actions come from Qt with English
  // texts.
  NativePrintController controller;
  PreparedPrintPreview prepared = controller.create_preview_dialog(class_documents(), A4_LANDSCAPE, FIT_PAGE, true);
  QPrintPreviewDialog& dialog = *prepared.dialog;
  EXPECT_EQ(dialog.windowTitle(), "ZORVEK – Nyomtatási előnézet");
  EXPECT_EQ(dialog.accessibleName(), "ZORVEK órarend nyomtatási előnézet");
  QStringList texts;
  for (const QAction* action : dialog.findChildren<QAction*>()) {
    // Separators and similar actions have no text and would add nothing to the comparison.
    if (!action->text().isEmpty()) texts.append(action->text());
  }
  // Both directions are checked: the Hungarian text has to be there and the English one gone. The
  // first alone would miss an action left untranslated beside a translated one.
  for (const auto& [english, hungarian] : PRINT_PREVIEW_ACTION_LABELS) {
    EXPECT_TRUE(texts.contains(QString::fromUtf8(hungarian))) << hungarian;
    EXPECT_FALSE(texts.contains(QString::fromLatin1(english))) << english;
  }

  dialog.resize(1200, 800);
  dialog.show();
  // The statistics below depend on the window having been shown, so the test stops here if it does
  // not appear.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  ASSERT_TRUE(controller.last_render_stats().has_value()) << "showing the preview draws its pages";
  EXPECT_EQ(controller.last_render_stats()->lessons, 2);
  auto* toolbar = dialog.findChild<QToolBar*>();
  ASSERT_NE(toolbar, nullptr);
  save_screenshot(*toolbar, "print_preview_toolbar");
  save_picture(dialog, "print_preview_dialog");
  dialog.close();
}

}  // namespace
}  // namespace zorvek::testing
