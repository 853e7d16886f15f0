// A pasted table of master data: it becomes a short-lived one-sheet workbook and takes the
// main import road from there, so that it passes the same checks as a KRÉTA file.
#include "importing/adapters/clipboard/clipboard_workbook.h"
#include "importing/import_errors.h"
#include "local_logging/local_logging.h"
#include "ui/shell/import_contract_choice.h"
#include "ui/shell/import_failures.h"
#include "ui/shell/main_window.h"

#include <QClipboard>
#include <QGuiApplication>

#include <memory>

namespace zorvek {

namespace {

// No clipboard and a clipboard without text both give an empty string, which the import below
// reports as an empty clipboard.
QString system_clipboard_text() {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  return clipboard ? clipboard->text() : QString();
}

// The kind of a failure for the log: never its text, which could echo pasted content.
const char* failure_kind(std::exception_ptr error) {
  // Rethrowing lets the handlers sort the error by type, base classes included: a
  // std::filesystem::filesystem_error is a std::system_error and gives "file_system". The first
  // match wins, and the pointer must not be null.
  try {
    std::rethrow_exception(error);
  } catch (const std::system_error&) {
    return "file_system";
  } catch (const std::invalid_argument&) {
    return "invalid_value";
  } catch (const ZorvekError&) {
    return "refused_value";
  } catch (...) {
    return "other";
  }
}

}  // namespace

// Settles the contract, then the text, then builds the workbook and hands its path to
// open_import_file, whose result it returns. The exits before that give false, except for an
// unexpected failure, which is thrown on.
bool MainWindow::open_import_clipboard(std::optional<SourceContractId> selected_contract, std::optional<QString> text,
                                       bool guided_flow) {
  if (!has_active_project_) {
    show_import_center();
    show_status(QStringLiteral("A beillesztéshez előbb nyiss meg vagy hozz létre projektet"), 5000);
    return false;
  }
  std::optional<SourceContractId> contract = selected_contract;
  if (!contract) {
    if (!interactive_prompts_) return false;
    QStringList labels;
    for (const MasterDataSourceContract& master : ALL_MASTER_DATA_CONTRACTS) labels << master.display_name_hu;
    const std::optional<int> chosen = dialogs_.choose_item(this, QStringLiteral("Gyors beillesztés"),
                                                           QStringLiteral("Milyen adatokat másolt a vágólapra?"), labels);
    // The labels follow the table's order, so the second item comes back as 1 and picks
    // ALL_MASTER_DATA_CONTRACTS[1]. The range is tested before the cast, which would turn -1 into
    // a huge index.
    if (!chosen || *chosen < 0 || *chosen >= labels.size()) return false;
    contract = ALL_MASTER_DATA_CONTRACTS[static_cast<std::size_t>(*chosen)].contract_id;
  }
  const std::optional<MasterDataSourceContract> master = master_data_contract(*contract);
  if (!master) {
    info_notice(QStringLiteral("A TTF külön importút"),
                QStringLiteral("A vágólapos gyors bevitel törzsadatokhoz használható. A tantárgyfelosztást a "
                               "TTF-kártyáról nyisd meg."));
    return false;
  }
  QString pasted;
  // Text passed by the caller wins even when it is empty: it skips both the preview and the
  // clipboard. Without it, the preview supplies the text when prompts are on, and the clipboard is
  // read directly when they are off.
  if (!text && interactive_prompts_) {
    const std::optional<QString> previewed =
        dialogs_.imports.clipboard_preview(this, *contract, [] { return system_clipboard_text(); });
    if (!previewed) return false;
    pasted = *previewed;
  } else {
    pasted = text ? *text : system_clipboard_text();
  }
  // Trimming serves this test only; the workbook gets the text with its outer spaces, tabs and
  // line breaks intact.
  if (pasted.trimmed().isEmpty()) {
    info_notice(QStringLiteral("Üres vágólap"),
                QStringLiteral("Másoljon ki előbb egy névlistát vagy fejléces táblázatot Excelből, majd próbáld újra."));
    return false;
  }
  // The workbook and its folder live until the import below has returned, on every exit.
  std::unique_ptr<ClipboardImportWorkbook> workbook;
  try {
    workbook = std::make_unique<ClipboardImportWorkbook>(pasted, *master);
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    // Only failures counted as expected become a message. Others are rethrown unchanged, so that a
    // program error does not pass for bad clipboard content.
    if (!is_expected_import_failure(error)) throw;
    unit_logger()->debug("Clipboard import rejected: {}", failure_kind(error));
    show_status(QStringLiteral("A vágólap tartalma nem alakítható biztonságos importtá"), 6000);
    if (interactive_prompts_) {
      dialogs_.notify(this, QMessageBox::Warning, QStringLiteral("A beillesztés nem sikerült"),
                      QStringLiteral("Másoljon ki egy névlistát vagy fejléces táblázatot. A túl nagy, üres vagy "
                                     "szabálytalan kijelölés nem importálható."));
    }
    return false;
  }
  return open_import_file(*contract, workbook->path(), false, guided_flow);
}

}  // namespace zorvek
