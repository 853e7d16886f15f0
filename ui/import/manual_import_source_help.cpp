/*
 * Shows one message box that tells which KRÉTA export the current import step needs. The teachers'
 * step has a fixed text; other steps look up a row of a constant table by the text of their
 * contract's source kind and fill one shared layout with its description, menu path and note. A
 * contract that matches no row ends in std::logic_error before the box opens, so a new kind of
 * guided step needs its own row here.
 */
#include "ui/import/manual_import_source_help.h"

#include "ui_system/components/message_box.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace zorvek {

namespace {

// Where KRÉTA exports one kind of master data, keyed by the ending of its contract's source kind.
struct SourceHelp {
  QString suffix;
  QString title;
  QString description;
  QString menu_path;
  QString note;
};

// The lookup takes the first row whose suffix fits. None of the four suffixes ends another one, so
// their order has no effect; a new suffix must keep that true or stand before the shorter one.
const std::array<SourceHelp, 4> SOURCE_HELP_BY_SUFFIX{{
    {QStringLiteral("classes"), QStringLiteral("Osztályok letöltése a KRÉTA rendszerből"),
     QStringLiteral("Az osztályokhoz az „Osztályok minden adata” exportot használd."),
     QStringLiteral("Nyilvántartás → Osztályok → Export → Osztályok minden adata"),
     QStringLiteral("A fájlt .xlsx formátumban mentsd el.")},
    {QStringLiteral("groups"), QStringLiteral("Csoportok letöltése a KRÉTA rendszerből"),
     QStringLiteral("A csoportokhoz a tagsági és osztálykapcsolatokat is tartalmazó „Csoportok minden adata” "
                    "exportot használd."),
     QStringLiteral("Nyilvántartás → Csoportok → Export → Csoportok minden adata"),
     QStringLiteral("A ZORVEK az egyértelmű osztálykapcsolatokat automatikusan előkészíti; csak a kivételeket kell "
                    "jóváhagynod.")},
    {QStringLiteral("rooms"), QStringLiteral("Termek letöltése a KRÉTA rendszerből"),
     QStringLiteral("A termek listájához a KRÉTA Termek exportját használd."),
     QStringLiteral("Nyilvántartás → Termek → Export → Export"), QStringLiteral("A fájlt .xlsx formátumban mentsd el.")},
    {QStringLiteral("subjects"), QStringLiteral("Tantárgyak letöltése a KRÉTA rendszerből"),
     QStringLiteral("A tantárgyak listájához a KRÉTA Tantárgyak exportját használd."),
     QStringLiteral("Nyilvántartás → Tantárgyak → Export → Export"),
     QStringLiteral("A fájlt .xlsx formátumban mentsd el.")},
}};

}  // namespace

QString manual_import_source_help_title() { return QStringLiteral("Milyen KRÉTA-fájl szükséges?"); }

void show_manual_import_source_help(QWidget* parent, bool teachers_step, const SourceContractId& contract) {
  ZorvekMessageBox box(parent);
  box.setIcon(QMessageBox::Information);
  box.setStandardButtons(QMessageBox::Ok);
  if (teachers_step) {
    box.setWindowTitle(manual_import_source_help_title());
    box.setText(QStringLiteral("A KRÉTA rendszerből exportált „Alkalmazottak munkaügyi adatai” XLSX-fájlt válaszd ki. "
                               "A betöltött adatokat a véglegesítés előtt még ellenőrizheted és javíthatod."));
  } else {
    const QString kind = source_kind_text(contract.source_kind);
    const auto help = std::find_if(SOURCE_HELP_BY_SUFFIX.begin(), SOURCE_HELP_BY_SUFFIX.end(),
                                   [&](const SourceHelp& row) { return kind.endsWith(row.suffix); });
    // Past this check the iterator is dereferenced, which end() would not allow.
    if (help == SOURCE_HELP_BY_SUFFIX.end()) throw std::logic_error("A guided step's contract has no export help");
    box.setWindowTitle(help->title);
    // This form of arg() fills the three places in one pass, so a percent sign in a table text is
    // not taken for a place marker.
    box.setText(QStringLiteral("%1\n\nLetöltési útvonal:\n%2\n\n%3").arg(help->description, help->menu_path, help->note));
  }
  // Comes after setStandardButtons, which creates the button, and before exec, which blocks until
  // the box is closed.
  box.polish_generated_buttons();
  box.exec();
}

}  // namespace zorvek
