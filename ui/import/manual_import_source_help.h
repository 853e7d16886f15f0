#pragma once

#include "importing/import_contracts.h"

#include <QString>

class QWidget;

namespace zorvek {

// The help button's title and tooltip beside the guided entry's file button.
QString manual_import_source_help_title();

// Tells where KRÉTA exports the workbook of the step's kind; the teachers' step names its
// own export, since its workbook is not in the records menu.
void show_manual_import_source_help(QWidget* parent, bool teachers_step, const SourceContractId& contract);

}  // namespace zorvek
