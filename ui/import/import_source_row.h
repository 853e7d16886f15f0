#pragma once

#include "importing/import_contracts.h"

#include <QString>

namespace zorvek {

// An import source as a page lists it: the contract it reads, its title, a line on what it
// brings and the kind of its icon. The detailed source cards and the manual journey's steps
// are both rows of this kind.
struct ImportSourceRow {
  SourceContractId contract;
  QString title;
  QString description;
  QString icon_kind;
};

}  // namespace zorvek
